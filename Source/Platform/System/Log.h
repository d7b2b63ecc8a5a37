// The log. Any thread may write to it; each line goes at once to standard error and to every listener.
#pragma once

#include <functional>
#include <string>

namespace platform {

/// From the gravest to the most talkative.
enum class LogLevel { Error, Warning, Display, Log, Verbose, VeryVerbose };

/// A named source of log lines, which drops those more talkative than its verbosity. Formats are printf's.
struct LogCategory {
    const char* name;
    LogLevel verbosity = LogLevel::Log;

    constexpr bool allows(LogLevel level) const { return level <= verbosity; }

    [[gnu::format(printf, 2, 3)]] void error(const char* format, ...) const;
    [[gnu::format(printf, 2, 3)]] void warning(const char* format, ...) const;
    [[gnu::format(printf, 2, 3)]] void display(const char* format, ...) const;
    [[gnu::format(printf, 2, 3)]] void log(const char* format, ...) const;
    [[gnu::format(printf, 2, 3)]] void verbose(const char* format, ...) const;
};

inline constexpr LogCategory LogPlatform{"LogPlatform"};

struct LogLine {
    LogLevel level;
    std::string message;
    std::string text; ///< As it is printed: time, category, level, message and a line end.
};

/// Receives every line for as long as it lives. The callback runs under the log's lock and must not log.
class LogListener {
public:
    explicit LogListener(std::function<void(const LogLine&)> callback);
    ~LogListener();
    LogListener(const LogListener&) = delete;
    LogListener& operator=(const LogListener&) = delete;

private:
    std::function<void(const LogLine&)> callback_;
};

} // namespace platform
