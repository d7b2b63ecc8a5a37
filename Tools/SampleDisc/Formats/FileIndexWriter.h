// Writes the game's file index into an executable.
#pragma once

#include "Formats/MemoryImage.h"
#include "disc/files/DiscFileIndex.h"

#include <map>

namespace sample {

/// Where the first directory after the movies begins: behind the record base.
constexpr size_t kFirstFreeRecord = (kRecordBaseAddress + sizeof(u32) - kFileRecordsAddress) / kFileRecordSize + 1;

/// Each directory's records, from its file 1 on.
using DirectoryRecords = std::map<u32, std::vector<DiscFileRecord>>;

/// The movies come first and the executable has the record that mods know it by. The other directories keep clear of
/// the stretches where a patched executable has its subtitle tables, and each ends in empty records, so that a file
/// that was never added reads as missing and not as one of the next directory.
void placeFileIndex(MemoryImage& text, DirectoryRecords directories, DiscFileRecord executable, int discNumber);

} // namespace sample
