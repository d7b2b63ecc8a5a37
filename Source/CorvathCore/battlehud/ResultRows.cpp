// The result screen's start, its record, the party's rows (face, captions, hit points and second figures, levels,
// long values and rewards) and the emission of whatever the rules' page flags ask for.
#include "battlehud/BattleHud.h"
#include "battlehud/ResultReadings.h"
#include "battlehud/resources/HudResources.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

// Opens the result screen, builds its record, fills a row for each party member and emits the
// pages whose flags the kernel has set. rebuildResultScreen must run before any layout step, which
// each step checks through resultStepAllowed. The row steps can be repeated as the kernel's
// figures change: each restarts its own runs and leaves empty rows at count 0. emitResultScreen
// then reads the finished runs, and hands the character and spoils pages to their own emitters.
constexpr int kResultFaceFrame = 252;
constexpr int kFirstLineMark = 232, kSecondLineMark = 233;
constexpr s16 kRowSpacing = 32, kSecondLine = 8;
constexpr u8 kLastCharacter = 10;
constexpr s32 kPlaces = 9;
constexpr Rgb kFirstLineColour{128, 64, 64}, kSecondLineColour{64, 128, 64};

s16 rowY(u8 row)
{
    // The three rows begin at 32, 64 and 96.
    return static_cast<s16>(32 + kRowSpacing * row);
}

void tint(GpuPrimitive& piece, Rgb colour)
{
    piece.command = static_cast<u8>(piece.command & ~gpu::kRawTexture);
    piece.setColour(colour);
}

// Goes by the run's count, so it has to follow the layout of the run; just after a restart it
// would tint nothing.
template <size_t N>
void tintRun(HudPairRun<N>& group, u8 parity, Rgb colour)
{
    for (s32 k = 0; k < std::min(group.count, group.kCapacity); ++k)
        tint(group.pairs[k][parity], colour);
}

template <size_t N>
void restart(HudPairRun<N>& group)
{
    // The old pairs stay in the array, and the zero count is what keeps them from being emitted.
    group.count = 0;
}

} // namespace

void BattleHud::openResultScreen()
{
    for (const VramImage& image : resources->resultImages)
        uploadImage(image, SourceKind::Text);
    sheet = &resources->resultSheet;
    // The face layouts ask for this same first frame plus the slot, so the two must stay in step.
    loadPartyFaces(resources->resultFaceTims, kResultFaceFrame);
    writeMenuLabels();
}

void BattleHud::rebuildResultScreen()
{
    // The fresh record frees the last learned name's picture with the rest.
    result = ResultScreen{};
    // Lets the layout steps past resultStepAllowed. The zero counts of the fresh record are also
    // what layoutSpoilsPage starts adding from.
    result.resultBuilt = 1;
}

// Writes the value in decimal with sheet frames 0 to 9, from firstPlace on, where place 0 is the
// hundred millions and 8 the units. With first place 6 and x 72, the value 45 puts 4 at 80 and 5
// at 88; packed, they stand at 72 and 80. Digits before firstPlace are dropped, so 1234 would show
// as 234 there.
void BattleHud::layoutResultNumber(std::span<HudPrimPair> pairs, s32 capacity, s32& count, u32 value, s32 firstPlace,
                                   s16 x, s16 y, bool packed)
{
    u32 unit = 100000000;
    for (s32 place = 0; place < kPlaces; ++place, unit /= 10) {
        if (place < firstPlace)
            continue;
        // Zeros above the value's highest digit are blank; the units always show.
        const bool drawn = value / unit != 0 || place == kPlaces - 1;
        if (drawn)
            count += composeSheetFrame(static_cast<int>(value / unit % 10), pairs, capacity, count, x, y, 4096);
        // A blank place still takes its 8 pixels unless packed, which keeps unpacked numbers
        // aligned on their units.
        if (drawn || !packed)
            x = static_cast<s16>(x + 8);
    }
}

// Sets the fault itself, so a caller has only to return. Steps that cover all rows pass checkSlot
// as false, and the slot is then ignored.
bool BattleHud::resultStepAllowed(bool checkSlot, u8 slot)
{
    if (result.resultBuilt == 0) {
        setFault(HudFault::ResultNotBuilt);
        return false;
    }
    if (checkSlot && slot >= kHudPanelCount) {
        setFault(HudFault::OutOfRange);
        return false;
    }
    return true;
}

