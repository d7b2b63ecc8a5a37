// The texture images of a battle asset, keyed as texture packs name them: a stage, a battle scene's models, a
// gear's battle model or a special model, each placed in VRAM where the battle itself puts it.
#pragma once

#include "base/Result.h"
#include "gears/model/ModelTextures.h"

namespace corvath {

struct DiscImage;
class Vram;
struct DiscFileIndex;
struct GearModelFiles;

enum class BattleAssetKind : u8 { Stage = 0, Scene = 1, GearModel = 2, SpecialModel = 3 };

/// Asset `number` of `kind`; `variant` is a gear model's. The models' textures are written into `vram` to cut.
Result<ModelTextureImages> collectBattleAssetTextures(const DiscImage& disc, const DiscFileIndex& index,
                                                      const GearModelFiles& modelFiles, BattleAssetKind kind,
                                                      s32 number, s32 variant, Vram& vram);

} // namespace corvath
