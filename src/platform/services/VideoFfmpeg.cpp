/*
 * Decodes video files into RGBA images through FFmpeg. VideoFfmpeg::Open creates an FfmpegStream,
 * whose own Open picks the video stream and prepares its decoder; the caller then pulls images
 * with NextFrame. NextFrame asks the decoder for a frame first, calls SendPacket only when it
 * wants more input, and passes each decoded frame to Convert. The end of the file or any decoding
 * error sets m_finished, after which NextFrame returns false at once.
 */
#include "platform/services/VideoFfmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/engine/Log.h"

namespace services {
namespace {

// Frames larger than this are refused: a creative is a phone-sized clip, and a bogus header must not make
// the game allocate gigabytes.
constexpr int kMaxSide = 4096;

std::string ErrorText(int code)
{
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    // The return builds a std::string from the buffer, so the text outlives the local array.
    return text.data();
}

// Owns the FFmpeg objects behind one video. Width, Height and NextFrame use m_codec without a
// check, so they may be called only after Open has returned true.
class FfmpegStream final : public VideoStream {
public:
    ~FfmpegStream() override
    {
        // Open can fail at any stage, leaving later members null; these calls all accept that, so
        // a half-opened stream is released the same way as a complete one.
        sws_freeContext(m_scaler);
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_codec);
        avformat_close_input(&m_format);
    }

    bool Open(const std::filesystem::path& path, std::string& error)
    {
        const std::string name = path.string();
        if (int code = avformat_open_input(&m_format, name.c_str(), nullptr, nullptr); code < 0) {
            error = "cannot open: " + ErrorText(code);
            return false;
        }
        if (int code = avformat_find_stream_info(m_format, nullptr); code < 0) {
            error = "no stream information: " + ErrorText(code);
            return false;
        }
        const AVCodec* decoder = nullptr;
        // The two -1 arguments leave the choice of stream to FFmpeg. Index 0 is a valid stream,
        // and only negative results are errors.
        m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (m_stream < 0 || !decoder) {
            error = "no video stream";
            return false;
        }
        m_codec = avcodec_alloc_context3(decoder);
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        if (!m_codec || !m_packet || !m_frame) {
            error = "out of memory";
            return false;
        }
        const AVStream* stream = m_format->streams[m_stream];
        // The decoder learns the frame size and codec data from the file here, which has to happen
        // before avcodec_open2.
        if (int code = avcodec_parameters_to_context(m_codec, stream->codecpar); code < 0) {
            error = "bad codec parameters: " + ErrorText(code);
            return false;
        }
        if (int code = avcodec_open2(m_codec, decoder, nullptr); code < 0) {
            error = "cannot open the decoder: " + ErrorText(code);
            return false;
        }
        if (m_codec->width <= 0 || m_codec->height <= 0 || m_codec->width > kMaxSide || m_codec->height > kMaxSide) {
            error = "frame size " + std::to_string(m_codec->width) + "x" + std::to_string(m_codec->height) +
                    " is out of range";
            return false;
        }
        // Timestamps count in units of the stream's time base: with 1/90000, a stamp of 45000 is
        // 0.5 seconds.
        m_timeBase = av_q2d(stream->time_base);
        return true;
    }

    int Width() const override { return m_codec->width; }
    int Height() const override { return m_codec->height; }

    bool NextFrame(engine::PixelImage& frame, double& seconds) override
    {
        if (m_finished) {
            return false;
        }
        for (;;) {
            // One packet may yield no frame or several, so the decoder is emptied before it is
            // fed. Zero means a frame, EAGAIN a need for input, and AVERROR_EOF that everything
            // has been handed out.
            const int received = avcodec_receive_frame(m_codec, m_frame);
            if (received == 0) {
                const bool converted = Convert(frame);
                if (converted) {
                    const std::int64_t stamp = m_frame->best_effort_timestamp;
                    // A frame without a timestamp repeats the time of the one before it, or 0 if
                    // it is the first.
                    seconds = stamp == AV_NOPTS_VALUE ? m_lastSeconds : static_cast<double>(stamp) * m_timeBase;
                    m_lastSeconds = seconds;
                }
                // Released only now, because both the conversion and the timestamp read from
                // m_frame.
                av_frame_unref(m_frame);
                if (!converted) {
                    return Finish("a frame could not be converted");
                }
                return true;
            }
            if (received == AVERROR_EOF) {
                m_finished = true;
                return false;
            }
            if (received != AVERROR(EAGAIN)) {
                return Finish(ErrorText(received));
            }
            if (!SendPacket()) {
                return false;
            }
        }
    }

private:
    // Feeds the decoder the next packet of the video stream, or the end of the file.
    bool SendPacket()
    {
        for (;;) {
            const int read = av_read_frame(m_format, m_packet);
            // Sending a null packet starts the draining. AVERROR_EOF in reply means that draining
            // had already begun, so it is not treated as an error.
            if (read < 0) {
                // The end (or a broken tail): let the decoder hand out what it still holds.
                if (int code = avcodec_send_packet(m_codec, nullptr); code < 0 && code != AVERROR_EOF) {
                    return Finish(ErrorText(code));
                }
                return true;
            }
            // Audio and other streams share the file. Each packet read holds a reference, so
            // skipped ones must be released as well.
            if (m_packet->stream_index != m_stream) {
                av_packet_unref(m_packet);
                continue;
            }
            const int sent = avcodec_send_packet(m_codec, m_packet);
            // The decoder keeps its own reference to what it accepted, so ours is dropped whatever
            // the result.
            av_packet_unref(m_packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                return Finish(ErrorText(sent));
            }
            return true;
        }
    }

    bool Convert(engine::PixelImage& frame)
    {
        const int width = m_frame->width;
        const int height = m_frame->height;
        // The check in Open covers only the size announced at the start; a frame can carry a
        // different one, and the buffer below is sized from it.
        if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
            return false;
        }
        // The scaler is reused while size and pixel format stay the same and is replaced when they
        // change. Source and target sizes are equal, so only the pixel format is converted.
        m_scaler = sws_getCachedContext(m_scaler, width, height, static_cast<AVPixelFormat>(m_frame->format), width,
                                        height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_scaler) {
            return false;
        }
        frame.width = width;
        frame.height = height;
        // Four bytes per pixel in rows without padding: 1280x720 takes 3,686,400 bytes, with a
        // stride of 5,120.
        frame.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        std::uint8_t* planes[4] = {frame.rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {width * 4, 0, 0, 0};
        // sws_scale returns the number of rows written, so anything but the full height is a
        // failure.
        return sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, height, planes, strides) == height;
    }

    // Always returns false, so callers can log, stop the stream and report failure in one
    // statement. Setting m_finished keeps the warning from repeating on later calls.
    bool Finish(const std::string& why)
    {
        LOG_WARNING << "Video decoding stopped: " << why;
        m_finished = true;
        return false;
    }

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwsContext* m_scaler = nullptr;
    int m_stream = -1;
    double m_timeBase = 0.0;
    double m_lastSeconds = 0.0;
    bool m_finished = false;
};

}  // namespace

std::unique_ptr<VideoStream> VideoFfmpeg::Open(const std::filesystem::path& path, std::string& error)
{
    // A file that does not decode is reported in one line of ours, not in FFmpeg's own chatter.
    av_log_set_level(AV_LOG_QUIET);
    auto stream = std::make_unique<FfmpegStream>();
    if (!stream->Open(path, error)) {
        // Leaving here destroys the stream, which frees whatever its Open had already acquired;
        // `error` has been set by then.
        return nullptr;
    }
    return stream;
}

}  // namespace services
