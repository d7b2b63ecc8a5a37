// Sprites that stand in for others: each slot follows a source object frame by frame, but takes its pictures from
// another file, and keeps them in VRAM's extra rows.
#pragma once

#include "field/sprites/SpriteDrawHooks.h"
#include "graphics/sprite/SpriteEngine.h"

namespace corvath {

struct FieldActor;
struct SpriteFile;

/// Slot i has the i-th column of cells from `columnBase` on, and the i-th palette row.
struct SpriteMirrorPlaces {
    s16 columnBase = 0;
    s16 imageRow = 0;
    s16 clutX = 0;
    s16 clutRowBase = 0;
};

struct MirrorRequest {
    const SpriteFile& file;
    /// The texture of a file whose frames bring none.
    const VramImage* image = nullptr;
    s32 animation = 0;
    /// The source's script will take a step before the next frame, so the mirror's must too.
    bool steps = false;
    s32 scaleFactor = kFixedOne;
    /// A mirror that is asked for twice in one frame steps once.
    s32 frameNumber = 0;
    const ArctangentTable* arctangent = nullptr;
};

class SpriteMirrorSet final : private SpriteScriptCallback {
public:
    SpriteMirrorSet(size_t slotCount, const SpriteMirrorPlaces& places) : places_(places), slots_(slotCount) {}

    /// The slot's object for this frame. Null after a fault of its sprite, until the slot gets another file.
    const SpriteObject* mirror(size_t slot, const SpriteObject& source, const MirrorRequest& request, Vram& vram);
    void clear();

private:
    struct Slot {
        SpriteObject object;
        const SpriteFile* file = nullptr;
        s32 sourceAnimation = 0;
        s32 animation = 0;
        s32 lastFrame = 0;
        bool steps = false;
        bool disabled = false;
    };

    /// Nobody waits on a mirror, but like its source it must not chain to another animation by itself.
    void scriptEvent(SpriteObject&, u32) override {}
    void setupSlot(size_t index, const MirrorRequest& request, Vram& vram);
    void syncSlot(Slot& slot, const SpriteObject& source, const MirrorRequest& request, bool changed, Vram& vram);

    SpriteMirrorPlaces places_;
    std::vector<Slot> slots_;
    SpriteEngine engine_;
    u32 seed_ = 0; ///< Its own, so that what is drawn never changes how the game goes.
};

/// Whether the field steps the script of this actor's sprite, as far as a mirror needs to know.
bool mirrorSteps(const FieldActor& actor);

/// The source's placement, moved to the mirror's anchor and scaled by a 4.12 factor.
SpriteDrawPlacement mirrorTransform(const SpriteObject& source, const SpriteObject& mirror,
                                    const SpriteDrawPlacement& placement, s32 factor);

} // namespace corvath
