// Where each gear model's polygons lie in the frame's list of them: the shadow first, then its parts in order, so
// that every model and every part owns one run of polygons. The same list names the textures that the models use.
#pragma once

#include "fielddraw/gears/GearFrame.h"

namespace corvath {

class GearModule;
struct FieldState;

/// Model numbers count from `base` by slot.
std::vector<GearTextureUse> listGearTextureUses(const GearModule& module, s32 base);

/// Appends the keyed textures of each model that `uses` lists.
void appendModelTextures(const GearModule& module, std::span<const GearTextureUse> uses, s32 base,
                         std::vector<RegionTextureRef>& out);

/// The keyed textures of the module's models, for texture packs to replace.
void listModuleTextures(const GearModule& module, std::vector<RegionTextureRef>& out);

/// Those of the field's gears.
void listFieldGearTextures(const FieldState& state, std::vector<RegionTextureRef>& out);

} // namespace corvath
