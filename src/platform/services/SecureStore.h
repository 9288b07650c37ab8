#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace services {

class Files;

// The platform's store for credentials, apart from the plain settings. Values are secrets: no
// implementation logs them or puts them anywhere else.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual std::optional<std::string> Get(std::string_view name) const = 0;
    virtual void Set(std::string_view name, std::string_view value) = 0;
    virtual void Erase(std::string_view name) = 0;
};

// Keeps the values in memory only (tests).
class MemorySecureStore : public SecureStore {
public:
    std::optional<std::string> Get(std::string_view name) const override;
    void Set(std::string_view name, std::string_view value) override;
    void Erase(std::string_view name) override;

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

// Keeps the values in "credentials.json" in the data folder, readable and writable by its owner only,
// rewritten whole (atomically) on every change. A damaged file is kept aside and reads as empty.
class FileSecureStore : public SecureStore {
public:
    static constexpr std::string_view kFileName = "credentials.json";

    explicit FileSecureStore(const Files& files);

    std::optional<std::string> Get(std::string_view name) const override;
    void Set(std::string_view name, std::string_view value) override;
    void Erase(std::string_view name) override;

private:
    void Load();
    void Write() const;

    const Files& m_files;
    std::map<std::string, std::string, std::less<>> m_values;
};

}  // namespace services
