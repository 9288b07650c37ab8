/*
 * Forwards image reading and writing to two plugin functions looked up by name at each call, and
 * answers nullopt or false when the lookup gives a null pointer.
 */
#include "platform/services/ImageCodec.h"

#include "platform/engine/Log.h"
#include "platform/engine/PluginLibrary.h"

namespace services {

std::optional<engine::PixelImage> ImageCodec::DecodeFile(const std::filesystem::path& path)
{
    auto* decode = engine::PluginLibrary::EntryAs<DecodeEntry>(kPlugin, kDecode);
    return decode ? decode(path) : std::nullopt;
}

bool ImageCodec::WritePng(const std::filesystem::path& path, const engine::PixelImage& image)
{
    auto* write = engine::PluginLibrary::EntryAs<WritePngEntry>(kPlugin, kWritePng);
    return write && write(path, image);
}

}  // namespace services
