// The sample's three arena gears, Bramble, Thistle and Aspen: eleven joints of boxes, 36 motions of keyed and constant
// channels, a body whose chest and feet the blows are aimed between, and blows whose fists reach the other gear
// at chest height once the two stand close.
#include "Game/Arena.h"
#include "Game/SmallLettering.h"

#include "Formats/MdlWriter.h"
#include "Formats/MeshBuilder.h"
#include "arena/data/SkirrowProgramTables.h"
#include "base/ByteWriter.h"

#include <algorithm>
#include <map>

namespace sample {

namespace {

enum Joint : u8 {
    Pelvis,
    Torso,
    Head,
    RightArm,
    RightFist,
    LeftArm,
    LeftFist,
    RightThigh,
    RightShin,
    LeftThigh,
    LeftShin
};

/// The body record's drive multiplier: at full stick a gear walks the body's base rate (256) times the stick (256)
/// times this over 65,536 units a frame, 128 here; a boost needs a drive of 49 or more.
constexpr u8 kDriveMultiplier = 128;

/// How long an arm and a leg are; y grows downward, so the pelvis stands at minus the legs. A blow at its reach
/// (the arm turned a quarter forward) holds the fist a little below the chest's top, which is the body point, so
/// it lands inside the other gear's span from the body point down to its feet. A gear stands about 320 tall, the
/// height the arena's cameras are placed for: the fighting view looks 160 above the gears' feet, the close views
/// and the view of gear 1's front stand about 200 above them and a little over 200 away.
struct Build {
    s16 armLength, legLength, torsoHeight, width;
    Rgb body, trim;
};

Build buildOf(ArenaGear gear)
{
    // Bright, since the bout lights them with a half-strength light over the stage's ambient (about two thirds of
    // red, three quarters of green and nine tenths of blue at best), and the winner's page with the same.
    switch (gear) {
    case ArenaGear::Bramble: return {84, 78, 98, 42, {110, 200, 90}, {250, 230, 120}};
    case ArenaGear::Thistle: return {78, 84, 92, 38, {200, 90, 210}, {250, 250, 255}};
    case ArenaGear::Aspen: break;
    }
    // Pale bark and golden leaves, between the other two in build.
    return {82, 82, 96, 40, {240, 236, 212}, {255, 205, 70}};
}

struct Part {
    MdlPart part;
    /// Vertex numbers, from 1, of the points the body and the blows name.
    u16 tip = 0;
};

Part boxPart(ShortVector low, ShortVector high, Rgb colour, ShortVector tip)
{
    // Lit, so that the bout's lights shade the gear and its opponent's hits flash on it.
    Surface surface;
    surface.colour = colour;
    surface.lit = true;
    MeshBuilder mesh;
    mesh.box(low, high, surface, surface);
    Part part{mesh.part()};
    const auto at = std::ranges::find(part.part.vertices, tip);
    part.tip = at == part.part.vertices.end() ? 0 : static_cast<u16>(at - part.part.vertices.begin() + 1);
    return part;
}

std::vector<Part> makeParts(const Build& b)
{
    const s16 w = b.width, a = b.armLength, l = b.legLength, t = b.torsoHeight;
    std::vector<Part> parts;
    parts.push_back(boxPart({static_cast<s16>(-w), -21, -21}, {w, 7, 21}, b.trim, {0, 0, 0}));
    parts.push_back(boxPart({static_cast<s16>(-w), static_cast<s16>(-t), -28}, {w, 0, 28}, b.body,
                            {static_cast<s16>(-w), static_cast<s16>(-t), -28}));
    parts.push_back(boxPart({-21, -42, -21}, {21, 0, 24}, b.trim, {0, 0, 0}));
    for (int side = 0; side < 2; ++side) {
        parts.push_back(boxPart({-11, 0, -11}, {11, a, 11}, b.body, {0, 0, 0}));
        parts.push_back(boxPart({-14, 0, -14}, {14, a, 14}, b.trim, {14, a, 14}));
    }
    for (int side = 0; side < 2; ++side) {
        parts.push_back(boxPart({-15, 0, -15}, {15, l, 15}, b.body, {0, 0, 0}));
        parts.push_back(boxPart({-17, 0, -17}, {17, l, 34}, b.trim, {17, l, 34}));
    }
    return parts;
}

/// Where the torso sits on the pelvis: its joint's rest offset, which a motion that keys the torso's height keys from.
constexpr s16 kTorsoRestY = -21;

std::vector<SkirrowGearJointEntry> makeJoints(const Build& b)
{
    const s16 w = b.width, a = b.armLength, l = b.legLength, t = b.torsoHeight;
    const s16 hip = static_cast<s16>(-2 * l);
    auto joint = [](s16 parent, s16 part, s16 x, s16 y) { return SkirrowGearJointEntry{parent, part, {}, {x, y, 0}}; };
    return {
        joint(kSkirrowRootJoint, Pelvis, 0, hip),
        joint(Pelvis, Torso, 0, kTorsoRestY),
        joint(Torso, Head, 0, static_cast<s16>(-t)),
        joint(Torso, RightArm, static_cast<s16>(-w - 11), static_cast<s16>(28 - t)),
        joint(RightArm, RightFist, 0, a),
        joint(Torso, LeftArm, static_cast<s16>(w + 11), static_cast<s16>(28 - t)),
        joint(LeftArm, LeftFist, 0, a),
        joint(Pelvis, RightThigh, -24, 0),
        joint(RightThigh, RightShin, 0, l),
        joint(Pelvis, LeftThigh, 24, 0),
        joint(LeftThigh, LeftShin, 0, l),
    };
}

/// A joint field's value at some frames; between them it moves evenly, and it starts from 0 unless keyed at frame 0.
/// The program sets the field to the value outright, so an offset is keyed from the joint's rest offset.
struct Track {
    u8 joint;
    SkirrowChannelKind kind;
    std::vector<std::pair<s32, s32>> keys;
};

struct Motion {
    u16 length;
    std::vector<Track> tracks;
    /// The frames on which the blow is live, and the fist that swings it.
    std::optional<std::pair<u8, u8>> blow;
    u8 fist = RightFist;
    u8 blowCode = 0;
};

s32 valueAt(const Track& track, s32 frame)
{
    s32 fromFrame = 0, fromValue = 0;
    for (const auto& [keyFrame, keyValue] : track.keys) {
        if (frame <= keyFrame && keyFrame == fromFrame)
            return keyValue;
        if (frame <= keyFrame)
            return fromValue + (keyValue - fromValue) * (frame - fromFrame) / std::max(1, keyFrame - fromFrame);
        fromFrame = keyFrame;
        fromValue = keyValue;
    }
    return fromValue;
}

/// One step a frame: a delta of -64 to 63 in a byte, a larger one in two, a run of the same one as repeats.
Bytes keyStream(const Track& track, u16 length)
{
    Bytes stream;
    s32 previous = 0, lastDelta = 0;
    size_t repeatAt = 0;
    bool started = false;
    for (s32 frame = 0; frame < length; ++frame) {
        const s32 value = valueAt(track, frame);
        const s32 delta = value - previous;
        previous = value;
        if (started && delta == lastDelta) {
            if (repeatAt != 0 && (stream[repeatAt] & 0x3F) < 0x3F) {
                ++stream[repeatAt];
                continue;
            }
            repeatAt = stream.size();
            stream.push_back(0x80);
            continue;
        }
        started = true;
        repeatAt = 0;
        lastDelta = delta;
        if (delta >= -64 && delta <= 63) {
            stream.push_back(static_cast<u8>(delta & 0x7F));
        } else {
            const s32 low = delta & 0x3F;
            stream.push_back(static_cast<u8>(0xC0 | low));
            stream.push_back(static_cast<u8>(static_cast<s8>((delta - low) / 64)));
        }
    }
    return stream;
}

using enum SkirrowChannelKind;

Motion punch(u16 length, u8 arm, s32 reach, u8 first, u8 last)
{
    const u8 fist = arm == RightArm ? RightFist : LeftFist;
    // A gear faces -z when its heading is 0, as it walks: turning the arm back about x swings the fist forward, and
    // the torso turns it in toward the middle.
    return {length,
            {{arm, RotationX, {{first, -reach}, {last, -reach}, {length - 1, 0}}},
             {Torso, RotationY, {{first, arm == RightArm ? -160 : 160}, {length - 1, 0}}}},
            std::pair<u8, u8>{first, last},
            fist};
}

Motion walk(u16 length, s32 swing)
{
    const s32 q = length / 4;
    return {length,
            {{RightThigh, RotationX, {{q, swing}, {3 * q, -swing}, {length - 1, 0}}},
             {LeftThigh, RotationX, {{q, -swing}, {3 * q, swing}, {length - 1, 0}}},
             {RightArm, RotationX, {{q, -swing / 2}, {3 * q, swing / 2}, {length - 1, 0}}},
             {LeftArm, RotationX, {{q, swing / 2}, {3 * q, -swing / 2}, {length - 1, 0}}}}};
}

Motion lean(u16 length, s32 angle)
{
    return {length, {{Torso, RotationX, {{length / 3, angle}, {length - 1, 0}}}}};
}

/// The pelvis's height above the floor when the gear lies on its back: the deepest box, the shin's trim, reaches 34
/// from its joint.
constexpr s32 kLyingPelvisY = -36;

Motion fall(u16 length, s16 hip)
{
    return {length,
            {{Pelvis, RotationX, {{length / 2, -1024}}}, {Pelvis, OffsetY, {{0, hip}, {length / 2, kLyingPelvisY}}}}};
}

/// The three-press moves from the eighth on are ranged, each launching one of the program's seven projectile kinds:
/// the special strike kind 0, the thrown shot kind 1, then shots aimed at the opponent of kinds 2 to 6.
constexpr u8 kFirstRangedMove = 8;
constexpr u8 kSpecialStrikeCode = 32;
constexpr u8 kThrownShotCode = 4;
constexpr u8 kRangedLaunchFrame = 7;

u8 blowCodeOf(u8 move)
{
    if (move < kFirstRangedMove)
        return 0;
    const u8 kind = static_cast<u8>(move - kFirstRangedMove);
    if (kind == 0)
        return kSpecialStrikeCode;
    return kind == 1 ? kThrownShotCode : static_cast<u8>(kSkirrowFirstLinkedEffectCode + kind);
}

/// Motion 0 stands, 1 and 2 walk, 3 and 4 are the plain blows, 5 to 16 take hits and fall, 17 guards, 18 to 32
/// are the special moves' (move m's is 18 + m) and 33 to 35 the victory.
std::vector<Motion> makeMotions(const Build& b)
{
    const s16 hip = static_cast<s16>(-2 * b.legLength);
    std::vector<Motion> motions(kArenaMotions, lean(20, 60));
    // Standing breathes: the torso dips 4 from its place on the pelvis and comes back.
    motions[0] = {30, {{Torso, OffsetY, {{0, kTorsoRestY}, {15, kTorsoRestY + 4}, {29, kTorsoRestY}}}}};
    motions[1] = walk(24, 300);
    motions[2] = walk(24, -240);
    motions[3] = punch(16, RightArm, 1024, 5, 9);
    motions[4] = punch(16, LeftArm, 900, 4, 8);
    motions[5] = lean(14, -200);
    motions[6] = lean(18, -360);
    motions[7] = lean(20, 200);
    motions[8] = fall(24, hip);
    motions[9] = lean(30, -120);
    motions[12] = lean(30, 120);
    motions[13] = fall(30, hip);
    motions[15] = lean(12, -300);
    motions[17] = {12,
                   {{RightArm, RotationX, {{4, 1400}}},
                    {LeftArm, RotationX, {{4, 1400}}},
                    {RightArm, RotationZ, {{4, -500}}},
                    {LeftArm, RotationZ, {{4, 500}}}}};
    for (u8 m = 1; m < kSkirrowMoves; ++m) {
        const bool right = m % 2 == 1;
        Motion move = punch(static_cast<u16>(16 + m), right ? RightArm : LeftArm, 900 + 20 * m, 5, 10);
        move.blowCode = blowCodeOf(m);
        // A shot leaves on one frame, where a blow is live over six.
        if (m >= kFirstRangedMove)
            move.blow = std::pair<u8, u8>{kRangedLaunchFrame, kRangedLaunchFrame};
        motions[kSkirrowMoveFirstMotion + m] = std::move(move);
    }
    for (s32 v = 33; v < kArenaMotions; ++v)
        motions[v] = {40,
                      {{RightArm, RotationX, {{10, 2048}, {30, 2048}, {39, 0}}},
                       {LeftArm, RotationX, {{10, 2048 - 200 * (v - 33)}, {30, 2048}, {39, 0}}}}};
    // A motion leaves the fields it does not key where the last one left them, so each but the falls stands the
    // pelvis up: a fallen gear rises by the next motion it plays.
    for (Motion& motion : motions)
        if (std::ranges::none_of(motion.tracks, [](const Track& track) { return track.joint == Pelvis; })) {
            motion.tracks.push_back({Pelvis, RotationX, {{0, 0}}});
            motion.tracks.push_back({Pelvis, OffsetY, {{0, hip}}});
        }
    return motions;
}

/// The 1,252 bytes of the colour block: a palette, a 22 x 22 emblem and a 16 x 8 block. The emblem is a disc in the
/// gear's own colour and the block a name plate with its name, so that the HUD's two corners say whose is whose.
Bytes makeColourBlock(ArenaGear gear, const Build& b)
{
    ByteWriter out;
    for (u32 c = 0; c < 256; ++c) {
        const auto channel = [&](u8 value) { return static_cast<u16>(std::min<u32>(31, value * c / 255 / 8 + 2)); };
        out.write<u16>(static_cast<u16>(
            c == 0 ? 0 : 0x8000 | channel(b.body.b) << 10 | channel(b.body.g) << 5 | channel(b.body.r)));
    }
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            const int dx = x - 11, dy = y - 11;
            out.write<u8>(static_cast<u8>(dx * dx + dy * dy < 100 ? 128 + 4 * (dx + dy + 22) : 0));
        }
    // The plate is 64 x 8 4-bit pixels in the HUD's grey ramp: a face that lightens to the right with a dark rim
    // along the bottom and the ends, a rivet at each end, and the name in the darkest grey, centred, on its top seven
    // rows.
    const IndexedPicture name = drawSmallLettering(arenaGearName(gear), 1);
    const int nameLeft = (64 - name.width()) / 2;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; x += 4) {
            u16 word = 0;
            for (int k = 0; k < 4; ++k) {
                const int px = x + k;
                const bool rim = y == 7 || px == 0 || px == 63;
                const bool rivet = (px == 3 || px == 60) && (y == 3 || y == 4);
                const bool letter = name.at(px - nameLeft, y) != 0;
                const int colour = rim ? 2 : rivet ? 14 : letter ? 1 : 10 + px * 4 / 64;
                word = static_cast<u16>(word | colour << 4 * k);
            }
            out.write<u16>(word);
        }
    return out.take();
}

