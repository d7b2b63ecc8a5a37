// The party's travel controls: the pad's direction as a heading relative to the camera, the travel buttons read into
// a small code, and the steering of a flying vehicle (turn, roll, climb and a sideways offset).
#pragma once

#include "base/Types.h"
#include "kernel/geometry/Vector.h"
#include "kernel/pad/PadButtons.h"

namespace corvath {

struct ArctangentTable;
struct WorldMapState;
struct WorldMapTask;

/// The world map's buttons, as bits of the programs' pad word. It tests its face buttons by bit, and its Menu is the
/// same bit 0x0010 as the field's, so a key does on the world map what it does on the field: the Menu, the place
/// entered (the field's talk), getting off (the field's run) and the vehicle's sideways offset (the field's jump).
namespace travel_buttons {
inline constexpr u16 kL2 = static_cast<u16>(GameButton::L2);
inline constexpr u16 kR2 = static_cast<u16>(GameButton::R2);
inline constexpr u16 kL1 = static_cast<u16>(GameButton::L1);
inline constexpr u16 kR1 = static_cast<u16>(GameButton::R1);
inline constexpr u16 kMenuButton = 0x0010;
inline constexpr u16 kEnterButton = 0x0020;
inline constexpr u16 kGetOffButton = 0x0040;
inline constexpr u16 kOffsetButton = 0x0080;
inline constexpr u16 kUp = static_cast<u16>(GameButton::Up);
inline constexpr u16 kRight = static_cast<u16>(GameButton::Right);
inline constexpr u16 kDown = static_cast<u16>(GameButton::Down);
inline constexpr u16 kLeft = static_cast<u16>(GameButton::Left);
} // namespace travel_buttons

/// What the travel buttons ask for.
enum class TravelCode : s32 { None = 0, Enter = 1, Touch = 3, GetOff = 4 };

/// The walking direction of a task: the first three work words after its position.
LongVector taskDirection(const WorldMapTask& task);
void setTaskDirection(WorldMapTask& task, const LongVector& direction);

/// The facing and the direction from the pad; nothing changes without a direction.
void steerTaskFromPad(WorldMapState& state, WorldMapTask& task);
TravelCode checkOnFootButtons(WorldMapState& state, WorldMapTask& task);
TravelCode checkGearButtons(WorldMapState& state, WorldMapTask& task);
TravelCode checkVehicleButtons(WorldMapState& state, WorldMapTask& task);
TravelCode steerVehicle(WorldMapState& state, WorldMapTask& task);

struct Heading {
    s32 angle = 0;
    s32 x = 0; ///< rsin of the angle
    s32 z = 0; ///< -rcos of the angle
};

Heading headingTowards(const LongVector& from, const LongVector& to, const ArctangentTable& table);
Heading headingOf(s32 angle);

} // namespace corvath
