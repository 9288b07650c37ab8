#pragma once

#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// Receives every log line. Sinks are registered with Log::AddSink and must be
// removed before they are destroyed (LogCapture does both).
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Process-wide log dispatcher. It carries no game state: only where lines go.
// Thread-safe, so worker threads (HTTP) may log too.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Lines below this level are dropped before they reach any sink.
    static void SetMinimumLevel(LogLevel level);
    // The standard-error sink is on by default; tests and tools may silence it.
    static void SetStandardErrorEnabled(bool enabled);
};

// Builds one line with stream syntax and writes it when the statement ends.
class LogLine {
public:
    LogLine(LogLevel level, const char* file, int line);
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    template <typename T>
    LogLine& operator<<(const T& value)
    {
        m_stream << value;
        return *this;
    }

private:
    LogLevel m_level;
    std::ostringstream m_stream;
};

// Keeps every line written while it lives; tests assert on them.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    void Write(LogLevel level, std::string_view message) override;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace engine

#define LOG_DEBUG ::engine::LogLine(::engine::LogLevel::Debug, __FILE__, __LINE__)
#define LOG_INFO ::engine::LogLine(::engine::LogLevel::Info, __FILE__, __LINE__)
#define LOG_WARNING ::engine::LogLine(::engine::LogLevel::Warning, __FILE__, __LINE__)
#define LOG_ERROR ::engine::LogLine(::engine::LogLevel::Error, __FILE__, __LINE__)