class GearFileWriter {
public:
    explicit GearFileWriter(ArenaGear gear) : gear_(gear), build_(buildOf(gear)), parts_(makeParts(build_)) {}

    Bytes write()
    {
        out_.fill(sizeof(SkirrowGearHeader));
        header_.hierarchy = here();
        const auto joints = makeJoints(build_);
        out_.write<u32>(static_cast<u32>(joints.size()));
        for (const SkirrowGearJointEntry& joint : joints)
            out_.write<SkirrowGearJointEntry>(joint);
        const std::vector<Motion> motions = makeMotions(build_);
        writeAnimations(motions);
        writeBody(motions);
        writeModes(motions);
        header_.colourBlock = here();
        out_.bytes(makeColourBlock(gear_, build_));
        header_.model = here();
        MdlModel model;
        for (const Part& part : parts_)
            model.parts.push_back(part.part);
        out_.bytes(writeMdlModel(model));
        out_.writeAt<SkirrowGearHeader>(0, header_);
        return out_.take();
    }

private:
    u32 here() const { return static_cast<u32>(out_.size()); }

    void writeAnimations(const std::vector<Motion>& motions)
    {
        header_.animations = here();
        out_.write<u32>(static_cast<u32>(motions.size()));
        const size_t offsets = out_.size();
        out_.fill(4 * motions.size());
        for (size_t m = 0; m < motions.size(); ++m) {
            out_.alignTo(2);
            const u32 start = here();
            out_.writeAt<u32>(offsets + 4 * m, start);
            const Motion& motion = motions[m];
            out_.write<SkirrowGearAnimationHeader>({motion.length, 0, 0, static_cast<s16>(motion.tracks.size())});
            const size_t channels = out_.size();
            out_.fill(sizeof(SkirrowGearChannelRecord) * motion.tracks.size());
            for (size_t t = 0; t < motion.tracks.size(); ++t) {
                const Track& track = motion.tracks[t];
                const SkirrowGearChannelRecord record{
                    static_cast<u8>(kSkirrowFirstChannelCode + static_cast<u8>(track.kind)), track.joint,
                    static_cast<u16>(here() - start)};
                out_.writeAt<SkirrowGearChannelRecord>(channels + sizeof record * t, record);
                out_.bytes(keyStream(track, motion.length));
            }
        }
        out_.alignTo(4);
    }

