/*
 * Turns a printf-style call into one line for standard error and the listeners. The line is
 * formatted before the lock is taken; comparing it with the last one, printing it and calling the
 * listeners happen under the lock, so lines from several threads come out whole and in one order.
 * Listeners come and go under the same mutex.
 */
#include "Platform/System/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

namespace platform {
namespace {

/// A line that comes again and again at once (a fault met in every frame) is written once, and then how often it
/// came, when another line follows.
struct Repeats {
    // Compared by address, not by its letters. Null until the first line, which so matches
    // nothing.
    const char* category = nullptr;
    LogLevel level = LogLevel::Log;
    std::string message;
    int count = 0;

    bool same(const LogCategory& other, const LogLine& line) const
    {
        // Compares message and not text, since text holds the time and would differ from call to
        // call.
        return category == other.name && level == line.level && message == line.message;
    }
};

struct Listeners {
    std::mutex mutex;
    // Points at the callback_ of each living LogListener, which owns it and must stay where it is
    // in memory.
    std::vector<const std::function<void(const LogLine&)>*> callbacks;
    Repeats repeats;
};

Listeners& listeners()
{
    // Made at first use, so that logging from another file's static initialisation finds it ready.
    static Listeners instance;
    return instance;
}

const char* levelPrefix(LogLevel level)
{
    // Indexed by the value of LogLevel, so the order must match and a new level needs an entry
    // here.
    constexpr const char* kPrefixes[] = {"Error: ", "Warning: ", "Display: ", "", "Verbose: ", "VeryVerbose: "};
    return kPrefixes[int(level)];
}

std::string timeStamp()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[64];
    // The bracket stays open for the milliseconds: 7,000,000 nanoseconds add ".007] ".
    const std::size_t length = std::strftime(text, sizeof text, "[%F %T", &local);
    std::snprintf(text + length, sizeof text - length, ".%03ld] ", now.tv_nsec / 1'000'000);
    return text;
}

std::string formatted(const char* format, std::va_list arguments)
{
    std::va_list measured;
    // The measuring pass uses up its list, so it gets a copy and the writing pass the original.
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    std::string text(length > 0 ? length : 0, '\0');
    // The + 1 is for the closing zero, which lands on the string's own terminator. A failed
    // measurement has left the text empty.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

LogLine makeLine(const char* category, LogLevel level, std::string message)
{
    LogLine line{level, std::move(message), {}};
    line.text = timeStamp() + category + ": " + levelPrefix(level) + line.message + '\n';
    return line;
}

/// Under the lock.
void emit(const LogLine& line)
{
    std::fputs(line.text.c_str(), stderr);
    for (const auto* callback : listeners().callbacks)
        (*callback)(line);
}

void write(const LogCategory& category, LogLevel level, const char* format, std::va_list arguments)
{
    if (!category.allows(level))
        return;
    const LogLine line = makeLine(category.name, level, formatted(format, arguments));

    const std::lock_guard lock(listeners().mutex);
    Repeats& repeats = listeners().repeats;
    if (repeats.same(category, line)) {
        ++repeats.count;
        return;
    }
    // Five equal lines in a row print once; the next different line is then preceded by a note of
    // 4 more.
    if (repeats.count > 0)
        emit(makeLine(repeats.category, repeats.level,
                      "The line above came " + std::to_string(repeats.count) + " more times"));
    repeats = {category.name, level, line.message, 0};
    emit(line);
}

} // namespace

#define DEFINE_LOG_METHOD(method, level)                                                                               \
    void LogCategory::method(const char* format, ...) const                                                            \
    {                                                                                                                  \
        std::va_list arguments;                                                                                        \
        va_start(arguments, format);                                                                                   \
        write(*this, level, format, arguments);                                                                        \
        va_end(arguments);                                                                                             \
    }

DEFINE_LOG_METHOD(error, LogLevel::Error)
DEFINE_LOG_METHOD(warning, LogLevel::Warning)
DEFINE_LOG_METHOD(display, LogLevel::Display)
DEFINE_LOG_METHOD(log, LogLevel::Log)
DEFINE_LOG_METHOD(verbose, LogLevel::Verbose)

LogListener::LogListener(std::function<void(const LogLine&)> callback) : callback_(std::move(callback))
{
    const std::lock_guard lock(listeners().mutex);
    listeners().callbacks.push_back(&callback_);
}

LogListener::~LogListener()
{
    // Waits for a line that is being handed out, so callback_ is not destroyed while it runs.
    const std::lock_guard lock(listeners().mutex);
    std::erase(listeners().callbacks, &callback_);
}

} // namespace platform
