// Where a message window gets the characters' names that a text inserts.
#pragma once

#include "base/Types.h"

namespace corvath {

class NameProvider {
public:
    /// The argument of a name code from this value up asks for whoever stands in a party slot.
    static constexpr u8 kFirstPartySlot = 0x80;
    static constexpr u8 kEmptySlot = 255;

    virtual ~NameProvider() = default;

    /// Game text, empty when there is no such name. The caller copies it before it asks again.
    virtual ByteSpan nameText(u32 index) const = 0;

    /// The character's index or `kEmptySlot`, for an argument from `kFirstPartySlot` up.
    virtual u8 partySlotCharacter(u8 argument) const = 0;
};

} // namespace corvath
