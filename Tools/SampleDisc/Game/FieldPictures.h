// The pictures that every map of the field shares. `FieldTables.cpp` says where they go and how they are cut up.
#pragma once

#include "Formats/IndexedPicture.h"

namespace sample {

/// Three pieces of 16 x 16 each way.
IndexedPicture drawWindowFrame();
/// Five phases of the arrow (8 x 16) above five of the cursor (16 x 8).
IndexedPicture drawWindowMarkers();
IndexedPicture drawShadow();
/// 64 x 64. Each eighth of the ring's groove has 16 palette entries of its own; its rims take the entries after them.
IndexedPicture drawCompassDial();
/// The four marks, the front one first, and the needle, 16 x 16 each.
IndexedPicture drawCompassMarks();
/// The top left quarter of the shade under the dial.
IndexedPicture drawCompassShade();
/// Three rows of seven particles of 32 x 32, and right of them the two icons.
IndexedPicture drawParticles();
IndexedPicture drawCockpitSheet();
IndexedPicture drawPauseSign();

} // namespace sample
