// What the arena keeps for its own menus, its pad summary, the script machine and its lessons, the knock-out's
// replay and the match winner page: records of `SkirrowArena` that the menus, scripts and results fill and the
// drawing reads.
#pragma once

#include "base/Types.h"
#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

/// Button bits of the game's pad word as the arena reads them.
enum class SkirrowButton : u16 {
    /// Counted by the menus and pages: the page switch.
    Select = 0x0001,
    Confirm = 0x0020,
    Back = 0x0040,
    Up = 0x1000,
    Right = 0x2000,
    Down = 0x4000,
    Left = 0x8000,
};

constexpr bool holds(u16 word, SkirrowButton button)
{
    return (word & static_cast<u16>(button)) != 0;
}

/// One port as a frame's pad samples sum it up. Kinds 3 and 4 are the analogue ones.
struct SkirrowPadPort {
    u8 kind = 1;
    u16 held = 0;
    u16 pressed = 0;
    /// Pressed, or held on an auto-repeat beat.
    u16 repeat = 0;
    u8 stickX = 128, stickY = 128;
    /// The stick is read only while this is 0.
    u16 stickWord = 0;
    u8 flag = 0;
};

struct SkirrowPadSummary {
    std::array<SkirrowPadPort, 2> ports{};
};

inline constexpr u8 kSkirrowNoMenu = 255;
inline constexpr s32 kSkirrowMenuCount = 9;
inline constexpr s32 kSkirrowIdleFrames = 18000;

struct SkirrowMenuState {
    u8 current = kSkirrowNoMenu;
    u8 previous = kSkirrowNoMenu;
    std::array<u16, kSkirrowMenuCount> cursors{};
    /// Where the back button leads: the pause question back to the pause menu, the match setup back to the title;
    /// a menu that is its own target refuses. The matches set those of the two side menus.
    std::array<u8, kSkirrowMenuCount> backTargets{0, 1, 0, 3, 3, 3, 5, 7, 8};
    /// Of menus 5 and 6 at their first item: 37 and 38, or 39 and 40 when the computer plays both sides.
    std::array<u8, 2> sideDescriptions{37, 38};
    /// Menus 5 and 6 skip their second item (the vibration row) while set.
    std::array<bool, 2> locked{};
    u8 description = 0;
    u8 lastDescription = 0;
    u8 lastBehaviourCaption = 0;
    /// The caption messages to render this frame; the arena frame clears both each frame.
    u8 upperCaption = 0;
    u8 lowerCaption = 0;
    /// 0 or 1.
    u8 port = 0;
    /// The menu port's buttons newly pressed this frame, which the commands and the chooser read.
    u16 heldAndNew = 0;
    u16 repeat = 0;
    /// Set while an analogue stick lies 65 or more from its centre, measured as a circle; effect 36 plays as it sets.
    bool stickLatched = false;
    /// Presses of the page switch on port 1, at most 5; the program's picture reads it.
    u8 presses = 0;
    bool shown = false;
    std::array<u16, 2> heldWords{};
    bool secondPad = false;
    std::array<bool, 2> nameHighlight{};
    bool side2Active = false;
    bool descriptionChanged = false;
    /// Set by resume; the script screen hands it to the host when it draws no menu box.
    bool resumed = false;
    bool frameDrawn = false;
    /// Of the arena program: the exit command asks it to end.
    bool exitRequested = false;
};

/// The gears offered to the two sides of a match and how each side's chooser stands.
struct SkirrowChooser {
    std::array<s32, 2> cursors{};
    std::array<s32, 2> previousCursors{};
    /// Bit 0 side 0, bit 1 side 1.
    u8 done = 0;
    std::array<s32, 2> neighbourOffsets{};
    std::array<s32, 2> centreOffsets{};
    std::array<s32, 2> requested{-1, -1};
    bool sameGear = false;
    bool defaultsSet = false;
};

/// A gear of the presentation before a bout.
struct SkirrowPresentationEntry {
    u8 gear = 0;
    u8 side = 0;
    s16 x = 0;
    s16 scale = 0;
};

static_assert(sizeof(SkirrowPresentationEntry) == 6);

inline constexpr s32 kSkirrowPresentationEntries = 8;

struct SkirrowIdle {
    s32 timer = kSkirrowIdleFrames;
    s32 selectHeld = 0;
    /// Set nowhere in the game, so no demonstration starts by itself.
    u32 demonstrationAllowed = 0;
};

/// The script machine of the lessons and of the scripted sequence.
struct SkirrowScriptState {
    /// From the script area's start.
    u16 position = 0;
    /// Negative for none.
    s8 selectedGear = -1;
    u32 wait = 0;
    s16 heatFloor = 0;
    u32 message = 0;
    u8 tutorialCamera = 0;
    bool pointerShown = false;
    s32 pointerTargetX = 160, pointerTargetY = 109;
    s32 pointerX = 160, pointerY = 109;
    u32 sequencePhase = 0;
    s32 autoAdvanceTimer = 0;
    bool confirmed = false;
    /// Pad 1's newly pressed buttons of this frame.
    u16 pressed = 0;
};

inline constexpr s32 kSkirrowPointerRestX = 160;
inline constexpr s32 kSkirrowPointerRestY = 109;

/// The scripted sequence's phases.
enum class SkirrowSequencePhase : u32 { None = 0, Explosions = 1, Defeat = 2, FadeDown = 3, FadeUp = 4, Start = 11 };

struct SkirrowEmitter {
    s32 timer = 0;
    LongVector point{};
};

struct SkirrowTutorial {
    u32 shownMessage = 0;
    bool lessonMenuShown = false;
    u8 lessonCursor = 0;
    bool pointerBlink = false;
    s32 drawnPointerX = kSkirrowPointerRestX, drawnPointerY = kSkirrowPointerRestY;
    bool lessonMenuDrawn = false;
    bool sequenceRunning = false;
    std::array<SkirrowEmitter, 3> emitters{};
    s16 fadeLevel = 0;
    s16 fadeValue = 0;
    bool fadeOn = false;
    bool rising = false;
    /// Where the drawing puts the lesson window: y 154 with 4 lines in a lesson, y 180 with 2 between them.
    s16 lessonWindowY = 180;
};

/// The knock-out's replay: where the gears stood when it began.
struct SkirrowReplay {
    /// Frames left in the replay or the round result; `kSkirrowWholeRingReplay` marks a replay of the whole ring.
    s32 stateCounter = 0;
    /// Shared by both gears' rings.
    u8 ringIndex = 0;
    s32 framesRecorded = 0;
    std::array<LongVector, 2> snapshotPositions{};
    std::array<LongVector, 2> snapshotCentres{};
};

inline constexpr s32 kSkirrowWholeRingReplay = 255;

/// The angle offset, target lift, clearance and orbit radius of the camera round the winner.
struct SkirrowWinnerCamera {
    s32 angleOffset = 0;
    s32 targetLift = 0;
    s32 clearance = 0;
    s32 orbitRadius = 0;
};

} // namespace corvath
