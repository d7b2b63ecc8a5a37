// A battle kernel on the heap with a seed and a recording stage, and fighters placed by hand.
#pragma once

#include "battle/session/BattleKernel.h"
#include "battle/support/RecordingStage.h"

#include <memory>

namespace corvath::testing {

struct KernelFixture {
    KernelFixture()
    {
        kernel.links.randomSeed = &seed;
        kernel.links.stage = &stage;
        kernel.clearShownAmounts();
        kernel.action.outcomes.fill(ActionOutcome::Untouched);
    }

    /// A fighter standing on foot with these hit points.
    Combatant& standing(u32 slot, u16 hp, u16 maxHp = 999)
    {
        kernel.present[slot] = 1;
        Combatant& c = kernel.combatants[slot];
        c.hp = hp;
        c.maxHp = maxHp;
        return c;
    }

    /// Puts the fighter into a gear with these gear hit points.
    Combatant& riding(u32 slot, u32 gearHp, u32 gearMaxHp)
    {
        Combatant& c = standing(slot, 100);
        kernel.places[slot].inGear = 1;
        kernel.states[slot].gearState = CombatantState::InGear;
        c.presence.set(Presence::InGear);
        c.gearHp = gearHp;
        c.gearMaxHp = gearMaxHp;
        return c;
    }

    /// One action's result on one fighter.
    void result(u32 slot, ActionOutcome outcome, u32 amount)
    {
        kernel.action.outcomes[slot] = outcome;
        kernel.action.amounts[slot] = amount;
    }

    u32 seed = 1;
    RecordingStage stage;
    std::unique_ptr<BattleKernel> owned = std::make_unique<BattleKernel>();
    BattleKernel& kernel = *owned;
};

} // namespace corvath::testing
