// Reading and writing the player's own files, so that a crash or a full disc never leaves half a file under a
// name that something reads.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

#include <filesystem>

namespace corvath {

/// The whole file, or none when there is no such file. A file that may exist but cannot be read, or that is no
/// regular file (a folder, a pipe, a device), is a failure: callers take "none" as leave to write a fresh one.
Result<std::optional<Bytes>> readFileIfPresent(const std::filesystem::path& path);

/// A regular file's bytes, at most `limit` + 1 of them, so that the caller sees that it holds more than `limit`.
/// Anything else (a pipe, a device, a folder) is refused without waiting for it.
Result<Bytes> readRegularFile(const std::filesystem::path& path, size_t limit);

/// Writes the path with ".new" appended, syncs it and renames it over the path, making folders as needed.
/// Whatever happens, the path holds the old file or the whole new one. A failure names the system's reason and
/// whether the old file is kept, and leaves no part of the new one behind.
Outcome writeFileAtomically(const std::filesystem::path& path, ByteSpan bytes);

/// The two halves of `writeFileAtomically`, for a caller that words its own failures. Neither makes a folder.
/// `writeAndSync` writes a new file in place of whatever had the name, and never through a link.
bool writeAndSync(const std::filesystem::path& path, ByteSpan bytes);
std::error_code replaceFile(const std::filesystem::path& temporary, const std::filesystem::path& final);

/// Moves a finished file to its final name unless that is taken, and says whether it did. Either way the
/// temporary file is gone afterwards.
Result<bool> publishFile(const std::filesystem::path& temporary, const std::filesystem::path& final);

} // namespace corvath