    /// The body and the event lists, which count from the body's start.
    void writeBody(const std::vector<Motion>& motions)
    {
        header_.body = here();
        const u32 body = here();
        SkirrowGearBodyRecord record{};
        record.bodyJoint = Torso;
        record.firstFootJoint = RightShin;
        record.secondFootJoint = LeftShin;
        record.radius = 80;
        record.firstFootVertex = parts_[RightShin].tip;
        record.secondFootVertex = parts_[LeftShin].tip;
        record.bodyVertex = parts_[Torso].tip;
        record.baseRate = 256;
        record.kept15 = kDriveMultiplier;
        record.kept16 = static_cast<u16>(build_.body.r | build_.body.g << 8);
        record.kept18 = build_.body.b;
        record.kept19 = 170;
        record.kept32 = 4096;
        // The winner's page: tilted a little, 2,100 before the eye at full size, turned to show its front.
        record.kept20 = {static_cast<u16>(-300), 0, 20, 2100, 4096, 600};
        // The round result's camera: before the winner, 900 off (four times that in the arena's units), 140 above
        // its feet, looking at its middle: far enough for the whole gear, its raised fist too, to stand in the picture.
        record.kept36 = {0, 140, 175, 900};
        record.flag44 = 1;
        record.hiddenJoints = sizeof record;
        out_.write<SkirrowGearBodyRecord>(record);
        const size_t index = out_.size();
        out_.fill(2 * motions.size());
        std::map<std::pair<u8, u8>, u16> events;
        for (size_t m = 0; m < motions.size(); ++m) {
            if (!motions[m].blow)
                continue;
            const Motion& motion = motions[m];
            const auto [first, last] = *motion.blow;
            const auto event = eventOffset(events, body, motion.fist, motion.blowCode);
            out_.writeAt<u16>(index + 2 * m, static_cast<u16>(here() - body));
            out_.write<SkirrowGearEventEntry>({first, last, static_cast<s16>(event)});
            out_.write<u8>(kSkirrowEventListEnd);
            out_.alignTo(2);
        }
        out_.alignTo(4);
    }

