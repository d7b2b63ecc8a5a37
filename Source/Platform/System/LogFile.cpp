/*
 * Sets up the log's file once, in the constructor, and from then on a listener appends each line.
 * The order of the steps matters: the folder is made first, and the earlier log is renamed before
 * the file is opened, as the new log takes its name.
 */
#include "Platform/System/LogFile.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string datedPrefix(const fs::path& log)
{
    // "Name.log" gives "Name-". Naming and deleting both use it, so they agree on which files are
    // earlier logs.
    return log.stem().string() + '-';
}

void deleteExpiredLogs(const fs::path& log)
{
    const auto oldestKept = fs::file_time_type::clock::now() - std::chrono::days(LogFile::kDaysKept);
    std::error_code walkError;
    // An error turns the iterator into the end, so a folder that cannot be read just ends the
    // walk.
    for (fs::directory_iterator entry(log.parent_path(), walkError), end; entry != end; entry.increment(walkError)) {
        const fs::path& path = entry->path();
        if (!path.filename().string().starts_with(datedPrefix(log)) || path.extension() != log.extension())
            continue;
        std::error_code error;
        // On an error last_write_time gives the earliest time there is, which would count as
        // expired without the second test.
        if (entry->last_write_time(error) < oldestKept && !error)
            fs::remove(path, error);
    }
}

fs::path freeDatedName(const fs::path& log, std::time_t written)
{
    std::tm local{};
    localtime_r(&written, &local);
    char date[32];
    std::strftime(date, sizeof date, "%F-%H.%M.%S", &local);

    // A taken name gets "-2", then "-3", because a rename would replace the file that has it.
    for (int attempt = 1;; ++attempt) {
        const std::string number = attempt == 1 ? "" : '-' + std::to_string(attempt);
        fs::path name = log.parent_path() / (datedPrefix(log) + date + number + log.extension().string());
        if (std::error_code error; !fs::exists(name, error))
            return name;
    }
}

void keepEarlierLog(const fs::path& log)
{
    struct stat status {};
    if (stat(log.c_str(), &status) != 0)
        return;
    const fs::path kept = freeDatedName(log, status.st_mtime);
    std::error_code error;
    fs::rename(log, kept, error);
    // Its days count from now, however long ago the earlier run was.
    fs::last_write_time(kept, fs::file_time_type::clock::now(), error);
}

} // namespace

LogFile::LogFile(const std::string& path)
{
    std::error_code error;
    const fs::path log = fs::absolute(path, error).lexically_normal();
    path_ = log.string();
    fs::create_directories(log.parent_path(), error);
    deleteExpiredLogs(log);
    keepEarlierLog(log);

    // Appending keeps an earlier log that could not be renamed.
    file_.open(log, std::ios::app);
    // listener_ is declared after file_ and so destroyed before it: no line reaches a closed
    // stream.
    if (file_)
        listener_.emplace([this](const LogLine& line) { file_ << line.text << std::flush; });
    else
        LogPlatform.warning("The log cannot be written to %s", path_.c_str());
}

} // namespace platform
