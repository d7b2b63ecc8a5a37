#include "Game/LampYard.h"

#include "Formats/MeshBuilder.h"
#include "Game/Actors.h"
#include "Game/GearFrames.h"
#include "Game/GearSequences.h"
#include "Game/Maps.h"
#include "Game/WalledYard.h"
#include "disc/files/GameDirectories.h"
#include "kernel/geometry/Trigonometry.h"

namespace sample {
namespace {

using namespace lampyard;

/// The skeletons that the pairing of gear 10 over gear 2 was drawn up for: the frame's 69 bones and the
/// lamplighter's 59, not counting the root.
constexpr size_t kFrameBones = 69;
constexpr size_t kLamplighterBones = 59;

/// The frame's first bone stands where the lamplighter's hips do, so that the pairing sets her on her feet.
constexpr s16 kHipHeight = -72;
/// She is drawn full size and stands a little taller than the hero.
constexpr s32 kLamplighterSize = 60;

enum LamplighterPart : s16 {
    Hips,
    Coat,
    Head,
    Hat,
    LeftLeg,
    RightLeg,
    LeftFoot,
    RightFoot,
    LeftArm,
    RightArm,
    Lamp,
    Cage,
    Post,
    LeftStrut,
    RightStrut,
    LeftArmStrut,
    RightArmStrut,
};

/// The bones that carry her own pieces. Where no frame carries her, as on the island, her gear walks alone: these
/// are hidden, and only the gear's own pieces are seen.
constexpr std::array<u8, 11> kHerOwnBones{1, 2, 3, 4, 5, 12, 34, 40, 7, 14, 20};

/// The legs are those that the pairing fits to the ground. Her gear's brass cage hangs at her hips, up to her chin, its
/// struts beside her legs and arms, so that in her yard she stands in it and it walks as she does.
constexpr std::array kLamplighterLayout{
    FigureBone{1, 0, {0, kHipHeight, 0}, Hips},
    FigureBone{2, 1, {0, -12, 0}, Coat},
    FigureBone{3, 2, {0, -48, 0}, Head},
    FigureBone{4, 3, {0, -27, 0}, Hat},
    FigureBone{5, 1, {-12, 6, 0}, LeftLeg},
    FigureBone{6, 5, {0, 30, 0}},
    FigureBone{34, 6, {0, 30, 0}, LeftFoot},
    FigureBone{12, 1, {12, 6, 0}, RightLeg},
    FigureBone{13, 12, {0, 30, 0}},
    FigureBone{40, 13, {0, 30, 0}, RightFoot},
    FigureBone{7, 2, {-24, -39, 0}, LeftArm},
    FigureBone{14, 2, {24, -39, 0}, RightArm},
    FigureBone{20, 14, {6, 42, -12}, Lamp},
    FigureBone{21, 1, {0, 0, 0}, Cage},
    FigureBone{22, 21, {0, -60, 15}, Post},
    FigureBone{23, 5, {-9, 0, 0}, LeftStrut},
    FigureBone{24, 12, {9, 0, 0}, RightStrut},
    FigureBone{25, 7, {-6, 0, 0}, LeftArmStrut},
    FigureBone{26, 14, {6, 0, 0}, RightArmStrut},
};

/// Her gear: brass struts round a red seat, on bare legs, with a lamp hung from an arm of the post over the seat, to
/// one side, and a red pennant flying from it to the other.
struct GearPieces {
    Surface brass{.colour = {200, 144, 72}}, brassDark{.colour = {124, 84, 40}}, iron{.colour = {56, 60, 68}},
        seat{.colour = {140, 48, 40}}, seatDark{.colour = {86, 28, 24}}, glow{.colour = {248, 224, 136}};

    /// A ring of four bars, `y` to `y` + 6 high, round the cage's corners.
    void ring(MeshBuilder& m, s16 y) const
    {
        const s16 bottom = static_cast<s16>(y + 6);
        m.box({-33, y, -21}, {33, bottom, -17}, brass, brass)
            .box({-33, y, 17}, {33, bottom, 21}, brassDark, brass)
            .box({-33, y, -17}, {-29, bottom, 17}, brass, brass)
            .box({29, y, -17}, {33, bottom, 17}, brassDark, brass);
    }