void BattleHud::layoutResultFaces()
{
    if (!resultStepAllowed(false, 0))
        return;
    for (u8 r = 0; r < kHudPanelCount; ++r) {
        HudPairRun<4>& face = result.rows[r].rowFace;
        // Restarting before the test for an empty row makes sure that a face from an earlier
        // layout does not remain.
        restart(face);
        if (!isEmptyRow(*kernel, r))
            face.count = composeSheetFrame(kResultFaceFrame + r, face.pairs, face.kCapacity, 0, 32,
                                           static_cast<s16>(36 + kRowSpacing * r), 4096);
        face.parity = parity;
    }
}

void BattleHud::layoutResultLabels()
{
    if (!resultStepAllowed(false, 0))
        return;
    for (u8 r = 0; r < kHudPanelCount; ++r) {
        HudPairRun<20>& labels = result.rows[r].rowLabels;
        restart(labels);
        if (isEmptyRow(*kernel, r)) {
            labels.parity = parity;
            continue;
        }
        const auto place = [&](int frame, s16 x, s16 y) {
            labels.count += composeSheetFrame(frame, labels.pairs, labels.kCapacity, labels.count, x, y, 4096);
        };
        for (const HudLabel& label : resources->hudTables.resultRowLabels)
            place(label.frame, label.x, static_cast<s16>(label.y + kRowSpacing * r));
        if (showsSecondLine(*kernel)) {
            place(kFirstLineMark, 136, rowY(r));
            place(kSecondLineMark, 136, static_cast<s16>(rowY(r) + kSecondLine));
            // The two marks were added last, so they are taken as the last two pairs: with 20 in
            // all, pair 18 gets the first line's colour and 19 the second's. This holds only while
            // each mark's frame makes a single pair. The bounds are tested because the count can
            // pass the capacity.
            const s32 n = labels.count;
            if (n >= 2 && n - 2 < labels.kCapacity)
                tint(labels.pairs[n - 2][parity], kFirstLineColour);
            if (n >= 1 && n - 1 < labels.kCapacity)
                tint(labels.pairs[n - 1][parity], kSecondLineColour);
            if (n < 2 || n > labels.kCapacity)
                setFault(HudFault::PairsFull);
        }
        labels.parity = parity;
    }
}

void BattleHud::layoutResultFigures()
{
    if (!resultStepAllowed(false, 0))
        return;
    for (u8 r = 0; r < kHudPanelCount; ++r) {
        ResultRow& row = result.rows[r];
        restart(row.rowHitPoints);
        restart(row.rowSecondValue);
        restart(row.rowMaxHitPoints);
        restart(row.rowSecondMax);
        if (!isEmptyRow(*kernel, r)) {
            const Combatant& member = kernel->combatants[r];
            const MemberBaseStats& before = resultRecordOf(*kernel, r);
            const s16 y = rowY(r), second = static_cast<s16>(y + kSecondLine);
            // The current figures come from the combatant and the maxima from the record before
            // growth, so a raised maximum does not show here. Three places from 72 and two from 80
            // bring both units digits to x 88.
            layoutNumber(row.rowHitPoints, member.hp, 6, 72, y);
            layoutNumber(row.rowSecondValue, member.ep, 7, 80, second);
            layoutNumber(row.rowMaxHitPoints, before.maxHp, 6, 104, y);
            layoutNumber(row.rowSecondMax, before.maxEp, 7, 112, second);
        }
        row.rowHitPoints.parity = row.rowSecondValue.parity = row.rowMaxHitPoints.parity = row.rowSecondMax.parity =
            parity;
    }
}

// Shows the levels from the start of the battle or, with fromRecord, those the game's character
// record holds at the time of the call.
void BattleHud::layoutResultLevels(bool fromRecord)
{
    if (!resultStepAllowed(false, 0))
        return;
    for (u8 r = 0; r < kHudPanelCount; ++r) {
        ResultRow& row = result.rows[r];
        restart(row.rowLevel);
        restart(row.rowLevelSecond);
        // Both runs are already at count 0, so their parity does not matter and is left as it was.
        if (isEmptyRow(*kernel, r))
            continue;
        // The low byte is the level: a saved word of 0x0C1F gives level 31 and ether level 12.
        std::array<u8, 2> levels = levelsAtStart(*kernel, r);
        if (fromRecord) {
            const u8 character = kernel->party.characters[r];
            if (character > kLastCharacter || !kernel->links.game) {
                // One bad character ends the whole step, and the rows after it keep their earlier
                // levels.
                setFault(HudFault::OutOfRange);
                return;
            }
            const CharacterRecord& record = kernel->links.game->character(character);
            levels = {record.level, record.etherLevel};
        }
        layoutNumber(row.rowLevel, levels[0], 6, 144, rowY(r));
        row.rowLevel.parity = parity;
        if (!showsSecondLine(*kernel))
            continue;
        layoutNumber(row.rowLevelSecond, levels[1], 6, 144, static_cast<s16>(rowY(r) + kSecondLine));
        row.rowLevelSecond.parity = parity;
        // These are the colours of the two marks in layoutResultLabels, so digits and mark match
        // on each line. With a single line shown, the digits keep the colour layoutNumber gave
        // them.
        tintRun(row.rowLevel, parity, kFirstLineColour);
        tintRun(row.rowLevelSecond, parity, kSecondLineColour);
        if (row.rowLevel.count > row.rowLevel.kCapacity || row.rowLevelSecond.count > row.rowLevelSecond.kCapacity)
            setFault(HudFault::PairsFull);
    }
}

