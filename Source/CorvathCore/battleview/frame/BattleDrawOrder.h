// How a battle frame's draw records are written and ordered: the two emitters that every drawing of sprite parts
// and picture cells goes through, and the sort that turns the order list into drawing order.
#pragma once

#include "battleview/frame/BattleFrameData.h"

#include <span>

namespace corvath {

struct SpriteCell;

/// The header, then each quad with an order entry of the quad's depth. Nothing at all when there are no quads,
/// so that header indices stay dense.
void emitDrawObject(BattleFrameData& frame, std::vector<BattleDrawEntry>& order, const BattleDrawObject& header,
                    std::span<const BattleDrawQuad> quads);

/// The same for flat picture cells placed at their own x and y, each at depth 0.
void emitPictureCells(BattleFrameData& frame, std::vector<BattleDrawEntry>& order, const BattleDrawObject& header,
                      const Matrix& transform, std::span<const SpriteCell> cells, u32 colour);

/// A picture cell as a quad: its corners, texture rectangle and words, and depth 0.
BattleDrawQuad pictureQuad(const SpriteCell& cell, const Matrix& transform, u32 colour);

/// An entry for each of the object slots' render records, with the stage's entry in front of record `split` (after
/// the last when `split` is their count) while it is shown.
void appendObjectRecords(std::vector<BattleDrawEntry>& order, std::span<const ObjectDrawOrderEntry> records, u32 split,
                         bool stageShown);

/// Largest depth first; entries of equal depth in the reverse of the order they were added in.
void sortDrawOrder(std::span<const BattleDrawEntry> unsorted, std::vector<BattleDrawEntry>& order);

} // namespace corvath
