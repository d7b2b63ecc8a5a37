/*
 * Runs the end of a battle as a numbered sequence of states spread over many frames.
 * prepareResults resets the progress and sets state 1; each call of runResultSteps then passes
 * through states until one of them asks for the frame to end. State 2 writes the battle's items
 * back and computes the rewards, states 3 to 32 show them, and 33 and 34 close the display. The
 * experience is already in the records when the count runs: tallyStep moves the shown figures a
 * point at a time, and finishTally sets them to the recorded values.
 */
#include "battle/results/BattleResults.h"

#include "base/ByteReader.h"
#include "battle/results/BattleRewards.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "battle/session/StepWatch.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kConfirm = 4;
constexpr u8 kEmptyPlace = 127;
constexpr u8 kLastCharacterRecord = 50;
constexpr u16 kWholeShareFlag = 0x8000; ///< Of the progress flags: no ether experience is counted.
constexpr u8 kMaxCount = 99;
constexpr u8 kNoItemHere = 255;

namespace Sound {
constexpr u8 Tally = 91, Drops = 91;
constexpr u8 Fanfare[] = {92, 93, 94};
} // namespace Sound

/// The stage's sound controls.
namespace Control {
constexpr u8 PlaySound = 4, StopSounds = 5;
} // namespace Control

// Indexed by a drop's kind byte, so the order must not change: kind 2 goes to the items and kind 3
// to the gear weapons.
constexpr InventoryKind kDropInventories[] = {InventoryKind::Weapons, InventoryKind::Accessories, InventoryKind::Items,
                                              InventoryKind::GearWeapons, InventoryKind::GearParts};

void showControl(BattleKernel& kernel, u8 kind, s32 value = 0)
{
    if (kernel.links.stage)
        kernel.links.stage->showControl(kind, value);
}

/// A character's experience (track 0) or ether experience (track 1) in his record.
u32 recordedExperience(const CharacterRecord& record, u32 track)
{
    return track == 0 ? record.experience : record.etherExperience;
}

u8& confirmWait(BattleKernel& kernel)
{
    return kernel.script.confirmWait;
}

/// Waits for the confirm button; true once it came.
bool confirmed(BattleKernel& kernel)
{
    // The input code is left as it is, so the press stays visible for the rest of the frame. The
    // states therefore keep the end of a frame between one wait and the next; without it a single
    // press would answer both.
    if (kernel.input.inputCode != kConfirm)
        return false;
    confirmWait(kernel) = 0;
    return true;
}

// Looks at the first track alone: a rise in ether level by itself opens no level panel.
bool gainedLevels(const BattleKernel& kernel, u32 slot)
{
    return kernel.rewards.levelsGained[slot][0] != 0;
}

// Finds what the battle taught by comparing the learned word now with the copy in startWords,
// whose low half is word 0 and high half word 1. A start of 0x8000 and a present word of 0xA000
// leave 0x2000.
u16 newlyLearned(BattleKernel& kernel, u32 slot, u32 word)
{
    const u8 character = kernel.party.characters[slot];
    // The 0xFF of an empty party byte ends here as nothing learned, instead of being used as a
    // record number.
    if (character > kLastCharacterRecord)
        return 0;
    const u16 atStart = static_cast<u16>(kernel.input.startWords[slot] >> (16 * word));
    return static_cast<u16>(kernel.secondRecordWord(character, 2 * word) & ~atStart);
}

/// A battle won outright is rewarded; whether the rewards are to be shown.
bool rewardBattle(BattleKernel& kernel, ByteSpan growthTable, u8 headerByte)
{
    // False from this line means that nothing was computed. False from computeBattleRewards
    // concerns the display alone: the rewards may have been granted all the same.
    if (kernel.endCode >= 0x40 || kernel.endCode == 0x21 || headerByte == 3 || kernel.endRequests.requests[2] != 0)
        return false;
    if (kernel.links.stage)
        kernel.links.stage->loadExtraSoundBank();
    return computeBattleRewards(kernel, growthTable);
}

// Continue makes runResultSteps run the state now set within the same frame. A state that returns
// it must have moved the state or its own progress on, or the loop would not end.
enum class Next : u8 { Continue, Frame };

