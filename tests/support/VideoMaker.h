#pragma once

#include <filesystem>

namespace tests {

// Writes a short MPEG-4 video of coloured frames (each frame a different shade), for tests that play one.
// False when the encoder is unavailable or writing fails.
bool WriteTestVideo(const std::filesystem::path& path, int width, int height, int frames, int framesPerSecond);

}  // namespace tests
