// The pad as the field sees it, and what the player's steering keeps from tick to tick.
#pragma once

#include "kernel/pad/PadButtons.h"

#include <array>

namespace corvath {

/// The face buttons by what they do in the field. Which keys they are depends on the disc's layout.
inline constexpr GameButton kMenuButton{0x0010};
inline constexpr GameButton kConfirmButton{0x0020};
inline constexpr GameButton kRunButton{0x0040};
inline constexpr GameButton kActionButton{0x0080};

/// The pace of an actor whom no stick slows down.
inline constexpr u16 kNormalPace = 256;

/// The buttons are those that both masks let through.
struct FieldInput {
    GameButtons pressed() const { return padEdges[0]; }
    GameButtons pressedOrRepeated() const { return padEdges[1]; }

    GameButtons padHeld;
    GameButtons padHeldGathered; ///< Everything held since a script cleared it.
    std::array<GameButtons, 2> padEdges{};
    GameButtons padSecond; ///< The extra buttons, which work the port's own controls.
    GameButtons scriptPadMask = kEveryGameButton;
    GameButtons mapPadMask = kEveryGameButton; ///< Without the directions while the leader is on forbidden floor.
    bool runButtonEnabled = false;
    bool reverseControls = false;
    bool stickValid = false;
    s32 stickAngle = 0;
    s32 stickMagnitude = 0; ///< 0 to 4096.
    s16 viewTurn = 0;       ///< How far the player has turned the free view.
    s32 inputBlocked = 0;   ///< The settle countdown: 4 after a map load, with no input and no picture.
};

/// An actor whose animation was slowed this tick, and the rate to give back.
struct PaceSlot {
    s32 actor = -1;
    u32 baseRate = 0;
};

/// What the action button does; SetPlayerActionMode sets it. Mode 0 is the jump.
struct PlayerAction {
    s16 actionMode = 0;
    s16 actionAnimation = 3;
    s16 actionCooldownLength = 0;
    s16 actionCooldown = 0;
};

struct FieldControl {
    static constexpr s16 kControlOff = -1;

    s16 exitArea = 0; ///< kControlOff in a scene, a door walk or a map change.
    bool controlledSteered = false;
    bool controlledSteeredBefore = false;
    s16 stuckFrames = 0;
    u16 analogPace = kNormalPace;
    std::array<PaceSlot, 3> paceSlots{};
    PlayerAction action;
    bool pauseDisabled = false;
    u8 compassHidden = 0; ///< The compass is hidden while it is odd.
};

/// What the talk and touch checks remember.
struct TouchState {
    s32 leaderPrevX = 0, leaderPrevZ = 0; ///< 16.16, before this tick's moves.
    s16 touchTarget = -1;                 ///< The actor that the leader walks into.
    u16 touchFrames = 0;
    s16 touchCandidate = -1; ///< Not touched again while the leader keeps `touchDirection`.
    u16 touchDirection = 0;
    bool talkLatch = false;
    bool checksRan = false; ///< The talk and touch checks have run; until then no actor may settle.
    bool leaderOnActor = false;
};

/// What holds for the movement of every actor.
struct MovementRules {
    s16 floorPushAngle = 0;    ///< Added to every conveyor's direction.
    u16 walkSpeedScale = 4096; ///< Of the conveyors.
    u16 modelTurnSpeed = 128;  ///< Of gear actors.
    bool spriteFacingsFrozen = false;
    bool keepActorHeights = false; ///< A new sprite leaves its actor's height alone.
};

} // namespace corvath
