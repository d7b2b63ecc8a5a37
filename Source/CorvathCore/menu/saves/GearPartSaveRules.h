// Loading a save through the Menu's own copy of the gears' part tables.
#pragma once

#include "saves/data/SaveDataLoad.h"

namespace corvath {

struct GearPartTables;

class GearPartSaveRules final : public SaveGearRules {
public:
    explicit GearPartSaveRules(const GearPartTables& tables) : tables_(tables) {}

    bool applyFirstTablePart(GameState& game, u32 gear) const override;
    bool applySecondTablePart(GameState& game, u32 gear) const override;
    bool applyThirdTablePart(GameState& game, u32 gear) const override;
    bool recomputeForPilot(GameState& game, u32 gear) const override;
    std::optional<u8> pilotOf(u32 gear) const override;

private:
    const GearPartTables& tables_;
};

} // namespace corvath
