// Opens a message window for a script: gets its portrait loaded, finds it a slot, and decides its size and place.
#include "field/map/EventScriptImage.h"
#include "field/state/FieldState.h"
#include "field/windows/FieldMessageWindows.h"
#include "graphics/screen/PictureSize.h"
#include "kernel/geometry/Trigonometry.h"
#include "text/overrides/OverriddenTable.h"

#include "base/ByteReader.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u16 kInstructionLength = 4;
/// A message instruction's bytes after its opcode: the message's number, then the options that it gives.
constexpr u32 kMessageNumberByte = 1;
constexpr u32 kGivenOptionsByte = 3;
constexpr s32 kBorder = 8; ///< Pixels between the text and the window's edge.
constexpr s32 kFaceLines = 4;
// Text units are 4 pixels wide, so a face takes 68 pixels of the window's width and kWideUnits
// makes 288 pixels of text.
constexpr s32 kFaceUnits = 17;
constexpr s32 kWideUnits = 72;
constexpr s32 kTopRow = 16;
constexpr s32 kLowerRow = 148;

/// A window's text: its top left in pixels, its width in text units, and its lines.
struct WindowLayout {
    // The x is the window's left edge but the y is the text's first row: setUp adds the border
    // across to reach the text and subtracts it upwards to reach the frame.
    ScreenPoint at;
    s32 width = 0;
    s32 lines = 0;
    bool lowerHalf = false;
    bool followsX = false;
    bool followsY = false;
};

s32 rowNearSpeaker(s32 speakerY, s32 lines, bool lowerHalf)
{
    // Below the speaker the text starts 48 pixels under the given row. Above, the text's height is
    // taken off as well, so its bottom stays 36 pixels over that row however many lines it has.
    return lowerHalf ? speakerY + 48 : speakerY - (kWindowLinePitch * lines + 36);
}

// Takes half the width, 2 pixels a unit, off the centre, then holds the window inside the picture.
// The right and lower limits come last and win over the others: at 72 units a start of 12 gives 12
// + 288 + 16 = 316, so the window moves to 292 - 288 = 4.
ScreenPoint keepOnScreen(s32 centreX, s32 top, s32 width, s32 lines)
{
    ScreenPoint at{std::max(centreX - 2 * width, 12), std::max(top, kTopRow)};
    if (at.x + 4 * width + 16 >= 309)
        at.x = 292 - 4 * width;
    if (at.y + kWindowLinePitch * lines + 8 >= 213)
        at.y = 204 - kWindowLinePitch * lines;
    return at;
}

// The upper half holds what open stores from the instruction, and hides the lower half completely
// unless it is 0. The two are not merged: with 2 above and 5 below, the result is 2.
WindowOptions storedOptions(const ActorMessage& message)
{
    const u32 upper = message.messageOptions >> 16;
    return WindowOptions::fromBits(static_cast<u16>(upper != 0 ? upper : message.messageOptions));
}

bool isPortraitShown(const FieldMessageWindows& all, s16 portrait)
{
    return std::ranges::any_of(all.windows, [&](const FieldMessageWindow& window) {
        return window.open && window.face.shown && window.face.portrait == portrait;
    });
}

/// A portrait takes three frames to load, as it did from the disc. True once the actor's is in a slot.
bool preparePortrait(FieldMessageWindows& all, ActorMessage& message)
{
    using State = PortraitSlot::State;
    // Each call moves one unfinished request a step on and gives up for this frame, whichever
    // portrait it was for, so two never load side by side. A new portrait takes four calls: asked
    // for, loading, ready, and then found by the next loop.
    for (PortraitSlot& slot : all.portraits) {
        if (slot.state == State::AskedFor || slot.state == State::Loading) {
            slot.state = slot.state == State::AskedFor ? State::Loading : State::Ready;
            return false;
        }
    }
    for (u8 k = 0; k < kPortraitSlotCount; ++k) {
        if (all.portraits[k].portrait == message.messageFace) {
            message.portraitSlot = k;
            return true;
        }
    }
    // The search starts after the slot that was filled last. If open windows show the portraits of
    // all the slots, nothing is asked for and the script's next try searches again.
    for (size_t tried = 0; tried < kPortraitSlotCount; ++tried) {
        all.portraitRotation = (all.portraitRotation + 1) % kPortraitSlotCount;
        PortraitSlot& slot = all.portraits[all.portraitRotation];
        if (!isPortraitShown(all, slot.portrait)) {
            slot = {message.messageFace, State::AskedFor, slot.requestCount + 1};
            message.portraitSlot = static_cast<u8>(all.portraitRotation);
            break;
        }
    }
    return false;
}

