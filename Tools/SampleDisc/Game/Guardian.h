// The sample game's gear: an iron guardian with a cape, and the lantern that it carries. It stands parked in the
// square, where the leader may climb into it and out again.
#pragma once

#include "Formats/GearPackWriter.h"
#include "Formats/IndexedPicture.h"
#include "disc/identity/KnownGearSprites.h"

namespace sample {

/// Gear model numbers, each of two files on the disc.
inline constexpr u32 kGuardianModel = 0;
inline constexpr u32 kLanternModel = 2;

/// The guardian's scripts, as the field's gear instructions and its actors' animations name them. The actors'
/// animations name scripts up to 8; those not named here idle.
enum class GuardianScript : u8 { Load, Idle, Walk, Wave, Count = 9 };

/// Its bones: the root, then one for each part.
enum class GuardianBone : u8 {
    Root,
    Pelvis,
    Torso,
    Head,
    LeftArm,
    LeftHand,
    RightArm,
    RightHand,
    LeftThigh,
    LeftShin,
    RightThigh,
    RightShin,
    Count
};

/// Where the guardian stands parked in the square when a game begins.
struct GuardianParking {
    s16 x;
    s16 z;
};
inline constexpr GuardianParking kGuardianParking{220, -200};
/// How far west of it, beside it, its rider stands once he has climbed out: clear of its arms and legs as the camera
/// sees them, so that the friends who gather on him there are not seen among them.
inline constexpr s16 kClimbOutDistance = 112;

/// How far its arms reach out on either side of its middle, as its model is built: the plates on its shoulders.
inline constexpr s16 kGuardianHalfSpan = 45;

/// The gear slot that the lantern's actor takes, after the guardian's.
inline constexpr u8 kLanternSlot = 1;

/// The guardian's paints, as its texture and its sprite use them.
enum class GuardianPaint : u8 {
    Clear,
    Plate,
    PlateDark,
    Rivet,
    Seam,
    Visor,
    VisorGlow,
    Joint,
    Trim,
    Cape,
    CapeDark,
    Gold
};

/// A colour for each paint, in order.
std::vector<Colour15> guardianColours();

GearModelPack guardianModel();
std::vector<GearAnimation> guardianAnimations();
std::vector<GearScript> guardianScripts();

GearModelPack lanternModel();

/// The guardian is also battle gear model 0, which the field's gear scenes show for the sprite that stands for it.
inline constexpr u32 kGuardianBattleGear = 0;
/// Its three blows in battle, by attack level, are the sequences of its battle motion pack from this number on; the
/// actions of its attack records name them.
inline constexpr u8 kFirstGuardianBlow = 32;
inline constexpr u8 kGuardianBlows = 3;

/// The record by which the gear scenes know the guardian's sprite, as it lies in its map's sprite section from
/// `entry` on: the party's gear 0, at rest, walking or running as the sprite's animations ask.
KnownGearSprite guardianGearSprite(ByteSpan entry);

} // namespace sample
