#pragma once

#include "platform/services/VideoDecoder.h"

namespace services {

// Decodes video files with FFmpeg's libraries (the first video stream of any container they read).
class VideoFfmpeg final : public VideoDecoder {
public:
    std::unique_ptr<VideoStream> Open(const std::filesystem::path& path, std::string& error) override;
};

}  // namespace services
