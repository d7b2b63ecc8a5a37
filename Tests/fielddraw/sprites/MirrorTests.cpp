/*
 * Checks sprites that are drawn in place of an actor's own object: a second object keeps to the
 * source's animation and frame while its picture and palette come from another file, uploaded to
 * VRAM. The files have distinct colours, so one palette pixel tells which file arrived. The
 * PartyTest cases share a stage with two party members; there the set's update has to take up the
 * party's order before mirrorOf can give an object. The last two cases follow the flag that says
 * whether the party is in view.
 */
#include "SpriteStage.h"
#include "field/windows/FieldMessageWindows.h"
#include "fielddraw/sprites/PartyInView.h"
#include "fielddraw/sprites/PilotSpriteCache.h"
#include "graphics/vram/Vram.h"
#include "kernel/state/GameState.h"

namespace corvath::test {
namespace {

TEST(SpriteMirrorSet, KeepsStepWithItsSource)
{
    SpriteStage stage;
    SpriteObject& source = stage.show(0);
    const SpriteFile other = fileOf(figure(77));
    SpriteMirrorSet set(3, {0, 512, 256, 512});
    Vram vram;
    for (s32 frame = 0; frame < 12; ++frame) {
        // An actor in two pieces is asked for twice.
        const MirrorRequest request{.file = other, .steps = true, .frameNumber = frame};
        // Both calls carry the same frame number: a set that stepped its mirror on every call
        // would take two steps to the source's one and run ahead of it.
        set.mirror(2, source, request, vram);
        const SpriteObject* mirror = set.mirror(2, source, request, vram);
        ASSERT_TRUE(mirror);
        EXPECT_EQ(mirror->frame, source.frame) << frame;
        stage.sprites->engine().stepScriptDelay(source);
        // The cycle is four steps long and six have been taken, so this restart falls in its
        // middle; a mirror that merely ran on by itself would now show the other frame.
        if (frame == 5)
            stage.sprites->engine().startAnimation(source, 0);
    }
    EXPECT_EQ(vram.pixel(257, 514), 77);
    EXPECT_EQ(vram.pixel(64, 512), 1);
}

TEST(SpriteMirrorSet, AFaultDisablesTheSlotUntilItsFileChanges)
{
    SpriteStage stage;
    const SpriteObject& source = stage.show(0);
    SpriteArt faulty = figure(1, 1);
    // The script's one operation sends it back to its start, so it never comes to show a frame.
    faulty.animations[0].script = SpriteScript().op(SpriteOp::Restart);
    const SpriteFile broken = fileOf(faulty), sound = fileOf(figure(2));
    SpriteMirrorSet set(2, {0, 512, 256, 512});
    Vram vram;
    EXPECT_FALSE(set.mirror(0, source, {broken}, vram));
    EXPECT_TRUE(set.mirror(1, source, {sound}, vram));
    // The fault has stayed in slot 0: slot 1 gave a mirror in between, and a different file is
    // what brings slot 0 back.
    EXPECT_FALSE(set.mirror(0, source, {broken}, vram));
    EXPECT_TRUE(set.mirror(0, source, {sound}, vram));
}

struct PartyTest : testing::Test {
    /// The pilots' sprites are the map's files 1 and up.
    PartyTest() : stage(std::vector(12, fileOf(figure(1))))
    {
        state.links.gameState = &game;
        state.party.partySlots = {0, 1, kNoActor};
        state.party.partyCharacters = {0, 1, kNoCharacter};
    }

