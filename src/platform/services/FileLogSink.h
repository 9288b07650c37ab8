#pragma once

#include "platform/engine/Log.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>

namespace services {

class Files;

// Appends every log line, with a UTC time stamp, to game.log in the data folder. It registers itself with
// engine::Log for its whole life. The file stays open and is flushed per line, so a crash loses nothing already
// logged; a log over 1 MB at start is moved to game.log.1 (replacing the older one) so the file stays small.
class FileLogSink : public engine::LogSink {
public:
    static constexpr std::string_view kFileName = "game.log";
    static constexpr std::string_view kRotatedSuffix = ".1";
    static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;

    explicit FileLogSink(const Files& files);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    // Called by engine::Log with its lock held: it must not log itself.
    void Write(engine::LogLevel level, std::string_view message) override;

    bool IsOpen() const { return m_file.is_open(); }
    const std::filesystem::path& FilePath() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::mutex m_mutex;
    std::ofstream m_file;
};

}  // namespace services
