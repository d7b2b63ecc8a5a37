/*
 * Turns the known sprites' 40-byte value blocks into descriptions and finds one by its key.
 * `describeKnownGearSprites` passes each record to `fromValues`, which copies the bytes over a
 * struct of the same layout and then takes the fields by name. `findGearDescription` searches such
 * a list and returns a pointer into it, so the list must stay unchanged while the pointer is in
 * use.
 */
#include "gears/scene/GearDescription.h"

#include "disc/identity/KnownGearSprites.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace corvath {

namespace {

/// The values as they lie after the key, each field at its natural alignment in the game's 48-byte record.
struct DescriptionValues {
    u8 kind;
    u8 pad1;
    s16 id;
    s16 entry;
    s8 idleMotion;
    u8 pad7;
    u32 blendWeight;
    std::array<u8, GearDescription::kMotionKindCount> motionKinds;
    u8 secondMotion;
    std::array<s16, 2> bendBones;
    s16 bendAngle;
    s8 sizeTop;
    s8 sizeBottom;
    u8 usesPartyGear;
    std::array<u8, 7> pad33;
};
// The copy in `fromValues` is right only while these offsets hold. Eleven motion kinds from byte
// 12 end at 22, so `secondMotion` is at 23 and the two bend bones fill 24 to 27.
static_assert(sizeof(DescriptionValues) == GearDescription::kValueSize);
static_assert(GearDescription::kValueSize == KnownGearSprite::kValueSize);
static_assert(offsetof(DescriptionValues, blendWeight) == 8 && offsetof(DescriptionValues, motionKinds) == 12);
static_assert(offsetof(DescriptionValues, secondMotion) == 23 && offsetof(DescriptionValues, bendBones) == 24);
static_assert(offsetof(DescriptionValues, bendAngle) == 28 && offsetof(DescriptionValues, usesPartyGear) == 32);

} // namespace

GearDescription GearDescription::fromValues(u64 key, std::span<const u8, kValueSize> values)
{
    DescriptionValues v;
    // Copied rather than cast, because a span of bytes promises no alignment for the wider fields.
    std::memcpy(&v, values.data(), sizeof(v));
    // The weight is kept as raw bits and reinterpreted, not converted: 0x3F800000 becomes 1.0.
    return {.key = key,
            .kind = v.kind,
            .id = v.id,
            .entry = v.entry,
            .idleMotion = v.idleMotion,
            .blendWeight = std::bit_cast<float>(v.blendWeight),
            .motionKinds = v.motionKinds,
            .secondMotion = v.secondMotion,
            .bendBones = v.bendBones,
            .bendAngle = v.bendAngle,
            .sizeTop = v.sizeTop,
            .sizeBottom = v.sizeBottom,
            .usesPartyGear = v.usesPartyGear};
}

std::vector<GearDescription> describeKnownGearSprites(const KnownGearSprites& known)
{
    std::vector<GearDescription> out;
    for (const KnownGearSprite& record : known.records())
        out.push_back(GearDescription::fromValues(record.key, record.values));
    return out;
}

const GearDescription* findGearDescription(std::span<const GearDescription> known, u64 key)
{
    if (key == 0)
        return nullptr;
    // The search is linear, and the first of several equal keys wins.
    const auto found = std::ranges::find(known, key, &GearDescription::key);
    return found != known.end() ? &*found : nullptr;
}

} // namespace corvath
