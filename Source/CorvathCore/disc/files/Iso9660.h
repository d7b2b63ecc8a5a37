// The disc's ISO 9660 tree, through which SYSTEM.CNF and the boot executable are found.
#pragma once

#include "disc/image/DiscImage.h"

namespace corvath {

constexpr u32 kVolumeDescriptorSector = 16;

/// Walks the tree once and gives the disc back with its `isoFiles`.
Result<DiscImage> readIso9660Index(DiscImage disc);

/// Names are compared in upper case, with '/' for '\', and without leading separators or version suffix.
std::string normaliseIsoName(std::string_view name);

const IsoFileEntry* findIsoFile(const DiscImage& disc, std::string_view name);

/// These three read the mods' replacement of the file when there is one.
Result<Bytes> readForm1File(const DiscImage& disc, const IsoFileEntry& entry, size_t offset, size_t length);
Result<Bytes> readIsoFile(const DiscImage& disc, const IsoFileEntry& entry);
Result<Bytes> readDiscFileByName(const DiscImage& disc, std::string_view name);

} // namespace corvath
