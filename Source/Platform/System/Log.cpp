#include "Platform/System/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Listeners {
    std::mutex mutex;
    std::vector<const std::function<void(const LogLine&)>*> callbacks;
};

Listeners& listeners()
{
    static Listeners instance;
    return instance;
}

const char* levelPrefix(LogLevel level)
{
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
    const std::size_t length = std::strftime(text, sizeof text, "[%F %T", &local);
    std::snprintf(text + length, sizeof text - length, ".%03ld] ", now.tv_nsec / 1'000'000);
    return text;
}

std::string formatted(const char* format, std::va_list arguments)
{
    std::va_list measured;
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    std::string text(length > 0 ? length : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

void write(const LogCategory& category, LogLevel level, const char* format, std::va_list arguments)
{
    if (!category.allows(level))
        return;
    LogLine line{level, formatted(format, arguments), {}};
    line.text = timeStamp() + category.name + ": " + levelPrefix(level) + line.message + '\n';

    const std::lock_guard lock(listeners().mutex);
    std::fputs(line.text.c_str(), stderr);
    for (const auto* callback : listeners().callbacks)
        (*callback)(line);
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
    const std::lock_guard lock(listeners().mutex);
    std::erase(listeners().callbacks, &callback_);
}

} // namespace platform
