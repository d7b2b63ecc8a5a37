#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

/// The arena's effect that a refused heat sounds.
constexpr u8 kRefusedHeatSound = 46;

/// Practice and the demonstration spend no heat.
bool spendsHeat(SkirrowMatchKind kind)
{
    return kind != SkirrowMatchKind::Practice && kind != SkirrowMatchKind::Demonstration;
}

/// What heat above the most costs in hit points; the content mod's rules charge it more steeply.
s32 overheatDamage(SkirrowRules rules, s32 heat)
{
    if (rules != SkirrowRules::Game)
        return (3 * heat - 12288) >> 6;
    return (heat - kSkirrowHeatMost) / 20;
}

} // namespace

bool SkirrowGear::addHeat(SkirrowArena& arena, s32 amount, SkirrowHeatCause cause)
{
    if (!spendsHeat(arena.match.kind))
        return true;
    const s32 raised = heat + amount;
    if (raised <= kSkirrowHeatMost) {
        heat = static_cast<s16>(raised);
        return true;
    }
    const s32 damage = overheatDamage(arena.match.rules, raised);
    if (damage < hitPoints) {
        heat = kSkirrowHeatMost;
        pendingDamage = static_cast<s16>(damage);
        (cause == SkirrowHeatCause::Special ? heatDamageBySpecials : heatDamageByBoosting) += damage;
        return true;
    }
    if (arena.state != SkirrowArenaState::Replay)
        playEffect(arena.voices, kRefusedHeatSound, static_cast<u8>(arena.frameCounter));
    pendingDamage = 0;
    return false;
}

bool SkirrowGear::heatAllows(s32 amount) const
{
    const s32 raised = heat + amount;
    // 4081 rather than the most: the game's own test, kept as it plays.
    return raised <= kSkirrowHeatMost || (raised - 4081) / 20 < hitPoints;
}

} // namespace corvath
