/*
 * Fills a portable folder from the user's profile, one time. The marker is looked for first and
 * written last, so an import that broke off runs again at the next call and passes over the files
 * already in place. Each file is copied to a temporary name and then published under its own, so
 * no half-copied file stands at a target. The first failure ends the import, and the temporary
 * file is removed.
 */
#include "Shell/PortableProfile.h"

#include "base/PlainFiles.h"

#include <fstream>
#include <random>

namespace corvath {
namespace {

namespace fs = std::filesystem;

std::string FileErrorText(std::string_view phrase, const fs::path& path, const std::error_code& error)
{
    return concat(phrase, ' ', path, ": ", error.message());
}

// `Follow` asks about what a link points to, `Keep` about the link itself.
enum class Links { Follow, Keep };

/// That nothing is there is an answer, not a failure.
Result<fs::file_type> Inspect(const fs::path& path, Links links)
{
    std::error_code error;
    const fs::file_status status = links == Links::Follow ? fs::status(path, error) : fs::symlink_status(path, error);
    // The library may report a missing path through the error code as well, though the type
    // already says `not_found`; that one error is let through.
    if (error && error != std::errc::no_such_file_or_directory)
        return failure(FileErrorText("cannot inspect", path, error));
    return status.type();
}

std::string NewGuidText()
{
    // Two draws of 64 bits, each written as 16 hex digits.
    std::random_device random;
    std::uniform_int_distribution<u64> half;
    return hexUpper(half(random), 16) + hexUpper(half(random), 16);
}

Outcome CopyFileIfAbsent(const fs::path& source, const fs::path& target, const fs::path& temporary)
{
    // With `Keep`, even a link that points nowhere counts as present and is left alone; `Follow`
    // would call it `not_found`.
    CORVATH_TRY(present, Inspect(target, Links::Keep));
    if (present == fs::file_type::directory)
        return failure(FileErrorText("cannot copy to", target, std::make_error_code(std::errc::is_a_directory)));
    if (present != fs::file_type::not_found)
        return {};

    std::error_code error;
    // Folders are made only here, for a file about to be copied, so an empty source folder leaves
    // no trace in the target.
    if (fs::create_directories(target.parent_path(), error); error)
        return failure(FileErrorText("cannot create", target.parent_path(), error));
    // Without options `copy_file` fails when its target exists. One temporary name serves all the
    // files in turn, so it must be free again after each publishing.
    if (fs::copy_file(source, temporary, error); error)
        return failure(FileErrorText("cannot copy", source, error));
    CORVATH_CHECK(publishFile(temporary, target));
    return {};
}

Outcome CopyFolderIfAbsent(const fs::path& source, const fs::path& target, const fs::path& temporary)
{
    std::error_code error;
    fs::recursive_directory_iterator entry(source, error);
    // A player who has no such folder yet has nothing to copy, which is a success.
    if (error == std::errc::no_such_file_or_directory)
        return {};
    // A failed increment ends the walk just as the last entry does, so only the check after the
    // loop tells a broken walk from a finished one.
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        const fs::path& path = entry->path();
        // A ".new" file is a write that never finished.
        if (std::error_code ignored; entry->is_regular_file(ignored) && path.extension() != ".new")
            CORVATH_CHECK(CopyFileIfAbsent(path, target / path.lexically_relative(source), temporary));
    }
    if (error)
        return failure(FileErrorText("cannot read", source, error));
    return {};
}

Outcome CopyProfile(const fs::path& portable, const fs::path& settings, const fs::path& saves,
                    const fs::path& temporary)
{
    // Followed, so that a settings file which is a link is copied by its content. No settings file
    // at all is fine.
    CORVATH_TRY(settingsType, Inspect(settings, Links::Follow));
    if (settingsType != fs::file_type::not_found)
        CORVATH_CHECK(CopyFileIfAbsent(settings, portable / settings.filename(), temporary));
    CORVATH_CHECK(CopyFolderIfAbsent(saves, portable / "Saves", temporary));
    return CopyFolderIfAbsent(saves.parent_path() / "States", portable / "States", temporary);
}

Outcome WriteMarker(const fs::path& marker, const fs::path& temporary)
{
    std::ofstream file(temporary);
    // Closing flushes the stream, so the check after it also catches a failure that shows up only
    // then. The marker stays empty, as only its presence and type are looked at.
    file.close();
    if (!file)
        return failure("cannot write the portable profile import marker");
    CORVATH_CHECK(publishFile(temporary, marker));
    return {};
}

} // namespace

Outcome ImportPortableProfile(const fs::path& portableFolder, const fs::path& userSettingsFile,
                              const fs::path& userSavesFolder)
{
    const fs::path marker = portableFolder / ".profile-imported";
    // Only a regular file counts as the marker. A link or a folder of that name makes the import
    // fail instead of being taken for a finished one.
    CORVATH_TRY(markerType, Inspect(marker, Links::Keep));
    if (markerType == fs::file_type::regular)
        return {};
    if (markerType != fs::file_type::not_found)
        return failure("the portable profile import marker is unavailable");

    // The random part keeps two imports running at once from writing to the same temporary file.
    const fs::path temporary = portableFolder / formatText(".profile-import-%s.tmp", NewGuidText().c_str());
    Outcome outcome = CopyProfile(portableFolder, userSettingsFile, userSavesFolder, temporary);
    if (outcome.ok())
        outcome = WriteMarker(marker, temporary);
    if (std::error_code ignored; outcome.failed())
        fs::remove(temporary, ignored);
    return outcome;
}

} // namespace corvath