/// The learned notices of one slot: each new daravuvad, then each new ether, one confirm each.
Next announceLearned(BattleKernel& kernel, u32 slot)
{
    ResultSteps& r = kernel.results;
    for (;;) {
        const u16 bits = newlyLearned(kernel, slot, r.wordIndex);
        // Starts at bitIndex, so a return from state 20 resumes behind the last notice. After bit
        // 15 the index is 16, the loop body is skipped and the search goes on to the next word.
        for (u32 b = r.bitIndex; b < 16; ++b)
            if (bits & (0x8000u >> b)) {
                // The last argument is the entry's number counted from the top bit, with 0x80
                // added for the second word: bit 0x2000 sends 2 from word 0 and 0x82 from word 1.
                hudCommand(kernel, 54, static_cast<u8>(slot), static_cast<u8>(r.wordIndex == 0 ? b : 0x80 + b));
                r.learnedNotice = 1;
                kernel.playFanfareOnce();
                r.bitIndex = static_cast<u8>(b + 1);
                r.state = 19;
                return Next::Frame;
            }
        if (r.wordIndex == 0) {
            r.bitIndex = 0;
            r.wordIndex = 1;
            continue;
        }
        r.learnedNotice = 0;
        r.state = 21;
        return Next::Continue;
    }
}

Next stepSlot(BattleKernel& kernel)
{
    ResultSteps& r = kernel.results;
    if (r.slotIndex >= kPartySlotCount) {
        r.state = 22;
        return Next::Continue;
    }
    // The state stays 13, so the loop comes straight back with the next slot and an empty place
    // costs no frame.
    if (kernel.places[r.slotIndex].id == kEmptyPlace) {
        ++r.slotIndex;
        return Next::Continue;
    }
    // Both ways lead to state 14. Without a new level, states 14 and 15 pass without waiting, and
    // the slot still gets its check for new learning.
    r.state = 14;
    if (!gainedLevels(kernel, r.slotIndex))
        return Next::Continue;
    r.panels[1] = 1;
    hudCommand(kernel, 51, 1, 1);
    hudCommand(kernel, 52, r.slotIndex, 0);
    r.levelUpNotice = 1;
    kernel.playFanfareOnce();
    confirmWait(kernel) = 0;
    return Next::Frame;
}

Next checkLearned(BattleKernel& kernel)
{
    ResultSteps& r = kernel.results;
    if (newlyLearned(kernel, r.slotIndex, 0) == 0 && newlyLearned(kernel, r.slotIndex, 1) == 0) {
        r.state = 21;
        return Next::Continue;
    }
    r.state = 17;
    // Panel 1 is already open if stepSlot announced a level. A slot that only learned something
    // opens it here and gives it a frame.
    if (r.panels[1] != 0)
        return Next::Continue;
    r.panels[1] = 1;
    hudCommand(kernel, 50, 1, 0);
    return Next::Frame;
}

Next closePanels(BattleKernel& kernel)
{
    ResultSteps& r = kernel.results;
    if (!confirmed(kernel))
        return Next::Frame;
    r.dropsWindow = 0;
    for (u8 p = 0; p < 3; ++p) {
        r.panels[p] = 0;
        hudCommand(kernel, 51, p, 0);
    }
    r.state = 28;
    return Next::Frame;
}

