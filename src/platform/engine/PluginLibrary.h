#pragma once

#include <string_view>

// Marks a plugin's entry point: a C name, visible to the loader.
#define GAME_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))

namespace engine {

// A part of the program built as a shared library of its own, "libgame_<name>.so", loaded the first time
// one of its entry points is asked for: a run that never needs it never loads it nor the libraries it
// links. The library is looked for next to the executable, then in the build's own folder. It uses the
// engine, the services and the game of the executable that loads it (they are exported), never copies.
//
// A program that links a plugin's code in (tests, benchmarks) hands its entry points over with Provide
// and nothing is loaded. Thread-safe; a library, once loaded, stays loaded.
class PluginLibrary {
public:
    // The entry point `symbol` of plugin `name`; null, with one log line per plugin, when it cannot be had.
    static void* Entry(std::string_view name, std::string_view symbol);
    template <typename F>
    static F* EntryAs(std::string_view name, std::string_view symbol)
    {
        return reinterpret_cast<F*>(Entry(name, symbol));
    }

    // Entry points of plugin `name` linked into this program: answered before any library is loaded.
    static void Provide(std::string_view name, std::string_view symbol, void* entry);
};

}  // namespace engine
