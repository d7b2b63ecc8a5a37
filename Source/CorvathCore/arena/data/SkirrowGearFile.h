// An arena gear file: one gear's joints, MDL model, animations, modes, flags, body record, hidden joints and the
// events that its animations run. Gear n's file is file n + 2 of directory 49. The bout keeps the parsed record of
// each of its two gears for as long as it lasts.
#pragma once

#include "base/Result.h"

#include <array>

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct MdlPart;

/// Ten u32 words at the start of the file. Offsets count from the file's start.
struct SkirrowGearHeader {
    u32 hierarchy = 0;
    /// The model runs from here to the end of the file.
    u32 model = 0;
    u32 animations = 0;
    /// 0 for none.
    u32 textures = 0;
    /// The body record, followed at once by the event index.
    u32 body = 0;
    u32 modeTableStart = 0;
    /// Also the start of the flag table.
    u32 modeTableEnd = 0;
    /// Always 0.
    u32 mustBeZero = 0;
    u32 colourBlock = 0;
    u32 unread = 0;
};

static_assert(sizeof(SkirrowGearHeader) == 40);
static_assert(offsetof(SkirrowGearHeader, body) == 16);
static_assert(offsetof(SkirrowGearHeader, colourBlock) == 32);

/// No joint hangs from a root.
inline constexpr s16 kSkirrowRootJoint = -1;

struct SkirrowGearJointEntry {
    /// A smaller index, or `kSkirrowRootJoint`.
    s16 parent = kSkirrowRootJoint;
    /// Negative: nothing is drawn at the joint.
    s16 part = -1;
    /// 4096 is a full turn.
    std::array<s16, 3> restRotation{};
    std::array<s16, 3> restOffset{};
};

static_assert(sizeof(SkirrowGearJointEntry) == 16);
static_assert(offsetof(SkirrowGearJointEntry, restRotation) == 4);
static_assert(offsetof(SkirrowGearJointEntry, restOffset) == 10);

/// The first eight bytes of an animation; its channels follow.
struct SkirrowGearAnimationHeader {
    u16 length = 0; ///< in frames
    u16 unread = 0;
    s16 constantChannels = 0;
    s16 keyedChannels = 0;
};

static_assert(sizeof(SkirrowGearAnimationHeader) == 8);

/// A channel as the file holds it: the low 7 bits of `code` less 3 are its kind.
struct SkirrowGearChannelRecord {
    u8 code = 0;
    u8 joint = 0;
    /// The target of a constant channel; of a keyed one its key stream's offset from the animation's start.
    u16 value = 0;
};

static_assert(sizeof(SkirrowGearChannelRecord) == 4);

/// The joint field that a channel drives.
enum class SkirrowChannelKind : u8 { RotationX, RotationY, RotationZ, OffsetX, OffsetY, OffsetZ };

inline constexpr u8 kSkirrowFirstChannelCode = 3;
inline constexpr u8 kSkirrowChannelKinds = 6;

struct SkirrowGearChannel {
    u8 joint = 0;
    SkirrowChannelKind kind = SkirrowChannelKind::RotationX;
    /// The constant target, or the key stream's offset from the start of the file.
    u32 value = 0;
};

struct SkirrowGearAnimation {
    u16 length = 0;
    std::vector<SkirrowGearChannel> constantChannels;
    std::vector<SkirrowGearChannel> keyedChannels;
};

/// Of each animation: the mode the gear takes when it starts, and its rate in 256ths of the body's base rate.
struct SkirrowGearMode {
    u8 mode = 0;
    u8 rate = 0;
};

static_assert(sizeof(SkirrowGearMode) == 2);

/// One of the 15 special moves' entries. Bytes 2 and 3 are flags of the move's motion.
struct SkirrowGearMoveFlags {
    /// Not 0: the move's motion is this + `kSkirrowMoveFirstMotion`.
    u8 motion = 0;
    u8 kind = 0;
    /// Not 0: the move swings a blade.
    u8 blade = 0;
    /// Not 0: the move is ranged.
    u8 ranged = 0;
};

static_assert(sizeof(SkirrowGearMoveFlags) == 4);

inline constexpr s32 kSkirrowMoveFlagEntries = 15;
inline constexpr u8 kSkirrowMoveFirstMotion = 18;
/// The motions that the program's tables and the gears' modes have room for.
inline constexpr s32 kSkirrowMotions = 36;

/// The body record as the file holds it: 52 bytes.
struct SkirrowGearBodyRecord {
    u8 bodyJoint = 0;
    u8 firstFootJoint = 0;
    u8 secondFootJoint = 0;
    u8 radius = 0;
    /// Vertex numbers of the MDL part drawn at the joint, counted from 1; 0 is the joint's own origin.
    u16 firstFootVertex = 0;
    u16 secondFootVertex = 0;
    u16 bodyVertex = 0;
    u16 unread10 = 0;
    u16 baseRate = 0;
    u8 hiddenJointCount = 0;
    u8 kept15 = 0;
    u16 kept16 = 0;
    u8 kept18 = 0;
    u8 kept19 = 0;
    std::array<u16, 6> kept20{};
    u16 kept32 = 0;
    u16 unread34 = 0;
    std::array<u16, 4> kept36{};
    u16 flag44 = 0;
    u16 unread46 = 0;
    /// From the body record's start.
    u32 hiddenJoints = 0;
};

