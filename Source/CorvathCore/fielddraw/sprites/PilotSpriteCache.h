// Where pilots stand beside their gears, the map draws them with tiny sprites of its own. This shows their full
// sprites at a quarter of the size instead.
#pragma once

#include "fielddraw/sprites/PartySpriteSet.h"

namespace corvath {

class PilotSpriteCache {
public:
    PilotSpriteCache(const DiscImage& disc, const DiscFileIndex& index);

    /// What to draw in place of the actor's own sprite, or null. `shown` is the party sprite set's say.
    const SpriteObject* pilotSprite(const FieldState& state, std::span<const SpriteFile> mapFiles, s32 actor,
                                    const SpriteObject& object, s32 frameNumber, Vram& vram, const ShownSprite& shown);

    static SpriteDrawPlacement pilotPlacement(const SpriteObject& source, const SpriteObject& detailed,
                                              const SpriteDrawPlacement& placement);

    /// For each map. The files stay.
    void resetSlots() { mirrors_.clear(); }

private:
    PartyFileCache files_;
    SpriteMirrorSet mirrors_;
};

} // namespace corvath
