// A field state with a few actors, a sprite system, and a camera at which a unit is a pixel.
#pragma once

#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/SpriteWriter.h"
#include "Support/Results.h"
#include "field/party/PartySpriteFiles.h"
#include "field/sprites/FieldSpriteSystem.h"
#include "field/state/FieldState.h"

namespace corvath::test {

using namespace sample;

/// Each animation shows frames 1 and 2 in turn, two steps each. The figure is 8 x 24 and has `colour` all over.
inline SpriteArt figure(Colour15 colour, size_t animations = 6)
{
    IndexedPicture picture(8, 24);
    picture.set(0, 0, 1);
    return {std::vector(animations, SpriteAnimationArt::cycle({{1, 2}}, 2)),
            {SpriteFrameArt::standing(picture), SpriteFrameArt::standing(picture)},
            {{0, colour}},
            {}};
}

inline SpriteFile fileOf(const SpriteArt& art)
{
    return readSpriteFile(writeSpriteFile(art)).value();
}

inline FieldCameraGeometry flatView()
{
    FieldCameraGeometry view{.camera = kIdentityMatrix, .extraRotation = kIdentityMatrix, .distance = 512};
    view.camera.t.z = 512;
    return view;
}

/// Characters 0 to 2 have the colours 100 to 102; the file of 1 is packed, and that of 3 is no sprite.
inline const OpenedDisc& partyDisc()
{
    static const OpenedDisc disc = [] {
        DiscBuilder builder;
        builder.addFile(4, 5, writeSpriteFile(figure(100)));
        builder.addFile(4, 6, packLzss(writeSpriteFile(figure(101))));
        builder.addFile(4, 7, writeSpriteFile(figure(102)));
        builder.addFile(4, 8, Bytes(16, 0xEE));
        return builder.open();
    }();
    return disc;
}

struct SpriteStage {
    explicit SpriteStage(std::vector<SpriteFile> files = {fileOf(figure(1))}) : mapFiles(std::move(files))
    {
        state.actors.resize(3);
        state.actorSlots.resize(3);
        state.camera.tilt = 0;
        sprites.emplace(mapFiles, std::array<SpritePlacement, kSpriteSlotCount>{{{320, 256}}}, partyFiles, disc.image,
                        state.actors, disc.index);
        state.links.spriteSystem = &*sprites;
        state.links.partySpriteFiles = &partyFiles;
    }

    /// Makes the actor a sprite actor whose first frame is built.
    SpriteObject& show(s32 actor, SpriteSource source = SpriteSource::Map, s32 file = 0)
    {
        EXPECT_TRUE(sprites->assignSprite({.actor = actor, .source = source, .file = file}));
        sprites->engine().flushFrameChanges();
        state.actorSlots[actor].status = SlotFlag::Sprite;
        state.actorSlots[actor].base = state.actorSlots[actor].current = kIdentityMatrix;
        return *sprites->spriteObject(actor);
    }

    const OpenedDisc& disc = partyDisc();
    std::vector<SpriteFile> mapFiles;
    PartySpriteFiles partyFiles{disc.image, disc.index};
    FieldState state;
    std::optional<FieldSpriteSystem> sprites;
};

} // namespace corvath::test
