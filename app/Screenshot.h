#pragma once

#include <filesystem>
#include <iosfwd>

namespace engine {
class Engine;
}

namespace render {
class Renderer;
}

namespace app {

// Writes the renderer's current frame for --screenshot.
class Screenshot {
public:
    // Makes the file's folder when missing. False (and a log line) when nothing could be written.
    static bool Save(render::Renderer& renderer, const std::filesystem::path& path);
    // Draws the engine's current frame offscreen and writes it; on failure says so on `err`.
    static bool SaveFrame(engine::Engine& engine, const std::filesystem::path& path, std::ostream& err);
};

}  // namespace app
