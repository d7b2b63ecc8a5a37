/*
 * Keeps the state of the Controls page and turns the table of rows into what is shown and what
 * each command does. Commands arrive with a row index, are looked up in the table and change the
 * `ControlSettings` passed in; the page itself holds just the shown device, the binding column,
 * one message and the capture under way. Confirming a binding row starts a capture, which ends
 * when a key is taken or refused, on Escape, on a timeout or when the page closes. While it lasts,
 * the row commands and the device switch do nothing. Most methods return whether something
 * changed.
 */
#include "options/controls/ControlsPage.h"

#include "graphics/glyphs/GlyphButtons.h"
#include "options/controls/ControlsRows.h"

#include <algorithm>
#include <utility>

namespace corvath {
namespace {

/// The Menu's commands by their bits in the programs' order.
constexpr u16 kConfirmCommand = static_cast<u16>(GameButton::Cross);
constexpr u16 kCancelCommand = static_cast<u16>(GameButton::Circle);
constexpr u16 kClearCommand = static_cast<u16>(GameButton::Triangle);
constexpr u16 kSwapCommand = static_cast<u16>(GameButton::Square);

// In tenths of a second, so the longest pause is 1.0 s.
constexpr s32 kMaxDoorPause = 10;
constexpr s32 kMinSensitivity = 1;
constexpr s32 kMaxSensitivity = 10;
constexpr s32 kMinTouchOpacity = 2;
constexpr s32 kMaxTouchOpacity = 10;
// This count and the next two bound the wrapping of a choice, so each must equal the number of
// names in its list below.
constexpr s32 kIconStyleCount = 5;
constexpr s32 kLayoutCount = 3;
constexpr s32 kCameraButtonsCount = 2;

constexpr std::string_view kCameraButtonNames[] = {"Rotate", "Zoom"};
constexpr std::string_view kLayoutNames[] = {"USA", "Circle confirms", "Japan"};
constexpr std::string_view kIconNames[] = {"Automatic", "Xbox", "PlayStation", "Nintendo", "Steam Deck"};
constexpr std::string_view kTouchMovementNames[] = {"D-pad", "Stick"};

const ControlsRow* rowAt(s32 row)
{
    if (row < 0 || row >= kControlsRowCount)
        return nullptr;
    return &controlsRows()[static_cast<size_t>(row)];
}

// Relies on the enum's order: every action from `SaveState` on counts as the port's own. These may
// be bound to chords and get their own capture prompt.
bool isPortAction(BindingAction action)
{
    return action >= BindingAction::SaveState;
}

KeyKind kindOf(CaptureDevice device)
{
    return device == CaptureDevice::Gamepad ? KeyKind::Gamepad : KeyKind::KeyboardAndMouse;
}

// Adding `count` keeps the sum from going negative, as `%` would then give a negative result:
// value 0, step -1, count 5 gives 4. The step must not go below -count.
s32 wrap(s32 value, s32 step, s32 count)
{
    return (value + step + count) % count;
}

/// Moves `value` by `step` within the bounds; false when it stays.
bool stepWithin(s32& value, s32 step, s32 low, s32 high)
{
    // At the bound nothing moves: 10 + 1 with a high of 10 clamps to 10, and the result is false.
    // A value that starts outside the bounds is pulled in and counts as moved.
    const s32 next = std::clamp(value + step, low, high);
    return std::exchange(value, next) != next;
}

template <typename Enum>
void stepChoice(Enum& value, s32 step, s32 count)
{
    value = static_cast<Enum>(wrap(static_cast<s32>(value), step, count));
}

std::string doorPauseText(s32 tenths)
{
    if (tenths == 0)
        return "Off";
    const std::string seconds = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    return formatBraces("{} s", std::array<std::string_view, 1>{seconds});
}

std::string valueOf(ControlsRowKind kind, const ControlsPage& page, const ControlSettings& controls)
{
    using enum ControlsRowKind;
    switch (kind) {
    case Device: return page.device() == KeyKind::Gamepad ? "Controller" : "Keyboard";
    case AlwaysRun: return std::string(onOffName(controls.alwaysRun));
    case AnalogMovement: return std::string(onOffName(controls.analogMovement));
    case WalkIntoDoors: return std::string(onOffName(controls.walkIntoDoors));
    case OriginalButtonIcons: return std::string(onOffName(controls.originalButtonIcons));
    case TouchVibration: return std::string(onOffName(controls.touchVibration));
    case DoorPause: return doorPauseText(controls.doorPause);
    case ControllerIcons: return std::string(choiceName(static_cast<size_t>(controls.padIconStyle), kIconNames));
    case ButtonLayout: return std::string(choiceName(static_cast<size_t>(controls.buttonLayout), kLayoutNames));
    case CameraButtons: return std::string(choiceName(static_cast<size_t>(controls.cameraButtons), kCameraButtonNames));
    case TouchMovement:
        return std::string(choiceName(static_cast<size_t>(controls.touchMovement), kTouchMovementNames));
    case MouseSensitivity: return std::to_string(controls.mouseSensitivity);
    case StickSensitivity: return std::to_string(controls.stickSensitivity);
    // The setting counts in tenths, so its range of 2 to 10 shows as 20% to 100%.
    case TouchOpacity: return std::to_string(controls.touchOpacity * 10) + "%";
    case Heading:
    case Binding:
    case ResetBindings: break;
    }
    return {};
}

std::vector<BindingEntry> bindingEntries(const ControlsPage& page, BindingAction action,
                                         const ControlSettings& controls)
{
    // The player's icon choice matters for a gamepad alone; keys have one fixed style.
    const ButtonIconStyle style = page.device() == KeyKind::Gamepad
                                      ? chooseButtonIconStyle(controls.padIconStyle, page.iconStyle())
                                      : ButtonIconStyle::KeyboardAndMouse;
    std::vector<BindingEntry> entries;
    // Both columns get an entry even when no key is bound, so an entry's position matches the slot
    // number that `column_` selects.
    for (size_t column = 0; column < 2; ++column) {
        std::string key = controls.bindingKey(action, page.device(), column);
        // Made before `key` is moved into the entry on the next line.
        std::string label = key.empty() ? std::string() : keyDisplayName(style, key);
        entries.push_back({static_cast<u8>(style), std::move(key), std::move(label)});
    }
    return entries;
}

OptionRow buildRow(s32 index, const ControlsPage& page, const ControlSettings& controls)
{
    using enum ControlsRowKind;
    const ControlsRow& table = controlsRows()[static_cast<size_t>(index)];
    if (table.kind == Heading)
        return makeHeaderRow(table.label);
    OptionRow row{.label = std::string(table.label), .value = valueOf(table.kind, page, controls)};
    row.isNotice = table.kind == Device;
    if (table.kind == ResetBindings)
        row.label = page.device() == KeyKind::Gamepad ? "Reset buttons" : "Reset keys";
    if (table.kind == Binding)
        row.bindings = bindingEntries(page, table.action, controls);
    row.help = page.helpLines(index);
    return row;
}

} // namespace

// The page keeps a pointer to the source and calls it later, so the source must outlive the page.
ControlsPage::ControlsPage(KeyCaptureSource& source, bool faceSwap)
    : source_(&source), faceSwap_(faceSwap), device_(kindOf(source.lastDevice())), iconStyle_(source.iconStyle())
{
}

// Ends a capture that is still running, so the source does not go on collecting keys for a page no
// longer shown.
void ControlsPage::close()
{
    if (capturing())
        source_->setCapture(false, false);
    captureRow_ = -1;
    clearMessage();
}

std::string_view ControlsPage::noun() const
{
    return device_ == KeyKind::Gamepad ? "button" : "key";
}

// Names a Menu command by the action whose button gives it: the bit becomes a glyph number, with
// the face buttons swapped if `faceSwap_` says so, and that number leads to the action. Empty when
// no action belongs to it.
std::string_view ControlsPage::commandLabel(u16 gameBit) const
{
    const std::optional<BindingAction> action = actionOfPadBit(glyphNumberOfButton(gameBit, faceSwap_));
    return action ? bindingActionLabel(static_cast<u8>(*action)) : std::string_view{};
}

// A row being captured shows its prompt in place of its help. Otherwise the table's lines are
// filled in by kind, and a message for the row is laid over them last.
HelpLines ControlsPage::helpLines(s32 index) const
{
    using enum ControlsRowKind;
    const ControlsRow* row = rowAt(index);
    if (!row || !row->help)
        return {};
    const std::span<const std::string_view, 3> lines = row->help->lines;
    if (index == captureRow_) {
        if (isPortAction(row->action))
            return copyHelpLines("Press a key or tap a button.", "Hold one, press another.", "Esc or wait to cancel.");
        const AxisPrompt* axis = axisPromptOf(row->action);
        const std::string first =
            axis ? std::string(device_ == KeyKind::Gamepad ? axis->gamepadPrompt : axis->keyboardPrompt)
                 : formatBraces("Press a {} to assign.", std::array{noun()});
        return copyHelpLines(first, "Esc or wait to cancel.", "");
    }
    HelpLines help;
    switch (row->kind) {
    case Binding: {
        help = formatHelpLines(lines);
        // The hint takes the first free line after the opening one: the second if the table leaves
        // it empty, else the third.
        const size_t next = lines[1].empty() ? 1 : 2;
        help[next] = formatBraces("{} to clear, {} to swap.",
                                  std::array{commandLabel(kClearCommand), commandLabel(kSwapCommand)});
        break;
    }
    case AlwaysRun: help = formatHelpLines(lines, std::array{noun(), commandLabel(kCancelCommand)}); break;
    case WalkIntoDoors: help = formatHelpLines(lines, std::array{commandLabel(kConfirmCommand)}); break;
    case ResetBindings: help = formatHelpLines(lines, std::array{noun()}); break;
    default: help = formatHelpLines(lines); break;
    }
    // Replaces the third line whatever it held, so a binding row with two lines of its own loses
    // the clear and swap hint while the message stands.
    if (index == messageRow_)
        help[2] = message_;
    return help;
}

// Takes over the device and icon style used last; true when either differs from what the page
// showed. During a capture the page holds still, and `takeCapturedKey` sets the device instead.
bool ControlsPage::followDevice()
{
    if (capturing())
        return false;
    const KeyKind device = kindOf(source_->lastDevice());
    const ButtonIconStyle style = source_->iconStyle();
    if (device == device_ && style == iconStyle_)
        return false;
    device_ = device;
    iconStyle_ = style;
    return true;
}

// There is one message for the whole page, so a new one replaces that of any other row.
void ControlsPage::setMessage(s32 row, std::string text)
{
    messageRow_ = row;
    message_ = std::move(text);
}

void ControlsPage::clearMessage()
{
    messageRow_ = -1;
    message_.clear();
}

// True even when `changeButtonLayout` returns false, as the row then has a new message to show.
bool ControlsPage::changeLayout(s32 row, ControlSettings& controls, s32 step)
{
    const auto layout =
        static_cast<corvath::ButtonLayout>(wrap(static_cast<s32>(controls.buttonLayout), step, kLayoutCount));
    if (controls.changeButtonLayout(layout))
        clearMessage();
    else
        setMessage(row, "Custom bindings are kept.");
    return true;
}

bool ControlsPage::adjustRow(s32 index, s32 step, ControlSettings& controls)
{
    using enum ControlsRowKind;
    const ControlsRow* row = rowAt(index);
    if (!row || capturing())
        return false;
    switch (row->kind) {
    case Binding: {
        // Stays within the two columns: from 0 a step of 1 gives 1, from 1 it gives 2 and so 1
        // again, which returns false below; from 1 a step of -1 gives 0.
        const s32 column = column_ + step > 0 ? 1 : 0;
        if (std::exchange(column_, column) == column)
            return false;
        clearMessage();
        return true;
    }
    // The switches ignore the step's sign, since either direction flips them.
    case AlwaysRun: controls.alwaysRun = !controls.alwaysRun; return true;
    case AnalogMovement: controls.analogMovement = !controls.analogMovement; return true;
    case WalkIntoDoors: controls.walkIntoDoors = !controls.walkIntoDoors; return true;
    case OriginalButtonIcons: controls.originalButtonIcons = !controls.originalButtonIcons; return true;
    case TouchVibration: controls.touchVibration = !controls.touchVibration; return true;
    // With two choices a fixed step of 1 reaches the other one in either direction.
    case TouchMovement: stepChoice(controls.touchMovement, 1, 2); return true;
    // Numbers stop at their bounds, and the result is false there, while the named choices wrap
    // round.
    case DoorPause: return stepWithin(controls.doorPause, step, 0, kMaxDoorPause);
    case ControllerIcons: stepChoice(controls.padIconStyle, step, kIconStyleCount); return true;
    case ButtonLayout: return changeLayout(index, controls, step);
    case CameraButtons: stepChoice(controls.cameraButtons, step, kCameraButtonsCount); return true;
    case MouseSensitivity: return stepWithin(controls.mouseSensitivity, step, kMinSensitivity, kMaxSensitivity);
    case StickSensitivity: return stepWithin(controls.stickSensitivity, step, kMinSensitivity, kMaxSensitivity);
    case TouchOpacity: return stepWithin(controls.touchOpacity, step, kMinTouchOpacity, kMaxTouchOpacity);
    case Device:
    case Heading:
    case ResetBindings: break;
    }
    return false;
}

bool ControlsPage::activateRow(s32 index, ControlSettings& controls)
{
    using enum ControlsRowKind;
    const ControlsRow* row = rowAt(index);
    if (!row || capturing())
        return false;
    switch (row->kind) {
    case Binding: startCapture(index); return true;
    // Rows that need no direction act as if stepped forward once.
    case AlwaysRun:
    case AnalogMovement:
    case WalkIntoDoors:
    case OriginalButtonIcons:
    case CameraButtons:
    case TouchMovement:
    case TouchVibration: return adjustRow(index, 1, controls);
    // Confirm can go just one way, so it wraps from the longest pause back to "Off", where
    // `adjustRow` would stop.
    case DoorPause: controls.doorPause = controls.doorPause >= kMaxDoorPause ? 0 : controls.doorPause + 1; return true;
    case ControllerIcons: stepChoice(controls.padIconStyle, 1, kIconStyleCount); return true;
    case ButtonLayout: return changeLayout(index, controls, 1);
    case ResetBindings:
        // Restores the shown device's bindings; the message names the same device.
        controls.resetBindingsOfKind(device_);
        setMessage(index, device_ == KeyKind::Gamepad ? "Default buttons restored." : "Default keys restored.");
        return true;
    case MouseSensitivity:
    case StickSensitivity:
    case TouchOpacity:
    case Device:
    case Heading: break;
    }
    return false;
}

bool ControlsPage::clearBinding(s32 index, ControlSettings& controls)
{
    using enum ControlsRowKind;
    const ControlsRow* row = rowAt(index);
    if (!row || row->kind != Binding || capturing())
        return false;
    const auto slot = static_cast<size_t>(column_);
    if (controls.bindingKey(row->action, device_, slot).empty())
        return false;
    // An action with a pad bit must keep at least one key on this device, or the game's button
    // could no longer be pressed. Actions without one may be left empty.
    if (padBitOfAction(row->action) && controls.countBindingKeys(row->action, device_) == 1) {
        setMessage(index, formatBraces("Can't clear the only {}.", std::array{noun()}));
        return false;
    }
    controls.removeBindingKey(row->action, device_, slot);
    clearMessage();
    return true;
}

bool ControlsPage::swapBindings(s32 index, ControlSettings& controls)
{
    using enum ControlsRowKind;
    const ControlsRow* row = rowAt(index);
    if (!row || row->kind != Binding || capturing())
        return false;
    if (!controls.swapFirstTwoKeys(row->action, device_))
        return false;
    clearMessage();
    return true;
}

// The row must be a valid index, as the table is read unchecked here; `activateRow` has tested it.
// Chords are allowed for the port's own actions alone.
void ControlsPage::startCapture(s32 row)
{
    captureRow_ = row;
    captureTicks_ = 0;
    clearMessage();
    source_->setCapture(true, isPortAction(controlsRows()[static_cast<size_t>(row)].action));
}

void ControlsPage::endCapture()
{
    source_->setCapture(false, false);
    captureRow_ = -1;
}

// Judges one key from the source. `Ignored` leaves the capture running, so the player can try
// again; every other result ends it.
CaptureResult ControlsPage::takeCapturedKey(const CapturedKey& key, ControlSettings& controls)
{
    using enum ControlsRowKind;
    const ControlsRow* row = rowAt(captureRow_);
    if (!row || row->kind != Binding)
        return CaptureResult::Ignored;
    const BindingAction action = row->action;
    // Comes before the binding tests, so Escape cancels for any action and is never assigned here.
    if (key.direction == 0 && key.key == "Escape") {
        endCapture();
        return CaptureResult::Cancelled;
    }
    const AxisPrompt* axis = axisPromptOf(action);
    // The last test demands that action and input agree: an action with an axis prompt needs a
    // direction, any other a plain press with direction 0.
    if (isInvertedKey(key.key) || !canBindKey(action, key.key) || (axis != nullptr) != (key.direction != 0))
        return CaptureResult::Ignored;
    if (axis && !isCapturableAxis(key.key))
        return CaptureResult::Ignored;

    // The page turns to the device the key belongs to, even if it showed the other one. This must
    // precede the assignment, which reads slots and counts keys by `device_`.
    device_ = keyKindOf(key.key);
    bool inverted = false;
    std::string binding = key.key;
    if (axis) {
        // Two separate questions: `inverted` compares the movement with the direction the prompt
        // asked for, while the "-" depends on the action's plain direction. If a gamepad prompt
        // asks for -1 and the plain direction is 1, a movement of -1 is stored with "-" yet is not
        // reported as inverted.
        const s32 asked = device_ == KeyKind::Gamepad ? axis->gamepadDirection : 1;
        inverted = key.direction != asked;
        if (key.direction != axis->plainDirection)
            binding.insert(0, "-");
    }
    // Kept aside because `endCapture` resets `captureRow_` to -1, and the result's message needs
    // the row.
    const s32 captured = captureRow_;
    endCapture();
    // The bare name serves to find the key's present holder; `binding`, with its possible "-", is
    // what gets stored.
    return refuseOrAssign(captured, action, key.key, std::move(binding), inverted, controls);
}

CaptureResult ControlsPage::refuseOrAssign(s32 row, BindingAction action, std::string_view name, std::string binding,
                                           bool inverted, ControlSettings& controls)
{
    const auto slot = static_cast<size_t>(column_);
    // Refused when another action with a pad bit has this as its sole key on the device and could
    // not use the key now in the chosen slot. If the holder has a second key, or can be bound to
    // the slot's key, the assignment goes ahead.
    if (const std::optional<KeyBinding> holder = controls.findKeyBinding(name);
        holder && holder->action != action && padBitOfAction(holder->action) &&
        controls.countBindingKeys(holder->action, device_) == 1 &&
        !canBindKey(holder->action, controls.bindingKey(action, device_, slot))) {
        setMessage(row, formatBraces("Needed by {}.", std::array{bindingActionLabel(static_cast<u8>(holder->action))}));
        return CaptureResult::Refused;
    }
    // `startCapture` cleared the earlier message, so a normal assignment leaves none.
    if (inverted)
        setMessage(row, "Inverted.");
    controls.assignKeyToSlot(action, slot, std::move(binding));
    return CaptureResult::Assigned;
}

// Counts calls, not time: the call that brings the count to `kCaptureTicks` ends the capture and
// returns true, and the calls before it return false.
bool ControlsPage::tickCapture()
{
    if (!capturing())
        return false;
    if (++captureTicks_ < kCaptureTicks)
        return false;
    endCapture();
    return true;
}

// Builds a row for every table entry, headings included, so a row's position in the list is also
// the index that the page's commands expect.
std::vector<OptionRow> buildControlsRows(const ControlsPage& page, const ControlSettings& controls)
{
    std::vector<OptionRow> rows;
    rows.reserve(kControlsRowCount);
    for (s32 row = 0; row < kControlsRowCount; ++row)
        rows.push_back(buildRow(row, page, controls));
    return rows;
}

} // namespace corvath
