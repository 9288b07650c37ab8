#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/graphics/Sprite.h"

namespace services {

// One opened video file, decoded frame by frame into RGBA pixels.
class VideoStream {
public:
    virtual ~VideoStream() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Decodes the next frame into `frame` (resized to fit) and sets `seconds` to its time from the start. False
    // at the end of the file or on a decoding error (then logged once).
    virtual bool NextFrame(engine::PixelImage& frame, double& seconds) = 0;
};

// Opens video files. Its implementation sits in a library of its own (FFmpeg), so runs that show no video
// need not load it; a run without one registered shows every video's still.
class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;

    // Null, with `error` set, when the file is missing, is no video, or has no stream this decoder reads.
    virtual std::unique_ptr<VideoStream> Open(const std::filesystem::path& path, std::string& error) = 0;
};

}  // namespace services
