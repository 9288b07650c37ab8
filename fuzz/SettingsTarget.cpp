// The settings file: "settings.json" as the player's machine holds it is read, saved and read again; the
// second saving must write what the first one wrote.
#include <optional>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzWorld.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"

namespace fuzz {

namespace {

// A store reading the file as it lies now, saving at once; the file's text after the save.
std::optional<std::string> LoadAndSave(const services::Files& files)
{
    services::SettingsStore settings(files);
    settings.GetInt("sound_on", 1);
    settings.GetFloat("event_time_stamp", 0.0f);
    settings.GetString("LOGIN_TYPE", "");
    if (!settings.Save()) {
        return std::nullopt;
    }
    return files.ReadFile(settings.FilePath());
}

}  // namespace

void SettingsFile(std::string_view text)
{
    // A folder apart from the world's own settings, which would otherwise write over the input.
    static const services::Files files(FuzzWorld::Get().DataFile("settings"), services::Files::DefaultResourcesRoot());
    Require(files.EnsureDataDirectory(), "the settings folder cannot be made");
    WriteInputFile(files.DataPath(services::SettingsStore::kFileName), text);
    const std::optional<std::string> first = LoadAndSave(files);
    Require(first.has_value(), "the settings could not be saved");
    const std::optional<std::string> second = LoadAndSave(files);
    Require(second.has_value(), "the saved settings could not be saved again");
    Require(*first == *second, "settings read back from their own file save differently");
}

}  // namespace fuzz