    /// Each blow is one event, shared by the motions that swing it: from the knuckles, the point that strikes, back
    /// to the fist's joint.
    u16 eventOffset(std::map<std::pair<u8, u8>, u16>& events, u32 body, u8 fist, u8 code)
    {
        const auto [at, added] = events.try_emplace({fist, code}, 0);
        if (!added)
            return at->second;
        // Written ahead of its list's entry, so the entry can name it.
        at->second = static_cast<u16>(here() - body);
        const u16 tip = parts_[fist].tip;
        out_.write<u8>(static_cast<u8>(SkirrowEventKind::Blow));
        out_.write<u8>(code);
        out_.write<u8>(fist);
        out_.write<u8>(fist);
        out_.write<u16>(tip);
        out_.write<u16>(0);
        return at->second;
    }

    void writeModes(const std::vector<Motion>& motions)
    {
        header_.modeTableStart = here();
        for (size_t m = 0; m < motions.size(); ++m)
            out_.write<SkirrowGearMode>({static_cast<u8>(motions[m].blow ? 1 : 0), 16});
        header_.modeTableEnd = here();
        std::array<SkirrowGearMoveFlags, kSkirrowMoveFlagEntries> moves{};
        for (u8 m = 1; m < kSkirrowMoveFlagEntries; ++m)
            moves[m] = {m, 0, static_cast<u8>(m < kFirstRangedMove ? 0 : 1), static_cast<u8>(m >= kFirstRangedMove)};
        out_.write<decltype(moves)>(moves);
    }

    ArenaGear gear_;
    Build build_;
    std::vector<Part> parts_;
    SkirrowGearHeader header_{};
    ByteWriter out_;
};

} // namespace

Bytes makeArenaGearFile(ArenaGear gear)
{
    return GearFileWriter(gear).write();
}

} // namespace sample
