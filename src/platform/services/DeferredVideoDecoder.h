#pragma once

#include <functional>
#include <memory>

#include "platform/services/VideoDecoder.h"

namespace services {

// A VideoDecoder that makes its real decoder when the first video is opened, so a run that shows none never
// loads the decoder (nor the FFmpeg libraries it links). Without one, every video is refused and shows its
// still.
class DeferredVideoDecoder : public VideoDecoder {
public:
    using Factory = std::function<std::unique_ptr<VideoDecoder>()>;

    explicit DeferredVideoDecoder(Factory make) : m_make(std::move(make)) {}

    std::unique_ptr<VideoStream> Open(const std::filesystem::path& path, std::string& error) override;

private:
    Factory m_make;
    bool m_made = false;
    std::unique_ptr<VideoDecoder> m_decoder;
};

}  // namespace services
