// The enemies' figures in battle, kept in their scenes' graphics files: the field rats' rat and mole, the bandit and
// the warden, who fight on foot, are battle sprites; the iron hound, as big as a gear, is a few boxes on a small
// skeleton, breathing in an idle cycle and lunging at whoever it attacks.
#include "Formats/BattleSequenceWriter.h"
#include "Formats/BattleSpriteWriter.h"
#include "Formats/MeshBuilder.h"
#include "Game/BattleScenes.h"
#include "Game/Figures.h"
#include "Game/GearSequences.h"

#include <algorithm>

namespace sample {

namespace {

struct ModelLook {
    Rgb body, head, tail;
    ShortVector bodyLow, bodyHigh, headLow, headHigh;
    s16 tailLength;
};

Surface flat(Rgb colour)
{
    return {.colour = colour};
}

/// Body, head and tail: the head and the tail hang from the body.
GearModelPack figureModel(const ModelLook& look)
{
    const s16 back = look.bodyHigh.z;
    const MdlPart tail =
        MeshBuilder()
            .triangle({{{-6, -20, back}, {0, -30, static_cast<s16>(back + look.tailLength)}, {6, -20, back}}},
                      flat(look.tail))
            .part();
    return {.parts = {MeshBuilder().box(look.bodyLow, look.bodyHigh, flat(look.body), flat(look.body)).part(),
                      MeshBuilder().box(look.headLow, look.headHigh, flat(look.head), flat(look.head)).part(), tail},
            .skeleton = {{0}, {1, 0}, {2, 0}},
            // Its height is its highest part's, which the camera frames.
            .headerWord = static_cast<u16>(-std::min(look.bodyLow.y, look.headLow.y)),
            .headerPair = {static_cast<s16>(look.bodyHigh.x), static_cast<s16>(look.bodyHigh.z)}};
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
    // Its head is toward its own -z, and 520 long: it stops where its lunge brings the head's tip to its foe.
    constexpr GearWalk kWalk{.forward = -48, .stopShort = 750};
    return gearShowSequences(BattleSequence().add(PlayAnimation, 1, {kLoops}), {{1, endMove(lunge)}}, kWalk);
}

Bytes figureMotion()
{
    return writeBattleMotionPack({GearAnimation{.bones = std::vector<BoneMotion>(4)}, idleCycle()}, figureSequences());
}

/// A scene of one figure, in entry 0.
Bytes oneFigureGraphics(const ModelLook& look)
{
    return writeSceneGraphics(
        {{.isModel = true, .first = writeGearModelPack(figureModel(look)), .second = figureMotion()}});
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
    // A hound of iron plates as big as a gear, its tail a blade.
    return oneFigureGraphics({.body = {90, 96, 110},
                              .head = {130, 136, 150},
                              .tail = {200, 60, 40},
                              .bodyLow = {-160, -320, -300},
                              .bodyHigh = {160, 0, 300},
                              .headLow = {-110, -420, -520},
                              .headHigh = {110, -220, -300},
                              .tailLength = 360});
}

} // namespace sample
