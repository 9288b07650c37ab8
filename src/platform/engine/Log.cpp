/*
 * Sends log lines from any thread to standard error and to the registered sinks. A LogLine gathers
 * its text in a stream, and its destructor passes the result to Log::Write. Write filters by
 * level, then holds one process-wide mutex while it prints and calls the sinks in the order they
 * were added. That mutex is not recursive, so a sink must not log, or add or remove sinks, from
 * inside its own Write.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    std::atomic<int> minimum{static_cast<int>(LogLevel::Info)};
    std::atomic<bool> standardError{true};
};

LogState& State()
{
    // A function-local static is built on first use, so code that logs during static
    // initialisation still finds a ready state.
    static LogState state;
    return state;
}

const char* BaseName(const char* path)
{
    // "src/engine/Log.cpp" gives "Log.cpp"; a path without a slash comes back whole.
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

std::string_view LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message)
{
    LogState& state = State();
    // Checked before locking, so a dropped line costs one atomic load. With the minimum at Info
    // (1), Debug (0) stops here.
    if (static_cast<int>(level) < state.minimum.load()) {
        return;
    }
    std::lock_guard lock(state.mutex);
    if (state.standardError.load()) {
        std::cerr << '[' << LogLevelName(level) << "] " << message << '\n';
    }
    for (LogSink* sink : state.sinks) {
        sink->Write(level, message);
    }
}

void Log::AddSink(LogSink* sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Removes every entry equal to the pointer, so a sink added twice is gone after one call.
    std::erase(state.sinks, sink);
}

void Log::SetMinimumLevel(LogLevel level)
{
    State().minimum = static_cast<int>(level);
}

void Log::SetStandardErrorEnabled(bool enabled)
{
    State().standardError = enabled;
}

LogLine::LogLine(LogLevel level, const char* file, int line) : m_level(level)
{
    if (level == LogLevel::Debug) {
        m_stream << BaseName(file) << ':' << line << ": ";
    }
}

LogLine::~LogLine()
{
    Log::Write(m_level, m_stream.str());
}

LogCapture::LogCapture()
{
    Log::AddSink(this);
}

LogCapture::~LogCapture()
{
    // RemoveSink waits for the dispatcher's mutex, so no other thread is still inside this sink's
    // Write when m_lines is destroyed.
    Log::RemoveSink(this);
}

void LogCapture::Write(LogLevel level, std::string_view message)
{
    std::lock_guard lock(m_mutex);
    m_lines.push_back(std::string(LogLevelName(level)) + ": " + std::string(message));
}

std::vector<std::string> LogCapture::Lines() const
{
    std::lock_guard lock(m_mutex);
    // The copy is made before the lock is released.
    return m_lines;
}

bool LogCapture::Contains(std::string_view text) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

void LogCapture::Clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

}  // namespace engine
