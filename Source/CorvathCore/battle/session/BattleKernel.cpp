/*
 * Answers small questions that the battle's rules share: whether they have failed, the next random
 * number, which character a party slot stands for, and whether the stage is still playing. Draws
 * go through one seed kept outside the kernel, so a draw added or left out shifts the later ones.
 * Without a game or a stage the questions about them still get an answer, but a draw needs the
 * seed to be linked.
 */
#include "battle/session/BattleKernel.h"

#include "base/ByteReader.h"
#include "base/Random.h"
#include "battle/session/BattleStage.h"
#include "kernel/state/GameState.h"
#include "text/window/MessageWindow.h"

namespace corvath {

namespace {

constexpr u32 kGrowthRowSize = 272;
constexpr u32 kLearnedListOffset = 256;
constexpr u32 kLearnedListLength = 13;
constexpr u32 kGearWithSpecialCommand = 15;

} // namespace

BattleKernel::BattleKernel() = default;
BattleKernel::~BattleKernel()
{
    // The scripts' message window goes before the records it was typing from.
    script.window.reset();
}

void BattleKernel::fail(RulesFault code)
{
    if (!failed())
        fault = code;
}

s32 BattleKernel::draw()
{
    return nextRandom(*links.randomSeed);
}

u8 BattleKernel::rollPercent()
{
    return static_cast<u8>(draw() % 100);
}

u8 BattleKernel::randomInRange(u8 low, u8 high)
{
    return corvath::randomInRange(*links.randomSeed, low, high);
}

u16 BattleKernel::randomWordInRange(u16 low, u16 high)
{
    if (low == high || low == 0xFFFF)
        return low;
    if (high == 0)
        return 0;
    const s32 value = draw();
    // Only 0 to 65535 gets here, a range as wide as 16 bits, so the draw's low 16 bits serve as
    // they are. A range of 10 to 19 with a draw of 57 gives 10 + 57 % 10 = 17 below.
    if (high - low > 65534)
        return static_cast<u16>(value);
    return static_cast<u16>(low + value % (high - low + 1));
}

u32 BattleKernel::characterSwitches() const
{
    if (!links.game)
        return 0;
    const CharacterForms& forms = links.game->characterForms;
    const bool setOnesOnly = setup.blocksPartyOrder();
    // One byte for each form, holding 0 or 1; partyCharacter tests the lowest two for characters 9
    // and 10.
    return u32{forms.nineAsTwo && !setOnesOnly} | u32{forms.tenAsSix && !setOnesOnly} << 8 |
           u32{forms.oneRecoloured} << 16 | u32{forms.zeroAlternate} << 24;
}

u8 BattleKernel::partyCharacter(u32 combatant) const
{
    const u8 id = places[combatant].id;
    if (!isPartySlot(combatant))
        return id;
    const u32 switches = characterSwitches();
    if (id == 9 && (switches & 0xFF) != 0)
        return 2;
    if (id == 10 && (switches & 0xFF00) != 0)
        return 6;
    return id;
}

bool BattleKernel::isSpecialCommandUnlocked(u32 slot, u32 command) const
{
    return isPartySlot(slot) && command == 1 && combatants[slot].gearNumber == kGearWithSpecialCommand && links.game &&
           links.game->characterForms.zeroAlternate;
}

u16 BattleKernel::maskByLearnedCount(u8 character, u16 mask) const
{
    if (links.growthTable.empty())
        return mask;
    const u64 list = u64{character} * kGrowthRowSize + kLearnedListOffset;
    u32 length = 0;
    // Bytes past the table read as 0, which ends no list.
    while (length < kLearnedListLength && loadAt<u8>(links.growthTable, list + length) != 255)
        ++length;
    // Keeps one high bit for each entry of the list: 3 entries shift to 0x1FFFE000, whose low half
    // 0xE000 leaves bits 15 to 13.
    const u16 listMask = static_cast<u16>(0xFFFF0000u >> length);
    return mask & listMask;
}

void BattleKernel::signalScriptContext(u8 context)
{
    if (context < kScriptContextCount)
        script.contexts[context].signal = BattleScriptContext::Signalled;
}

void BattleKernel::clearPendingPerformance(u8 slot)
{
    if (slot < kScriptContextCount)
        script.performancePending[slot] = 0;
}

bool BattleKernel::isStageBusy() const
{
    // Without a stage this is false, so tasks that wait for the show go on at once.
    return links.stage && links.stage->isShowRunning();
}

} // namespace corvath