    void cage(MeshBuilder& m) const
    {
        ring(m, -60);
        ring(m, -3);
        for (const s16 x : {-33, 29})
            for (const s16 z : {-21, 17})
                m.box({x, -54, z}, {static_cast<s16>(x + 4), -3, static_cast<s16>(z + 4)}, brass, brass);
        m.box({-21, -6, 3}, {21, 3, 17}, seat, seat).box({-21, -51, 13}, {21, -6, 17}, seatDark, seatDark);
    }

    void post(MeshBuilder& m) const
    {
        m.box({-2, -48, -2}, {2, 0, 2}, brass, brass)
            .box({-30, -48, -2}, {2, -44, 2}, brassDark, brass)
            .box({-37, -42, -6}, {-23, -39, 6}, iron, iron)
            .box({-36, -39, -5}, {-24, -27, 5}, glow, glow)
            .box({2, -48, -1}, {26, -38, 1}, seat, seat);
    }

    /// A bare leg beside hers: a bar with an iron knee, on a flat iron foot.
    void strut(MeshBuilder& m) const
    {
        m.box({-2, 0, -2}, {2, 60, 2}, brass, brass)
            .box({-4, 26, -4}, {4, 34, 4}, iron, iron)
            .box({-6, 60, -12}, {6, 66, 6}, iron, iron);
    }

    void armStrut(MeshBuilder& m) const
    {
        m.box({-2, 0, -2}, {2, 42, 2}, brass, brass).box({-4, 42, -4}, {4, 48, 4}, iron, iron);
    }
};

GearModelPack lamplighterModel()
{
    const Surface coat{.colour = {60, 86, 150}}, skin{.colour = {232, 190, 150}}, hat{.colour = {48, 40, 36}},
        boots{.colour = {70, 50, 34}}, brass{.colour = {200, 160, 60}}, glow{.colour = {255, 226, 130}};
    const GearPieces gear;
    const auto piece = [](auto build) {
        MeshBuilder mesh;
        build(mesh);
        return mesh.part();
    };
    return figureOnBones(
        {
            piece([&](MeshBuilder& m) {
                m.box({-18, -9, -12}, {18, 9, 12}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-21, -39, -12}, {21, 9, 12}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-12, -24, -12}, {12, 0, 12}, skin, skin);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-18, -9, -18}, {18, 0, 18}, hat, hat).box({-12, -24, -12}, {12, -9, 12}, hat, hat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-6, 0, -6}, {6, 60, 6}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-6, 0, -6}, {6, 60, 6}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-9, -3, -15}, {9, 6, 9}, boots, boots);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-9, -3, -15}, {9, 6, 9}, boots, boots);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-6, 0, -6}, {6, 45, 6}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-6, 0, -6}, {6, 45, 6}, coat, coat);
            }),
            piece([&](MeshBuilder& m) {
                m.box({-9, 0, -9}, {9, 6, 9}, brass, brass).box({-6, 6, -6}, {6, 24, 6}, glow, glow);
            }),
            piece([&](MeshBuilder& m) { gear.cage(m); }),
            piece([&](MeshBuilder& m) { gear.post(m); }),
            piece([&](MeshBuilder& m) { gear.strut(m); }),
            piece([&](MeshBuilder& m) { gear.strut(m); }),
            piece([&](MeshBuilder& m) { gear.armStrut(m); }),
            piece([&](MeshBuilder& m) { gear.armStrut(m); }),
        },
        kLamplighterLayout, kLamplighterBones, kLamplighterSize);
}

/// Of the angle `amplitude` x sin(phase), a turn being 4096.
s16 swing(s32 amplitude, s32 phase)
{
    return static_cast<s16>(amplitude * rsin(phase) / kFixedOne);
}

