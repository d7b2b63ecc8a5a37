// The enemies' figures in battle, kept in their scenes' graphics files: the field rats' rat and mole, the bandit and
// the warden, who fight on foot, are battle sprites; the iron hound, as big as a gear, is a model of iron plates on
// four legs, with glowing eyes, on a small skeleton, breathing in an idle cycle and lunging at whoever it attacks.
#include "Formats/BattleSequenceWriter.h"
#include "Formats/BattleSpriteWriter.h"
#include "Formats/MeshBuilder.h"
#include "Game/BattleScenes.h"
#include "Game/Figures.h"
#include "Game/GearSequences.h"

namespace sample {

namespace {

Surface flat(Rgb colour)
{
    return {.colour = colour};
}

/// The iron hound, a little longer than the guardian is tall and as high as its shoulders: its body on four legs,
/// its head with a snout and two glowing eyes, and its tail a blade. Each part's sides are darker than its top, so
/// that its shape reads against the meadow from the camera's pitch. The head and the tail hang from the body.
GearModelPack houndModel()
{
    const Surface plate = flat({78, 82, 96}), plateTop = flat({128, 134, 150}), leg = flat({56, 58, 68});
    const Surface head = flat({104, 110, 126}), headTop = flat({150, 156, 172}), eye = flat({240, 70, 40});
    MeshBuilder body;
    for (const s16 x : {-44, 20})
        for (const s16 z : {-96, 72})
            body.box({x, -72, z}, {static_cast<s16>(x + 24), 0, static_cast<s16>(z + 24)}, leg, leg);
    body.box({-52, -128, -120}, {52, -64, 120}, plate, plateTop);
    MeshBuilder muzzle;
    muzzle.box({-36, -164, -204}, {36, -104, -108}, head, headTop)
        .box({-24, -132, -248}, {24, -104, -204}, head, headTop)
        .box({-24, -152, -206}, {-10, -142, -204}, eye, eye)
        .box({10, -152, -206}, {24, -142, -204}, eye, eye);
    const MdlPart tail =
        MeshBuilder().triangle({{{-8, -112, 120}, {0, -136, 260}, {8, -112, 120}}}, flat({200, 60, 40})).part();
    return {.parts = {body.part(), muzzle.part(), tail},
            .skeleton = {{0}, {1, 0}, {2, 0}},
            // Its height is its head's, which the camera frames; its shadow is its body's.
            .headerWord = 164,
            .headerPair = {52, 120}};
}

/// A head that nods over eight frames, the body breathing with it.
GearAnimation idleCycle()
{
    std::vector<ShortVector> nod, breath;
    for (s16 frame = 0; frame < 8; ++frame) {
        const s16 swing = static_cast<s16>(frame < 4 ? 24 * frame : 24 * (8 - frame));
        nod.push_back({swing, 0, 0});
        breath.push_back({0, static_cast<s16>(-swing / 12), 0});
    }
    std::vector<BoneMotion> bones(4);
    bones[1].translationKeys = absoluteKeys(breath);
    bones[2].rotationKeys = absoluteKeys(nod);
    return {.frames = 8, .bones = bones};
}

/// Sequence 0 breathes for ever; sequence 1, its one move, lunges forward and back. It fights as a gear, so it has
/// the show's sequences too.
std::vector<BattleSequence> figureSequences()
{
    using namespace SequenceOp;
    constexpr s32 kLoops = BattleSequence::pair(1, 1);
    BattleSequence lunge;
    lunge.add(SetVelocity, 0, {0, 0, -24})
        .add(WaitSteps, 0, {8})
        .add(SetVelocity, 0, {0, 0, 24})
        .add(WaitSteps, 0, {8})
        .add(StopMotion);
    // Its head is toward its own -z, its snout's tip 248 ahead of its middle: it stops where its lunge of 192 brings
    // the tip to its foe's front.
    constexpr GearWalk kWalk{.forward = -48, .stopShort = 480};
    return gearShowSequences(BattleSequence().add(PlayAnimation, 1, {kLoops}), {{1, endMove(lunge)}}, kWalk);
}

Bytes figureMotion()
{
    return writeBattleMotionPack({GearAnimation{.bones = std::vector<BoneMotion>(4)}, idleCycle()}, figureSequences());
}

/// A scene of one figure, in entry 0.
Bytes oneFigureGraphics(const GearModelPack& model)
{
    return writeSceneGraphics({{.isModel = true, .first = writeGearModelPack(model), .second = figureMotion()}});
}

/// A scene of enemies who fight on foot: a battle sprite for each, bringing its own cells, so that no images are
/// placed for it.
Bytes spriteGraphics(const std::vector<Bytes>& sprites)
{
    const Bytes noImages = writeImageSet({});
    std::vector<SceneGraphicsEntryBytes> entries;
    for (const Bytes& sprite : sprites)
        entries.push_back({.isModel = false, .first = writeBattleSpriteFile(sprite), .second = noImages});
    return writeSceneGraphics(entries);
}

} // namespace

Bytes writeFieldRatsGraphics()
{
    const CritterLook rat{.fur = 0x785032, .belly = 0xC8A078, .tailColour = 0xD09696, .height = 8, .tailLength = 24};
    const CritterLook mole{.fur = 0x555564, .belly = 0x8C7A70, .tailColour = 0xE69AA0, .height = 11, .tailLength = 4};
    return spriteGraphics({makeCritterBattleSprite(rat), makeCritterBattleSprite(mole)});
}

Bytes writeBanditGraphics()
{
    return spriteGraphics({makeEnemyFigureBattleSprite(kBanditLook)});
}

Bytes writeWardenGraphics()
{
    return spriteGraphics({makeEnemyFigureBattleSprite(kWardenLook, kWardenLastCharge)});
}

Bytes writeIronHoundGraphics()
{
    return oneFigureGraphics(houndModel());
}

} // namespace sample
