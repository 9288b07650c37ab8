#pragma once

#include <string>
#include <string_view>

namespace services {

// What the game asks of the device it runs on. LocalDevice answers on this machine; FakeDevice lets a test
// choose every answer.
class Device {
public:
    virtual ~Device() = default;

    // A random identifier made once per installation and kept in the settings.
    virtual std::string UniqueIdentifier() const = 0;
    virtual std::string Model() const = 0;
    virtual std::string ApplicationVersion() const = 0;
    virtual std::string Platform() const = 0;
    virtual bool IsInternetReachable() const = 0;
    // Opens a link outside the game; only http, https and mailto links are accepted.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Asks the application to end; the front end reads QuitRequested() after each frame.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;

    // True for an http, https or mailto link without spaces or control characters.
    static bool IsOpenableUrl(std::string_view url);
    // The link as a log line may show it: scheme, host and path, never a query or a mail address.
    static std::string LoggableUrl(std::string_view url);
};

}  // namespace services
