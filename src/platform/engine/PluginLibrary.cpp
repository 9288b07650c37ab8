/*
 * Finds plugin entry points by plugin name and symbol, loading a shared library only when the
 * request was not answered by a provided one. One process-wide table, guarded by one mutex, keeps
 * for each plugin the dlopen handle, whether loading was tried, and the provided entry points.
 * Entry looks at the provided ones first, then loads through Open at most once per plugin and asks
 * dlsym. A Provide call therefore has to come before the Entry call it is meant to answer.
 */
#include "platform/engine/PluginLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"

#ifndef GAME_PLUGIN_DIR
#define GAME_PLUGIN_DIR ""
#endif

namespace engine {
namespace {

struct Loaded {
    void* handle = nullptr;
    bool tried = false;
    std::map<std::string, void*, std::less<>> provided;
};

struct Plugins {
    std::mutex mutex;
    std::map<std::string, Loaded, std::less<>> byName;
};

// Built on first use, so static initialisers in other source files can call Provide before main.
Plugins& AllPlugins()
{
    static Plugins plugins;
    return plugins;
}

std::vector<std::filesystem::path> SearchFolders()
{
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back(self.parent_path());
    }
    // The second folder is skipped when it equals the executable's own, so one file is not tried
    // twice.
    if (const std::filesystem::path built = GAME_PLUGIN_DIR; !built.empty() && (folders.empty() || built != folders[0])) {
        folders.push_back(built);
    }
    return folders;
}

void* Open(std::string_view name)
{
    const std::string file = "libgame_" + std::string(name) + ".so";
    std::string reasons;
    for (const std::filesystem::path& folder : SearchFolders()) {
        const std::filesystem::path path = folder / file;
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            continue;
        }
        if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return handle;
        }
        // dlerror describes the latest failure and is reset by reading it, so it is taken right
        // after the failed dlopen.
        const char* message = ::dlerror();
        reasons += std::string(reasons.empty() ? "" : "; ") + (message ? message : path.string());
    }
    LOG_ERROR << "The " << name << " plugin (" << file << ") could not be loaded: "
              << (reasons.empty() ? "not found" : reasons);
    return nullptr;
}

}  // namespace

void* PluginLibrary::Entry(std::string_view name, std::string_view symbol)
{
    Plugins& plugins = AllPlugins();
    std::lock_guard lock(plugins.mutex);
    auto it = plugins.byName.find(name);
    if (it == plugins.byName.end()) {
        it = plugins.byName.emplace(std::string(name), Loaded{}).first;
    }
    Loaded& plugin = it->second;
    if (auto provided = plugin.provided.find(symbol); provided != plugin.provided.end()) {
        return provided->second;
    }
    if (!plugin.tried) {
        // Set before the attempt and kept after a failure: later calls return null without
        // searching or logging again.
        plugin.tried = true;
        plugin.handle = Open(name);
    }
    if (!plugin.handle) {
        return nullptr;
    }
    // dlsym needs a terminated string, which a string_view does not promise.
    const std::string symbolName(symbol);
    void* entry = ::dlsym(plugin.handle, symbolName.c_str());
    if (!entry) {
        LOG_ERROR << "The " << name << " plugin has no entry point " << symbolName;
    }
    return entry;
}

void PluginLibrary::Provide(std::string_view name, std::string_view symbol, void* entry)
{
    Plugins& plugins = AllPlugins();
    std::lock_guard lock(plugins.mutex);
    auto it = plugins.byName.find(name);
    if (it == plugins.byName.end()) {
        it = plugins.byName.emplace(std::string(name), Loaded{}).first;
    }
    it->second.provided[std::string(symbol)] = entry;
}

}  // namespace engine
