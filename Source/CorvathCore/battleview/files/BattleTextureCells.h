// The battle's sprite graphics cell by cell, composed as the battle lays them into VRAM, for texture packs and the
// texture export: every part of every composed frame, with the name its cell goes by.
#pragma once

#include "base/Result.h"

#include <functional>
#include <string_view>

namespace corvath {

class Vram;
struct BattleSpriteFile;
struct BattleSpriteSources;
struct SceneGraphics;
struct SpriteVramPlaces;
struct TextureRef;

/// Called for each part of each composed frame, with the VRAM that holds the composed images.
using TextureCellVisitor = std::function<void(const Vram&, const TextureRef&, std::string_view)>;

Outcome exportCharacterCells(const BattleSpriteSources& sources, u32 character, const TextureCellVisitor& visit);
/// The cells of the file's own sprite, each cell set composed into a copy of `start` or a fresh VRAM.
void exportSpriteCells(const BattleSpriteFile& file, const SpriteVramPlaces& placement, const TextureCellVisitor& visit,
                       const Vram* start, bool frameFlag);
Outcome exportSceneSpriteCells(const SceneGraphics& scene, const TextureCellVisitor& visit);
Outcome exportCommonEffectCells(const BattleSpriteSources& sources, const TextureCellVisitor& visit);
Outcome exportEffectCells(const BattleSpriteSources& sources, s32 effect, const TextureCellVisitor& visit);

} // namespace corvath