/// The first free window becomes the newest. With none free, the oldest is asked to close.
std::optional<size_t> claimWindow(FieldMessageWindows& all)
{
    const auto free = std::ranges::find(all.windows, false, &FieldMessageWindow::open);
    if (free == all.windows.end()) {
        // The highest order marks the oldest window. It only gets a request here, so the script
        // has to come back until a slot is free.
        std::ranges::max_element(all.windows, {}, &FieldMessageWindow::order)->closeRequested = true;
        return std::nullopt;
    }
    for (FieldMessageWindow& window : all.windows)
        if (window.open)
            ++window.order;
    free->order = 0;
    return static_cast<size_t>(free - all.windows.begin());
}

class WindowOpener {
public:
    WindowOpener(FieldState& state, u32 speaker, u8 mode)
        : state_(state), all_(*state.messageWindows), actor_(*state.run.currentActor), speaker_(speaker), mode_(mode),
          number_(loadAt<u16>(state.map.scriptImage->paddedBytecode(), actor_.pc + kMessageNumberByte))
    {
    }

    // The checks come before the window is written to, and the script's place moves on last, so a
    // failed call leaves it at the same instruction. The speaker is tested here because later
    // steps index its actor directly.
    bool open(size_t slot)
    {
        if (!all_.messageTable.contains(number_))
            return state_.raiseFault(FieldFault::IndexPastTable, number_);
        if (!state_.requireActor(speaker_))
            return false;
        // An options byte of 0 means none given, and the actor keeps those already stored. Another
        // value replaces the upper half, which storedOptions prefers.
        if (const u32 given = loadAt<u8>(state_.map.scriptImage->paddedBytecode(), actor_.pc + kGivenOptionsByte))
            actor_.message.messageOptions = withBitField(actor_.message.messageOptions, 16, 16, given);
        options_ = storedOptions(actor_.message);
        // A place from the script needs a mode that uses its numbers and an x other than 0. A y of
        // 0 passes, and layOut then keeps the row that it started from.
        if (isPlacedByScript() && (!scriptMaySize() || actor_.message.windowX == 0))
            return state_.raiseFault(FieldFault::WindowWithoutPlace, number_);

        const WindowLayout layout = layOut();
        warnOfOverrides(layout);
        if (wantsFaceOnTheRight())
            options_.set(WindowOption::FaceOnTheRight);
        setUp(all_.windows[slot], layout);
        all_.openMask |= static_cast<u16>(1u << slot);
        actor_.requestedDirection |= kStandStill;
        actor_.pc += kInstructionLength;
        return true;
    }

private:
    bool scriptMaySize() const { return mode_ == kWindowAtSpeaker || mode_ == kWindowCentred; }
    bool isPlacedByScript() const { return options_.hasAll({WindowOption::Upper, WindowOption::Lower}); }
    bool hasFace() const { return actor_.message.messageFace != kNoFace && !options_.has(WindowOption::NoFace); }

    bool choosesLowerHalf() const
    {
        if (options_.hasAny({WindowOption::Upper, WindowOption::Lower}))
            return options_.has(WindowOption::Lower);
        bool anyOpen = false;
        for (const FieldMessageWindow& window : all_.windows) {
            if (window.open && window.lowerHalf)
                return false;
            anyOpen |= window.open;
        }
        // With no window open, sectors up to 4 choose the lower half. With one open in the upper
        // half the test turns round: sector 3 then gives the upper half and sector 6 the lower.
        const s32 sector = (actor_.talkOctant + nearestOctant(state_.camera.cameraYaw)) & kOctantMask;
        return (sector > 4) == anyOpen;
    }

    bool wantsFaceOnTheRight() const
    {
        if (options_.hasAny({WindowOption::FaceRight, WindowOption::FaceLeft}))
            return options_.has(WindowOption::FaceRight);
        const s32 octantOnScreen = (state_.actors[speaker_].facing >> kOctantShift) - state_.camera.octant();
        // Adding 1 and testing bit 2 picks octants 3 to 6, and works for a negative difference
        // too: 1 - 6 is -5, which is octant 3, and (-5 + 1) & 4 is 4, so the face goes right.
        return ((octantOnScreen + 1) & 4) != 0;
    }