    // Has to be declared before the reference to its state, since members are made in this order.
    SpriteStage stage;
    FieldState& state = stage.state;
    GameState game;
    Vram vram;
};

TEST_F(PartyTest, AReorderedPartyIsDrawnFromTheOtherMembersFiles)
{
    stage.partyFiles.slots[0] = fileOf(figure(100, 16));
    stage.partyFiles.fileNumbers[0] = 0;
    SpriteObject& object = stage.show(0, SpriteSource::Party, 0);
    PartySpriteSet set(stage.disc.image, stage.disc.index);
    const auto mirror = [&] { return set.mirrorOf(state, stage.mapFiles, 0, object, false, 0, vram).object; };
    const PartyOrder order{{1, 0}, 2};

    set.update(state, order, {}, false);
    EXPECT_FALSE(mirror());
    set.update(state, order, {}, true);
    EXPECT_EQ(set.spriteNumberOf(state, 0), 1);
    EXPECT_TRUE(mirror());
    EXPECT_EQ(vram.pixel(321, 512), 101);
    // The object's own file has 16 animations, but the other member's file on the disc has six, 0
    // to 5.
    object.animation = 6;
    EXPECT_FALSE(mirror()) << "the other file lacks the animation";

    set.update(state, {}, {.oneRecoloured = true, .zeroAlternate = true}, true);
    EXPECT_FALSE(set.spriteFileOf(state, 0).file) << "this disc lacks the map that has Velk";
    EXPECT_TRUE(set.spriteFileOf(state, 1).file);
}

TEST_F(PartyTest, PilotsAreDrawnFromTheirFullSprites)
{
    state.party.partyGearMode = 1;
    state.actors[1].flags.set(ActorFlag::PartyCharacter);
    state.actors[1].character = 1;
    SpriteObject& object = stage.show(1, SpriteSource::Map, static_cast<s32>(*characterSpriteNumber(1, 1)));
    PilotSpriteCache cache(stage.disc.image, stage.disc.index);
    const auto pilot = [&](ShownSprite shown = {}) {
        return cache.pilotSprite(state, stage.mapFiles, 1, object, 0, vram, shown);
    };

    object.animation = 2;
    // An object that shows nothing, its mode byte 3 or less with no part built, is left as it is.
    const u8 parts = std::exchange(object.partCount, 0);
    EXPECT_FALSE(pilot());
    object.partCount = parts;
    const SpriteObject* detailed = pilot();
    ASSERT_TRUE(detailed);
    EXPECT_EQ(detailed->animation, 2);
    EXPECT_EQ(detailed->scale, 768);
    EXPECT_EQ(vram.pixel(257, 513), 101);
    // The transform shrinks to a quarter, 4096 to 1024, while the group height grows fourfold, 10
    // to 40, so both name the same height on the screen.
    const auto placement = cache.pilotPlacement(object, *detailed, {kIdentityMatrix, 9, SpritePiece::Upper, 10});
    EXPECT_EQ(placement.transform.m[1][1], 1024);
    EXPECT_EQ(placement.partGroupHeight, 40);
    EXPECT_FALSE(pilot({3}));
    EXPECT_FALSE(pilot({11}));

    object.animation = 5;
    EXPECT_FALSE(pilot());
    Bytes& bytes = const_cast<SpriteFile*>(object.primaryFile)->bytes;
    const SpriteAnimationTable table = object.view().animationTable();
    // With entry 0's two bytes, animation 5 counts as animation 0 and is drawn as that; before the
    // copy it has no counterpart.
    std::copy_n(bytes.begin() + table.entry(0), 2, bytes.begin() + table.entry(5));
    ASSERT_TRUE(pilot());
    EXPECT_EQ(pilot()->animation, 0);
}

TEST_F(PartyTest, ThePartyIsBackInViewOnTheEighthFrame)
{
    state.actors[0].flags.set(ActorFlag::PadControlled);
    state.actors[1].flags.set(ActorFlag::FollowsTrail);
    PartyInView inView;
    inView.update(state);
    EXPECT_TRUE(inView.on);

    FieldMessageWindow& window = state.messageWindows->windows[2];
    window.open = true;
    window.owner = 1;
    inView.update(state);
    window.open = false;
    // The check precedes the update, so the flag must still be off after seven updates with the
    // window closed, and the eighth turns it on.
    for (int frame = 1; frame <= 8; ++frame) {
        EXPECT_FALSE(inView.on) << frame;
        inView.update(state);
    }
    EXPECT_TRUE(inView.on);
}

TEST_F(PartyTest, ThePartyIsInViewOnlyWhileTheCameraFollowsTheLeader)
{
    state.actors[0].flags.set(ActorFlag::PadControlled);
    state.actors[1].flags.set(ActorFlag::FollowsTrail);
    PartyInView elsewhere;
    state.camera.cameraActor = 1;
    elsewhere.update(state);
    EXPECT_FALSE(elsewhere.on);

    // The leader is not the first member's actor, and the others stand; the camera still follows him.
    state.camera.cameraActor = 0;
    state.party.followersStand = true;
    // A fresh object, because one that has been off would wait for eight updates.
    PartyInView onLeader;
    onLeader.update(state);
    EXPECT_TRUE(onLeader.on);
}

} // namespace
} // namespace corvath::test
