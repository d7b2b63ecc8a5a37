/*
 * Works out figures from a character's record, the growth table and status bits, in whole numbers
 * that mostly round towards zero. Nothing here changes the game's state or keeps any of its own.
 * The attributes add the record's own values to the bonuses stored beside them, so they are only
 * as fresh as the last applyEquipmentEffects.
 */
#include "kernel/state/Attributes.h"

#include "base/ByteReader.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr size_t kGrowthRecordSize = 272;
constexpr size_t kGrowthListOffset = 256;
constexpr size_t kGrowthListLength = 13;
constexpr u8 kGrowthListEnd = 0xFF;
// Seven u16 thresholds, one for each entry of commandProgress.
constexpr size_t kThresholdsSize = 14;
constexpr u16 kUnreachableThreshold = 0xFFFF;
constexpr u32 kFirstLateCommand = 7;

constexpr u16 kStatusDoubles = 0x2000;
constexpr u16 kFlagWeakens = 0x0100;
constexpr u16 kFlagStrengthens = 0x0200;
constexpr u16 kFlagHalves = 0x4000;

u16 capped(int sum, int cap)
{
    return static_cast<u16>(std::min(sum, cap));
}

int attackOf(const CharacterRecord& record)
{
    // Just above 0.6, so that whole results are not lost to the shift: powers 50 and 50 give 100 *
    // 39324 >> 16 = 60. This kind takes neither the attack bonus nor its own attack into account.
    constexpr int kSixTenths = 39324; // 16.16
    if (record.kind == CharacterRecord::kTwoWeaponKind)
        return (record.weapon.power + record.secondWeapon.power) * kSixTenths >> 16;
    return record.weapon.power + record.bonuses.attack + record.attack;
}

} // namespace

CharacterAttributes computeCharacterAttributes(const GameState& game, u32 character, bool agilityUncapped,
                                               bool modRules)
{
    const CharacterRecord& record = game.character(character);
    const AttributeBonuses& bonus = record.bonuses;
    const int agility = bonus.agility + record.agility;
    // A sum of 18 gives 18 when uncapped and 16 otherwise; an uncapped sum of 23 gives 20 with
    // `modRules` and 16 without.
    const bool upToTwenty = agilityUncapped && (modRules || agility <= 20);
    return {
        .attack = capped(attackOf(record), 250),
        .hit = capped(bonus.hit + record.hit, 99),
        .defence = capped(bonus.defenceBase + record.defence + bonus.defence, 250),
        .evade = capped(bonus.evade + record.evade, 99),
        .ether = capped(bonus.ether + record.ether, 250),
        .etherDefence = capped(bonus.etherDefence + record.etherDefence, 250),
        .agility = capped(agility, upToTwenty ? 20 : 16),
    };
}

u16 listLengthMask(u32 character, ByteSpan growthTable)
{
    const size_t start = character * kGrowthRecordSize + kGrowthListOffset;
    if (start + kGrowthListLength > growthTable.size())
        return 0;
    const ByteSpan list = growthTable.subspan(start, kGrowthListLength);
    // The shift brings one set bit into the low half for each entry before the end mark: 3 entries
    // give 0xE000. Without an end mark all 13 count, giving 0xFFF8.
    return static_cast<u16>(0xFFFF0000u >> (std::ranges::find(list, kGrowthListEnd) - list.begin()));
}

u16 commandProgressPercent(const GameState& game, u32 character, u32 command, ByteSpan growthTable)
{
    if (command >= kFirstLateCommand && !(game.progressFlags() & kProgressLateCommands))
        return 0;
    // Thresholds past the table read as 0, and so do not count.
    ByteReader thresholds(growthTable);
    thresholds.skip(character * kGrowthRecordSize + command * kThresholdsSize);
    u32 sum = 0;
    u32 counted = 0;
    for (const u32 value : game.character(character).commandProgress) {
        const u16 threshold = thresholds.read<u16>();
        if (threshold == 0)
            continue;
        // An unreachable threshold is counted but adds nothing, so it holds the average below 100:
        // one threshold met and one unreachable give (100 + 0) / 2 = 50.
        ++counted;
        if (threshold != kUnreachableThreshold)
            sum += std::min(100u, value * 100 / threshold);
    }
    return static_cast<u16>(counted == 0 ? 0 : sum / counted);
}

s32 scaleStatProduct(s32 a, s32 b, u16 status, u16 flags)
{
    // The product wraps at 32 bits, as the game's does.
    u32 wrapped = static_cast<u32>(a) * static_cast<u32>(b);
    if (status & kStatusDoubles)
        wrapped *= 2;
    s32 product = static_cast<s32>(wrapped);
    // Only the low 16 bits, read as signed, are scaled: 40000 counts as -25536 and gives -17875.
    // With both flags the steps follow each other: 1000 becomes 700, then 910.
    if (flags & kFlagWeakens)
        product = 7 * static_cast<s16>(product) / 10;
    if (flags & kFlagStrengthens)
        product = 13 * static_cast<s16>(product) / 10;
    return product;
}

u8 adjustStatByStatus(u8 value, u16 status, u16 flags)
{
    // Doubling wraps at 8 bits, so 200 becomes 144. The halving below rounds up: 5 gives 3.
    if (status & kStatusDoubles)
        value = static_cast<u8>(value * 2);
    return flags & kFlagHalves ? static_cast<u8>((value + 1) / 2) : value;
}

u32 applyRewardRate(u32 amount, RewardRate rate)
{
    // Rates are kept in halves so that one and a half is a whole number: an amount of 5 at index 1
    // gives 5 * 3 / 2 = 7. The product is worked out in 64 bits and limited to what 32 can hold.
    constexpr u64 kHalves[] = {2, 3, 4, 6, 8};
    const auto index = static_cast<size_t>(rate);
    // A rate outside the table leaves the amount as it is.
    if (index >= std::size(kHalves))
        return amount;
    return static_cast<u32>(std::min<u64>(amount * kHalves[index] / 2, 0xFFFFFFFF));
}

} // namespace corvath