    /// The middle of the text's top edge; it may also enlarge the window.
    ScreenPoint chooseBand(WindowLayout& layout) const
    {
        const bool lower = layout.lowerHalf = choosesLowerHalf();
        ScreenPoint top{kPictureCentreX, lower ? kLowerRow : 20};
        if (mode_ == kWindowAtSpeaker) {
            top = actorScreenPoint(state_, speaker_);
            top.y = rowNearSpeaker(top.y, layout.lines, lower);
            layout.followsX = actor_.message.windowX == 0;
            layout.followsY = actor_.message.windowY == 0;
        }
        // A face or a mode without a script size brings a band of four lines at a set row, which
        // drops the row found from the speaker but keeps the column. Text of 20 units with a face
        // becomes 24 + 17 = 41 units.
        if (!scriptMaySize() || hasFace()) {
            layout.width = scriptMaySize() ? std::max(layout.width, 24) + kFaceUnits : kWideUnits;
            layout.lines = kFaceLines;
            top.y = lower ? kLowerRow : kTopRow;
        }
        // The border comes off so that the whole frame is centred on the point, not just the text.
        return {top.x - kBorder, top.y};
    }

    void takeScriptSize(WindowLayout& layout, bool linesAsGiven) const
    {
        const ActorMessage& given = actor_.message;
        if (given.windowWidth != 0)
            layout.width = given.windowWidth;
        if (given.windowLines != 0)
            layout.lines = linesAsGiven ? given.windowLines : kFaceLines;
    }

    WindowLayout layOut() const
    {
        WindowLayout layout;
        layout.width = all_.messageTable.windowWidth(number_);
        layout.lines = all_.messageTable.windowLines(number_);
        if (scriptMaySize())
            takeScriptSize(layout, true);
        const ScreenPoint top =
            isPlacedByScript() ? ScreenPoint{kPictureCentreX - kBorder, kTopRow} : chooseBand(layout);
        layout.at = keepOnScreen(top.x, top.y, layout.width, layout.lines);
        // The script's size is taken a second time because chooseBand may have replaced it; the
        // first time let the placing reckon with it. The script's x and y come after keepOnScreen,
        // so they are not held to its limits.
        if (scriptMaySize()) {
            takeScriptSize(layout, !hasFace());
            if (actor_.message.windowX != 0)
                layout.at.x = actor_.message.windowX;
            if (actor_.message.windowY != 0)
                layout.at.y = actor_.message.windowY;
        }
        return layout;
    }

    void warnOfOverrides(const WindowLayout& layout) const
    {
        if (!all_.textOverride)
            return;
        all_.textOverride->checkWindow(number_, all_.messageTable.message(number_), layout.width, layout.lines);
        if (!scriptMaySize() || actor_.message.windowWidth == 0)
            checkOverrideWindowFits(*all_.textOverride, number_, layout.width, kLargestFieldWindow.width);
    }

    void setUpTyping(FieldMessageWindow& window) const
    {
        MessageWindow& runtime = window.runtime.emplace(window.width, window.lines);
        constexpr u32 kFirstValue = static_cast<u32>(FieldVariable::MessageValue0);
        // One signed variable makes all the values signed: 65535 stays 65535 only when each
        // variable is unsigned, and otherwise becomes -1.
        bool allUnsigned = true;
        for (u32 i = 0; i < runtime.numbers.size(); ++i)
            allUnsigned &= state_.map.scriptImage->isUnsignedVariable(kFirstValue + 2 * i);
        for (u32 i = 0; i < runtime.numbers.size(); ++i) {
            const u16 value = state_.variables.at(kFirstValue + 2 * i);
            runtime.numbers[i] = allUnsigned ? value : wrap16(value);
        }
        runtime.itemNumber = static_cast<u16>(runtime.numbers.back());
        // At a lower frame rate the window opens in fewer frames and types twice as much in each.
        runtime.speed = all_.messageInterval == FieldMessageWindows::kUsualMessageInterval ? 1 : 2;
        runtime.flags.set(MessageWindowFlag::Frameless);
        window.text = all_.messageTable.message(number_);
    }

