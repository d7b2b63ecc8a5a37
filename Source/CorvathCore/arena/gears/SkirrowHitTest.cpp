/*
 * Tests the opponent's projectiles and hit slots against one gear's body and records the outcome
 * on that gear. The body is a line from feet to top with a radius around it; a test finds the
 * height on that line and then checks the distance on the ground plane. Slot tests hand the
 * contact's x and z to slotHit through the arena's contactX and contactZ. At most one projectile
 * and one slot land in a call. Both deal their damage, but testSkirrowHits reports just one of
 * them for the reaction.
 */
#include "arena/gears/SkirrowHitTest.h"

#include "arena/data/SkirrowData.h"
#include "arena/effects/SkirrowPointEffects.h"
#include "arena/gears/SkirrowContact.h"
#include "arena/gears/SkirrowHitDamage.h"
#include "arena/gears/SkirrowProjectiles.h"
#include "kernel/geometry/SquareRoot.h"

#include <cstdlib>
#include <optional>

namespace corvath {
namespace {

constexpr s32 kCleanHitFrames = 16;

/// The target's body: the y of its body point (G, the top) and of its feet (H), and its hit radius.
struct Body {
    LongVector top;
    LongVector feet;
    s32 radius;

    // Heights grow downward, so the top has the smaller y. Both ends are excluded, and a true
    // result means that top and feet differ, which fraction needs for its division.
    bool spans(s32 y) const { return top.y < y && y < feet.y; }
    /// In 4.12, from the feet (0) to the top (4096).
    s32 fraction(s32 y) const { return ((y - feet.y) << 12) / (top.y - feet.y); }
    // The inverse of fraction, on all three axes, so a leaning body is followed. With feet at y 0
    // and top at -400, height -100 is fraction 1024, and 1024 gives -100 again.
    LongVector at(s32 t) const
    {
        return {feet.x + ((top.x - feet.x) * t >> 12), feet.y + ((top.y - feet.y) * t >> 12),
                feet.z + ((top.z - feet.z) * t >> 12)};
    }
};

// What a test passes up for the report: the point that becomes the source of the hit, the reaction
// level before 1 is added, and the weighed amount.
struct Landed {
    LongVector point;
    u8 level = 0;
    s32 amount = 0;
};

Body bodyOf(const SkirrowGear& target)
{
    // The body record's byte 19 is the radius that hits test against.
    const s32 radius = target.file != nullptr ? target.file->body.kept19 : 0;
    return {target.bodyPoint, target.centrePoint, radius};
}

SkirrowHitTarget stanceOf(const SkirrowGear& target)
{
    return {target.status.has(SkirrowGearStatus::GuardActive), target.motionState == SkirrowMotionState::Down};
}

bool touches(SkirrowArena& arena, s32 ax, s32 az, s32 bx, s32 bz, s32 cx, s32 cz, s32 radius)
{
    const std::optional<SkirrowContact> contact = segmentTouchesCircle(ax, az, bx, bz, cx, cz, radius);
    if (!contact)
        return false;
    // Written only on a touch; a miss leaves the earlier contact in place.
    arena.contactX = contact->x;
    arena.contactZ = contact->z;
    return true;
}

/// Where a projectile meets the body: along its step within the body's span, or at the nearer end of the span.
std::optional<LongVector> projectileMeets(SkirrowArena& arena, const SkirrowProjectile& projectile, const Body& body)
{
    const s32 l = projectile.position.y;
    if (body.spans(l)) {
        const LongVector point = body.at(body.fraction(l));
        // Tests the whole step from the previous position, so a fast projectile cannot skip past
        // the body between frames. The result is the point on the body's line, not the place on
        // the circle.
        if (touches(arena, projectile.previous.x, projectile.previous.z, projectile.position.x, projectile.position.z,
                    point.x, point.z, body.radius))
            return point;
        return std::nullopt;
    }
    // The projectile now lies above or below the body, so its distance must be within the radius
    // before the ends are considered.
    if (projectile.distance >= body.radius)
        return std::nullopt;
    const s32 p = projectile.previous.y;
    const s32 g = body.top.y, h = body.feet.y;
    // Takes the end nearer to the previous height, if the step was longer than the gap to it. With
    // top -400 and feet 0, a step from -410 to 20 jumps over the whole body: the gap of 10 is less
    // than 430, so the top is hit.
    if (std::abs(p - g) < std::abs(p - h)) {
        if (std::abs(p - g) < std::abs(p - l))
            return body.top;
    } else if (std::abs(p - h) < std::abs(p - l)) {
        return body.feet;
    }
    return std::nullopt;
}

std::optional<Landed> projectileHit(SkirrowArena& arena, SkirrowGear& attacker, SkirrowGear& target, const Body& body)
{
    for (SkirrowProjectile& projectile : attacker.projectiles) {
        if (!projectile.flying())
            continue;
        const std::optional<LongVector> point = projectileMeets(arena, projectile, body);
        if (!point)
            continue;
        const bool frontal =
            isFrontalHit(projectile.velocity.x, projectile.velocity.z, target.heading, arena.data.program.arctangents);
        const SkirrowProjectileHit hit =
            weighProjectileHit(arena.match.rules, projectile.damage, frontal, stanceOf(target));
        if (hit.sound != SkirrowHitSound::None)
            arena.playGearEffect(target, static_cast<s32>(hit.sound), *point, SkirrowVoicePlacement::AtPoint);
        // Adds the damage at once, whether or not this hit is the one reported later.
        takeProjectileHit(target, arena.match.rules, hit);
        target.lastHitPosition = arena.lastHitPosition = *point;
        arena.lastHitFrames = kCleanHitFrames;
        // Frees the projectile so that it cannot land again. Returning here leaves any other
        // projectile for a later call.
        projectile.state = SkirrowProjectileState::Free;
        // Reports the weighed amount, not the two thirds that were added to the damage.
        return Landed{*point, hit.reactionLevel, hit.amount};
    }
    return std::nullopt;
}

/// A blade is the edge from corner 1 to corner 0 at corner 0's height.
std::optional<s32> bladeMeets(SkirrowArena& arena, const SkirrowHitSlot& slot, const Body& body)
{
    const auto& c = slot.corners;
    const s32 m = c[0].y;
    if (!body.spans(m))
        return std::nullopt;
    const s32 t = body.fraction(m);
    const LongVector axis = body.at(t);
    if (!touches(arena, c[1].x, c[1].z, c[0].x, c[0].z, axis.x, axis.z, body.radius))
        return std::nullopt;
    // Returns the fraction rather than a point, because slotHit rebuilds the height from it and
    // takes x and z from the contact that touches stored.
    return t;
}

bool edgeReaches(const LongVector& from, const LongVector& to, s32 x, s32 z, s32 radius)
{
    const s32 dx = static_cast<s16>(to.x - from.x), dz = static_cast<s16>(to.z - from.z);
    const s32 length = squareRoot(dx * dx + dz * dz);
    // Two corners at the same place give no direction, and the divisions below would be by zero.
    if (length == 0)
        return false;
    const s32 ux = (dx << 12) / length, uz = (dz << 12) / length;
    // Splits the way to the body into a part along the edge and a part across it. For an edge from
    // (0, 0) to (100, 0) and radius 20, a body at (110, 10) is 110 along and 10 across, so it is
    // reached.
    const s32 along = (ux * (x - from.x) + uz * (z - from.z)) / 4096;
    const s32 across = (ux * (z - from.z) - uz * (x - from.x)) / 4096;
    // The radius extends the edge only past its far end; a body behind the start is out of reach,
    // so the order of the two corners matters.
    return along >= 0 && std::abs(across) < radius && along <= length + radius;
}

/// An area is its four corners at their mean height, reached along any of four of its edges.
std::optional<s32> areaMeets(SkirrowArena& arena, const SkirrowHitSlot& slot, const Body& body)
{
    const auto& c = slot.corners;
    const s32 m = (c[0].y + c[1].y + c[2].y + c[3].y) / 4;
    if (!body.spans(m))
        return std::nullopt;
    const s32 t = body.fraction(m);
    const LongVector axis = body.at(t);
    // Set before any edge is tested, so it changes even on a miss. slotHit reads it only when a
    // fraction comes back, and an area hit is then placed on the body's line.
    arena.contactX = axis.x;
    arena.contactZ = axis.z;
    // The four pairs form a ring around the area; corners 0 and 3, and 1 and 2, are not joined.
    constexpr std::array<std::array<size_t, 2>, 4> kEdges{{{1, 0}, {3, 2}, {0, 2}, {1, 3}}};
    for (const auto& [from, to] : kEdges)
        if (edgeReaches(c[from], c[to], axis.x, axis.z, body.radius))
            return t;
    return std::nullopt;
}

/// The sound, flare and marks of a landed slot; a knocked-down target under the content mod's rules counts clean.
void showSlotHit(SkirrowArena& arena, const SkirrowGear& target, const SkirrowHitSlot& slot, const SkirrowSlotHit& hit,
                 const LongVector& point)
{
    if (arena.match.rules != SkirrowRules::Game)
        arena.lastHitPosition = point;
    // A guarded blow plays the guard sound in place of the slot's own, leaves out the flare, and
    // holds the place for 4 frames instead of 16.
    if (!hit.clean) {
        arena.playGearEffect(target, static_cast<s32>(SkirrowHitSound::Guarded), point, SkirrowVoicePlacement::AtPoint);
        arena.lastHitPosition = point;
        arena.lastHitFrames = hit.lastHitFrames;
        return;
    }
    arena.playGearEffect(target, slot.sound, point, SkirrowVoicePlacement::AtPoint);
    arena.spawnEffect(point, kSkirrowHitFlare);
    arena.lastHitPosition = point;
    arena.lastHitFrames = kCleanHitFrames;
}

std::optional<Landed> slotHit(SkirrowArena& arena, SkirrowGear& attacker, SkirrowGear& target, const Body& body)
{
    for (SkirrowHitSlot& slot : attacker.hitSlots) {
        if (slot.state != SkirrowHitSlotState::Armed || slot.flags.has(SkirrowHitSlotFlag::NotTested))
            continue;
        const std::optional<s32> t =
            slot.flags.has(SkirrowHitSlotFlag::Blade) ? bladeMeets(arena, slot, body) : areaMeets(arena, slot, body);
        if (!t)
            continue;
        const LongVector point{arena.contactX, body.feet.y + (*t * (body.top.y - body.feet.y) >> 12), arena.contactZ};
        attacker.status.clear(SkirrowGearStatus::BladeLive);
        const SkirrowSlotHit hit = weighSlotHit(arena.match.rules, slot.damage, stanceOf(target));
        // Stored after the weighing, so this blow uses the old damage and later ones the lowered:
        // 100 lands as 80, the next on a downed target as 64.
        if (hit.lowersSlot)
            slot.damage = static_cast<u8>(hit.amount);
        showSlotHit(arena, target, slot, hit, point);
        takeSlotHit(target, arena.match.rules, hit);
        target.lastHitPosition = point;
        // The source of the hit is the slot's corner 0, not the contact point, so the knock-back
        // is reckoned from the weapon. It is copied before the attacker's slots are rearmed below.
        const Landed landed{slot.corners[0], slot.reactionLevel, hit.amount};
        rearmSkirrowHitSlots(attacker);
        return landed;
    }
    return std::nullopt;
}

} // namespace

void testSkirrowHits(SkirrowArena& arena, SkirrowGear& target)
{
    SkirrowGear& attacker = arena.gears[target.side() ^ 1];
    const Body body = bodyOf(target);
    const std::optional<Landed> shot = projectileHit(arena, attacker, target, body);
    // Runs even when a projectile has landed. Coming second, a blow overwrites the recovery and
    // flash that the projectile set, while the damage of both adds up.
    const std::optional<Landed> blow = slotHit(arena, attacker, target, body);
    const s32 shotAmount = shot ? shot->amount : 0;
    std::optional<Landed> report;
    // The larger amount is reported and a tie goes to the projectile: a blow of 10 with a shot of
    // 10 reports the shot. A blow of 0 gives way to any shot that has an amount.
    if (blow && blow->amount >= 1)
        report = blow->amount > shotAmount ? *blow : shot ? *shot : *blow;
    else if (shot && shot->amount != 0)
        report = shot;
    // A hit of amount 0 also ends here, so its sound and marks appear without a reaction.
    if (!report) {
        target.hitReaction = 0;
        return;
    }
    target.hitDamage = report->amount;
    target.hitSource = report->point;
    // Adding 1 keeps 0 for no hit. A frontal projectile's level 3 becomes 4, which reactToHit
    // answers with a knock-down when no reaction is already running.
    target.hitReaction = static_cast<u8>(report->level + 1);
    // Counts once for the call, even when a projectile and a blow both landed.
    ++target.hitsReceived;
}

} // namespace corvath
