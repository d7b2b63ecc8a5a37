// The character page that the status, gear and equipment screens show a member or his gear on: portrait, name and
// numbers, the attribute bars (which compare a candidate with what is worn), the equipment names, the riding markers
// and the arrows that say L1 and R1 change the member. It is built over three frames. With a supported main module
// the digit beside the combined figure reads 1 only where 22 x w has wrapped in 16 bits; it is kept so, not made
// tenths.
#include "kernel/state/Attributes.h"
#include "kernel/state/Equipment.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/main/status/PageLayout.h"
#include "menufiles/MenuFiles.h"
#include "text/tables/KernelNameTables.h"

namespace corvath {

namespace {

using namespace page_layout;

constexpr s32 kFullScale = 4096;
constexpr s32 kDigitStep = 8;
constexpr s32 kPortraitBox = 48;
constexpr s32 kTextHeight = 13;
constexpr Rgb kDarkened = Rgb::grey(64);
constexpr Rgb kDimmed = Rgb::grey(32);
constexpr u16 kBlendHalf = 0x20;
constexpr int kArrowUpFrame = 229;
constexpr int kArrowDownFrame = 227;
constexpr int kLeftArrowFrame = 356;
constexpr int kRightArrowFrame = 357;
constexpr size_t kArrowPrimitives = 2;
constexpr s32 kBarHeight = 6;
constexpr s32 kBarLength = 6400;

constexpr s32 kEquipmentNameRowBase = 12;

// How one number is drawn on a member's page and on a gear's; gearShift is added to the place that
// the table gives for the member's page.
struct NumberShape {
    s32 digits;
    bool packed;
    s32 gearDigits;
    bool gearPacked;
    ScreenPoint gearShift;
};
/// The page's eight numbers by their place; a gear's page puts its own figures at the first four and the seventh.
constexpr std::array<NumberShape, kNumberCount> kPageNumbers{{
    {3, false, 5, false, {-16, 0}},
    {3, true, 5, true, {-56, 8}},
    {2, false, 4, false, {-24, 8}},
    {2, true, 4, true, {-56, 16}},
    {3, false, 3, false, {-24, 0}},
    {7, false, 7, false, {-24, 0}},
    {3, false, 5, false, {-16, 8}},
    {8, false, 8, false, {-24, 0}},
}};
constexpr size_t kCombinedPlace = 6;
// The digit beside the combined figure has a ninth list of its own, after those of the eight
// numbers.
constexpr size_t kCombinedDigit = 8;

// The raw texture bit must go, because with it the GPU ignores the primitive's colour and the
// dimming would not show. Bits 5 and 6 of the texture page choose the blend, so they are cleared
// before the new mode is put in.
void dim(GpuPrimitive& primitive)
{
    primitive.command = static_cast<u8>((primitive.command & ~gpu::kRawTexture) | gpu::kSemiTransparent);
    primitive.texturePage = static_cast<u16>((primitive.texturePage & ~0x60) | kBlendHalf);
    primitive.setColour(kDimmed);
}

void colourAll(std::vector<GpuPrimitive>& list, Rgb colour)
{
    for (GpuPrimitive& primitive : list)
        primitive.setColour(colour);
}

// The upper two corners take the colour and the lower two are black, so the bar fades downwards
// over its six pixels.
GpuPrimitive shadedBar(s32 x, s32 y, s32 width, Rgb top)
{
    GpuPrimitive bar{};
    bar.command = gpu::kFlatQuad | gpu::kGouraud;
    setQuadVertices(bar, x, y, width, kBarHeight);
    bar.vertices[0].colour = bar.vertices[1].colour = top;
    bar.vertices[2].colour = bar.vertices[3].colour = Rgb{};
    centreLayerEntries(std::span(&bar, 1), 0);
    return bar;
}

// Works in whole percent, then in pixels, rounding down both times; the largest value gives 64
// pixels. For 50 out of 80 the percentage is 62 and the width 62 x 6400 / 10000 = 39. If all
// values are zero the width is 0, which also avoids the division.
s32 barWidth(u32 value, u32 largest)
{
    return largest == 0 ? 0 : static_cast<s32>(value * 100 / largest * kBarLength / 10000);
}

/// Which record byte each row of the names shows, and from which name table.
struct NameRow {
    size_t offset;
    // A negative table marks a row that names no item; drawEquipmentNames tests for it before it
    // uses the offset.
    s32 table;
};

// Member layouts 0 and 1 share one list, whose fifth row is read only in layout 0, where it stands
// for the gear's name. Gear layout 1 drops the byte at 15 from layout 0, and the remaining layout
// lists the four bytes from 4 on.
std::array<NameRow, 5> nameRowsOf(bool isGear, s32 layout)
{
    if (!isGear && layout == 2)
        return {{{111, kWeaponNames}, {112, kWeaponNames}, {113, kWeaponNames}, {114, kWeaponNames}, {0, -1}}};
    if (!isGear)
        return {{{106, kWeaponNames}, {116, kAccessoryNames}, {117, kAccessoryNames}, {118, kAccessoryNames}, {0, -1}}};
    switch (layout) {
    case 0:
        return {{{12, kGearWeaponNames},
                 {15, kGearWeaponNames},
                 {9, kGearPartNames},
                 {10, kGearPartNames},
                 {11, kGearPartNames}}};
    case 1: return {{{12, kGearWeaponNames}, {9, kGearPartNames}, {10, kGearPartNames}, {11, kGearPartNames}, {0, -1}}};
    default:
        return {{{4, kGearWeaponNames}, {5, kGearWeaponNames}, {6, kGearWeaponNames}, {7, kGearWeaponNames}, {0, -1}}};
    }
}

} // namespace

void MainMenu::computeMemberAttributes(s32 slot)
{
    GameState* game = services.gameState;
    const u8 character = partySlots[static_cast<size_t>(slot)];
    if (!game || !menuFiles || character >= kCharacterCount)
        return;
    applyEquipmentEffects(*game, character, menuFiles->equipment);
    const CharacterAttributes a =
        computeCharacterAttributes(*game, character, !services.menuFixes.agilityShownCapped, modFilesFlag());
    // This order is the row order of the bars, and attributeSnapshot is compared with it index by
    // index. Agility must stay last, because a gear's page draws only the first six rows.
    attributeValues = {a.attack, a.hit, a.defence, a.evade, a.ether, a.etherDefence, a.agility};
}

// The bars are drawn from attributeValues as they stand, so these must have been worked out for
// this slot before the page is revealed.
MenuScreen MainMenu::revealCharacterPage(s32 slot, bool isGear)
{
    drawPageStats(slot, isGear);
    drawRidingMarker(slot, isGear);
    co_await suspendUntilNextFrame();
    drawAttributeBars(false, false, isGear);
    co_await suspendUntilNextFrame();
    drawEquipmentNames(slot, 0, false, isGear);
}

void MainMenu::drawPageStats(s32 slot, bool isGear)
{
    const u8 character = partySlots[static_cast<size_t>(slot)];
    // An empty slot holds a number outside the characters; the page then keeps what was drawn
    // before, and pageStatsShown does not change.
    if (!menuFiles || !services.gameState || character >= kCharacterCount)
        return;
    const MainModuleTables& tables = menuFiles->mainTables;
    const SpriteSheet& sheet = menuFiles->sheet;
    PageStats& page = pageStats;

    page.slotFrame.clear();
    sheet.drawFrame(kFirstSlotFrame + slot, isGear ? 0 : 24, 14, kFullScale, page.slotFrame);
    if (!page.slotFrame.empty()) {
        GpuPrimitive& box = page.slotFrame.front();
        // The frame's first primitive keeps its top left corner and is stretched to the 48 x 48
        // box; queuePageStats sends only this one.
        setQuadVertices(box, box.vertices[0].x, box.vertices[0].y, kPortraitBox, kPortraitBox);
    }
    centreLayerEntries(page.slotFrame, 0);

    const ScreenPoint nameAt = pointAt(tables.block151304, kNamePlace);
    // The gear's name has image rows of its own for each slot, apart from the members'. Like the
    // portrait, it stands 24 pixels further left on a gear's page.
    setNameQuad(page.nameQuad, isGear ? kGearNameRows + slot : slot, nameIndexOf(slot, isGear),
                nameAt.x - (isGear ? 24 : 0), nameAt.y, isGear ? kGearNameWidth : kMemberNameWidth);

    page.decorations.clear();
    // The table holds the member's frames first and the gear's after them, but both sets share the
    // same places, so only the frame index takes the offset.
    const size_t set = isGear ? kDecorationCount : 0;
    for (size_t k = 0; k < kDecorationCount; ++k) {
        const s32 frame = tables.block152476.at<s32>(set + k);
        const ScreenPoint at = pointAt(tables.block152476, kDecorationPlaces + 2 * k);
        if (static_cast<u32>(frame) != kNoFrame)
            sheet.drawFrame(frame, at.x, at.y, kFullScale, page.decorations);
    }
    centreLayerEntries(page.decorations, 0);

    const GameState& game = *services.gameState;
    const CharacterRecord& record = game.character(character);
    const std::optional<u8> gearIndex = gearOfSlot(slot);
    // Null on a member's page and where the slot has no gear; the values below are replaced only
    // when it is set.
    const GearRecord* gear = isGear && gearIndex ? &game.gear(*gearIndex) : nullptr;
    const u32 sum = u32{record.baseWeight} + record.addedWeight;
    // The product is cut to 16 bits, so it wraps once 10 x sum + carried121 reaches 2979. A sum of
    // 60 with 5 carried gives 22 x 605 = 13310, shown without a supported module as 133 and the
    // digit 1.
    const u16 combined = static_cast<u16>(22 * (10 * sum + record.carried121));
    const bool supported = menuFiles->isSupportedMainModule;
    std::array<u32, kNumberCount> values{record.stats[0],
                                         record.stats[1],
                                         record.stats[2],
                                         record.stats[3],
                                         record.level,
                                         record.toNextLevel,
                                         supported ? sum : combined / 100u,
                                         record.experience};
    // Places 4, 5 and 7 are left alone, so level, next level and experience remain the member's on
    // a gear's page.
    if (gear) {
        values[0] = gear->hp;
        values[1] = gear->maxHp;
        values[2] = gear->fuel;
        values[3] = gear->maxFuel;
        values[kCombinedPlace] = gear->firstPartWord;
    }
    // This clears the ninth list too, so no digit from a member's page stays on a gear's, which
    // draws none there.
    for (std::vector<GpuPrimitive>& list : page.numbers)
        list.clear();
    for (size_t k = 0; k < kNumberCount; ++k) {
        const NumberShape& shape = kPageNumbers[k];
        ScreenPoint at = pointAt(tables.block152476, kNumberPlaces + 2 * k);
        if (isGear) {
            at.x += shape.gearShift.x;
            at.y += shape.gearShift.y;
        }
        const s32 count = isGear ? shape.gearDigits : shape.digits;
        // Start and count together make nine, so the lowest digits are the ones drawn: a count of
        // 3 starts at 6, a count of 7 at 2.
        drawDigits(page.numbers[k], values[k], 9 - count, count, at.x, at.y, isGear ? shape.gearPacked : shape.packed);
        if (k == kCombinedPlace && !isGear) {
            // With a supported module, a sum of 300 with nothing carried gives 66000, which wraps
            // to 464; 464 / 100 = 4 is below 300, so the digit is 1. Unwrapped, the quotient is
            // never below the sum.
            const u32 digit = supported ? (combined / 100u < sum ? 1 : 0) : combined % 100 / 10;
            sheet.drawFrame(static_cast<int>(digit), at.x + 32, at.y, kFullScale, page.numbers[kCombinedDigit]);
            centreLayerEntries(page.numbers[kCombinedDigit], 0);
        }
    }
    pageStatsShown = 1;
}

void MainMenu::drawRidingMarker(s32 slot, bool isGear)
{
    // Cleared before the tests, so that a member's page drawn after a gear's has no markers left
    // to queue.
    pageStats.ridingMarkers.clear();
    if (!isGear || !menuFiles || !services.gameState)
        return;
    const bool riding = services.gameState->partySlotInGear(homeOrder[static_cast<size_t>(slot)] % kSlotCount) != 0;
    for (s32 k = 0; k < 2; ++k) {
        std::vector<GpuPrimitive> marker;
        const s32 frame = menuFiles->mainTables.block151304.at<s32>(kRidingFrames + static_cast<size_t>(k));
        menuFiles->sheet.drawFrame(frame, 120 + 32 * k, 90, kFullScale, marker);
        // A blank primitive stands in for a frame that draws nothing, because front() needs an
        // element.
        if (marker.empty())
            marker.emplace_back();
        GpuPrimitive& primitive = marker.front();
        // The second marker means riding and the first not riding; the one that does not apply is
        // dimmed.
        if ((k == 1) != riding)
            dim(primitive);
        pageStats.ridingMarkers.push_back(primitive);
    }
    centreLayerEntries(pageStats.ridingMarkers, 0);
}

// Each bar is scaled to the largest figure among the rows, counting worn and candidate figures
// alike when they are compared, so both fit the same 64 pixels. Rows are 8 pixels apart.
void MainMenu::drawAttributeBars(bool equipmentLayout, bool showCandidate, bool isGear)
{
    if (!menuFiles)
        return;
    const MainModuleTables& tables = menuFiles->mainTables;
    const SpriteSheet& sheet = menuFiles->sheet;
    AttributeBars& view = attributeBars;
    const size_t rows = isGear ? 6 : 7;
    const s32 d = equipmentLayout ? 128 : 152;
    const s32 down = equipmentLayout ? 144 : 38;
    // Compared, the figures worn are those taken when the list opened, and the candidate's are the figures now.
    const std::array<u16, 7>& current = showCandidate ? attributeSnapshot : attributeValues;
    u32 largest = 0;
    for (size_t j = 0; j < rows; ++j) {
        largest = std::max<u32>(largest, current[j]);
        if (showCandidate)
            largest = std::max<u32>(largest, attributeValues[j]);
    }
    // Emptying the whole view also drops the seventh row's flag and comparisonShown, which an
    // earlier member's page or comparison may have set.
    view = {};
    const ScreenPoint barAt = pointAt(tables.block150848, kBarPlace);
    const ScreenPoint numberAt = pointAt(tables.block150848, kBarNumberPlace);
    for (size_t j = 0; j < rows; ++j) {
        const s32 step = 8 * static_cast<s32>(j);
        const bool odd = j % 2 == 1;
        const ScreenPoint labelAt = pointAt(tables.block150848, 2 * j);
        sheet.drawFrame(tables.block152668.at<s32>(isGear ? 7 + j : j), labelAt.x + d, labelAt.y + down, kFullScale,
                        view.labels[j]);
        // Odd rows have their label and number darkened, so that neighbouring rows can be told
        // apart.
        if (odd)
            colourAll(view.labels[j], kDarkened);
        centreLayerEntries(view.labels[j], 0);

        const u32 shownValue = attributeValues[j];
        const u32 worn = current[j];
        const s32 barX = barAt.x + d;
        const s32 barY = barAt.y + down + step;
        const s32 width = barWidth(shownValue, largest);
        view.bars[j] = shadedBar(barX, barY, width, {255, 128, 128});
        const s32 numberX = numberAt.x + d;
        const s32 numberY = numberAt.y + down + step;
        drawDigits(view.numbers[j], shownValue, 5, 4, numberX, numberY, false);
        if (odd)
            colourAll(view.numbers[j], kDarkened);

        if (showCandidate) {
            const bool better = shownValue > worn;
            const u32 difference = better ? shownValue - worn : worn - shownValue;
            const s32 change = barWidth(difference, largest);
            // A gain covers the end of the bar in blue, and a loss goes on from its end in red.
            // From 40 worn to 50 the bar is 64 wide and the blue part 12, starting at 52. From 50
            // to 40 the bar is 51 wide and the red part runs from there to 63.
            view.comparisonBars[j] = shadedBar(better ? barX + width - change : barX + width, barY, change,
                                               better ? Rgb{0, 0, 255} : Rgb{255, 0, 0});
            // Equal figures get neither arrow nor number, and their comparison bar has no width.
            if (difference != 0) {
                std::vector<GpuPrimitive>& list = view.comparisonNumbers[j];
                sheet.drawFrame(better ? kArrowUpFrame : kArrowDownFrame, numberX + 32, numberY, kFullScale, list);
                drawDigits(list, difference, 0, 9, numberX + 32 + kDigitStep, numberY, true);
                colourAll(list, better ? Rgb{64, 64, 128} : Rgb{128, 64, 64});
                centreLayerEntries(list, 0);
            }
            view.comparisonShown = 1;
        }
        view.rowShown[j] = 1;
    }
    attributeBarsShown = 1;
}

void MainMenu::drawEquipmentNames(s32 slot, s32 layout, bool useCandidates, bool isGear)
{
    const u8 character = partySlots[static_cast<size_t>(slot)];
    if (!menuFiles || !services.gameState || character >= kCharacterCount)
        return;
    const std::optional<u8> gear = gearOfSlot(slot);
    const s32 x = layout == 0 ? 208 : 40;
    const size_t rows = layout == 0 ? 5 : 4;
    // The shorter layouts never reach the fifth row in the loop, so a name left there by layout 0
    // is hidden here.
    if (layout != 0)
        equipmentNameShown[4] = 0;
    const std::array<NameRow, 5> ids = nameRowsOf(isGear, layout);
    const size_t firstY = layout == 0 ? 0 : kNameRowsOfLayout0 + kNameRowsOfLayout * static_cast<size_t>(layout - 1);
    std::fill(textImageSmall.pixels.begin(), textImageSmall.pixels.end(), u16{0});
    for (size_t row = 0; row < rows; ++row) {
        TextSprite& sprite = equipmentNames[row];
        const s32 y = menuFiles->mainTables.block150920.at<s32>(firstY + row);
        equipmentNameShown[row] = 0;
        if (ids[row].table < 0) {
            // A member's fifth row is his gear's name, from the party's name images.
            if (gear) {
                setNameQuad(sprite.front, kGearNameRows + slot, kCharacterCount + *gear, x, y, kGearNameWidth);
                sprite.copyFrontToBack();
                equipmentNameShown[row] = 1;
            }
            continue;
        }
        u8* byte = isGear && !gear ? nullptr : equipmentByte(slot, isGear, ids[row].offset);
        u8 item = byte ? *byte : 0;
        // With useCandidates the item comes from the snapshot, and the live byte only tells
        // whether there is a record to show.
        if (useCandidates && byte)
            item = equipmentSnapshotByte(isGear, ids[row].offset);
        const ByteSpan name =
            services.text.nameTables ? services.text.nameTables->message(ids[row].table, item) : ByteSpan{};
        sprite.width = static_cast<u8>(renderTextImage(textLineSmall, textImageSmall, name, row & 1));
        // Two rows share one image, the even one drawn first, so it is loaded after the odd one.
        // Row 4 has no partner and is loaded alone. Rows 0 and 1 go to x 320, rows 2 and 3 to x
        // 352, and row 4 below the first pair at y 52.
        const bool last = row % 2 == 1 || row == 4;
        if (last) {
            textImageSmall.rect = VramRect::of(row == 4 ? 320 : 320 + 32 * static_cast<s32>(row / 2),
                                               row == 4 ? 52 : 39, 28, kTextHeight);
            loadImage(textImageSmall, SourceKind::Text);
            // The next pair is drawn into the same image and would otherwise lie over these names.
            std::fill(textImageSmall.pixels.begin(), textImageSmall.pixels.end(), u16{0});
        }
        sprite.setCell(static_cast<s32>(row), kEquipmentNameRowBase);
        setQuadCorners(sprite.front.corners, x, y, sprite.width, kTextHeight);
        sprite.flip(*this);
        equipmentNameShown[row] = 1;
    }
    equipmentNamesShown = 1;
}

void MainMenu::showMemberArrows(s32 row, s32 kind)
{
    const s32 count = kind == 0 ? memberCount : gearMemberCount;
    // With a single member there is nothing to change to, so no arrows are made; arrows already
    // shown are not hidden by this return.
    if (count == 1 || !menuFiles)
        return;
    const MainModuleTables& tables = menuFiles->mainTables;
    const s32 y = tables.block151188.at<s32>(static_cast<size_t>(std::clamp(row, 0, 3)));
    // Each arrow takes two primitives of its frame, so the right one always starts at the third.
    memberArrows.clear();
    for (size_t k = 0; k < 2; ++k) {
        menuFiles->sheet.drawFrame(k == 0 ? kLeftArrowFrame : kRightArrowFrame, tables.block151304.at<s32>(kArrowX + k),
                                   y, kFullScale, memberArrows);
        memberArrows.resize(kArrowPrimitives * (k + 1));
    }
    centreLayerEntries(memberArrows, 0);
    memberArrowsActive = 1;
    memberArrowsShown = 1;
}

void MainMenu::hideMemberArrows()
{
    // Only the flags are cleared; the primitives stay in the list until showMemberArrows builds it
    // anew.
    if (!memberArrowsActive)
        return;
    memberArrowsActive = 0;
    memberArrowsShown = 0;
}

// Empties what was drawn but leaves pageStatsShown, attributeBarsShown and equipmentNamesShown as
// they are. Bars and names then queue nothing, because their row flags are off.
void MainMenu::resetCharacterPage()
{
    pageStats = {};
    attributeBars = {};
    equipmentNames = {};
    equipmentNameShown = {};
}

void MainMenu::queuePageStats()
{
    if (!pageStatsShown)
        return;
    // The list is empty if the sheet drew nothing for the slot's frame, so it is tested before
    // front().
    if (!pageStats.slotFrame.empty())
        transformEntry(pageStats.slotFrame.front(), true, LayerLists::kSpriteLayer);
    transformEntry(pageStats.nameQuad, true, LayerLists::kSpriteLayer);
    transformEntries(pageStats.decorations);
    for (std::vector<GpuPrimitive>& list : pageStats.numbers)
        transformEntries(list);
    transformEntries(pageStats.ridingMarkers);
}

void MainMenu::queueAttributeBars()
{
    if (!attributeBarsShown)
        return;
    AttributeBars& view = attributeBars;
    for (size_t j = 0; j < AttributeBars::kRows; ++j) {
        // A gear's page leaves the seventh row unflagged, so its empty bar is not queued.
        if (!view.rowShown[j])
            continue;
        transformEntries(view.labels[j]);
        transformEntry(view.bars[j], true, LayerLists::kSpriteLayer);
        transformEntries(view.numbers[j]);
        if (view.comparisonShown) {
            transformEntry(view.comparisonBars[j], true, LayerLists::kSpriteLayer);
            transformEntries(view.comparisonNumbers[j]);
        }
    }
}

void MainMenu::queueEquipmentNames()
{
    if (!equipmentNamesShown)
        return;
    for (size_t row = 0; row < equipmentNames.size(); ++row) {
        if (equipmentNameShown[row])
            transformEntry(equipmentNames[row].front, true, LayerLists::kSpriteLayer);
    }
}

void MainMenu::queueMemberArrows()
{
    if (memberArrowsShown)
        transformEntries(memberArrows);
}

} // namespace corvath
