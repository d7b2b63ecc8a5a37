/*
 * Turns the pad's reading into masked buttons and a stick, and those into the controlled actor's
 * direction, action and pace. readFieldPad must come first in a frame, since the other functions
 * read the input it stores. steerControlledActor then counts encounters, handles the action button
 * and sets the direction, while scaleAnimationRate and restoreAnimationRates lend sprites another
 * pace and give the old one back.
 */
#include "field/control/FieldPad.h"

#include "field/actors/ActorSprites.h"
#include "field/control/Encounters.h"
#include "field/state/FieldState.h"
#include "field/windows/FieldMessageWindows.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/pad/AnalogStick.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr s32 kFullTilt = 4096;
/// While running is the default, the stick walks below this tilt.
constexpr s32 kRunningTilt = 2730;
constexpr s16 kMostStuckFrames = 32;
constexpr u32 kSlowestSpritePace = 4095;

/// By the held directions, downward on the screen being 1024. Opposite ones cancel out.
u16 directionOfButtons(GameButtons held)
{
    // Rows run from up through neither to down, columns from left to right. Down with Right is row
    // 2, column 2: 512, halfway between 0 and 1024.
    constexpr u16 kDirections[3][3] = {{2560, 3072, 3584}, {2048, kStandStill, 0}, {1536, 1024, 512}};
    return kDirections[1 + held.has(GameButton::Down) - held.has(GameButton::Up)]
                      [1 + held.has(GameButton::Right) - held.has(GameButton::Left)];
}

u16 steeredDirection(const FieldState& state)
{
    const FieldInput& input = state.input;
    const u16 byButtons = directionOfButtons(input.padHeld);
    if (byButtons == kStandStill)
        return kStandStill;
    // The stick only refines the angle; without a held direction button there is no steering.
    // Taking off the camera's yaw turns a direction on the screen into one on the ground.
    const s32 onScreen = (input.stickValid ? input.stickAngle : byButtons) + (input.reverseControls ? kHalfTurn : 0);
    return static_cast<u16>((onScreen - (input.viewTurn + state.camera.cameraYaw)) & kAngleMask);
}

/// Whether the actor has been caught on a steep floor for so long that it may jump out.
bool countStuckFrames(FieldControl& control, const FieldActor& actor)
{
    // On a steep floor, frames without movement add to the count and frames with movement keep it.
    // The 33rd still frame answers true, and going back to 32 lets each further still frame do so
    // too.
    if (!actor.floorWord.has(FloorFlag::Steep))
        control.stuckFrames = 0;
    else if (toLongVector(actor.previousPosition) == actor.wholePosition())
        ++control.stuckFrames;
    if (control.stuckFrames <= kMostStuckFrames)
        return false;
    control.stuckFrames = kMostStuckFrames;
    return true;
}

void takeActionButton(FieldState& state, FieldActor& actor)
{
    const bool stuck = countStuckFrames(state.control, actor);
    const bool free = !state.menu.requested();
    const bool pressed = free && state.input.pressed().has(kActionButton);
    const bool grounded = !actor.flags.hasAny(kInTheAirFlags);
    const bool barred = barsJumpOf(actor.floorWord, actor.spriteKind());
    PlayerAction& action = state.control.action;

    // Jumping out needs only a held button, not a fresh press, and works on a steep floor, where
    // an ordinary jump is refused.
    const bool jumpsOut = stuck && free && grounded && state.input.padHeld.has(kActionButton);
    if (jumpsOut || action.actionMode == 0) {
        const bool jumps = jumpsOut || (pressed && grounded && !actor.floorWord.has(FloorFlag::Steep));
        if (jumps && !barred)
            actor.flags.set(ActorFlag::Action);
        return;
    }
    if (pressed && action.actionCooldown == 0 && !barred) {
        actor.flags.set(ActorFlag::Action);
        actor.currentAnimation = kNoAnimation;
        // Lowered below in this same frame, so a length of 10 lets the next press through ten
        // frames later.
        action.actionCooldown = action.actionCooldownLength;
    }
    if (action.actionCooldown != 0)
        --action.actionCooldown;
}

} // namespace

