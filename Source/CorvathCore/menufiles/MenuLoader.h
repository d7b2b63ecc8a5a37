// Reads the Menu's files from the disc in one pass: its picture and text file, the game's data file, the programs of
// the main Menu and of the four modules, the chapters' titles, Velk's face and a few bytes of the boot executable.
// The first failure ends the load with its sentence; no partial record is returned.
#pragma once

#include "menufiles/MenuFiles.h"

namespace corvath {

class KnownDigests;
struct DiscFileIndex;
struct DiscImage;
struct ExeImage;

/// Where the boot executable keeps the message font's 32 colours.
constexpr u32 kFontColoursAddress = 0x80050190;

Result<MenuFiles> loadMenuFiles(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable);

/// File n of directory 16, in whole sectors.
Result<Bytes> readMenuFile(const DiscImage& disc, const DiscFileIndex& index, s32 file);

/// Whether the first recorded-size bytes of the main module have the digest that the key names.
bool menuMainModuleMatches(const DiscFileIndex& index, ByteSpan mainModule, const KnownDigests& digests,
                           std::string_view key);

/// The parts of the load that need only the three files' bytes and the font's colours.
Result<MenuFiles> buildMenuFiles(ByteSpan pictures, ByteSpan mainModule, std::span<const u16, kFontColourCount> colours,
                                 ByteSpan dataFile);

} // namespace corvath
