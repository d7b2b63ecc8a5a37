// What one turn of the battle's rules costs: three party members and eight enemies each resolve an action, the
// outcome is committed to the action queue and the actor's countdowns run, with no allocation in the turn.
#include "Allocations.h"
#include "battle/actions/ActionResolution.h"
#include "battle/actions/StatusEffects.h"
#include "battle/session/BattleKernel.h"
#include "kernel/state/GameState.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace corvath;

// Bits 3 to 10, one for each of the eight enemies; bits 0 to 2 belong to the party's slots.
constexpr u16 kAllEnemies = 0x07F8;

void arm(AttackRecord& record, u8 powerFlags)
{
    record.powerFlags = powerFlags;
    record.power = 20;
    record.flags = static_cast<u16>(AttackFlag::InflictsStatus);
    record.statusChance = 30;
    record.statusClass = 5;
    record.statusBits = 0x1000;
}

// The kernel keeps the addresses of `game` and `seed`, so both must outlive it. The caller
// declares them before the kernel, and locals are destroyed in reverse order.
std::unique_ptr<BattleKernel> elevenFighters(GameState& game, u32& seed)
{
    auto kernel = std::make_unique<BattleKernel>();
    kernel->links.game = &game;
    kernel->links.randomSeed = &seed;
    kernel->party.presentCount = 3;
    for (u32 slot = 0; slot < kCombatantCount; ++slot) {
        Combatant& c = kernel->combatants[slot];
        kernel->present[slot] = 1;
        c.hp = c.maxHp = 9999;
        c.attackA = 40;
        c.attackBase = 30;
        c.hitValue = 90;
        c.evadeValue = 20;
        c.defence = 10;
        c.bonuses.defenceBase = 20;
        c.character = slot < kPartySlotCount ? static_cast<u8>(slot) : 0;
    }
    kernel->combatants[0].status7 = 0x1000; // ready to counter the enemies
    // Bits 0 to 10, so the mask agrees with `present`, which the loop sets for all eleven slots.
    kernel->standingMask = 0x07FF;
    for (u32 slot = 0; slot < kPartySlotCount; ++slot)
        arm(kernel->attacks[attackRecordIndex(slot, false, 0)], 0x80);
    arm(kernel->attacks[attackRecordIndex(kFirstEnemySlot, false, 0)], 0x80);
    return kernel;
}

void turnOfElevenFighters(benchmark::State& measure)
{
    GameState game;
    u32 seed = 1;
    const std::unique_ptr<BattleKernel> kernel = elevenFighters(game, seed);
    size_t allocations = 0;
    for (auto _ : measure) {
        const size_t before = bench::allocations;
        // Outcomes go in from index 0 again each turn; otherwise the index would go on growing
        // from turn to turn. The kernel itself is built once, so the fighters' state carries over.
        kernel->queueCount = 0;
        for (u8 actor = 0; actor < kCombatantCount; ++actor) {
            // Slot 1 strikes every enemy; slots 0 and 2 strike one each, 3 + 0 * 3 = 3 and 3 + 2 *
            // 3 = 9. Enemies share out the party by remainder: slot 5 targets 5 % 3 = 2, slot 6
            // targets 0.
            const u16 targets = actor == 1           ? kAllEnemies
                                : isPartySlot(actor) ? static_cast<u16>(1u << (kFirstEnemySlot + actor * 3))
                                                     : static_cast<u16>(1u << (actor % kPartySlotCount));
            beginAction(*kernel, actor, 0, targets, 0);
            kernel->commitOutcome(kernel->queueCount++);
            benchmark::DoNotOptimize(tickStatusCountdowns(*kernel, actor));
        }
        allocations += bench::allocations - before;
        if (kernel->failed())
            return measure.SkipWithError("the rules stopped");
    }
    // The flag multiplies 1 by the iterations and divides by the time, which gives turns per
    // second.
    measure.counters["turns"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    measure.counters["allocations"] = static_cast<double>(allocations);
}

BENCHMARK(turnOfElevenFighters)->Unit(benchmark::kMicrosecond);

} // namespace

// EncounterBench.cpp has no main and only reads the count, so it relies on a file like this one
// for both.
BENCHMARK_MAIN();
