// The field's four message windows: who owns each, where it stands, and how far it has opened. Scripts open them,
// the tick steps them, and the screen layer draws them.
#pragma once

#include "graphics/screen/ScreenQuad.h"
#include "kernel/geometry/ScreenPoint.h"
#include "kernel/pad/PadButtons.h"
#include "text/TextContext.h"
#include "text/tables/MessageTable.h"
#include "text/window/MessageWindow.h"

namespace corvath {

struct ActorSlot;
struct FieldState;
struct Matrix;
struct OverriddenTable;

inline constexpr size_t kFieldWindowCount = 4;
inline constexpr size_t kPortraitSlotCount = 3;
/// In pixels, from one line of a window to the next.
inline constexpr s32 kWindowLinePitch = 14;

/// The values of `openMessageWindow`'s mode. Any other is as `Wide`.
enum WindowMode : u8 {
    kWindowAtSpeaker,
    kWindowWide,        ///< Four lines across the screen; it grows out of the speaker.
    kWindowWideInPlace, ///< The same, growing where it stands.
    kWindowCentred,
};

/// An actor's stored window options; an instruction's flags byte gives the low eight.
enum class WindowOption : u16 {
    StaysOffScreen = 0x0001, ///< It is not closed because its speaker is out of sight.
    NoFace = 0x0002,
    FaceRight = 0x0004,
    FaceLeft = 0x0008,
    Upper = 0x0010, ///< With `Lower`, the script gives the place itself.
    Lower = 0x0020,
    Frameless = 0x0040,
    OpensAtOnce = 0x0100,
    FaceOnTheRight = 0x0400, ///< What the window has made of the two face options and the speaker's facing.
    TakesInput = 0x0800,
};
using WindowOptions = Flags<WindowOption>;

struct WindowChoice {
    bool busy = false; ///< A question waits for its answer.
    u8 firstLine = 0;
    u8 count = 0;
    u8 current = 0;

    u8 line() const { return static_cast<u8>(firstLine + current); }
};

struct WindowFace {
    static constexpr u8 kNone = 128;

    bool shown = false;
    u8 portrait = kNone;
    u8 placement = 0; ///< Twice the portrait slot, plus 1 for the picture that looks to the right.
    /// `right` is less than `left` for a face on the right side, which is drawn mirrored.
    s16 left = 0, right = 0, top = 0, bottom = 0;
};

struct WindowMarker {
    bool shown = false;
    ScreenPoint at;
};

struct FieldMessageWindow {
    static constexpr u16 kClosedOrder = 0xFFFF;
    static constexpr u8 kNobody = 255;

    /// The top left of the text for a speaker at that point of the screen.
    ScreenPoint placeAt(ScreenPoint speakerPoint) const;

    bool isNewest() const { return order == 0; }
    bool isFullyOpen() const { return timer == 0; }

    std::optional<MessageWindow> runtime;
    ByteSpan text;
    bool open = false;
    u16 order = kClosedOrder; ///< 0 is the newest.
    bool input = false;       ///< It takes the pad's input even when it is not the newest.
    bool closeRequested = false;
    u8 owner = kNobody; ///< The actor whose script opened it.
    s16 speaker = kNobody;
    s16 messageCount = 0;

    s16 width = 0; ///< In text units.
    s16 lines = 0;
    bool lowerHalf = false;
    bool faceOnTheRight = false;
    bool frameless = false;
    bool followsX = false; ///< The speaker gave this coordinate, not the script.
    bool followsY = false;
    VramRect target{};
    ScreenPoint textAt;

    s16 timer = 0;            ///< Opening frames left.
    ScreenPoint motionOffset; ///< 16.16, as is the step.
    ScreenPoint motionStep;
    VramRect current{};

    WindowChoice choice;
    WindowFace face;
    bool ready = false; ///< The text waits for the player's button.
    s16 arrowDelay = 0;
    WindowMarker arrow;
    WindowMarker cursor;
};

/// A place in VRAM for the two pictures of a portrait.
struct PortraitSlot {
    enum class State : u8 { Ready, AskedFor, Loading, None = 255 };
    static constexpr s16 kNoPortrait = 255;

    s16 portrait = kNoPortrait;
    State state = State::None;
    u32 requestCount = 0;
};

struct FieldMessageWindows {
    static constexpr s16 kUsualMessageInterval = 8;
    static constexpr s32 kAnimationPhases = 5;

    /// The first open window that the actor owns, or -1.
    s32 slotOf(u32 actor) const;
    void requestCloseOf(u32 actor);
    /// While any window is open the controlled actor stands.
    bool anyOpen() const;
    bool anyAsking() const;
    void close(size_t slot);
    void closeAll();
    /// The messages and the text context stay.
    void reset();
    void resetPortraits();
    /// Closes the windows that have ended or were asked to, and counts the opening frames down.
    void expire();

    std::array<FieldMessageWindow, kFieldWindowCount> windows;
    s16 messageInterval = kUsualMessageInterval; ///< The frames that a new window takes to open.
    u16 openMask = 0;

    std::array<PortraitSlot, kPortraitSlotCount> portraits{};
    u32 portraitRotation = 0;

    s32 animationTicks = 0;
    s32 animationPhase = 0; ///< Of the arrow and the cursor.
    s32 autoAdvanceTimer = 0;

    // The map's messages, which its archive owns.
    MessageTable messageTable;
    const OverriddenTable* textOverride = nullptr;
    TextContext textContext;
};

/// The instruction at the current actor's pc, whose operands are the message and a flags byte. True when the window
/// has opened and the pc has moved on; otherwise the script has yielded, or there is a fault.
bool openMessageWindow(FieldState& state, u32 speaker, u8 mode);

/// Once a frame, after `expire`.
void stepMessageWindows(FieldState& state, GameButtons buttons, GameButtons choiceButtons, s32 vblanks);

/// Where a point above the actor's feet lies on the screen.
ScreenPoint actorScreenPoint(const FieldState& state, u32 actor);
ScreenPoint actorScreenPointWith(std::span<const ActorSlot> slots, u32 actor, const Matrix& camera, u16 distance);

} // namespace corvath