/// One state of the display.
Next runState(BattleKernel& kernel, ByteSpan growthTable, u8 headerByte)
{
    ResultSteps& r = kernel.results;
    const auto go = [&](u8 state, Next next) {
        r.state = state;
        return next;
    };
    switch (r.state) {
    case 1: return go(2, Next::Frame);
    case 2:
        hudCommand(kernel, 42);
        // Runs whether or not the battle is rewarded, and before anything is added: it overwrites
        // the inventory's counts with the battle's, so drops added earlier would be lost.
        kernel.writeBackBattleItems();
        r.showResults = rewardBattle(kernel, growthTable, headerByte);
        // The jump to 33 also passes over state 26, where the drops enter the inventory.
        return go(r.showResults ? 3 : 33, Next::Continue);
    case 3:
        confirmWait(kernel) = 0;
        r.resultsOpen = 1;
        hudCommand(kernel, 43);
        r.etherTrack = kernel.links.game && !(kernel.links.game->progressFlags() & kWholeShareFlag);
        return go(4, Next::Frame);
    case 4:
        r.savedEndCode = kernel.endCode;
        // endCode reads 0 from here until state 32 puts it back; a way out that missed state 32
        // would lose how the battle ended.
        kernel.endCode = 0;
        r.lineCounter = 0;
        return go(5, Next::Continue);
    case 5: return go(6, Next::Frame);
    case 6:
        // Six passes, a frame apart, send the commands 44 to 49. The first also sets totalsPanel,
        // without which tallyStep does nothing.
        if (r.lineCounter == 0) {
            hudCommand(kernel, 44);
            r.totalsPanel = 1;
            kernel.input.inputBlocked = 0;
        } else {
            hudCommand(kernel, static_cast<u8>(44 + r.lineCounter));
        }
        if (++r.lineCounter < 6)
            return go(5, Next::Continue);
        confirmWait(kernel) = 1;
        return go(7, Next::Continue);
    case 7: return confirmed(kernel) ? go(8, Next::Frame) : Next::Frame;
    case 8:
        confirmWait(kernel) = 1;
        r.tallyRunning = 1;
        return go(9, Next::Continue);
    case 9:
        // The wait ends in two ways: tallyStep clears tallyRunning once the gains are used up, or
        // the button cuts the count short. Either way finishTally leaves the same figures.
        if (r.tallyRunning && kernel.input.inputCode != kConfirm) {
            showControl(kernel, Control::PlaySound, Sound::Tally);
            return Next::Frame;
        }
        confirmWait(kernel) = 0;
        r.tallyRunning = 0;
        kernel.finishTally();
        hudCommand(kernel, 47, 0, 1);
        return go(10, Next::Frame);
    case 10: confirmWait(kernel) = 1; return go(11, Next::Continue);
    case 11: return confirmed(kernel) ? go(12, Next::Frame) : Next::Frame;
    case 12:
        r.panels[1] = 1;
        hudCommand(kernel, 50, 1, 0);
        // Leaves the panel marked as closed, so that checkLearned can tell from the mark whether
        // stepSlot opened it.
        r.panels[1] = 0;
        hudCommand(kernel, 51, 1, 0);
        r.slotIndex = 0;
        return go(13, Next::Continue);
    case 13: return stepSlot(kernel);
    case 14: confirmWait(kernel) = 1; return go(15, Next::Continue);
    case 15:
        // The level is tested first, so a slot without one goes on whatever the button does.
        if (gainedLevels(kernel, r.slotIndex) && !confirmed(kernel))
            return Next::Frame;
        r.levelUpNotice = 0;
        return go(16, Next::Frame);
    case 16: return checkLearned(kernel);
    case 17:
        hudCommand(kernel, 53, r.slotIndex);
        confirmWait(kernel) = 0;
        r.bitIndex = 0;
        r.wordIndex = 0;
        return go(18, Next::Continue);
    case 18: return announceLearned(kernel, r.slotIndex);
    case 19: confirmWait(kernel) = 1; return go(20, Next::Continue);
    case 20: return confirmed(kernel) ? go(18, Next::Continue) : Next::Frame;
    case 21:
        confirmWait(kernel) = 0;
        r.panels[1] = 0;
        hudCommand(kernel, 51, 1, 0);
        ++r.slotIndex;
        return go(13, Next::Continue);
    case 22: r.totalsPanel = r.levelUpNotice = r.learnedNotice = 0; return go(23, Next::Frame);
    case 23:
        r.panels[0] = 1;
        hudCommand(kernel, 50, 0, 0);
        return go(24, Next::Frame);
    case 24:
        r.panels[2] = 1;
        hudCommand(kernel, 50, 2, 0);
        return go(25, Next::Frame);
    case 25: return go(26, Next::Frame);
    case 26:
        kernel.applyDrops();
        hudCommand(kernel, 55);
        r.dropsWindow = 1;
        playStageSound(kernel, Sound::Drops);
        confirmWait(kernel) = 1;
        return go(27, Next::Continue);
    case 27: return closePanels(kernel);
    case 28:
    case 29:
    case 30:
        r.panels[r.state - 28] = 0;
        hudCommand(kernel, 24, 0, static_cast<u8>(r.state - 28));
        return go(static_cast<u8>(r.state + 1), Next::Frame);
    case 31: r.totalsPanel = r.levelUpNotice = r.learnedNotice = 0; return go(32, Next::Frame);
    case 32:
        kernel.endCode = r.savedEndCode;
        r.resultsOpen = 0;
        showControl(kernel, Control::StopSounds);
        return go(33, Next::Continue);
    case 33: hudCommand(kernel, 24, 0, 5); return go(34, Next::Frame);
    // State 0 is the end, but this call still returns true; the next one finds the 0, clears
    // running and returns false.
    case 34: hudCommand(kernel, 24, 0, 4); return go(0, Next::Frame);
    }
    r.running = 0;
    return Next::Frame;
}

