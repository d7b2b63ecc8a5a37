// What typing and drawing text needs. Each program fills its own copy from the kernel; any pointer may be null.
#pragma once

#include "base/Types.h"
#include "kernel/settings/GameSettings.h"

#include <array>

namespace corvath {

class KernelNameTables;
class MessageFont;
class MessageLog;
class MessageWindow;
class NameProvider;
struct VramImage;

struct TextContext {
    const MessageFont* font = nullptr;
    const KernelNameTables* nameTables = nullptr;
    const NameProvider* nameProvider = nullptr;
    /// From the argument of a button code to the entry of the buttons' name table.
    std::array<u8, 8> slotMap{1, 0, 3, 2, 4, 5, 6, 7};
    TextSpeed textSpeed = TextSpeed::Original;
    AutoAdvance autoAdvance = AutoAdvance::Off;
    MessageLog* messageLog = nullptr;
    /// Makes a font in pixel mode monospaced.
    bool fixedAdvance = false;

    /// Types the text's first line into `window` at once and draws it into plane 0 or 1 of a 4-bit picture. Gives its
    /// width in pixels.
    s32 renderText(MessageWindow& window, ByteSpan text, VramImage& picture, s32 plane) const;
};

} // namespace corvath
