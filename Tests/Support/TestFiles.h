// Files and outside programs for tests.
#pragma once

#include "base/Types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvath::test {

/// A fresh folder that goes away with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    /// Writes a file, with the folders above it, and gives its path.
    std::filesystem::path write(const std::filesystem::path& relative, ByteSpan bytes) const;
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view text) const;

    /// Runs a shell command in the folder and gives what it printed. Any status but 0 fails the test.
    std::string run(const std::string& command) const;

private:
    std::filesystem::path path_;
};

/// A file that is missing fails the test.
Bytes readBytes(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);

/// Damaged bytes as a file's name: without the marks that no name may hold, and none when nothing is left.
std::optional<std::string> fileNameOf(ByteSpan damaged);

/// `build/<preset>`, which holds `bin` and `sample`.
std::filesystem::path buildFolder();

} // namespace corvath::test