void addDrop(GameState& game, InventoryKind kind, u8 item, u8 count)
{
    std::span<u8> items = game.inventoryItems(kind);
    std::span<u8> counts = game.inventoryCounts(kind);
    // The whole list is searched before a free place is taken, so an item already held is not
    // entered a second time. A stack stops at 99: 97 and 4 more give 99.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) {
            counts[i] = static_cast<u8>(std::min<u32>(counts[i] + count, kMaxCount));
            return;
        }
    // Both 0 and 255 mark a free place. When there is none, the inventory stays as it is.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == kNoItemHere || items[i] == 0) {
            items[i] = item;
            counts[i] = count;
            return;
        }
}

} // namespace

bool runResultSteps(BattleKernel& kernel, ByteSpan growthTable, u8 headerByte)
{
    ResultSteps& r = kernel.results;
    // A fault stops the loop before the next state runs: the caller gets false, while running
    // keeps its 1.
    while (r.running == 1 && !kernel.failed()) {
        if (r.state == 0 || r.state > 34) {
            r.running = 0;
            return false;
        }
        if (kernel.links.watch)
            kernel.links.watch->resultStep(r.state);
        if (runState(kernel, growthTable, headerByte) == Next::Frame)
            return r.running == 1;
    }
    return false;
}

void BattleKernel::prepareResults()
{
    // Clears the fanfare and tally marks of the last battle too; the fanfare would otherwise stay
    // silent and the count would end at once.
    results = {};
    results.running = 1;
    input.inputMode = 0;
    if (links.stage)
        links.stage->hudCommand(41, 0, 0);
    results.state = 1;
}

bool BattleKernel::tallyStep()
{
    if (results.totalsPanel != 1 || results.tallyRunning != 1)
        return false;
    for (u32 slot = 0; slot < kPartySlotCount; ++slot)
        for (u32 track = 0; track < 2; ++track) {
            // Entries 0 to 2 belong to the first track and 3 to 5 to the ether track: slot 1's
            // ether is entry 4.
            u8& done = results.tallyDone[slot + 3 * track];
            u32& gain = track == 0 ? rewards.experienceGained[slot] : rewards.etherGained[slot];
            if (done)
                continue;
            // Each call moves one point per slot and track. A gain of 3 takes three calls, and the
            // fourth finds 0 and sets the mark. The gains in the rewards are used up by this and
            // are no totals afterwards.
            if (gain > 0) {
                --gain;
                ++baseStats[slot].words60[track];
            } else {
                done = 1;
            }
        }
    bool complete = true;
    // With etherTrack off, ether gains do not hold up the end; finishTally clears what is left of
    // them.
    for (u32 slot = 0; slot < kPartySlotCount; ++slot)
        complete = complete && results.tallyDone[slot] && (results.tallyDone[slot + 3] || !results.etherTrack);
    if (complete) {
        results.tallyRunning = 0;
        return false;
    }
    return true;
}

void BattleKernel::finishTally()
{
    for (u32 slot = 0; slot < kPartySlotCount; ++slot) {
        const u8 character = party.characters[slot];
        // The figures are taken from the records and not made by adding the remaining gains, so
        // they come out right wherever the count stopped. An empty party byte fails the test and
        // keeps its old figures.
        if (character <= kLastCharacterRecord && character < kCharacterCount && links.game)
            for (u32 track = 0; track < 2; ++track)
                baseStats[slot].words60[track] = recordedExperience(links.game->character(character), track);
        rewards.experienceGained[slot] = 0;
        rewards.etherGained[slot] = 0;
    }
    if (links.stage) {
        links.stage->hudCommand(48, 0, 0);
        links.stage->hudCommand(49, 0, 0);
    }
}

