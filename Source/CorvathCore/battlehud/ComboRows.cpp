// The combo row at the bottom of the screen: an icon for each button pressed so far and, above it, the names of
// the moves the next press completes. Command 36 builds it for a step of a gear's combo with its Daravuvad hints
// and their combo values; command 11 builds it from the whole button sequence a member has entered.
#include "battlehud/BattleHud.h"
#include "battlehud/HudQuads.h"
#include "battlehud/TurnReadings.h"
#include "kernel/state/CharacterForms.h"
#include "text/TextContext.h"

namespace corvath {

namespace {

// Two builders fill the same `comboRow`, so whichever ran last decides what is drawn. Each needs
// the turn panels ready, resets the counts it uses, lays out the pressed icons and then adds names
// for moves the member has learned and whose hints are not suppressed. Names are typed into shared
// video memory cells and shown by quads that climb 16 pixels a line, up to three lines. The
// builders write the current parity's quads and remember that parity, and the emitter draws from
// it.
constexpr s32 kScale = 4096;
// Besides a button that draws no icon, 255 stands for an absent step and for the blanked last
// press of a pending sequence.
constexpr u8 kNoIcon = 255;
constexpr s32 kLastComboIndex = 14;
constexpr u8 kLastDaravuvad = 15;
constexpr u8 kLastCharacter = 100;
constexpr u8 kBoosterState = 4;
constexpr s32 kHintRows = 3;
constexpr u8 kComboSetCount = 16;
constexpr u8 kHudTextPage = 15;
constexpr u8 kOpaqueRawQuad = gpu::kTexturedQuad | gpu::kRawTexture;
constexpr s16 kCellWidth = 30, kCellHeight = 13, kCellX = 960, kCellY = 26;
constexpr s16 kValueCellX = 990;
// A cell of 30 video memory columns holds 120 texels, four to a column.
constexpr s32 kCellTexels = 120;
/// The Daravuvads of the character who has his own table while the option is on.
constexpr u8 kOwnTableCharacter = 10;
// With the option off, character 10 uses table 28 + 10 = 38 like the others; with it on, table 30.
constexpr s32 kOwnNameTable = 30, kFirstNameTable = 28;

/// The icons of command 36's buttons 0, 1 and 2.
constexpr std::array<int, 3> kStepIcons{94, 95, 93};
constexpr int kCompletedMark = 7, kFirstHintMark = 8, kSecondHintMark = 9;

/// For each matched sequence, the combo table entry of its first and of its second hint; -1 for none.
constexpr std::array<s8, 26> sequenceHints{13, 14, 15, 16, 17, 18, -1, -1, 19, -1, -1, -1, -1,
                                           20, 21, -1, 22, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// `sequenceHints` is two runs of this length, indexed by 13 * hint + sequence. Sequence 3 finds 16
// for its first hint and, at index 16, 22 for its second. These values index the member's row of
// moves, whose first 13 entries are the moves of the sequences themselves.
constexpr size_t kSequenceCount = 13;

/// The icon of an entered button: 0, 2 and 3 are the only ones a sequence holds.
int sequenceIcon(u8 button)
{
    // The numbering differs from command 36's, where button 0 is icon 94. A result of 0 means no
    // icon, which `showSequenceRow` turns into a fault.
    switch (button) {
    case 0: return 93;
    case 2: return 94;
    case 3: return 95;
    default: return 0;
    }
}

// Unpacks four switches from one word, a byte each from the lowest up, with any nonzero byte
// counting as on: 0x00010100 turns on the second and third.
CharacterForms formsOfSwitches(u32 switches)
{
    const auto on = [&](u32 n) { return (switches >> (8 * n) & 0xFF) != 0; };
    return {on(0), on(1), on(2), on(3)};
}

// Sets both halves, since these values do not depend on the parity; corners and texels are set
// afterwards in the current half alone.
void prepareTextQuad(HudPrimPair& pair, u16 clut)
{
    for (GpuPrimitive& piece : pair.halves) {
        piece.command = kOpaqueRawQuad;
        piece.setColour(kNeutralColour);
        piece.texturePage = kHudTextPage;
        piece.clut = clut;
    }
}

std::array<VramImage, 2> blankCells()
{
    std::array<VramImage, 2> cells;
    for (VramImage& cell : cells) {
        cell.rect = {0, 0, kCellWidth, kCellHeight};
        cell.pixels.assign(static_cast<size_t>(kCellWidth * kCellHeight), 0);
    }
    return cells;
}

} // namespace

// Draws the icons pressed so far, then up to three hints from the combo table. A fault before the
// hints returns without touching the shown flag; one raised among the hints still shows what has
// been laid out.
void BattleHud::showComboRow(u8 slot, u8 step)
{
    const CommandInputState& input = kernel->input;
    if (comboRow.turnPanelsReady == 0) {
        setFault(HudFault::TurnPanelsNotReady);
        return;
    }
    // `comboInputs` has seven entries, so a count of 8 would read past its end.
    if (slot >= kHudPanelCount || input.comboCount >= 8) {
        setFault(HudFault::OutOfRange);
        return;
    }
    comboRow.nameCount = comboRow.iconCount = comboRow.valueCount = 0;
    const s32 count = input.comboCount;
    for (s32 i = 0; i < count; ++i) {
        const u8 button = input.comboInputs[static_cast<size_t>(i)];
        // A skipped button keeps its place: inputs 0, 255, 2 give icons at x 128 and 160 with a
        // gap at 144.
        if (button == kNoIcon)
            continue;
        if (button >= kStepIcons.size()) {
            setFault(HudFault::OutOfRange);
            return;
        }
        comboRow.iconCount += composeSheetFrame(kStepIcons[button], comboRow.comboIcons, 20, comboRow.iconCount,
                                                static_cast<s16>(128 + 16 * i), 208, kScale);
    }
    const TurnValues turn = turnValuesOf(*kernel);
    const bool booster = turn.stateB == kBoosterState;
    const bool continuing = comboStartMode(*kernel);
    // Table entries go in threes by step: step 0 starts at 3, step 1 at 6. In the booster state
    // the group is 12 to 14 and the step picks the entry directly, so step 2 gives 14. When
    // continuing outside that state, the first button moves the start on by whole groups: step 1
    // with button 2 gives 6 + 6 = 12.
    s32 first = booster ? 12 + (step == kNoIcon ? 0 : step) : 3 * step + 3;
    if (!booster && continuing)
        first += 3 * input.comboInputs[0];
    std::array<VramImage, 2> images = blankCells();

    s32 rows = 0;
    bool skipOthers = false;
    // An absent step outside the booster state gives 3 * 255 + 3, which this range check catches
    // before the table is read.
    if (!kernel->links.game || !kernel->links.tables || first > kLastComboIndex ||
        kernel->combatants[slot].character > kLastCharacter) {
        setFault(HudFault::OutOfRange);
    } else if (isComboEntryLearned(slot, first)) {
        // When continuing, a learned first entry is the sole hint: it gets no mark and the other
        // two are skipped. If it is not learned, they are still tried.
        if (continuing) {
            rows = layoutComboHint(slot, 0, count - 1, first, images);
            skipOthers = true;
        } else if (!hintSuppressed(*kernel, slot, 0)) {
            comboRow.iconCount += composeSheetFrame(kFirstHintMark, comboRow.comboIcons, 20, comboRow.iconCount,
                                                    static_cast<s16>(128 + 16 * count), 208, kScale);
            rows = layoutComboHint(slot, 0, count - 1, first, images);
        }
    }
    if (!skipOthers && fault == HudFault::None) {
        // These are the second and third entries of the step's group; the shift by the first
        // button is not applied to them.
        const std::array<s32, 2> others{booster ? 13 : 3 * step + 4, booster ? 14 : 3 * step + 5};
        const std::array<int, 2> marks{kSecondHintMark, kCompletedMark};
        for (size_t k = 0; k < others.size(); ++k) {
            if (!isComboEntryLearned(slot, others[k]) || hintSuppressed(*kernel, slot, k + 1))
                continue;
            comboRow.iconCount += composeSheetFrame(marks[k], comboRow.comboIcons, 20, comboRow.iconCount,
                                                    static_cast<s16>(132 + 4 * k + 16 * count),
                                                    static_cast<s16>(208 - 16 * rows), kScale);
            // The line number rises only when a hint is laid out, so an unlearned or suppressed
            // one leaves no gap. With two icons and one hint below, the next mark goes to y 192.
            rows = layoutComboHint(slot, rows, count, others[k], images);
        }
    }
    comboRow.nameParity = comboRow.iconParity = comboRow.valueParity = parity;
    comboRow.comboRowShown = 1;
}

// Maps the combo table's entry to a Daravuvad number and tests it in the learned word, highest bit
// first: number 3 is 0x1000. Numbers above 15 have no bit and count as not learned, without a
// fault.
bool BattleHud::isComboEntryLearned(u8 slot, s32 index)
{
    const u8 character = kernel->combatants[slot].character;
    if (!kernel->links.game || !kernel->links.tables || index < 0 || index > kLastComboIndex ||
        character > kLastCharacter) {
        setFault(HudFault::OutOfRange);
        return false;
    }
    const u8 d = comboStepTable(*kernel->links.tables)[static_cast<size_t>(index)];
    if (d > kLastDaravuvad)
        return false;
    return (kernel->secondRecordWord(character, kLearnedDaravuvadWord) & (0x8000u >> d)) != 0;
}

s32 BattleHud::typeComboName(s32 row, ByteSpan text, std::span<VramImage, 2> images)
{
    VramImage& cell = images[static_cast<size_t>(row / 2)];
    const s32 width = textContext->renderText(menuTextWindow, text, cell, row % 2);
    cell.rect.x = static_cast<s16>(kCellX + kCellWidth * (row / 2));
    cell.rect.y = kCellY;
    uploadImage(cell, SourceKind::Text);
    return width;
}

void BattleHud::placeComboNameQuad(s32 row, s32 x, s32 width)
{
    GpuPrimitive& quad = comboRow.comboNameQuads[static_cast<size_t>(row)][parity];
    const s32 top = 200 - 16 * row;
    setCorners(quad, x, top, x + width, top + 13);
    const s32 u = kCellTexels * (row / 2);
    setTexels(quad, u, kCellY, u + width, kCellY + 13);
}

// Adds one line, name and value, to the row. It returns the following line's number on every path,
// also when the name is empty or a fault stands, and needs `kernel->links.tables`, which the
// callers check beforehand.
s32 BattleHud::layoutComboHint(u8 slot, s32 row, s32 column, s32 index, std::span<VramImage, 2> images)
{
    if (index < 0 || index > kLastComboIndex || row < 0 || row >= kHintRows || fault != HudFault::None) {
        // A standing fault ordered at or after `FlightWithoutSteps` is left as it is; otherwise
        // `PairsFull` is raised.
        if (fault < HudFault::FlightWithoutSteps)
            setFault(HudFault::PairsFull);
        return row + 1;
    }
    const size_t r = static_cast<size_t>(row);
    prepareTextQuad(comboRow.comboNameQuads[r], textClutWords[r % 2]);
    prepareTextQuad(comboRow.comboValueQuads[r], textClutWords[0]);

    const CharacterForms forms = formsOfSwitches(kernel->characterSwitches());
    const u8 character = forms.portraitCharacter(kernel->combatants[slot].character);
    const s32 table =
        character == kOwnTableCharacter && daravuvadNameOption != 0 ? kOwnNameTable : kFirstNameTable + character;
    const u8 entry = comboStepTable(*kernel->links.tables)[static_cast<size_t>(index)];
    const ByteSpan text = nameText(table, entry);
    if (text.empty())
        return row + 1;
    const s32 width = typeComboName(row, text, images);
    placeComboNameQuad(row, 150 + 16 * column + 4 * row, width);

    // The remainder keeps the value within the four digits reserved for it: 12345 shows as 2345.
    u32 value = turnValuesOf(*kernel).comboValues[static_cast<size_t>(index)] % 10000;
    std::array<u8, 4> digits{};
    s32 n = 0;
    for (u32 place = 1000; place > 0; place /= 10)
        if (value >= place || place == 1 || n > 0)
            digits[static_cast<size_t>(n++)] = static_cast<u8>(value / place % 10);
    for (s32 i = 0; i < n; ++i) {
        // The image is copied because its rectangle is moved for the upload, while `digitImages`
        // must keep its own.
        VramImage digit = digitImages[digits[static_cast<size_t>(i)]];
        digit.rect.x = static_cast<s16>(kValueCellX + 8 * row + 2 * i);
        digit.rect.y = 0;
        uploadImage(digit, SourceKind::Text);
    }
    GpuPrimitive& quad = comboRow.comboValueQuads[r][parity];
    const s32 x = 250 + 16 * column + 4 * row, top = 200 - 16 * row, u = kCellTexels + 32 * row;
    setCorners(quad, x, top, x + 8 * n, top + 13);
    setTexels(quad, u, 0, u + 8 * n, 13);
    ++comboRow.nameCount;
    ++comboRow.valueCount;
    return row + 1;
}

// Draws the entered buttons, finds them among the 13 sequences and adds the completed move, then
// up to two hints of longer ones. Icons start at x 80, against 128 in `showComboRow`.
void BattleHud::showSequenceRow(u8 slot)
{
    const CommandInputState& input = kernel->input;
    if (comboRow.turnPanelsReady == 0) {
        setFault(HudFault::TurnPanelsNotReady);
        return;
    }
    if (slot >= kHudPanelCount || input.comboCount > input.comboInputs.size() ||
        kernel->combatants[slot].character >= kComboSetCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    comboRow.nameCount = comboRow.iconCount = 0;
    const s32 count = input.comboCount;
    for (s32 i = 0; i < count; ++i) {
        const int icon = sequenceIcon(input.comboInputs[static_cast<size_t>(i)]);
        if (icon == 0) {
            setFault(HudFault::OutOfRange);
            return;
        }
        comboRow.iconCount += composeSheetFrame(icon, comboRow.comboIcons, 20, comboRow.iconCount,
                                                static_cast<s16>(80 + 16 * i), 208, kScale);
    }
    // Once the icons are laid out, every way out passes through here, so they are shown even if no
    // sequence matches or a later check raises a fault.
    const auto finish = [&] {
        comboRow.nameParity = comboRow.iconParity = parity;
        comboRow.comboRowShown = 1;
    };
    std::array<u8, 7> entered = input.comboInputs;
    const bool pending = kernel->hudBytes.sequencePending != 0;
    // Blanking the last press in the copy makes the search match the sequence before it; the icons
    // came from the input itself and still include it.
    if (pending && count > 0)
        entered[static_cast<size_t>(count - 1)] = kNoIcon;
    if (!kernel->links.tables) {
        setFault(HudFault::OutOfRange);
        return finish();
    }
    const BattleProgramTables& tables = *kernel->links.tables;
    size_t k = 0;
    // All seven bytes are compared, so the positions after the last press must match the table's
    // too. No match leaves k at 13.
    while (k < kSequenceCount && tables.combos[k] != entered)
        ++k;
    if (k == kSequenceCount)
        return finish();

    const std::array<u8, 23>& row = tables.comboDaravuvads[kernel->combatants[slot].character];
    const u8 character = kernel->combatants[slot].character;
    std::array<VramImage, 2> images = blankCells();
    s32 r = 0;
    const auto blocked = [&](size_t word) { return hintSuppressed(*kernel, slot, word); };
    if (!kernel->links.game || character > kLastCharacter) {
        // The tests run left to right, so suppression is asked only for a learned move.
        setFault(HudFault::OutOfRange);
    } else if (const u8 m = row[k]; isSequenceMoveLearned(slot, m) && !blocked(2)) {
        if (!pending) {
            comboRow.iconCount += composeSheetFrame(kCompletedMark, comboRow.comboIcons, 20, comboRow.iconCount,
                                                    static_cast<s16>(80 + 16 * count), 208, kScale);
            r = layoutSequenceName(slot, 0, count, m, 0, images);
        } else {
            // A pending sequence names its move one column further left, without a mark, and ends
            // before the hints.
            layoutSequenceName(slot, 0, count - 1, m, 0, images);
            return finish();
        }
    }
    for (size_t hint = 0; hint < 2; ++hint) {
        const s8 e = sequenceHints[hint * kSequenceCount + k];
        // A hint is dropped by its own suppression word or by word 2, which also governs the
        // completed move.
        if (e < 0 || !isSequenceMoveLearned(slot, row[static_cast<size_t>(e)]) || blocked(hint) || blocked(2))
            continue;
        const s16 y = static_cast<s16>(208 - 16 * r);
        const s16 x = static_cast<s16>(84 + 4 * hint + 16 * count);
        const int mark = hint == 0 ? kFirstHintMark : kSecondHintMark;
        comboRow.iconCount += composeSheetFrame(mark, comboRow.comboIcons, 20, comboRow.iconCount, x, y, kScale);
        comboRow.iconCount += composeSheetFrame(kCompletedMark, comboRow.comboIcons, 20, comboRow.iconCount,
                                                static_cast<s16>(x + 16), y, kScale);
        r = layoutSequenceName(slot, r, count, row[static_cast<size_t>(e)], 1, images);
    }
    finish();
}

// Works like `isComboEntryLearned`, but the learned word first passes through
// `maskByLearnedCount`, so a bit set in the record alone does not decide. Move 5 is bit 0x0400.
bool BattleHud::isSequenceMoveLearned(u8 slot, u8 move)
{
    const u8 character = kernel->combatants[slot].character;
    if (!kernel->links.game || character > kLastCharacter) {
        setFault(HudFault::OutOfRange);
        return false;
    }
    if (move > kLastDaravuvad)
        return false;
    const u16 learned =
        kernel->maskByLearnedCount(character, kernel->secondRecordWord(character, kLearnedSequenceMoveWord));
    return (learned & (0x8000u >> move)) != 0;
}

// The counterpart of `layoutComboHint` without a value: the name comes from the table of the
// member's base character, with the move as its entry. A `hint` of 1 shifts it 16 pixels to clear
// the second mark.
s32 BattleHud::layoutSequenceName(u8 slot, s32 row, s32 column, u8 move, s32 hint, std::span<VramImage, 2> images)
{
    if (fault != HudFault::None || row < 0 || row >= kHintRows) {
        if (fault < HudFault::FlightWithoutSteps)
            setFault(HudFault::PairsFull);
        return row + 1;
    }
    prepareTextQuad(comboRow.comboNameQuads[static_cast<size_t>(row)], textClutWords[static_cast<size_t>(row % 2)]);
    const CharacterForms forms = formsOfSwitches(kernel->characterSwitches());
    const ByteSpan text = nameText(forms.baseCharacter(kernel->combatants[slot].character), move);
    if (text.empty())
        return row + 1;
    const s32 width = typeComboName(row, text, images);
    placeComboNameQuad(row, 96 + 16 * (column + hint) + 4 * row, width);
    ++comboRow.nameCount;
    return row + 1;
}

// Uses the parities stored by the builder rather than the current one, so a row built once can be
// drawn again in later frames from the half that holds it.
void BattleHud::emitComboRow()
{
    if (comboRow.comboRowShown != 1)
        return;
    emitPrimitiveRun(comboRow.comboNameQuads, 3, comboRow.nameCount, comboRow.nameParity, 0);
    emitPrimitiveRun(comboRow.comboIcons, 20, comboRow.iconCount, comboRow.iconParity, 0);
    emitPrimitiveRun(comboRow.comboValueQuads, 3, comboRow.valueCount, comboRow.valueParity, 0);
}

} // namespace corvath