    void setUpMotion(FieldMessageWindow& window, const WindowLayout& layout) const
    {
        const ScreenPoint centre{layout.at.x + 2 * layout.width + kBorder, layout.at.y + 7 * layout.lines};
        const ScreenPoint start = mode_ == kWindowCentred       ? centre
                                  : mode_ == kWindowWideInPlace ? ScreenPoint{kPictureCentreX, layout.at.y + 24}
                                                                : actorScreenPoint(state_, speaker_);
        // A saved game can hold an opening time of 0.
        window.timer = options_.has(WindowOption::OpensAtOnce) ? s16{1} : std::max<s16>(all_.messageInterval, 1);
        // Offsets are in 65536ths of a pixel. The step takes an equal share of the offset back in
        // each frame: 60 pixels over 6 frames gives -10. The timer is a divisor here, so it must
        // be at least 1.
        window.motionOffset = {(start.x - centre.x) << 16, (start.y - centre.y) << 16};
        window.motionStep = {-window.motionOffset.x / window.timer, -window.motionOffset.y / window.timer};
    }

    void setUp(FieldMessageWindow& window, const WindowLayout& layout) const
    {
        window.width = wrap16(layout.width);
        window.lines = wrap16(layout.lines);
        window.lowerHalf = layout.lowerHalf;
        window.followsX = layout.followsX;
        window.followsY = layout.followsY;
        window.frameless = options_.has(WindowOption::Frameless);
        window.faceOnTheRight = options_.has(WindowOption::FaceOnTheRight);
        window.face = {};
        // Each portrait slot has two numbers, one for each side: slot 1 gives 3 on the left and 2
        // on the right.
        if (hasFace())
            window.face = {true, actor_.message.messageFace,
                           static_cast<u8>(2 * actor_.message.portraitSlot + !window.faceOnTheRight)};
        window.target = VramRect::of(layout.at.x, layout.at.y - kBorder, 4 * layout.width + 2 * kBorder,
                                     kWindowLinePitch * layout.lines + 2 * kBorder);
        const bool besideFace = hasFace() && !window.faceOnTheRight;
        window.textAt = {layout.at.x + kBorder + (besideFace ? 4 * kFaceUnits : 0), layout.at.y};
        setUpTyping(window);
        setUpMotion(window, layout);

        window.open = true;
        window.owner = static_cast<u8>(state_.run.currentActorIndex);
        window.speaker = wrap16(speaker_);
        window.input = options_.has(WindowOption::TakesInput);
        ++window.messageCount;
        // A window that chooses its half of the screen always carries the option that keeps it open, so only one that
        // the script places itself closes at once while its speaker is off the screen.
        const bool stays = options_.has(WindowOption::StaysOffScreen) || !isPlacedByScript();
        window.closeRequested = state_.actors[speaker_].flags.has(ActorFlag::OffScreen) && !stays;
    }

    // Members are initialised in this order, and number_ is read through state_ and actor_, so it
    // has to follow them.
    FieldState& state_;
    FieldMessageWindows& all_;
    FieldActor& actor_;
    const u32 speaker_;
    const u8 mode_;
    const u16 number_;
    WindowOptions options_;
};

/// None when the script must ask again in the next frame.
std::optional<size_t> findWindowForScript(FieldState& state)
{
    FieldMessageWindows& all = *state.messageWindows;
    ActorMessage& message = state.run.currentActor->message;
    if (state.departures.transitionPicture || state.run.windowOpenedThisTick)
        return std::nullopt;
    if (message.messageFace != kNoFace && !preparePortrait(all, message))
        return std::nullopt;
    // Set after the wait for a portrait, so that waiting does not use up the tick's one turn, but
    // before the exits below, so that asking a window to close does.
    state.run.windowOpenedThisTick = true;
    if (all.slotOf(state.run.currentActorIndex) >= 0) {
        all.requestCloseOf(state.run.currentActorIndex);
        return std::nullopt;
    }
    state.run.runBudget += 8;
    return claimWindow(all);
}

} // namespace

// Places the window by the same rules as at its opening but with the half of the screen chosen
// then, so following the speaker does not make it change sides.
ScreenPoint FieldMessageWindow::placeAt(ScreenPoint speakerPoint) const
{
    return keepOnScreen(speakerPoint.x - kBorder, rowNearSpeaker(speakerPoint.y, lines, lowerHalf), width, lines);
}

bool openMessageWindow(FieldState& state, u32 speaker, u8 mode)
{
    state.run.runBudget += 32;
    if (const std::optional<size_t> slot = findWindowForScript(state))
        return WindowOpener(state, speaker, mode).open(*slot);
    // The script's place has not moved, so after yielding it meets the same instruction again.
    state.run.yieldFlag = true;
    return false;
}

} // namespace corvath
