// Four switches that show a character in his other form.
#pragma once

#include "base/Types.h"

namespace corvath {

struct CharacterForms {
    bool nineAsTwo = false;     ///< Flag 0.
    bool tenAsSix = false;      ///< Flag 1.
    bool oneRecoloured = false; ///< Flag 2: character 1 wears his alternate colours.
    bool zeroAlternate = false; ///< Flag 3: read by the battle and the field's gears.

    u8 baseCharacter(u8 id) const;
    u8 portraitCharacter(u8 id) const;
    u8 variantOf(u8 id) const;

    /// False for a character who has one form only.
    bool toggle(u8 id);

    /// Flag k in bit k.
    u8 pack() const;
    static CharacterForms unpack(u8 bits);

    bool operator==(const CharacterForms&) const = default;
};

} // namespace corvath