/// Her legs, and her gear's with them, swing against her arms; a cycle is two steps, about her hips' height on.
GearAnimation lamplighterWalk()
{
    constexpr u16 kFrames = 32;
    constexpr s16 kStride = 76;
    GearAnimation walk = figureAtRest(kLamplighterLayout, kLamplighterBones, kLamplighterSize);
    walk.frames = kFrames;
    walk.travel = kStride;
    for (const auto& [bone, amplitude] : {std::pair(5, -300), {12, 300}, {7, 200}, {14, -200}}) {
        std::vector<ShortVector> turns;
        for (s32 frame = 0; frame < kFrames; ++frame)
            turns.push_back({swing(amplitude, kFixedOne * frame / kFrames), 0, 0});
        walk.bones[static_cast<size_t>(bone)].rotationKeys = absoluteKeys(turns);
    }
    return walk;
}

/// Her gear's motions as a battle gear's: a gear scene takes her walk and rest pose where no frame carries her, as
/// on the island. Its sequence 0 hides her own pieces, which a gear scene reads up to the group check that follows.
Bytes lamplighterMotions()
{
    constexpr size_t kBattleAnimationCount = 26;
    constexpr u8 kRest = 0, kWalk = 2, kHidden = 0;
    constexpr s32 kPastTheJump = 4;
    std::vector<GearAnimation> animations(kBattleAnimationCount,
                                          figureAtRest(kLamplighterLayout, kLamplighterBones, kLamplighterSize));
    animations[kWalk] = lamplighterWalk();
    BattleSequence made;
    for (const u8 bone : kHerOwnBones)
        made.add(SequenceOp::ShowBone, kHidden, {bone});
    made.add(SequenceOp::JumpIfGroupFilled, 0, {kPastTheJump}).add(SequenceOp::StaticPose, kRest);
    return writeBattleMotionPack(animations, gearShowSequences(made, {}, {.forward = -24, .stopShort = 700}));
}

/// The gate back to the path is in the west wall, toward it.
constexpr s16 kGateWall = -kYardHalfWidth;
constexpr MapPoint kWayIn{-40, 0, 0};
static_assert(kWayIn.x - kGateWall > kSideGateReachOut);

/// Plank walls, and two posts at the back.
MdlModel buildScenery()
{
    const Surface wall = surfaceOf(Material::Planks, 72), post = surfaceOf(Material::Planks, 48);
    MeshBuilder mesh = walledYardMesh(wall, kGateWall);
    for (const s16 x : {-60, 60})
        mesh.box({s16(x - 4), -60, 52}, {s16(x + 4), 0, 60}, post, post);
    return mesh.model();
}

/// Only the gate's way in leads here; those before it stand where it does, clear of the lamplighter's body. She stands
/// in her frame while the game seats the party's second character in her gear record, as a cleared game does.
std::vector<WayIn> waysIn()
{
    return std::vector<WayIn>(kLampYardEntrance + 1, {kWayIn.x, kWayIn.z, Facing::East, kCameraLookingNorth});
}

} // namespace

void addLampYard(DiscBuilder& disc)
{
    addBareFrame(disc, kLampFrameModel, kLampFrameBaseFile, kFrameBones, scaledLength(kHipHeight, kLamplighterSize));
    disc.addFile(kGearModelDirectory, kLamplighterBaseFile + 1u, writeGearModelPack(lamplighterModel()));
    disc.addFile(kGearModelDirectory, kLamplighterBaseFile + 2u, lamplighterMotions());
    addWalledYard(disc, {.map = kLampYardMap,
                         .waysIn = waysIn(),
                         .gate = WayBack,
                         .figure = Lamplighter,
                         .wayBack = kFromLampYardEntrance,
                         .frameModel = kLampFrameModel,
                         .partyAt = kWayIn,
                         .figureAt = {40, 0, 10},
                         .gateWall = kGateWall,
                         .scenery = buildScenery(),
                         .words = "The lamps along the path are\nmine to light. Mind the gate on\nyour way home!",
                         .figureReach = LamplighterReach});
}

} // namespace sample
