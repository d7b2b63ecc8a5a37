// Loading a match's two gears: their files, their models in the arena, their textures and pictures in the VRAM and
// the draw lists lit by the kernel's light values.
#include "arena/data/SkirrowData.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/host/SkirrowProgram.h"
#include "arena/state/SkirrowArena.h"
#include "graphics/model/MdlModel.h"
#include "kernel/Kernel.h"

namespace corvath {

/// A gear's hit points are checked by `SkirrowArena::setGear` under the rules that divide by them.
Outcome SkirrowProgram::loadSkirrowMatchGears()
{
    CORVATH_TRY(disc, kernel_.currentDisc());
    const SkirrowData& data = *kernel_.skirrowData;
    for (u32 side = 0; side < 2; ++side) {
        const u8 number = matchGears_[side];
        CORVATH_TRY(file, readSkirrowGearFile(*disc.image, *disc.fileIndex, number, &data.program.vorraskPart));
        gearFiles_[side] = std::move(file);
        const SkirrowGearFile& kept = gearFiles_[side];
        CORVATH_TRY(model, readMdlModel(ByteSpan(kept.bytes).subspan(kept.modelOffset)));
        CORVATH_CHECK(arena_->setGear(side, number, kept, data.gearTable[number], std::move(model.parts)));
    }
    const ScopedSourceKind kind(vram_, kSkirrowMatchGearKind);
    for (s32 side = 0; side < 2; ++side) {
        const SkirrowGearFile& file = gearFiles_[static_cast<size_t>(side)];
        CORVATH_TRY(textures, readSkirrowGearTextures(file, side));
        for (const VramImage& image : textures)
            vram_.writeImage(image);
        CORVATH_TRY(pictures, readSkirrowGearPictures(file, side));
        for (const VramImage* image : {&pictures.palette, &pictures.emblem, &pictures.block})
            vram_.writeImage(*image);
    }
    // The HUD's bars are drawn in flat colours from the drawing tables, and nothing names a place for their image,
    // so none is uploaded. The gears' first colours come from the kernel's light values; every frame the bout draws
    // lights them again by its own three lights.
    return buildSkirrowGearDrawLists(renderer_->gearDraws, *arena_, kernel_.modelLights.lightContext());
}

} // namespace corvath
