/*
 * Encodes generated frames with FFmpeg and muxes them into an mp4 file. The stages run in a fixed
 * order: container and encoder set-up, file header, frames, encoder flush, trailer. One ok flag
 * carries the first failure past the later stages to a single clean-up at the end.
 */
#include "support/VideoMaker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cstdint>
#include <string>

namespace tests {
namespace {

// Moves finished packets from the encoder to the file. EAGAIN means the encoder wants another
// frame and EOF that a flush is complete, so both end the loop as success.
bool Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet)
{
    for (;;) {
        const int received = avcodec_receive_packet(codec, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            return true;
        }
        if (received < 0) {
            return false;
        }
        // The muxer may choose its own stream time base when the header is written, so timestamps
        // are converted from encoder ticks here.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) {
            return false;
        }
    }
}

}  // namespace

bool WriteTestVideo(const std::filesystem::path& path, int width, int height, int frames, int framesPerSecond)
{
    const std::string name = path.string();
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", name.c_str()) < 0 || !format) {
        return false;
    }
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = encoder ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = stream && codec && frame && packet;
    if (ok) {
        codec->width = width;
        codec->height = height;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->time_base = AVRational{1, framesPerSecond};
        codec->framerate = AVRational{framesPerSecond, 1};
        codec->gop_size = 4;
        // Such containers keep the codec's set-up data in the file header, so the flag must be set
        // before the encoder opens.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) {
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        ok = avcodec_open2(codec, encoder, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
        stream->time_base = codec->time_base;
    }
    if (ok) {
        ok = avio_open(&format->pb, name.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(format, nullptr) >= 0;
    }
    if (ok) {
        frame->format = codec->pix_fmt;
        frame->width = width;
        frame->height = height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold a reference to the previous frame's buffer, so it must be
        // made writable before drawing.
        ok = av_frame_make_writable(frame) >= 0;
        // Brightness runs evenly from 40 to 220: five frames give 40, 85, 130, 175, 220. A single
        // frame divides by 1 and stays at 40.
        const auto shade = static_cast<std::uint8_t>(40 + (i * 180) / (frames > 1 ? frames - 1 : 1));
        for (int y = 0; ok && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                frame->data[0][y * frame->linesize[0] + x] = shade;
            }
        }
        // YUV420P stores the two colour planes at half width and half height.
        for (int y = 0; ok && y < height / 2; ++y) {
            for (int x = 0; x < width / 2; ++x) {
                frame->data[1][y * frame->linesize[1] + x] = 90;
                frame->data[2][y * frame->linesize[2] + x] = 200;
            }
        }
        frame->pts = i;
        ok = ok && avcodec_send_frame(codec, frame) >= 0 && Drain(codec, format, stream, packet);
    }
    if (ok) {
        // A null frame flushes the encoder; its delayed packets must be written before the
        // trailer.
        ok = avcodec_send_frame(codec, nullptr) >= 0 && Drain(codec, format, stream, packet) &&
             av_write_trailer(format) >= 0;
    }
    if (format->pb) {
        avio_closep(&format->pb);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    return ok;
}

}  // namespace tests
