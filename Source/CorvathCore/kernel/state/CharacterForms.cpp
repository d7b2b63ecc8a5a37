/*
 * Answers which character's id stands in for a given one while the switches are on, and packs the
 * switches into a byte. An id that no switch touches comes back unchanged.
 */
#include "kernel/state/CharacterForms.h"

namespace corvath {

u8 CharacterForms::baseCharacter(u8 id) const
{
    if (id == 9 && nineAsTwo)
        return 2;
    return id == 10 && tenAsSix ? 6 : id;
}

u8 CharacterForms::portraitCharacter(u8 id) const
{
    return (id == 11 || id == 16) && nineAsTwo ? 3 : id;
}

u8 CharacterForms::variantOf(u8 id) const
{
    return id == 11 && nineAsTwo;
}

bool CharacterForms::toggle(u8 id)
{
    switch (id) {
    case 0: zeroAlternate = !zeroAlternate; return true;
    case 1: oneRecoloured = !oneRecoloured; return true;
    case 9: nineAsTwo = !nineAsTwo; return true;
    case 10: tenAsSix = !tenAsSix; return true;
    default: return false;
    }
}

u8 CharacterForms::pack() const
{
    // The shifts must agree with the masks in unpack: nineAsTwo and oneRecoloured together give 1
    // | 4 = 5.
    return static_cast<u8>(nineAsTwo | tenAsSix << 1 | oneRecoloured << 2 | zeroAlternate << 3);
}

CharacterForms CharacterForms::unpack(u8 bits)
{
    // The values follow the order in which the fields are declared; bits above the fourth are
    // dropped.
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

} // namespace corvath
