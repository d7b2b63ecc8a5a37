// The sample game's battles: their scenes, and the setups that ask for them, for the maps and the tests.
#pragma once

#include "base/Types.h"

#include <array>

namespace sample {

using namespace corvath;

inline constexpr u8 kFieldRatsScene = 1;
inline constexpr u8 kBanditScene = 2;
inline constexpr u8 kWardenScene = 3;
inline constexpr u8 kIronHoundScene = 4;
inline constexpr u8 kInGear = 0x80; ///< Of an enemy kind in a setup.
inline constexpr u8 kFirstStage = 0;
inline constexpr u8 kEventBattle = 0x20;
inline constexpr u8 kBanditEvent = 0;

/// Where the gears stand on the first stage, in every position: the party's nearer the camera, the enemy's across the
/// meadow in line with it. They stand to the right of the members who fight on foot beside them, and near enough
/// that the camera's shot of the two keeps both whole on the screen.
struct GearPlace {
    s16 x = 0, z = 0;
};
inline constexpr GearPlace kPartyGearPlace{300, -250};
inline constexpr GearPlace kEnemyGearPlace{300, 300};

/// A battle's 32 bytes: its scene on the first stage, with the scene's enemy kinds in the first slots.
inline std::array<u8, 32> sampleBattleSetup(u8 scene, std::array<u8, 8> kinds, u8 flags = 0, u8 event = 0)
{
    std::array<u8, 32> setup{scene, flags, kFirstStage, event};
    for (u32 e = 0; e < kinds.size(); ++e)
        setup[8 + e] = kinds[e];
    return setup;
}

/// The field rats' scene graphics: the rat's model and motion in entry 0, the mole's in entry 1.
Bytes writeFieldRatsGraphics();
/// The other scenes' graphics: their one enemy's model and motion in entry 0.
Bytes writeBanditGraphics();
Bytes writeWardenGraphics();
Bytes writeIronHoundGraphics();

inline constexpr u8 kNone = 127;
/// Two rats and the mole.
inline std::array<u8, 32> fieldRatsBattle()
{
    return sampleBattleSetup(kFieldRatsScene, {0, 0, 1, kNone, kNone, kNone, kNone, kNone});
}
inline std::array<u8, 32> banditBattle()
{
    return sampleBattleSetup(kBanditScene, {0, kNone, kNone, kNone, kNone, kNone, kNone, kNone}, kEventBattle,
                             kBanditEvent);
}
/// The bandit's battle, won, goes on at once with the battle of this setup of the meadow's (its rats), which opens
/// with this battle-start transition kind: the whirl.
inline constexpr u8 kBanditChainedSetup = 0;
inline constexpr u8 kBanditChainedKind = 3;
/// Fought in gears: the iron hound, and whoever rides.
inline std::array<u8, 32> ironHoundBattle()
{
    return sampleBattleSetup(kIronHoundScene, {kInGear | 0, kNone, kNone, kNone, kNone, kNone, kNone, kNone});
}
/// The warden opens each of his battles in another way: the battle-start transition kinds 1 to 4 in turn, which
/// wave the field's last picture away where every other battle shatters it. The game variable at this byte offset
/// holds the kind of his last battle, 0 before the first.
inline constexpr u16 kWardenOpeningVariable = 0x3F2;
inline constexpr u8 kWardenOpenings = 4;
/// The warden's charge at the last of the party standing, his sprite's attack code 13, keeps the battle's picture
/// as it lands and waves it away, as a battle's closing does.
inline constexpr u8 kWardenLastCharge = 13;
inline std::array<u8, 32> wardenBattle()
{
    return sampleBattleSetup(kWardenScene, {0, kNone, kNone, kNone, kNone, kNone, kNone, kNone});
}

} // namespace sample