void readFieldPad(FieldState& state, const PadReading& pad)
{
    FieldInput& input = state.input;
    const GameButtons mask = input.inputBlocked ? GameButtons{} : input.scriptPadMask & input.mapPadMask;
    input.padHeld = pad.held & mask;
    input.padSecond = pad.extra & mask;
    input.padEdges = {pad.pressed & mask, pad.repeat & mask};
    input.runButtonEnabled = mask.has(kRunButton);
    // Only the fresh press is dropped; padHeld still shows the button.
    if (state.departures.battlePending)
        input.padEdges[0].clear(kActionButton);

    // A mask that lacks even one direction turns the stick off altogether, and the buttons alone
    // steer.
    const bool readsStick = state.options.analogMovement && mask.hasAll(kGameDirections);
    const auto stick = readsStick ? readAnalogStick(pad.held, pad.stick, pad.stickX, pad.stickY) : std::nullopt;
    input.stickValid = stick.has_value();
    input.stickAngle = stick ? stick->angle : 0;
    input.stickMagnitude = stick ? stick->strength : 0;
}

GameButtons scriptButtons(const FieldState& state)
{
    GameButtons buttons = state.input.padHeld;
    const FieldActor* leader = state.findActor(state.party.leader);
    const bool steered = state.control.controlledSteered || state.control.controlledSteeredBefore;
    const bool runs = leader ? runsByDefault(state, *leader) : state.options.alwaysRun;
    // Where running is the default, holding the run button means walking. The flip shows scripts a
    // held button while it is up, and a free one while it is down.
    if (runs && steered && state.input.runButtonEnabled)
        buttons.toggle(kRunButton);
    return buttons;
}

bool steerControlledActor(FieldState& state, u32 index)
{
    FieldActor& actor = state.actors[index];
    if (!actor.flags.has(ActorFlag::PadControlled)) {
        if (!state.party.followersOff)
            actor.flags.set(ActorFlag::FollowsTrail);
        return true;
    }
    if (state.messageWindows->anyOpen() || state.control.exitArea != 0) {
        actor.requestedDirection = kStandStill;
        return true;
    }
    // A held direction is enough, whether or not the actor moves: Left with Right stands still but
    // counts a step.
    if (state.input.padHeld.hasAny(kGameDirections) && !encounterStep(state))
        return false;
    state.control.controlledSteered = true;
    takeActionButton(state, actor);
    actor.requestedDirection = steeredDirection(state);
    return true;
}

bool runsByDefault(const FieldState& state, const FieldActor& actor)
{
    return state.options.alwaysRun && (!analogSteered(state, actor) || state.input.stickMagnitude >= kRunningTilt);
}

bool analogSteered(const FieldState& state, const FieldActor& actor)
{
    return actor.flags.has(ActorFlag::PadControlled) && state.input.stickValid;
}

u16 stickPace(const FieldState& state)
{
    // The pace is inverse to the ratio: normal at kFixedOne, half of that at twice kFixedOne.
    const s32 ratio = scaledPaceRatio({state.input.stickAngle, state.input.stickMagnitude},
                                      state.options.alwaysRun ? kRunningTilt : kFullTilt);
    return static_cast<u16>(kNormalPace * kFixedOne / ratio);
}

void scaleAnimationRate(FieldState& state, u32 actor, SpriteObject& sprite, u32 factor)
{
    if (factor == kNormalPace)
        return;
    for (PaceSlot& slot : state.control.paceSlots) {
        // The first scaling stores the sprite's own pace and later ones start from it, so factors
        // do not pile up. Slots fill from the front and are emptied together, so no free slot
        // comes before the actor's own. When other actors hold all the slots, the pace stays as it
        // is.
        if (slot.actor < 0)
            slot = {static_cast<s32>(actor), sprite.pace};
        if (slot.actor == static_cast<s32>(actor)) {
            sprite.pace = static_cast<u16>(std::min(slot.baseRate * factor / kNormalPace, kSlowestSpritePace));
            return;
        }
    }
}

void restoreAnimationRates(FieldState& state)
{
    for (PaceSlot& slot : state.control.paceSlots) {
        // An actor may have no sprite by now; its slot is emptied all the same.
        if (SpriteObject* sprite = slot.actor < 0 ? nullptr : actorSpriteObject(state, static_cast<u32>(slot.actor)))
            sprite->pace = static_cast<u16>(slot.baseRate);
        slot = {};
    }
    state.control.analogPace = kNormalPace;
}

} // namespace corvath
