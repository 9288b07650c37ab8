#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/engine/graphics/Sprite.h"

namespace services {

// Still images in and out of files (PNG, JPEG and the other kinds SDL_image reads), as RGBA pixels. The codec
// lives in the window plugin, loaded with the first image; without it nothing decodes or is written.
class ImageCodec {
public:
    static constexpr std::string_view kPlugin = "window";
    static constexpr std::string_view kDecode = "game_window_decode_image";
    using DecodeEntry = std::optional<engine::PixelImage>(const std::filesystem::path& path);
    static constexpr std::string_view kWritePng = "game_window_write_png";
    using WritePngEntry = bool(const std::filesystem::path& path, const engine::PixelImage& image);

    // Nullopt (and a log line) when the file is missing or does not decode.
    static std::optional<engine::PixelImage> DecodeFile(const std::filesystem::path& path);
    // Writes the pixels as a PNG file; false (and a log line) when it cannot.
    static bool WritePng(const std::filesystem::path& path, const engine::PixelImage& image);
};

}  // namespace services
