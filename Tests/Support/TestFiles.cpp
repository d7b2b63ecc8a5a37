/*
 * Gives tests a scratch folder that lives as long as its object, and file and shell helpers that
 * record trouble as a test failure and still return. A folder or shell that cannot be had throws
 * instead. The byte form of `write` goes through the text form, and `readText` through
 * `readBytes`.
 */
#include "Support/TestFiles.h"

#include "base/PlainFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace corvath::test {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = fs::temp_directory_path() / "corvath-XXXXXX";
    // mkdtemp writes the final name over the six X's, so the buffer must be writable and `path_`
    // is taken only afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder can be made");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code, `remove_all` reports no failure by exception; one leaving a destructor
    // would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path TemporaryFolder::write(const fs::path& relative, ByteSpan bytes) const
{
    return write(relative, asText(bytes));
}

fs::path TemporaryFolder::write(const fs::path& relative, std::string_view text) const
{
    const fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    // The flush brings a failed write to light before the stream is tested.
    EXPECT_TRUE(std::ofstream(file, std::ios::binary) << text << std::flush) << file;
    return file;
}

std::string TemporaryFolder::run(const std::string& command) const
{
    // The parentheses make the redirections cover a whole list of commands, and /dev/null ends any
    // read of input at once.
    std::FILE* const pipe = ::popen(concat("cd '", path_, "' && (", command, ") 2>&1 </dev/null").c_str(), "r");
    if (!pipe)
        throw std::runtime_error("no shell can be started");
    std::string output;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
        output += static_cast<char>(c);
    EXPECT_EQ(::pclose(pipe), 0) << command << '\n' << output;
    return output;
}

Bytes readBytes(const fs::path& path)
{
    Result<std::optional<Bytes>> file = readFileIfPresent(path);
    if (file.ok() && file->has_value())
        return std::move(**file);
    ADD_FAILURE() << path << " cannot be read";
    return {};
}

std::string readText(const fs::path& path)
{
    return std::string(asText(readBytes(path)));
}

fs::path buildFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::optional<std::string> fileNameOf(ByteSpan damaged)
{
    std::string name(asText(damaged));
    // "a/b" becomes "ab"; "." and ".." are refused below because they name folders.
    std::erase_if(name, [](char c) { return c == '/' || c == '\0'; });
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    return name;
}

} // namespace corvath::test
