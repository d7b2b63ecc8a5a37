#include "Game/Guardian.h"

#include "Formats/BattleSequenceWriter.h"
#include "Formats/IndexedPicture.h"
#include "Formats/MeshBuilder.h"
#include "Game/BattleEffects.h"
#include "Game/GearSequences.h"
#include "Game/LampYard.h"
#include "Game/SampleGame.h"
#include "Game/Shrine.h"
#include "base/ByteWriter.h"
#include "disc/files/GameDirectories.h"
#include "gears/packs/FieldGearModel.h"
#include "kernel/geometry/Trigonometry.h"

namespace sample {

namespace {

using enum GuardianBone;

using Paint = GuardianPaint;

/// The guardian's texture: 64 texels square, in four bands of 16 rows.
IndexedPicture paintGuardian()
{
    IndexedPicture picture(64, 64, guardianColours());
    const auto index = [](Paint paint) { return static_cast<int>(paint); };
    // Rows 0-15: plates, light on the left and dark on the right, each with a seam and rivets at its corners.
    for (const auto& [x, paint] : {std::pair(0, Paint::Plate), {32, Paint::PlateDark}}) {
        picture.fillRect({x, 0, 32, 16}, index(paint));
        picture.drawLine(x, 15, x + 31, 15, index(Paint::Seam));
        picture.drawLine(x + 31, 0, x + 31, 15, index(Paint::Seam));
        for (const int corner : {x + 3, x + 28})
            for (const int row : {3, 12})
                picture.set(corner, row, index(Paint::Rivet));
    }
    // Rows 16-31: the visor's slit on the left, a ribbed joint on the right.
    picture.fillRect({0, 16, 32, 16}, index(Paint::Visor));
    picture.fillRect({2, 22, 28, 4}, index(Paint::VisorGlow));
    picture.paint({32, 16, 32, 16}, [&](int, int y) { return index(y % 4 < 2 ? Paint::Joint : Paint::Seam); });
    // Rows 32-47: a breastplate with a golden trim and a sun on it; boots with a hazard stripe.
    picture.fillRect({0, 32, 32, 16}, index(Paint::Plate));
    picture.fillRect({0, 32, 32, 2}, index(Paint::Trim));
    picture.fillRect({0, 46, 32, 2}, index(Paint::Trim));
    picture.fillEllipse({11, 35, 10, 10}, index(Paint::Gold));
    picture.paint({32, 32, 32, 16},
                  [&](int x, int y) { return index((x + y) % 8 < 4 ? Paint::PlateDark : Paint::Trim); });
    // Rows 48-63: the cape, red with a dark fold and a golden hem.
    picture.paint({0, 48, 64, 16}, [&](int x, int) { return index(x % 16 < 12 ? Paint::Cape : Paint::CapeDark); });
    picture.fillRect({0, 57, 64, 7}, index(Paint::Gold));
    return picture;
}

/// A band of the texture, with its palette at the start of the place's.
Surface band(int left, int top, int width = 32, int height = 16)
{
    return {.texture = SurfaceTexture{{0, 0, TexelDepth::Bits4},
                                      {0, 0},
                                      {static_cast<u8>(left), static_cast<u8>(top), static_cast<u8>(left + width - 1),
                                       static_cast<u8>(top + height - 1)}},
            .lit = true};
}

const Surface kPlate = band(0, 0);
const Surface kDarkPlate = band(32, 0);
const Surface kVisor = band(0, 16);
const Surface kJoint = band(32, 16);
const Surface kBreastplate = band(0, 32);
const Surface kBoot = band(32, 32);

/// A part for each bone, in bone order. Each is drawn in its bone's space, hanging down (+y) from its joint. The
/// guardian's front is toward its own -z, the side that the field, the world map and the battle turn toward where a
/// model walks or what it faces. Its left is toward +x.
std::vector<MdlPart> guardianParts()
{
    std::vector<MeshBuilder> parts(static_cast<size_t>(Count) - 1);
    const auto part = [&](GuardianBone bone) -> MeshBuilder& { return parts[static_cast<size_t>(bone) - 1]; };
    part(Pelvis).box({-18, -8, -11}, {18, 6, 11}, kDarkPlate, kJoint);
    part(Torso)
        .box({-22, -46, -13}, {22, -2, 13}, kPlate, kPlate)
        .box({-15, -42, -16}, {15, -16, -13}, kBreastplate, kBreastplate);
    part(Head).box({-11, -22, -11}, {11, 0, 11}, kPlate, kDarkPlate).box({-9, -16, -14}, {9, -9, -11}, kVisor, kVisor);
    for (const auto& [arm, hand, side] : {std::tuple(LeftArm, LeftHand, 1), {RightArm, RightHand, -1}}) {
        const s16 out = static_cast<s16>(side * 4);
        part(arm)
            .box({-7, -2, -7}, {7, 28, 7}, kJoint, kJoint)
            .box({static_cast<s16>(out - 11), -8, -11}, {static_cast<s16>(out + 11), 8, 11}, kDarkPlate, kPlate);
        part(hand).box({-6, 0, -6}, {6, 22, 6}, kPlate, kPlate).box({-8, 22, -8}, {8, 32, 8}, kDarkPlate, kDarkPlate);
    }
    for (const auto& [thigh, shin] : {std::pair(LeftThigh, LeftShin), {RightThigh, RightShin}}) {
        part(thigh).box({-8, 0, -8}, {8, 30, 8}, kPlate, kPlate);
        part(shin).box({-7, 0, -7}, {7, 24, 7}, kJoint, kJoint).box({-9, 24, -16}, {9, 30, 9}, kBoot, kBoot);
    }
    std::vector<MdlPart> built;
    for (const MeshBuilder& mesh : parts)
        built.push_back(mesh.part());
    return built;
}

/// The pose that the animations start from: where each joint lies in its parent's space.
const std::array<ShortVector, static_cast<size_t>(Count)> kJoints{{
    {},
    {0, -64, 0},
    {0, -6, 0},
    {0, -46, 0},
    {30, -40, 0},
    {0, 28, 0},
    {-30, -40, 0},
    {0, 28, 0},
    {12, 4, 0},
    {0, 30, 0},
    {-12, 4, 0},
    {0, 30, 0},
}};

constexpr GuardianBone parentOf(GuardianBone bone)
{
    switch (bone) {
    case Torso: return Pelvis;
    case Head:
    case LeftArm:
    case RightArm: return Torso;
    case LeftHand: return LeftArm;
    case RightHand: return RightArm;
    case LeftThigh:
    case RightThigh: return Pelvis;
    case LeftShin: return LeftThigh;
    case RightShin: return RightThigh;
    default: return Root;
    }
}

std::vector<SkeletonEntry> guardianSkeleton()
{
    std::vector<SkeletonEntry> skeleton;
    for (u16 bone = static_cast<u16>(Pelvis); bone < static_cast<u16>(Count); ++bone) {
        const GuardianBone parent = parentOf(static_cast<GuardianBone>(bone));
        skeleton.push_back(
            {.part = static_cast<u16>(bone - 1),
             .parent = parent == Root ? SkeletonEntry::kNone : static_cast<u16>(static_cast<u16>(parent) - 1)});
    }
    return skeleton;
}

/// A cape of four columns hangs from the shoulders' back, over a sphere on the pelvis that keeps it off the legs.
void addCape(GearModelPack& pack)
{
    constexpr int kColumns = 4;
    constexpr int kLinks = 5;
    ClothMesh mesh;
    for (int column = 0; column < kColumns; ++column) {
        mesh.points.push_back({static_cast<s16>(24 - 16 * column), -44, 16});
        mesh.columnCounts.push_back(kLinks);
    }
    mesh.links.assign(kColumns * kLinks, 13);
    mesh.linkBiases.assign(kColumns * kLinks, 40);
    mesh.quadCount = (kColumns - 1) * kLinks;
    pack.clothMeshes.push_back(std::move(mesh));
    pack.clothDescriptions.push_back(
        {.bone = static_cast<s16>(Torso),
         .yBias = 8,
         .scale = kFixedOne,
         .imageX = 0,
         .imageY = 48,
         .textureWidth = 63,
         .textureHeight = 15,
         .frontColor = {150, 140, 140},
         .backColor = {110, 96, 96},
         .spheres = {{.bone = static_cast<u16>(Pelvis), .radius = 22, .offset = {0, 6, 6}},
                     {.bone = static_cast<u16>(Torso), .radius = 20, .offset = {0, -22, 2}}}});
}

/// Of the angle `amplitude` × sin(phase), a turn being 4096.
s16 swing(s32 amplitude, s32 phase)
{
    return static_cast<s16>(amplitude * rsin(phase) / kFixedOne);
}

/// A cycle of `frames`, each bone's angles given by `angles(bone, phase)`, the pelvis also raised by `bob(phase)`.
template <typename Angles, typename Bob>
GearAnimation cycle(u16 frames, Angles angles, Bob bob)
{
    GearAnimation animation{.frames = frames, .bones = std::vector<BoneMotion>(static_cast<size_t>(Count))};
    for (size_t bone = 1; bone < animation.bones.size(); ++bone) {
        BoneMotion& motion = animation.bones[bone];
        motion.translation = kJoints[bone];
        std::vector<ShortVector> turns;
        std::vector<ShortVector> places;
        for (s32 frame = 0; frame < frames; ++frame) {
            const s32 phase = kFixedOne * frame / frames;
            turns.push_back(angles(static_cast<GuardianBone>(bone), phase));
            places.push_back({kJoints[bone].x, static_cast<s16>(kJoints[bone].y + bob(phase)), kJoints[bone].z});
        }
        motion.rotationKeys = absoluteKeys(turns);
        if (static_cast<GuardianBone>(bone) == Pelvis)
            motion.translationKeys = absoluteKeys(places);
    }
    return animation;
}

GearAnimation restPose()
{
    GearAnimation pose{.bones = std::vector<BoneMotion>(static_cast<size_t>(Count))};
    for (size_t bone = 1; bone < pose.bones.size(); ++bone)
        pose.bones[bone].translation = kJoints[bone];
    return pose;
}

/// It breathes, looks about and lets its arms hang.
GearAnimation idle()
{
    return cycle(
        64,
        [](GuardianBone bone, s32 phase) -> ShortVector {
            switch (bone) {
            case Torso: return {swing(-24, phase), 0, 0};
            case Head: return {0, swing(220, phase), 0};
            case LeftArm: return {swing(40, phase), 0, static_cast<s16>(-60)};
            case RightArm: return {swing(40, phase), 0, 60};
            case LeftHand:
            case RightHand: return {120, 0, 0};
            default: return {};
            }
        },
        [](s32 phase) { return swing(2, 2 * phase); });
}

/// Legs and arms swing against each other; the pelvis dips at each step.
GearAnimation walk()
{
    return cycle(
        32,
        [](GuardianBone bone, s32 phase) -> ShortVector {
            const s16 stride = swing(340, phase);
            const auto bend = [&](s32 offset) {
                return static_cast<s16>(std::max<s32>(0, swing(420, phase + offset)));
            };
            switch (bone) {
            case LeftThigh: return {static_cast<s16>(-stride), 0, 0};
            case RightThigh: return {stride, 0, 0};
            case LeftShin: return {bend(2048), 0, 0};
            case RightShin: return {bend(0), 0, 0};
            case LeftArm: return {static_cast<s16>(stride / 2), 0, static_cast<s16>(-60)};
            case RightArm: return {static_cast<s16>(-stride / 2), 0, 60};
            case LeftHand:
            case RightHand: return {200, 0, 0};
            case Torso: return {-40, swing(60, phase), 0};
            default: return {};
            }
        },
        [](s32 phase) { return static_cast<s16>(std::abs(swing(4, phase))); });
}

/// The right arm rises, the hand waves three times and the arm comes down.
GearAnimation wave()
{
    return cycle(
        48,
        [](GuardianBone bone, s32 phase) -> ShortVector {
            const s32 lift = std::min<s32>(kFixedOne, 2 * rsin(phase / 2));
            switch (bone) {
            case RightArm: return {0, 0, static_cast<s16>(60 + 1700 * lift / kFixedOne)};
            case RightHand: return {0, 0, static_cast<s16>(swing(-300, 3 * phase) * lift / kFixedOne)};
            case Head: return {0, static_cast<s16>(-160 * lift / kFixedOne), 0};
            case LeftArm: return {0, 0, static_cast<s16>(-60)};
            default: return {};
            }
        },
        [](s32) { return 0; });
}

/// The animation records of the guardian's motion pack.
enum class Record : u8 { Rest, Idle, Walk, Wave };

/// Starts a record's channels: a cycle repeats, and the others end at their last frame.
GearScript& play(GearScript& script, Record record, bool cycles)
{
    constexpr u8 kOwner = 0;
    return script.add(GearOpcode::Play, static_cast<u8>(record), {GearScript::pair(kOwner, cycles ? 1 : 0)});
}

GearScript playing(Record record)
{
    GearScript script;
    return play(script, record, true).add(GearOpcode::Halt);
}

std::vector<GearScript> lanternScripts()
{
    using enum GearOpcode;
    // Hangs from the guardian's left hand and turns with it. The carry is the host's, so the script acts as the
    // guardian's slot for that one instruction.
    constexpr u8 kRotates = 2;
    constexpr u8 kGuardianSlot = 0;
    GearScript hang;
    hang.add(SwitchModel, kGuardianSlot)
        .add(Carry, kRotates, {GearScript::pair(kLanternSlot, static_cast<u8>(LeftHand)), 0, 34, 0})
        .add(SwitchModel, static_cast<u8>(GearSlotCode::Own))
        .add(Halt);
    return {hang, GearScript().add(Halt)};
}

} // namespace

std::vector<Colour15> guardianColours()
{
    return {
        kTransparentColour, colourOf(0xA8B0B8), colourOf(0x687078), colourOf(0xE0E4E8),
        colourOf(0x40464C), colourOf(0x182028), colourOf(0x60E8F0), colourOf(0x303030),
        colourOf(0xC8A040), colourOf(0x9C2820), colourOf(0x601810), colourOf(0xF0D060),
    };
}

GearModelPack guardianModel()
{
    const IndexedPicture picture = paintGuardian();
    const VramImage texels = picture.texelImage(0, 0);
    const VramImage palette = picture.paletteImage({0, 0});
    GearModelPack pack{
        .textures = {{.width = static_cast<s16>(texels.rect.width),
                      .height = static_cast<s16>(texels.rect.height),
                      .pixels = texels.pixels},
                     {.isPalette = true,
                      .width = static_cast<s16>(palette.rect.width),
                      .height = static_cast<s16>(palette.rect.height),
                      .pixels = palette.pixels}},
        .parts = guardianParts(),
        .skeleton = guardianSkeleton(),
        .headerPair = {48, 48},
        // A quarter as large again as it is drawn, so that the figures of a map look up at it.
        .scale = kFixedOne * 5 / 4,
    };
    addCape(pack);
    return pack;
}

std::vector<GearAnimation> guardianAnimations()
{
    return {restPose(), idle(), walk(), wave()};
}

std::vector<GearScript> guardianScripts()
{
    using enum GearOpcode;
    std::vector<GearScript> scripts(static_cast<size_t>(GuardianScript::Count), playing(Record::Idle));
    // The rest pose puts every joint in place; the animations only turn them.
    GearScript load;
    load.add(Pose, static_cast<u8>(Record::Rest));
    scripts[static_cast<size_t>(GuardianScript::Load)] = play(load, Record::Idle, true).add(Halt);
    scripts[static_cast<size_t>(GuardianScript::Walk)] = playing(Record::Walk);
    // The wave plays once, and the guardian goes back to its idle.
    GearScript wave;
    play(wave, Record::Wave, false).add(WaitForChannels);
    play(wave, Record::Idle, true).add(Halt);
    scripts[static_cast<size_t>(GuardianScript::Wave)] = wave;
    return scripts;
}

GearModelPack lanternModel()
{
    const Surface frame{.colour = {56, 48, 40}};
    const Surface pane{.colour = {255, 220, 120}};
    MeshBuilder mesh;
    mesh.box({-2, -6, -2}, {2, 0, 2}, frame, frame)
        .box({-7, 0, -7}, {7, 3, 7}, frame, frame)
        .box({-6, 3, -6}, {6, 17, 6}, pane, pane)
        .box({-8, 17, -8}, {8, 20, 8}, frame, frame);
    return {.parts = {mesh.part()}, .skeleton = {{0}}, .headerPair = {8, 8}, .flags = {GearPackFlag::NoShadow}};
}

namespace {

/// Where the Battle program keeps its table of battle gear models, two bytes for each of 19: the base file in the
/// battle's gear model directory, then the variant count. The program must reach past its objects' last table.
constexpr u32 kBattleProgramFile = 16;
constexpr size_t kGearModelTableOffset = 342552;
constexpr size_t kGearModelCount = 19;
constexpr size_t kObjectTablesEnd = 342916;
/// The guardian's files are the base's next two, and so are the lamplighter's gear's; the other gears name files the
/// disc does not have.
constexpr u8 kGuardianBaseFile = 0;
constexpr u8 kMissingBaseFile = 200;
/// The battle motion pack's animations: the field's four, the walk carrying the guardian a stride, and the rest
/// pose for the others up to the crouch, 25, that the gear scenes ask for.
constexpr size_t kBattleAnimationCount = 26;
constexpr s16 kStride = 120;
/// Sequence 0 opens with the instruction that the gear scenes look for (to a battle, a jump on the group's count),
/// both of whose ways lead on, so that the guardian stands still when a battle makes its object.
constexpr s32 kPastTheJump = 4;

/// The battle motion pack's animation of the wave, the arm that swings a blow, played once under its own tag.
constexpr u8 kSwing = 3;
constexpr u8 kSwingTag = 1;

/// A blow of the guardian's: a step forward as it swings, and back. A flaring blow ends in the guardian's flare,
/// which the show plays for it and in which the party changes form: the guardian goes and is made again.
BattleSequence guardianBlow(s16 reach, bool flares)
{
    using namespace SequenceOp;
    BattleSequence blow;
    blow.add(PlayAnimation, kSwing, {BattleSequence::pair(kSwingTag, 0)})
        .add(SetVelocity, 0, {0, 0, static_cast<s16>(-reach)})
        .add(WaitSteps, 0, {6})
        .add(SetVelocity, 0, {0, 0, reach})
        .add(WaitSteps, 0, {6})
        .add(StopMotion);
    if (flares)
        blow.add(HighlightValue, 0, {static_cast<s16>(SampleEffect::GuardianFlare)})
            .add(StartHighlight)
            .add(WaitForHighlight);
    return endMove(blow);
}

Bytes guardianBattleMotions()
{
    std::vector<GearAnimation> animations = guardianAnimations();
    animations[2].travel = kStride;
    animations.resize(kBattleAnimationCount, animations.front());
    std::map<u8, BattleSequence> blows;
    // The lightest blow flares.
    for (u8 level = 0; level < kGuardianBlows; ++level)
        blows[static_cast<u8>(kFirstGuardianBlow + level)] = guardianBlow(static_cast<s16>(16 + 8 * level), level == 0);
    // As the party changes form the guardian goes from the stage, to be made again from its files.
    blows[GearSequence::Others] = BattleSequence().add(SequenceOp::SetShown, 0).add(SequenceOp::End);
    // It faces its own -z, and stops short of its foe by as much as its longest blow steps forward, and more.
    constexpr GearWalk kWalk{.forward = -40, .stopShort = 700};
    // The party stands on the stage's near side: the guardian is turned about, to face the far side, as it is made.
    // Its parts hang from their joints, which only the rest pose puts in place, as the field's load script does; then
    // it breathes as it does there.
    BattleSequence made;
    made.add(SequenceOp::JumpIfGroupFilled, 0, {kPastTheJump})
        .add(SequenceOp::TurnTo, 1, {0, kHalfTurn, 0})
        .add(SequenceOp::StaticPose, static_cast<u8>(Record::Rest))
        .add(SequenceOp::PlayAnimation, static_cast<u8>(Record::Idle), {BattleSequence::pair(1, 1)});
    return writeBattleMotionPack(animations, gearShowSequences(made, blows, kWalk));
}

void addGuardianBattleGear(DiscBuilder& disc)
{
    disc.addFile(kGearModelDirectory, kGuardianBaseFile + 1u, writeGearModelPack(guardianModel()));
    disc.addFile(kGearModelDirectory, kGuardianBaseFile + 2u, guardianBattleMotions());
    std::array<u8, 2 * kGearModelCount> table{};
    for (size_t gear = 0; gear < kGearModelCount; ++gear)
        table[2 * gear] = gear == kGuardianBattleGear      ? kGuardianBaseFile
                          : gear == kLampFrameBattleGear   ? kLampFrameBaseFile
                          : gear == kLamplighterBattleGear ? kLamplighterBaseFile
                          : gear == kShrineFrameBattleGear ? kShrineFrameBaseFile
                                                           : kMissingBaseFile;
    MemoryImage& program = disc.program(kBattleProgramFile);
    program.place("the battle's gear models", program.addressOf(kGearModelTableOffset), table);
    program.padTo(kObjectTablesEnd);
}

} // namespace

KnownGearSprite guardianGearSprite(ByteSpan entry)
{
    // The gear scenes' record: kind 0 (a battle gear), id, entry, an idle of the gear's own (-1), its weight, the
    // motion for each of the sprite's animations 0 to 10, a second motion, two bend bones (none), their angle, the
    // sprite's two sizes and the party-gear byte.
    constexpr std::array<u8, 11> kMotions{1, 2, 3, 1, 1, 1, 2, 1, 1, 1, 1};
    ByteWriter out;
    out.write<u8>(0);
    out.write<u8>(0);
    out.write<s16>(static_cast<s16>(kGuardianBattleGear));
    out.write<s16>(0);
    out.write<s8>(-1);
    out.write<u8>(0);
    out.write<u32>(0);
    for (const u8 motion : kMotions)
        out.write<u8>(motion);
    out.write<u8>(0);
    out.write<s16>(-1);
    out.write<s16>(-1);
    out.write<s16>(0);
    out.write<s8>(0);
    out.write<s8>(0);
    out.write<u8>(1);
    out.fill(KnownGearSprite::kValueSize - out.size());
    KnownGearSprite sprite{.key = spriteFileDigestKey(entry)};
    std::ranges::copy(out.take(), sprite.values.begin());
    return sprite;
}

void addGuardian(DiscBuilder& disc)
{
    addGuardianBattleGear(disc);
    disc.addFile(kFieldDirectory, fieldGearMotionFile(kGuardianModel),
                 writeMotionPack(guardianAnimations(), guardianScripts()));
    disc.addFile(kFieldDirectory, fieldGearMotionFile(kGuardianModel) + 1, writeGearModelPack(guardianModel()));
    disc.addFile(kFieldDirectory, fieldGearMotionFile(kLanternModel),
                 writeMotionPack({GearAnimation{.bones = {{}}}}, lanternScripts()));
    disc.addFile(kFieldDirectory, fieldGearMotionFile(kLanternModel) + 1, writeGearModelPack(lanternModel()));
}

} // namespace sample
