// The names and numbers that control codes put into a message.
#pragma once

#include "text/codec/TextCodes.h"

namespace corvath {

class KernelNameTables;
class MessageWindow;
struct TextContext;

/// Five name tables of 256 items each.
constexpr u16 kNamedItemCount = 1280;

/// The game text that a code with these arguments inserts into the window; empty when the context lacks its source.
Bytes findInsertedText(const TextContext& context, const MessageWindow& window, ControlCode code, u8 first, u8 second);

/// The number in digit set 0 or 1 of the glyph map. Without its sign it is read as unsigned.
Bytes formatInsertedNumber(const KernelNameTables& tables, s32 value, s32 digitSet, bool withSign);

} // namespace corvath
