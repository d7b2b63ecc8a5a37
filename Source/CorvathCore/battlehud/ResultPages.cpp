// The result screen's character page (a member's growth as seven stat bars), the line naming what he learned, and
// the spoils page with the money and up to eight items found.
#include "battlehud/BattleHud.h"
#include "battlehud/HudQuads.h"
#include "battlehud/ResultReadings.h"
#include "battlehud/resources/HudResources.h"
#include "kernel/state/GameState.h"
#include "text/TextContext.h"

#include <algorithm>
#include <cstdlib>

namespace corvath {

namespace {

// Lays out and emits the character, learned-name and spoils pages of the result screen. The layout
// steps read the kernel and the game state, write pairs into the shared result record and store
// the parity they used; the emit functions read that record, so they can run on later frames. The
// record has to be rebuilt before a step runs, and prepareLearnedName has to come before
// showLearnedName. The character page and the learned name share one face run, so whichever was
// laid out last decides its place.
constexpr int kResultFaceFrame = 252;
constexpr int kRiseFrame = 227, kFallFrame = 229;
constexpr u8 kNoLabel = 255;
constexpr u8 kCharacterLimit = 11;
constexpr s16 kPageFaceX = 62, kLearnedFaceX = 64, kPageFaceY = 164;
constexpr s16 kFirstTotalY = 128, kSecondTotalY = 136;
constexpr s16 kFirstStatY = 144, kStatSpacing = 8;
constexpr s32 kBarPixels = 64;
constexpr s16 kNameWidth = 30, kNameHeight = 13;
constexpr s32 kCommonNameTable = 20;
// Indexed by a drop's kind, so the order matters: kind 0 reads name table 23 and kind 4 reads
// table 50.
constexpr std::array<s32, 5> kSpoilsNameTables{23, 17, 22, 51, 50};
constexpr size_t kLearnedEndLabel = 14, kFoundLabel = 10, kMoneyLabel = 11;

constexpr Rgb kRiseColour{128, 64, 64}, kStatFallColour{64, 64, 128};
constexpr Rgb kValueBarTop{255, 128, 128}, kRiseBarTop{255, 0, 0}, kFallBarTop{0, 0, 255};
// Indexed by a label's tint, which must be 0 or 1; layoutCharacterPage faults on a higher one.
constexpr std::array<Rgb, 2> kLabelTints{kRiseColour, Rgb::grey(64)};

/// The text page words of pages A (896, 256), B (960, 256) and C (960, 0), 4-bit texels.
constexpr u16 kPageA = 14 | 0x10, kPageB = 15 | 0x10, kPageC = 15;

void tint(GpuPrimitive& piece, Rgb colour)
{
    // The GPU ignores a primitive's colour while the raw-texture bit is set, so the bit has to go
    // before the tint can show. A channel of 128 leaves the texel as it is and 64 halves it.
    piece.command = static_cast<u8>(piece.command & ~gpu::kRawTexture);
    piece.setColour(colour);
}

/// Both halves: a raw textured quad on a text page through one of the text palettes.
void prepareTextQuad(HudPrimPair& pair, u16 page, u16 clut)
{
    for (GpuPrimitive& half : pair.halves) {
        half.command = gpu::kTexturedQuad | gpu::kRawTexture;
        half.setColour(kNeutralColour);
        half.texturePage = page;
        half.clut = clut;
    }
}

/// Places a menu label's cell as a quad 13 pixels high from (x, y).
void placeLabelQuad(GpuPrimitive& quad, s32 x, s32 y, s32 width, const HudMenuLabel& label)
{
    setCorners(quad, x, y, x + width, y + kNameHeight);
    setTexels(quad, label.u, label.v, label.u + width, label.v + kNameHeight);
}

// A blank picture at the origin, which the caller moves to its place in video memory before the
// upload. Its 30 units of 16 bits hold 120 four-bit texels a line.
VramImage namePicture()
{
    VramImage picture;
    picture.rect = {0, 0, kNameWidth, kNameHeight};
    picture.pixels.assign(static_cast<size_t>(kNameWidth * kNameHeight), 0);
    return picture;
}

/// Floor(value * 100 / largest * 64 / 100), each step an integer division.
s32 barPart(s32 value, s32 largest)
{
    // Multiplying before dividing keeps the proportion: 45 of 60 gives 75, then 48 pixels, and the
    // largest value itself gives the full 64. The caller must rule out a largest of 0.
    return value * 100 / largest * kBarPixels / 100;
}

} // namespace

// Builds the arrow and the size of the change as one run: the arrow's frame sets the count and
// layoutNumber adds the digits after it. From 120 to 135 it shows the rise arrow and 15, from 135
// to 120 the fall arrow and the same 15. Callers leave out equal values, which would get the fall
// arrow and a 0.
template <size_t N>
void BattleHud::layoutChange(HudPairRun<N>& group, s32 before, s32 after, s32 firstPlace, s16 y, Rgb rise, Rgb fall)
{
    const ResultLayout& rl = resources->resultLayout;
    group.count = composeSheetFrame(after > before ? kRiseFrame : kFallFrame, group.pairs, group.kCapacity, 0,
                                    static_cast<s16>(rl.changeArrow), y, 4096);
    layoutNumber(group, static_cast<u32>(std::abs(after - before)), firstPlace, static_cast<s16>(rl.changeAmount), y,
                 true);
    // The count may exceed the capacity, so tinting stops at the last pair that exists and the
    // overflow is reported afterwards.
    for (s32 k = 0; k < std::min(group.count, group.kCapacity); ++k)
        tint(group.pairs[k][parity], after > before ? rise : fall);
    if (group.count > group.kCapacity)
        setFault(HudFault::PairsFull);
    group.parity = parity;
}

// Sets every count afresh, so it can run again for the next member. The face and captions are laid
// out before the character is checked, so a fault at that check leaves them in the record without
// figures.
void BattleHud::layoutCharacterPage(u8 slot)
{
    if (!resultStepAllowed(true, slot))
        return;
    ResultScreen& page = result;
    const ResultLayout& rl = resources->resultLayout;
    page.pageFace.count = composeSheetFrame(kResultFaceFrame + slot, page.pageFace.pairs, page.pageFace.kCapacity, 0,
                                            kPageFaceX, kPageFaceY, 4096);
    page.pageFace.parity = parity;

    HudPairRun<67>& labels = page.pageLabels;
    labels.count = 0;
    for (const HudTintedLabel& label : resources->hudTables.resultPageLabels) {
        if (label.frame == kNoLabel)
            continue;
        if (label.tinted && label.tint >= kLabelTints.size()) {
            setFault(HudFault::OutOfRange);
            return;
        }
        const s32 from = labels.count;
        labels.count += composeSheetFrame(label.frame, labels.pairs, labels.kCapacity, from, label.x, label.y, 4096);
        // Only the pairs this label has just added are tinted, from the count before it to the
        // count after it, held to the capacity.
        if (label.tinted)
            for (s32 k = from; k < std::min(labels.count, labels.kCapacity); ++k)
                tint(labels.pairs[k][parity], kLabelTints[label.tint]);
    }
    labels.parity = parity;

    const u8 character = kernel->party.characters[slot];
    if (character >= kCharacterLimit || !kernel->links.game) {
        setFault(HudFault::OutOfRange);
        return;
    }
    const MemberBaseStats& before = resultRecordOf(*kernel, slot);
    // layoutNumber adds to a run, so the counts start from 0. The two change runs are cleared here
    // as well because they are laid out only where a total differs; otherwise the previous
    // member's arrow would stay.
    page.pageHitPoints.count = page.pageSecond.count = 0;
    page.pageHitPointsChange.count = page.pageSecondChange.count = 0;
    layoutNumber(page.pageHitPoints, before.maxHp, 6, static_cast<s16>(rl.firstTotal), kFirstTotalY);
    layoutNumber(page.pageSecond, before.maxEp, 7, static_cast<s16>(rl.secondTotal), kSecondTotalY);
    page.pageHitPoints.parity = page.pageSecond.parity = parity;
    const GameState& game = *kernel->links.game;
    // The totals before growth are compared with the game's present ones, so the game must already
    // hold the growth for an arrow to appear. Both colours passed are the same, so only the arrow
    // tells a fall from a rise.
    if (const u16 grown = game.characterStat(character, CharacterStat::MaxHp); grown != before.maxHp)
        layoutChange(page.pageHitPointsChange, before.maxHp, grown, 6, kFirstTotalY, kRiseColour, kRiseColour);
    if (const u16 grown = game.characterStat(character, CharacterStat::MaxEp); grown != before.maxEp)
        layoutChange(page.pageSecondChange, before.maxEp, grown, 7, kSecondTotalY, kRiseColour, kRiseColour);

    // Index j must mean the same stat in both arrays, since bars and changes pair them by
    // position.
    const std::array<u8, 7> earlier = statsBefore(before);
    const std::array<u8, 7>& later = kernel->rewards.statsAfter[slot];
    // One scale serves all seven stats, taken from the values before and after, so a stat's bars
    // together stay within 64 pixels. Zero would be a divisor in barPart, hence the fault.
    const u8 largest = std::max(*std::ranges::max_element(earlier), *std::ranges::max_element(later));
    if (largest == 0) {
        setFault(HudFault::StatsAllZero);
        return;
    }
    for (size_t j = 0; j < kResultStatCount; ++j)
        layoutStat(j, earlier[j], later[j], largest);
}

// The value bar has the length of the stat before growth. On a scale of 60, a rise from 30 to 45
// gives 32 pixels with 16 more after them; a fall from 45 to 30 gives 48 pixels, and the change
// bar covers 32 to 48 counted from barFallBase.
void BattleHud::layoutStat(size_t j, u8 before, u8 after, u8 largest)
{
    const ResultLayout& rl = resources->resultLayout;
    ResultStat& stat = result.stats[j];
    const s32 y = kFirstStatY + kStatSpacing * static_cast<s32>(j);
    // The two parts are rounded down separately, so their sum may fall short of the new value's
    // own bar: 2 growing to 3 on a scale of 3 gives 42 and 21, not 64.
    const s32 value = barPart(before, largest), change = barPart(std::abs(before - after), largest);
    // An unchanged stat counts as risen, but its change bar has no width and no arrow is laid out
    // for it.
    const bool rose = after >= before;
    for (u8 half = 0; half < 2; ++half) {
        for (const auto& [bar, top] : {std::pair{&stat.valueBar[half], kValueBarTop},
                                       {&stat.changeBar[half], rose ? kRiseBarTop : kFallBarTop}}) {
            bar->command = gpu::kPolygon | gpu::kQuad | gpu::kGouraud;
            // The first two vertices take the top colour and the last two black, which Gouraud
            // shading blends into a fade.
            bar->vertices[0].colour = bar->vertices[1].colour = top;
            bar->vertices[2].colour = bar->vertices[3].colour = Rgb{};
        }
    }
    setCorners(stat.valueBar[parity], rl.barStart, y + 2, rl.barStart + value, y + 8);
    if (rose)
        setCorners(stat.changeBar[parity], rl.barStart + value, y + 2, rl.barStart + value + change, y + 8);
    else
        setCorners(stat.changeBar[parity], value - change + rl.barFallBase, y + 2, value + rl.barFallBase, y + 8);
    stat.barParity = parity;
    stat.statValue.count = 0;
    layoutNumber(stat.statValue, before, 6, static_cast<s16>(rl.statValue), static_cast<s16>(y));
    stat.statValue.parity = parity;
    stat.statChange.count = 0;
    if (before != after)
        layoutChange(stat.statChange, before, after, 6, static_cast<s16>(y), kRiseColour, kStatFallColour);
}

// Does what can be done before the name is known: the face, a blank picture, and the page and
// palette of both quads. Corners and texels wait for showLearnedName, which measures the text.
void BattleHud::prepareLearnedName(u8 slot)
{
    if (!resultStepAllowed(true, slot))
        return;
    result.pageFace.count = composeSheetFrame(kResultFaceFrame + slot, result.pageFace.pairs, result.pageFace.kCapacity,
                                              0, kLearnedFaceX, kPageFaceY, 4096);
    result.pageFace.parity = parity;
    result.learnedNamePicture = namePicture();
    prepareTextQuad(result.learnedEndPiece, kPageB, textClutWords[1]);
    prepareTextQuad(result.learnedName, kPageC, textClutWords[0]);
}

void BattleHud::showLearnedName(u8 slot, u8 entry, bool fromCommonTable)
{
    if (!resultStepAllowed(true, slot))
        return;
    VramImage& picture = result.learnedNamePicture;
    // Only prepareLearnedName gives the picture pixels, so an empty one means that it has not run
    // since the record was rebuilt.
    if (picture.pixels.empty()) {
        setFault(HudFault::ResultNotBuilt);
        return;
    }
    const u8 character = kernel->party.characters[slot];
    // The common table is read in blocks of 16 entries a character, so entry 5 of character 3 is
    // 53. Otherwise the character's number is itself the table's number.
    const ByteSpan text =
        fromCommonTable ? nameText(kCommonNameTable, entry + 16 * character) : nameText(character, entry);
    if (fault != HudFault::None)
        return;
    // The width returned sizes the name's quad and also places the end piece, which has to follow
    // directly after the text.
    const s32 width = textContext->renderText(listTextWindow, text, picture, 0);
    // Page C begins at (960, 0), so row 26 in video memory is texel row 26 in the quad below.
    picture.rect.x = 960;
    picture.rect.y = 26;
    uploadImage(picture, SourceKind::Text);

    GpuPrimitive& name = result.learnedName[parity];
    setCorners(name, 82, 156, 82 + width, 169);
    setTexels(name, 0, 26, width, 39);
    tint(name, fromCommonTable ? Rgb{128, 128, 0} : Rgb{0, 128, 0});
    result.learnedNameParity = parity;

    const HudMenuLabel& end = menus.menu.menuLabels[kLearnedEndLabel];
    placeLabelQuad(result.learnedEndPiece[parity], resources->resultLayout.learnedNameFrame + width, 156, end.width,
                   end);
    result.learnedEndParity = parity;
}

// Expects a freshly rebuilt record, because the label and money runs are added to without being
// restarted.
void BattleHud::layoutSpoilsPage()
{
    if (!resultStepAllowed(false, 0))
        return;
    ResultScreen& page = result;
    for (const HudLabel& label : resources->hudTables.spoilsLabels)
        page.spoilsLabels.count += composeSheetFrame(label.frame, page.spoilsLabels.pairs, page.spoilsLabels.kCapacity,
                                                     page.spoilsLabels.count, label.x, label.y, 4096);
    page.spoilsLabels.parity = parity;
    // Six places from x 216 and nine from x 192, at eight pixels each, put both units digits in
    // the column at 256. Without a game the party's money reads 0.
    layoutNumber(page.moneyWon, kernel->rewards.moneyGained, 3, 216, 80);
    layoutNumber(page.partyMoney, kernel->links.game ? kernel->links.game->money() : 0, 0, 192, 96);
    page.moneyWon.parity = page.partyMoney.parity = parity;

    const std::array<HudMenuLabel, kMenuLabelCount>& labels = menus.menu.menuLabels;
    prepareTextQuad(page.wordQuads[0], kPageB, textClutWords[0]);
    prepareTextQuad(page.wordQuads[1], kPageB, textClutWords[1]);
    // The label cells come from the menu state and not from the result record, so rebuilding the
    // record leaves them alone.
    placeLabelQuad(page.wordQuads[0][parity], 32, 32, labels[kFoundLabel].width, labels[kFoundLabel]);
    placeLabelQuad(page.wordQuads[1][parity], 184, 64, labels[kMoneyLabel].width, labels[kMoneyLabel]);
    page.wordParity = parity;

    u8 n = 0;
    for (const MergedDrop& drop : kernel->results.drops) {
        if (drop.item == 0)
            continue;
        if (drop.kind >= kSpoilsNameTables.size()) {
            setFault(HudFault::SpoilsKindPastEnd);
            return;
        }
        const ByteSpan name = nameText(kSpoilsNameTables[drop.kind], drop.item);
        if (fault != HudFault::None)
            return;
        prepareTextQuad(page.itemNames[n], kPageA, textClutWords[0]);
        prepareTextQuad(page.itemCounts[n], kPageB, textClutWords[0]);
        VramImage picture = namePicture();
        const s32 width = textContext->renderText(listTextWindow, name, picture, 0);
        picture.rect.x = 896;
        picture.rect.y = static_cast<s16>(256 + kNameHeight * n);
        uploadImage(picture, SourceKind::Text);
        setCorners(page.itemNames[n][parity], 44, 48 + 16 * n, 44 + width, 61 + 16 * n);
        setTexels(page.itemNames[n][parity], 0, kNameHeight * n, width, kNameHeight * n + kNameHeight);
        // The count shows through the digit cells beside the labels; past 9 it runs on past them.
        setCorners(page.itemCounts[n][parity], 148, 48 + 16 * n, 156, 61 + 16 * n);
        // Each digit cell is 8 texels wide, so a count of 3 reads texels 144 to 152.
        setTexels(page.itemCounts[n][parity], 120 + 8 * drop.count, 0, 128 + 8 * drop.count, kNameHeight);
        ++n;
    }
    page.itemLineCount = n;
    page.itemLineParity = parity;
}

void BattleHud::emitCharacterPage()
{
    // Each run goes out with the parity stored at its layout and not the current one, so a page
    // laid out once can be emitted again while the frames alternate.
    const auto emit = [&]<size_t N>(const HudPairRun<N>& group) {
        emitPrimitiveRun(group.pairs, group.kCapacity, group.count, group.parity, 0);
    };
    emit(result.pageFace);
    emit(result.pageLabels);
    emit(result.pageHitPoints);
    emit(result.pageSecond);
    emit(result.pageHitPointsChange);
    emit(result.pageSecondChange);
    for (const ResultStat& stat : result.stats) {
        emitPrimitive(stat.changeBar[stat.barParity], 0);
        emitPrimitive(stat.valueBar[stat.barParity], 0);
        emit(stat.statValue);
        emit(stat.statChange);
    }
}

void BattleHud::emitSpoilsPage()
{
    const auto emit = [&]<size_t N>(const HudPairRun<N>& group, s32 count) {
        emitPrimitiveRun(group.pairs, group.kCapacity, count, group.parity, 0);
    };
    emit(result.spoilsLabels, result.spoilsLabels.kCapacity);
    emit(result.moneyWon, result.moneyWon.count);
    emit(result.partyMoney, result.partyMoney.count);
    for (u8 n = 0; n < std::min<size_t>(result.itemLineCount, kSpoilsLineCount); ++n) {
        emitPrimitive(result.itemNames[n][result.itemLineParity], 0);
        emitPrimitive(result.itemCounts[n][result.itemLineParity], 0);
    }
    for (const HudPrimPair& word : result.wordQuads)
        emitPrimitive(word[result.wordParity], 0);
}

} // namespace corvath
