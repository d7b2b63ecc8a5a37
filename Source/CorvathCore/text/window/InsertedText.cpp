/*
 * Turns a control code and its arguments into game text for the window to type. The number codes
 * pick one of the window's numbers and write it glyph by glyph through the glyph map; the other
 * codes look up a name and cut it at its end. The result is a copy, so the window can keep it as
 * the text under its cursor.
 */
#include "text/window/InsertedText.h"

#include "text/NameProvider.h"
#include "text/TextContext.h"
#include "text/codec/GameText.h"
#include "text/font/MessageFont.h"
#include "text/tables/KernelNameTables.h"
#include "text/window/MessageWindow.h"

namespace corvath {
namespace {

/// By the high byte of the item's number.
constexpr s32 kItemTables[kNamedItemCount >> 8] = {kItemNameTable, kWeaponNameTable, kAccessoryNameTable,
                                                   kGearWeaponNameTable, kGearPartNameTable};

ByteSpan tableEntry(const TextContext& context, s32 table, s32 index)
{
    return context.nameTables ? context.nameTables->message(table, index) : ByteSpan();
}

// An argument from kFirstPartySlot up is first exchanged for the character in that party slot; a
// lower one is the character itself. An empty slot gets entry 0 of the fallback table in place of
// a name.
ByteSpan characterName(const TextContext& context, u8 argument)
{
    const NameProvider* names = context.nameProvider;
    const u8 character =
        names && argument >= NameProvider::kFirstPartySlot ? names->partySlotCharacter(argument) : argument;
    if (character == NameProvider::kEmptySlot)
        return tableEntry(context, kFallbackNameTable, 0);
    return names ? names->nameText(character) : ByteSpan();
}

ByteSpan findName(const TextContext& context, u16 item, ControlCode code, u8 first, u8 second)
{
    switch (code) {
    case ControlCode::Table: return tableEntry(context, first, second);
    case ControlCode::Item:
        // Item 0x0203 is entry 3 of the accessory table. The check keeps the high byte within
        // kItemTables: the last number allowed, 1279, has high byte 4.
        return item < kNamedItemCount ? tableEntry(context, kItemTables[item >> 8], item & 0xFF) : ByteSpan();
    case ControlCode::Name: return characterName(context, first);
    case ControlCode::Weapon: return tableEntry(context, kWeaponNameTable, first);
    case ControlCode::Table24: return tableEntry(context, 24, first);
    case ControlCode::Table25: return tableEntry(context, 25, first);
    case ControlCode::Button:
        // The remainder keeps an argument beyond the slot map inside it.
        return tableEntry(context, kButtonNameTable, context.slotMap[first % context.slotMap.size()]);
    default: return {};
    }
}

} // namespace

Bytes findInsertedText(const TextContext& context, const MessageWindow& window, ControlCode code, u8 first, u8 second)
{
    if (code == ControlCode::Number || code == ControlCode::Digits || code == ControlCode::Signed) {
        if (!context.nameTables)
            return {};
        return formatInsertedNumber(*context.nameTables, window.numbers[first % window.numbers.size()],
                                    code == ControlCode::Number ? 0 : 1, code == ControlCode::Signed);
    }
    const ByteSpan name = cutGameText(findName(context, window.itemNumber, code, first, second),
                                      context.font ? context.font->leadCode() : kFirstLeadByte);
    return {name.begin(), name.end()};
}

Bytes formatInsertedNumber(const KernelNameTables& tables, s32 value, s32 digitSet, bool withSign)
{
    const s32 firstIndex = digitSet * kGlyphMapDigitSetSize;
    const bool negative = withSign && value < 0;
    Bytes text;
    if (withSign)
        tables.appendMappedGlyph(text, firstIndex + (negative ? kGlyphMapMinus : kGlyphMapPlus));
    // Widening to 64 bits first lets the lowest value change its sign: -2147483648 is written with
    // the digits 2147483648. Without a sign, -1 becomes 4294967295.
    for (const char digit : concat(static_cast<u32>(negative ? -s64{value} : value)))
        tables.appendMappedGlyph(text, firstIndex + (digit - '0'));
    // At this terminator the window's typing goes back from the number to the message.
    text.push_back(kTextEnd);
    return text;
}

} // namespace corvath