void BattleKernel::playFanfareOnce()
{
    // The mark holds until prepareResults, so all the levels and notices of a battle share one
    // fanfare. outcomeRecord also hands it on as songFade.
    if (results.fanfare)
        return;
    for (const u8 sound : Sound::Fanfare)
        showControl(*this, Control::PlaySound, sound);
    results.fanfare = 1;
}

void BattleKernel::writeBackBattleItems()
{
    if (!links.game)
        return;
    std::span<u8> ids = links.game->inventoryItems(InventoryKind::Items);
    std::span<u8> counts = links.game->inventoryCounts(InventoryKind::Items);
    for (u32 entry = 0; entry < kBattleItemCount; ++entry) {
        const u8 id = items.idsCopy[entry];
        if (id == 0)
            continue;
        // Entries are matched by id and not by position. Only the count is written, so an item
        // used up in battle keeps its id beside a count of 0.
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                counts[i] = items.counts[entry];
    }
}

void BattleKernel::applyDrops()
{
    for (MergedDrop& drop : results.drops) {
        drop.item = 0;
        drop.count = 0;
    }
    // Equal drops are merged by kind and item together. Item 5 of kind 2 twice and item 5 of kind
    // 0 once give two entries, with counts 2 and 1. The search stops at used, so cleared entries
    // are not compared.
    u32 used = 0;
    for (u32 k = 0; k < rewards.dropItems.size(); ++k) {
        const u8 item = rewards.dropItems[k];
        if (item == 0)
            continue;
        const u8 kind = rewards.dropKinds[k];
        const auto same = std::find_if(results.drops.begin(), results.drops.begin() + used,
                                       [&](const MergedDrop& d) { return d.kind == kind && d.item == item; });
        if (same != results.drops.begin() + used)
            ++same->count;
        else
            results.drops[used++] = {kind, item, 1};
    }
    // The merged list is filled even when there is no game state to add it to.
    if (!links.game)
        return;
    for (const MergedDrop& drop : results.drops)
        if (drop.item != 0 && drop.kind < std::size(kDropInventories))
            addDrop(*links.game, kDropInventories[drop.kind], drop.item, drop.count);
}

OutcomeRecord BattleKernel::outcomeRecord() const
{
    OutcomeRecord outcome{};
    // This is 0 while states 5 to 32 are pending, so the outcome has to be taken after the display
    // has put the code back.
    outcome.endCode = endCode;
    outcome.chainedBattle = endRequests.chainedBattle;
    outcome.chainedTransition = endRequests.chainedTransition;
    outcome.chainFlag = endRequests.chainFlag;
    outcome.movieBytes = endRequests.movieBytes;
    // The bit is set in the outcome's copy; the request itself stays unchanged.
    outcome.movieBytes[0] |= 0x80;
    outcome.movieWord = endRequests.movieWord;
    outcome.movieFlag = endRequests.movieFlag;
    outcome.counterReset = endRequests.counterReset;
    outcome.requestValue = endRequests.requestValue;
    outcome.requestFlag = endRequests.requestFlag;
    outcome.songFade = results.fanfare;
    return outcome;
}

// k counts bytes, not words: character 2 with k = 2 reads at 5824 + 64 + 2 = 5890.
u16 BattleKernel::secondRecordWord(u32 character, u32 k)
{
    constexpr u32 kSecondRecords = 5824;
    constexpr u32 kSecondRecordSize = 32;
    // The sum is made in 64 bits, so a large character number cannot wrap round to a valid place.
    // The test adds 2 because both bytes of the word must lie inside the block.
    const u64 at = u64{kSecondRecords} + u64{kSecondRecordSize} * character + k;
    if (!links.game || at + 2 > kStateBlockSize) {
        fail(RulesFault::ReadPastTable);
        return 0;
    }
    return loadAt<u16>(links.game->block(), at);
}

} // namespace corvath
