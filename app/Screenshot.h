#pragma once

#include <filesystem>

namespace render {
class Renderer;
}

namespace app {

// Writes the renderer's current frame for --screenshot.
class Screenshot {
public:
    // Makes the file's folder when missing. False (and a log line) when nothing could be written.
    static bool Save(render::Renderer& renderer, const std::filesystem::path& path);
};

}  // namespace app
