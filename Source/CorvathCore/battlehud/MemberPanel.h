// One party member's status panel along the top of the screen: labels and tags laid out once, the hit points and
// the lower figure laid out again whenever the rules mark the member's figures changed, the state frames, and two
// bars. The panels' moving parts (gauges, states, the marker's flight) build on the same record.
#pragma once

#include "battlehud/HudPrimPair.h"

namespace corvath {

enum class MemberPanelMode : u8 {
    Empty = 0,
    OnFoot = 1, ///< Also the character who never counts as in a gear.
    InGear = 2,
};

inline constexpr s32 kPanelLabelRoom = 6;
inline constexpr s32 kPanelTagRoom = 2;
inline constexpr s32 kPanelSecondTagRoom = 4;
inline constexpr s32 kPanelStateRoom = 10;
inline constexpr s32 kHitPointRoom = 40;
inline constexpr s32 kLowerFigureRoom = 4;

struct MemberPanel {
    MemberPanelMode mode = MemberPanelMode::Empty;
    /// Frames 82 and 83 at half size.
    std::array<HudPrimPair, kPanelLabelRoom> labels{};
    s32 labelCount = 0;
    /// The member's face, frame 97 + slot.
    HudPrimPair slotMark{};
    std::array<HudPrimPair, kPanelTagRoom> tags{};
    std::array<HudPrimPair, kPanelSecondTagRoom> secondTags{};
    s32 tagCount = 0;
    s32 secondTagCount = 0;
    u8 labelParity = 0;

    /// The state frames 143, 82 and 83.
    std::array<HudPrimPair, kPanelStateRoom> statePairs{};
    s32 statePartCount = 0;
    /// Of `statePairs` and of the gradient bar.
    u8 barParity = 0;

    /// The current hit points, the separator and the maximum, or a gear's five digits.
    std::array<HudPrimPair, kHitPointRoom> hitPoints{};
    s32 hitPointCount = 0;
    u8 hitPointParity = 0;
    std::array<HudPrimPair, kLowerFigureRoom> lowerFigure{};
    s32 lowerFigureCount = 0;
    u8 lowerFigureParity = 0;

    /// Bright at the top and black at the bottom; it fills as the member's wait runs down.
    HudPrimPair gradientBar{};
    /// Shading down to grey: the lower figure as a bar.
    HudPrimPair shadeBar{};
    u8 barShown = 0;
    /// The tags, lower figure, labels and shade bar are emitted.
    u8 stateShown = 0;
};

/// The digits of a panel's figures; `kNoDigit` draws nothing in that place.
struct PanelDigits {
    static constexpr u8 kNoDigit = 255;

    enum class State : u8 { Normal = 0, Low = 1, Critical = 2 };

    State state = State::Normal;
    /// Hundreds, tens and units.
    std::array<u8, 3> current{};
    std::array<u8, 3> maximum{};
    /// Ten-thousands down to units of a gear's hit points.
    std::array<u8, 5> gear{};
};
static_assert(sizeof(PanelDigits) == 12);

/// The flight of the member's marker from his panel to the lower left. Positions in 1/256 pixel.
struct MarkerFlight {
    s32 flightStartX = 0, flightEndX = 0, flightStartY = 0, flightEndY = 0;
    s32 flightStepX = 0, flightStepY = 0;
    u32 flightX = 0, flightY = 0;
    u16 flightScale = 0; ///< 4.12.
    u16 flightAngle = 0; ///< 4096 to a turn.
};

} // namespace corvath
