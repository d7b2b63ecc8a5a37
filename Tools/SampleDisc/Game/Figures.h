// The people of the sample game as sprite files: the friends and the folk of its maps.
#pragma once

#include "Formats/SpriteWriter.h"

#include <array>
#include <optional>

namespace sample {

/// Colours as 0xRRGGBB.
struct FigureLook {
    u32 skin = 0xF0C098;
    u32 hair = 0x603018;
    u32 coat = 0x3060A0;
    u32 trim = 0xE0C060;
    u32 legs = 0x403830;
    u32 shoes = 0x281810;
    /// Hair down to the shoulders, or a cap.
    bool longHair = false;
};

inline constexpr FigureLook kWrenLook{.hair = 0xA04818, .coat = 0x2E7858, .trim = 0xF0D070, .longHair = true};
inline constexpr FigureLook kTobinLook{.skin = 0xC08860, .hair = 0x201810, .coat = 0x8C3028, .legs = 0x505868};
/// Isa's hair is a deep gold: a battle brightens a fighter it names up to twice its colours, which turns paler hair
/// as white as her face.
inline constexpr FigureLook kIsaLook{.hair = 0xC8A040, .coat = 0x5840A0, .trim = 0xC8E0F0, .longHair = true};
/// Bram, the keeper's grandson, in a russet jerkin, who waits in the garden with his crossbow. His hair is orange with
/// little green in it, so that it stays orange when his turn's shimmer doubles its green, where a yellower ginger
/// turns blond.
inline constexpr FigureLook kBramLook{.skin = 0xE8B890, .hair = 0xC85020, .coat = 0x9C5A28, .legs = 0x3C4858};

/// A friend who can walk with the party: his character number, and how he looks.
struct FriendLook {
    u32 character;
    FigureLook look;
};
/// Wren, Tobin and Isa start in the party; Bram, character 4, joins later. No other character walks with it.
inline constexpr std::array<FriendLook, 4> kFriendLooks{
    {{0, kWrenLook}, {1, kTobinLook}, {2, kIsaLook}, {4, kBramLook}}};
inline constexpr FigureLook kElderLook{.hair = 0xD8D8D0, .coat = 0x786048, .trim = 0x383028, .legs = 0x584830};
inline constexpr FigureLook kChildLook{.hair = 0xD8A040, .coat = 0xD87830, .trim = 0xF8F0E0, .legs = 0x3050A0};
/// The shepherd of the meadow, who also finds the beaten party.
inline constexpr FigureLook kShepherdLook{.hair = 0x808078, .coat = 0x6C5030, .trim = 0xD8C8A0, .legs = 0x404838};
/// The meadow's bandit, in a brown coat under a dark cap, and the old warden, broad and grey, who fight on foot.
inline constexpr FigureLook kBanditLook{.skin = 0xDCB08C, .hair = 0x281C14, .coat = 0x6E4830, .trim = 0x3A2818};
inline constexpr FigureLook kWardenLook{
    .hair = 0xC8C8C0, .coat = 0x60646E, .trim = 0xB4AA8C, .legs = 0x3C3C44, .longHair = true};
inline constexpr FigureLook kGreeterLook{.skin = 0xE0A878, .hair = 0x302418, .coat = 0x687828, .trim = 0xE8E0C8};

/// Rises and falls, and tells the field of its landing with the owner byte 1. The lists are as a
/// `SpriteAnimationArt`'s.
SpriteAnimationArt jumpingAnimation(std::vector<std::vector<u16>> directions);

/// Stands, walks, runs and jumps in three views; the other half of the turn is the side view mirrored.
Bytes makeFigureSprite(const FigureLook& look);

/// Animations a fighter's battle sprite has: the field's, and a stand for each of the battle's.
inline constexpr size_t kBattleSpriteAnimations = 32;
/// The same figure as a fighter in battle.
Bytes makeFigureBattleSprite(const FigureLook& look);
/// An enemy of the people's kind, whose blows, the attack codes from `kFirstEnemyBlow`, are in its own file. The
/// blow `sweepingBlow` names, if any, keeps the battle's picture as it lands and waves it away.
inline constexpr u8 kFirstEnemyBlow = 8, kEnemyBlows = 6;
Bytes makeEnemyFigureBattleSprite(const FigureLook& look, std::optional<u8> sweepingBlow = std::nullopt);

/// A small beast on four legs: its colours as 0xRRGGBB, its height and its tail's length in texels.
struct CritterLook {
    u32 fur = 0x785032;
    u32 belly = 0xC8A078;
    u32 tailColour = 0xD09696;
    int height = 9;
    int tailLength = 0;
};
/// The beast as an enemy in battle, its blows as `makeEnemyFigureBattleSprite`'s.
Bytes makeCritterBattleSprite(const CritterLook& look);

/// Animations an attack file has: one for each attack code below the effects' codes.
inline constexpr size_t kAttackAnimations = 16;
/// The figure's blows, which the battle plays from the fighter's attack file.
Bytes makeFigureAttackSprite(const FigureLook& look);

/// Wren's guardian, as its rider walks it: the figure's views, stands and strides, twice as tall.
Bytes makeGuardianSprite();
/// The world map's animation of a gear that stands parked.
inline constexpr size_t kParkedGearAnimation = 3;
/// The guardian as the island shows it: as on the maps, but parked it kneels, so that a rider who has climbed down
/// is seen to have left it.
Bytes makeWorldMapGuardianSprite();
/// The lamplighter's little gear, gear record 10, as the island shows it: a frame of brass struts round a red seat,
/// her lamp on a post above it, that kneels as the guardian does.
Bytes makeWorldMapFrameGearSprite();

/// A chest, the same from every side: closed, and, as this idle animation, open and empty.
inline constexpr int kOpenChestAnimation = 4;
Bytes makeChestSprite();

} // namespace sample