static_assert(sizeof(SkirrowGearBodyRecord) == 52);
static_assert(offsetof(SkirrowGearBodyRecord, baseRate) == 12);
static_assert(offsetof(SkirrowGearBodyRecord, kept16) == 16);
static_assert(offsetof(SkirrowGearBodyRecord, kept20) == 20);
static_assert(offsetof(SkirrowGearBodyRecord, kept36) == 36);
static_assert(offsetof(SkirrowGearBodyRecord, flag44) == 44);
static_assert(offsetof(SkirrowGearBodyRecord, hiddenJoints) == 48);

/// What the bout keeps of the body record. The three bytes at 16, 17 and 18 are the gear's colour.
struct SkirrowGearBody {
    u8 bodyJoint = 0;
    u8 firstFootJoint = 0;
    u8 secondFootJoint = 0;
    u8 radius = 0;
    u16 firstFootVertex = 0;
    u16 secondFootVertex = 0;
    u16 bodyVertex = 0;
    u16 baseRate = 0;
    u8 hiddenJointCount = 0;
    u8 kept15 = 0;
    u16 kept16 = 0;
    u8 kept18 = 0;
    u8 kept19 = 0;
    std::array<u16, 6> kept20{};
    u16 kept32 = 0;
    std::array<u16, 4> kept36{};
    bool flag44 = false;

    /// Red, green and blue: the bytes at 16, 17 and 18 of the record.
    std::array<u8, 3> colour() const { return {static_cast<u8>(kept16), static_cast<u8>(kept16 >> 8), kept18}; }
};

/// An event list's entry; a first frame of `kSkirrowEventListEnd` ends the list.
struct SkirrowGearEventEntry {
    u8 firstFrame = 0;
    u8 lastFrame = 0;
    /// From the body record's start.
    s16 event = 0;
};

static_assert(sizeof(SkirrowGearEventEntry) == 4);

inline constexpr u8 kSkirrowEventListEnd = 0xFF;

enum class SkirrowEventKind : u8 { Blow, Sound, Effect, ReturnToCentre, HideJoint, ShowJoint };

inline constexpr u8 kSkirrowEventKinds = 6;
/// An effect event whose second byte is at least this spawns linked effect (byte - this).
inline constexpr u8 kSkirrowFirstLinkedEffectCode = 32;
/// The Skirrow program's linked-effect values.
inline constexpr u8 kSkirrowLinkedEffects = 3;

/// One event: its eight bytes as the file holds them, and where they lie in it. Blows, sounds, effects and the
/// return to the centre act between point A (joint `pointAJoint`, vertex `pointAVertex`) and point B; kinds 4 and
/// 5 hide and show the joint named by `code`.
struct SkirrowGearEvent {
    SkirrowEventKind kind = SkirrowEventKind::Blow;
    u8 code = 0;
    u8 pointAJoint = 0;
    u8 pointBJoint = 0;
    u16 pointAVertex = 0;
    u16 pointBVertex = 0;
    u32 fileOffset = 0;
};

static_assert(sizeof(SkirrowGearEvent) == 12);
static_assert(offsetof(SkirrowGearEvent, pointAVertex) == 4);
static_assert(offsetof(SkirrowGearEvent, fileOffset) == 8);

/// The frames from `firstFrame` to `lastFrame`, both run, on which event `event` applies.
struct SkirrowGearEventSpan {
    u8 firstFrame = 0;
    u8 lastFrame = 0;
    u16 event = 0;
};

/// A parsed gear file. It is moved into its owner, never copied.
struct SkirrowGearFile {
    SkirrowGearFile() = default;
    SkirrowGearFile(SkirrowGearFile&&) = default;
    SkirrowGearFile& operator=(SkirrowGearFile&&) = default;
    SkirrowGearFile(const SkirrowGearFile&) = delete;
    SkirrowGearFile& operator=(const SkirrowGearFile&) = delete;

    /// The whole file: key streams, the model, the textures and the colour block are read from it later.
    Bytes bytes;
    std::vector<SkirrowGearJointEntry> joints;
    u32 modelOffset = 0;
    std::vector<SkirrowGearAnimation> animations;
    std::vector<bool> present;
    std::vector<SkirrowGearMode> modes;
    std::array<SkirrowGearMoveFlags, kSkirrowMoveFlagEntries> moveFlags{};
    std::vector<std::vector<SkirrowGearEventSpan>> eventSpans;
    std::vector<bool> hasEvents;
    /// Each once, in the order first named.
    std::vector<SkirrowGearEvent> events;
    u32 bodyOffset = 0;
    u32 textureOffset = 0;
    u32 colourBlockOffset = 0;
    SkirrowGearBody body;
    std::vector<u8> hiddenJoints;

    s32 animationCount() const { return static_cast<s32>(animations.size()); }
    s32 jointCount() const { return static_cast<s32>(joints.size()); }

    /// Entry `motion` of the mode table. Past the table the game reads on into the flag table and what follows it;
    /// bytes past the file read as 0.
    SkirrowGearMode modeOf(size_t motion) const;
};

/// The joint below which gear 13 carries Vorrask's part.
inline constexpr s32 kVorraskGear = 13;
inline constexpr s32 kVorraskJoint = 12;

/// Takes the bytes and keeps them inside the record. `attached` is the part that the bout hangs below the file's
/// joints as one more joint, which the events may then name (gear 13's shows and hides Vorrask's part).
Result<SkirrowGearFile> parseSkirrowGearFile(Bytes bytes, const MdlPart* attached = nullptr);

/// Gear `gear`'s file, unpacked and parsed; gear 13's events may name the joint that carries `vorraskPart`.
Result<SkirrowGearFile> readSkirrowGearFile(const DiscImage& disc, const DiscFileIndex& index, s32 gear,
                                            const MdlPart* vorraskPart = nullptr);

} // namespace corvath
