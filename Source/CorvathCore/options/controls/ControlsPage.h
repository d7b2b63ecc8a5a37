// The Controls page: the player rebinds keys and pad buttons and changes the control settings. It shows the bindings
// of the device used last, keyboard and mouse or controller, two columns of them per action, and captures new keys
// through the application's `KeyCaptureSource`. It edits the controls of the Options' copy of the settings; the hub
// hands every change on.
#pragma once

#include "kernel/pad/ButtonGlyph.h"
#include "options/KeyCaptureSource.h"
#include "options/rows/OptionRow.h"

#include <vector>

namespace corvath {

/// What a captured key did.
enum class CaptureResult : u8 { Ignored, Assigned, Cancelled, Refused };

class ControlsPage {
public:
    /// A capture that takes no key ends on this tick.
    static constexpr s32 kCaptureTicks = 300;

    /// `faceSwap` is the pad's exchange of the face buttons when the page opened: it decides which buttons the help
    /// names for the Menu's commands.
    ControlsPage(KeyCaptureSource& source, bool faceSwap);
    ~ControlsPage() { close(); }
    ControlsPage(const ControlsPage&) = delete;
    ControlsPage& operator=(const ControlsPage&) = delete;

    /// Ends a capture that runs.
    void close();

    HelpLines helpLines(s32 row) const;
    /// True when the player has taken up the other device or another controller, and the rows must be built again.
    bool followDevice();

    /// Left is -1, right +1. Each returns whether anything changed.
    bool adjustRow(s32 row, s32 step, ControlSettings& controls);
    bool activateRow(s32 row, ControlSettings& controls);
    bool clearBinding(s32 row, ControlSettings& controls);
    bool swapBindings(s32 row, ControlSettings& controls);

    CaptureResult takeCapturedKey(const CapturedKey& key, ControlSettings& controls);
    /// True on the tick that ends a capture for want of a key.
    bool tickCapture();
    void clearMessage();

    KeyCaptureSource& source() const { return *source_; }
    KeyKind device() const { return device_; }
    ButtonIconStyle iconStyle() const { return iconStyle_; }
    /// Of the two binding columns; all binding rows share it.
    s32 column() const { return column_; }
    bool capturing() const { return captureRow_ >= 0; }
    s32 captureRow() const { return captureRow_; }
    s32 messageRow() const { return messageRow_; }
    const std::string& message() const { return message_; }

    /// "key" or "button".
    std::string_view noun() const;

private:
    void setMessage(s32 row, std::string text);
    void startCapture(s32 row);
    void endCapture();
    /// The label of the action that the Menu's command on this pad bit, in the programs' order, carries.
    std::string_view commandLabel(u16 gameBit) const;
    bool changeLayout(s32 row, ControlSettings& controls, s32 step);
    CaptureResult refuseOrAssign(s32 row, BindingAction action, std::string_view name, std::string binding,
                                 bool inverted, ControlSettings& controls);

    KeyCaptureSource* source_;
    bool faceSwap_;
    KeyKind device_;
    ButtonIconStyle iconStyle_;
    s32 column_ = 0;
    s32 captureRow_ = -1;
    s32 captureTicks_ = 0;
    s32 messageRow_ = -1;
    std::string message_;
};

/// The page's 42 rows for the hub.
std::vector<OptionRow> buildControlsRows(const ControlsPage& page, const ControlSettings& controls);

} // namespace corvath
