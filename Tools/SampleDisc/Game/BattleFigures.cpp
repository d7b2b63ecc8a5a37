// The enemies' figures in battle: the field rats' rat and mole, the bandit, the warden and the iron hound, each a few
// boxes on a small skeleton, breathing in an idle cycle and lunging at whoever they attack, kept in their scenes'
// graphics files.
#include "Formats/BattleSequenceWriter.h"
#include "Formats/MeshBuilder.h"
#include "Game/BattleScenes.h"

namespace sample {

namespace {

/// Instructions of the objects' sequences, by their numbers.
constexpr u8 kEnd = 0, kWaitSteps = 1, kPlayAnimation = 17, kStopMotion = 12, kSetVelocity = 75;

struct FigureLook {
    Rgb body, head, tail;
    ShortVector bodyLow, bodyHigh, headLow, headHigh;
    s16 tailLength;
};

Surface flat(Rgb colour)
{
    return {.colour = colour};
}

/// Body, head and tail: the head and the tail hang from the body.
GearModelPack figureModel(const FigureLook& look)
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
            .headerWord = static_cast<u16>(-look.bodyLow.y),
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

/// Sequence 0 breathes for ever; sequence 1 lunges forward and back.
std::vector<BattleSequence> figureSequences()
{
    constexpr s32 kLoops = BattleSequence::pair(1, 1);
    return {BattleSequence().add(kPlayAnimation, 1, {kLoops}).add(kEnd), BattleSequence()
                                                                             .add(kSetVelocity, 0, {0, 0, -24})
                                                                             .add(kWaitSteps, 0, {8})
                                                                             .add(kSetVelocity, 0, {0, 0, 24})
                                                                             .add(kWaitSteps, 0, {8})
                                                                             .add(kStopMotion)
                                                                             .add(kEnd)};
}

Bytes figureMotion()
{
    return writeBattleMotionPack({GearAnimation{.bones = std::vector<BoneMotion>(4)}, idleCycle()}, figureSequences());
}

/// A scene of one figure, in entry 0.
Bytes oneFigureGraphics(const FigureLook& look)
{
    return writeSceneGraphics(
        {{.isModel = true, .first = writeGearModelPack(figureModel(look)), .second = figureMotion()}});
}

} // namespace

Bytes writeFieldRatsGraphics()
{
    const FigureLook rat{.body = {120, 80, 50},
                         .head = {150, 105, 70},
                         .tail = {210, 150, 150},
                         .bodyLow = {-30, -50, -60},
                         .bodyHigh = {30, 0, 60},
                         .headLow = {-22, -60, -110},
                         .headHigh = {22, -20, -60},
                         .tailLength = 90};
    const FigureLook mole{.body = {85, 85, 100},
                          .head = {110, 105, 120},
                          .tail = {230, 150, 160},
                          .bodyLow = {-45, -70, -55},
                          .bodyHigh = {45, 0, 55},
                          .headLow = {-16, -40, -85},
                          .headHigh = {16, -14, -55},
                          .tailLength = 20};
    return writeSceneGraphics(
        {{.isModel = true, .first = writeGearModelPack(figureModel(rat)), .second = figureMotion()},
         {.isModel = true, .first = writeGearModelPack(figureModel(mole)), .second = figureMotion()}});
}

Bytes writeBanditGraphics()
{
    // A man in a brown coat under a wide hat, his club held out behind him.
    return oneFigureGraphics({.body = {110, 72, 48},
                              .head = {220, 176, 140},
                              .tail = {90, 60, 36},
                              .bodyLow = {-28, -150, -18},
                              .bodyHigh = {28, 0, 18},
                              .headLow = {-18, -190, -18},
                              .headHigh = {18, -150, 18},
                              .tailLength = 70});
}

Bytes writeWardenGraphics()
{
    // The old warden, broad and grey, a staff behind him.
    return oneFigureGraphics({.body = {96, 100, 120},
                              .head = {200, 190, 180},
                              .tail = {160, 150, 120},
                              .bodyLow = {-42, -180, -26},
                              .bodyHigh = {42, 0, 26},
                              .headLow = {-22, -226, -22},
                              .headHigh = {22, -180, 22},
                              .tailLength = 110});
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
