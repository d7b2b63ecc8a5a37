// The files that a mod puts in place of the disc's, by the sector where the replaced file starts.
#pragma once

#include "base/Result.h"
#include "disc/files/DiscFileRecord.h"

#include <filesystem>
#include <memory>
#include <unordered_map>

namespace corvath {

struct DiscFileIndex;

/// Mods number the files of both discs as disc 1's index does, where they come this many records later.
constexpr s32 kDisc2RecordShift = 5;
constexpr s32 kExecutableRecord = 22;

/// No replacement, from a mod or from the asset folder, may be larger.
constexpr u64 kMaxReplacementSize = 512 << 20;

struct ModEntry {
    s32 recordNumber = 0;
    std::filesystem::path file;

    /// When given, the replacement is a map and this file takes the place of its scripts.
    std::filesystem::path scriptsFile;

    u64 offset = 0;
    u64 length = 0; ///< 0: up to the end of the file.

    /// When set, used instead of `file`.
    std::shared_ptr<const Bytes> bytes;
};

/// The content mod's choices that are in force on a disc. The game's programs read them to match its data.
struct ModOptions {
    bool hasFile3088 = false;
    u8 partyValue = 0;
    u8 arenaMode = 0;

    bool operator==(const ModOptions&) const = default;
};

struct ModFiles {
    std::unordered_map<u32, ModEntry> entries;
    ModOptions options;

    Result<std::optional<FileReplacement>> readFile(const DiscFileRecord& record) const;
    Result<std::optional<FileReplacement>> readFileAtSector(u32 sector) const;
};

/// Entries that name no file of the index are left out. Of two for one file, the later wins.
std::shared_ptr<const ModFiles> makeModFiles(const DiscFileIndex& index, int discNumber, std::vector<ModEntry> entries,
                                             ModOptions options = {});

/// A length of 0 reads up to the end of the file.
Result<Bytes> readModFile(const std::filesystem::path& path, u64 offset = 0, u64 length = 0);

} // namespace corvath