void BattleHud::layoutResultLongValues()
{
    if (!resultStepAllowed(false, 0))
        return;
    for (u8 r = 0; r < kHudPanelCount; ++r) {
        ResultRow& row = result.rows[r];
        restart(row.rowLongValue);
        restart(row.rowLongValueSecond);
        if (!isEmptyRow(*kernel, r)) {
            const MemberBaseStats& record = resultRecordOf(*kernel, r);
            // First place 1 leaves eight digits, which is the capacity of the run, so values up to
            // 99999999 show in full.
            layoutNumber(row.rowLongValue, record.words60[0], 1, 176, rowY(r));
            if (showsSecondLine(*kernel))
                layoutNumber(row.rowLongValueSecond, record.words60[1], 1, 176,
                             static_cast<s16>(rowY(r) + kSecondLine));
        }
        row.rowLongValue.parity = row.rowLongValueSecond.parity = parity;
    }
}

void BattleHud::layoutResultRewards()
{
    if (!resultStepAllowed(false, 0))
        return;
    for (u8 r = 0; r < kHudPanelCount; ++r) {
        ResultRow& row = result.rows[r];
        restart(row.rowReward);
        restart(row.rowRewardSecond);
        if (!isEmptyRow(*kernel, r)) {
            // Seven places from x 248: a reward of 1250 leaves three of them blank and begins at x
            // 272.
            layoutNumber(row.rowReward, kernel->rewards.experienceGained[r], 2, 248, rowY(r));
            if (showsSecondLine(*kernel))
                layoutNumber(row.rowRewardSecond, kernel->rewards.etherGained[r], 2, 248,
                             static_cast<s16>(rowY(r) + kSecondLine));
        }
        row.rowReward.parity = row.rowRewardSecond.parity = parity;
    }
}

void BattleHud::emitResultScreen()
{
    const ResultPages pages = resultPagesOf(*kernel);
    // With no page asked for, this returns before the record is checked, so an unbuilt record is a
    // fault only when something has to be shown.
    if (!pages.rows && !pages.characterPage && !pages.learnedName && !pages.spoils)
        return;
    if (result.resultBuilt == 0) {
        setFault(HudFault::ResultNotBuilt);
        return;
    }
    // The flags are independent of each other, so several pages can go out in the same call.
    if (pages.rows)
        emitResultRows();
    if (pages.characterPage)
        emitCharacterPage();
    if (pages.learnedName) {
        // This face run is shared with the character page; prepareLearnedName moves it to the
        // learned line's place.
        emitPrimitiveRun(result.pageFace.pairs, result.pageFace.kCapacity, result.pageFace.count,
                         result.pageFace.parity, 0);
        emitPrimitive(result.learnedEndPiece[result.learnedEndParity], 0);
        emitPrimitive(result.learnedName[result.learnedNameParity], 0);
    }
    if (pages.spoils)
        emitSpoilsPage();
}

void BattleHud::emitResultRows()
{
    // The row steps can run on different frames, so each run carries its own parity instead of one
    // for the whole row.
    const auto emit = [&]<size_t N>(const HudPairRun<N>& group) {
        emitPrimitiveRun(group.pairs, group.kCapacity, group.count, group.parity, 0);
    };
    for (const ResultRow& row : result.rows) {
        emit(row.rowFace);
        emit(row.rowLabels);
        emit(row.rowHitPoints);
        emit(row.rowSecondValue);
        emit(row.rowMaxHitPoints);
        emit(row.rowSecondMax);
        emit(row.rowLevel);
        emit(row.rowLevelSecond);
        emit(row.rowLongValue);
        emit(row.rowLongValueSecond);
        emit(row.rowReward);
        emit(row.rowRewardSecond);
    }
}

} // namespace corvath
