#pragma once

#include <filesystem>
#include <optional>

#include "platform/engine/graphics/Sprite.h"

namespace services {

// Still images in and out of files (PNG, JPEG and the other kinds SDL_image reads), as RGBA pixels.
class ImageCodec {
public:
    // Nullopt (and a log line) when the file is missing or does not decode.
    static std::optional<engine::PixelImage> DecodeFile(const std::filesystem::path& path);
    // Writes the pixels as a PNG file; false (and a log line) when it cannot.
    static bool WritePng(const std::filesystem::path& path, const engine::PixelImage& image);
};

}  // namespace services
