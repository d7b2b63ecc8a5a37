// The arena's rules, scripts and texts as the game's own Skirrow program keeps them (file 13 of directory 1), read
// once at boot at the places known for the release, with the kernel's d-pad tables and arctangent table from the
// main executable. The system does not run that program: everything the arena reads of it is in this record.
#pragma once

#include "arena/data/SkirrowFiles.h"
#include "arena/data/SkirrowGearFile.h"
#include "arena/data/SkirrowWords.h"
#include "graphics/model/MdlModel.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct ExeImage;
enum class DiscRelease : u8;

/// Where the Skirrow program is loaded: a console address A inside it is the byte at A - this of the file.
inline constexpr u32 kSkirrowProgramAddress = 0x8006FAF0;

inline constexpr s32 kSkirrowMoves = 15;
inline constexpr s32 kSkirrowProjectileKinds = 7;
inline constexpr s32 kSkirrowSoundPairs = 80;
inline constexpr s32 kSkirrowSoundLists = 5;
inline constexpr s32 kSkirrowSoundPositions = 16;
inline constexpr s32 kSkirrowEntryScripts = 10;
inline constexpr s32 kSkirrowDirectionPairs = 8;
inline constexpr s32 kSkirrowGlyphs = 43;
/// A motion pair's, a sound list's or a chain's "none".
inline constexpr u8 kSkirrowNone = 0xFF;

/// The places of the tables in the unpacked program, by file offset; the d-pad tables are console addresses of the
/// main executable. Both USA discs have the same.
struct SkirrowReleaseTables {
    u32 file = kSkirrowProgramFile;
    u32 motionPairs = 136768;
    u32 moveChains = 136840;
    u32 projectileKinds = 136708;
    u32 soundPairs = 140272;
    /// Lists 0 to 4; list 0 lies behind the other four.
    std::array<u32, kSkirrowSoundLists> soundLists{140464, 140400, 140416, 140432, 140448};
    u32 linkedEffects = 137016;
    u32 specialMoveCommands = 142004;
    u32 scriptAreaStart = 136264;
    u32 scriptAreaEnd = 136704;
    u32 scriptEntries = 136556;
    u32 directionPairs = 136596;
    u32 eleventhScript = 136660;
    u32 glyphTable = 137024;
    u32 roster = 138868;
    /// Runs to the end of the file.
    u32 modelPart = 140480;
    u32 dpadTableA = 0x8005020C;
    u32 dpadTableB = 0x8005021C;
};

/// None for a release whose tables are not known.
const SkirrowReleaseTables* skirrowReleaseTables(DiscRelease release);

/// How a motion ends; the motion's handling says what each does.
enum class SkirrowMotionEnd : u8 { PlayOnce, Chain, HoldUntilReleased, PlayAndStop };

inline constexpr u8 kSkirrowMotionEnds = 4;

/// Of each motion: how it ends, and the motion that follows (`kSkirrowNone` for none).
struct SkirrowMotionPair {
    SkirrowMotionEnd end = SkirrowMotionEnd::PlayOnce;
    u8 next = kSkirrowNone;

    bool operator==(const SkirrowMotionPair&) const = default;
};

static_assert(sizeof(SkirrowMotionPair) == 2);

/// The move that follows a move after command 1 and after command 2.
struct SkirrowMoveChain {
    u8 afterFirst = 0;
    u8 afterSecond = 0;
};

static_assert(sizeof(SkirrowMoveChain) == 2);

/// A projectile kind: the first seven bytes of its 8-byte entry. The projectiles say what they mean.
using SkirrowProjectileKind = std::array<u8, 7>;

/// Two effects played together; 0 for none.
using SkirrowSoundPair = std::array<u8, 2>;

/// By sound position, a sound pair's number or `kSkirrowNone`.
using SkirrowSoundList = std::array<u8, kSkirrowSoundPositions>;

/// The three commands that perform a special move; 0 for none.
using SkirrowMoveCommands = std::array<u8, 3>;

/// A glyph of the arena's own font, in its picture.
struct SkirrowGlyphCell {
    u8 u = 0, v = 0, width = 0, height = 0;
};

static_assert(sizeof(SkirrowGlyphCell) == 4);

/// A roster entry as the program holds it.
struct SkirrowRosterRecord {
    u32 gear = 0;
    u32 unread = 0;
    /// Of a NUL-terminated name.
    u32 nameAddress = 0;
};

static_assert(sizeof(SkirrowRosterRecord) == 12);

/// The tutorial's probe directions: x and z steps.
struct SkirrowDirectionPair {
    s8 x = 0, z = 0;
};

struct SkirrowProgramTables {
    std::array<SkirrowMotionPair, kSkirrowMotions> motionPairs{};
    std::array<SkirrowMoveChain, kSkirrowMoves> moveChains{};
    std::array<SkirrowProjectileKind, kSkirrowProjectileKinds> projectileKinds{};
    std::array<SkirrowSoundPair, kSkirrowSoundPairs> soundPairs{};
    /// In list order 0 to 4.
    std::array<SkirrowSoundList, kSkirrowSoundLists> soundLists{};
    std::array<SkirrowMoveCommands, kSkirrowMoves> specialMoveCommands{};
    std::array<u16, kSkirrowLinkedEffects> linkedEffects{};
    /// The stick's y byte (A) and x byte (B) that each value of a digital pad's four direction bits stands for, as
    /// the gears name a port entry's stick bytes: y across, x up and down.
    std::array<u8, 16> dpadTableA{};
    std::array<u8, 16> dpadTableB{};
    ArctangentTable arctangents{};
    /// Gear 13 carries it as its model part 12.
    MdlPart vorraskPart;
    /// Scripts end at a 0 byte. The offsets below count from the area's start.
    Bytes scriptArea;
    std::array<u16, kSkirrowEntryScripts> scriptEntries{};
    /// The scripted sequence of edge-rule bouts.
    u16 eleventhScript = 0;
    std::array<SkirrowDirectionPair, kSkirrowDirectionPairs> directionPairs{};
    std::array<SkirrowGlyphCell, kSkirrowGlyphs> glyphs{};
    /// By gear number.
    std::array<std::string, kSkirrowGearCount> roster{};
    SkirrowWords words = makeSkirrowHudWords();
};

Result<SkirrowProgramTables> parseSkirrowProgram(const DiscImage& disc, const DiscFileIndex& index,
                                                 const ExeImage& executable, DiscRelease release);

/// The same, from the unpacked program.
Result<SkirrowProgramTables> parseSkirrowProgramBytes(ByteSpan program, const ExeImage& executable,
                                                      DiscRelease release);

/// The sound list that a gear plays its sounds from.
const SkirrowSoundList& gearSoundList(const SkirrowProgramTables& tables, s32 gear);

} // namespace corvath
