/*
 * Hands each gear rule that loading a save asks for to the matching gear function, together with
 * the part tables given at construction. The tables are held by reference, so they must outlive
 * this object.
 */
#include "menu/saves/GearPartSaveRules.h"

#include "gears/pilots/GearPartTables.h"

namespace corvath {

bool GearPartSaveRules::applyFirstTablePart(GameState& game, u32 gear) const
{
    return applyGearFirstTablePart(game, gear, tables_);
}

bool GearPartSaveRules::applySecondTablePart(GameState& game, u32 gear) const
{
    return applyGearSecondTablePart(game, gear, tables_);
}

bool GearPartSaveRules::applyThirdTablePart(GameState& game, u32 gear) const
{
    return applyGearThirdTablePart(game, gear, tables_);
}

bool GearPartSaveRules::recomputeForPilot(GameState& game, u32 gear) const
{
    return recomputeGearForPilot(game, gear, tables_);
}

std::optional<u8> GearPartSaveRules::pilotOf(u32 gear) const
{
    // A gear past the table has no pilot entry; this check keeps the lookup in range.
    if (gear >= tables_.pilots.size())
        return std::nullopt;
    return tables_.pilots[gear];
}

} // namespace corvath
