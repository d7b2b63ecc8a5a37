// The sample game: a small original game in the real formats.
#pragma once

#include "Formats/DiscBuilder.h"

namespace sample {

/// Adds every area's files, tables and digests to one of the two discs.
void addSampleGame(DiscBuilder& disc);

/// Adds only the areas that the boot reads, for a test that brings the rest itself: its new game begins on map
/// `firstMap`, which the test brings too.
void addBootData(DiscBuilder& disc, u16 firstMap = 1);

/// The sample's new game, begun on map `firstMap`.
void addNewGameOn(DiscBuilder& disc, u16 firstMap);

} // namespace sample
