/*
 * Writes log lines to a file in the data folder, starting a fresh file when the old one has grown
 * too large. The constructor makes the folder, rotates, opens and registers, in that order; if the
 * folder or the file fails, the sink stays unregistered.
 */
#include "platform/services/FileLogSink.h"

#include "platform/services/Files.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace services {
namespace {

// 2024-05-01T12:34:56.789Z
std::string UtcTimeStamp()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part of the second that strftime cannot print: 1714566896789 ms since the epoch leaves
    // 789.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%.*s.%03dZ", static_cast<int>(length), text, static_cast<int>(millis));
    return stamp;
}

}  // namespace

FileLogSink::FileLogSink(const Files& files) : m_path(files.DataPath(kFileName))
{
    if (!files.EnsureDataDirectory()) {
        return;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(m_path, error);
    // A missing file sets the error and skips rotation. A log of exactly 1048576 bytes is kept.
    if (!error && size > kRotateBytes) {
        std::filesystem::path rotated = m_path;
        rotated += kRotatedSuffix;
        files.MoveAside(m_path, rotated);
    }
    m_file.open(m_path, std::ios::out | std::ios::app);
    if (!m_file.is_open()) {
        LOG_WARNING << "Could not open " << kFileName << " in the data folder; logging to the console only";
        return;
    }
    // Registered last, so the messages logged above do not reach a half-built sink.
    engine::Log::AddSink(this);
}

FileLogSink::~FileLogSink()
{
    // An open file means the constructor got as far as registering.
    if (m_file.is_open()) {
        engine::Log::RemoveSink(this);
    }
}

void FileLogSink::Write(engine::LogLevel level, std::string_view message)
{
    std::lock_guard lock(m_mutex);
    if (!m_file.is_open()) {
        return;
    }
    m_file << UtcTimeStamp() << " [" << engine::LogLevelName(level) << "] " << message << '\n';
    m_file.flush();
}

}  // namespace services
