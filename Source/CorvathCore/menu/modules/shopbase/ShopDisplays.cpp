// The shops' display elements: each drawing helper rebuilds one element, and the queues hand the shown ones to layer
// 4 every frame without building anything.
#include "kernel/state/CharacterRecord.h"
#include "menu/modules/shopbase/ShopBase.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

constexpr s32 kTextHeight = 13;
constexpr s32 kFullScale = 4096;
constexpr s32 kHalfScale = 2048;
constexpr s32 kDigitStep = 8;

constexpr s32 kRowNameX = 36;
constexpr s32 kRowNumberX = 140;
constexpr s32 kRowsTop = 50;
constexpr s32 kRowStep = 13;
/// The rows' cells: page 6, even rows at x 384 and odd ones at x 408, from y 128.
constexpr s32 kShadedRows = 128;
constexpr s16 kEvenCellX = 384;
constexpr s16 kOddCellX = 408;

constexpr s32 kRowCountX = 180;
constexpr s32 kRowCountTop = 54;

constexpr int kFirstPointerFrame = 347;
constexpr s32 kPointerRestPhase = 4;
/// The phase steps down on the call after the counter reaches this.
constexpr s32 kPointerCallsPerPhase = 5;
constexpr s32 kPointerX = 28;

constexpr int kScrollThumbFrame = 263;
constexpr s32 kScrollThumbX = 12;
constexpr s32 kScrollThumbWidth = 8;
// Also the track's length: `drawScrollBar` scales the thumb's travel from it.
constexpr s32 kWholeThumb = 100;
// A 60-high thumb leaves 40 of the track to travel, which is the 4000 / 10000 in `drawScrollBar`;
// the two must change together.
constexpr s32 kScrollingThumb = 60;

constexpr int kFirstFaceFrame = 334;
constexpr s32 kFacesY = 166;
constexpr s32 kFaceBoxSize = 24;
constexpr s32 kFaceBoxBottom = 188;
constexpr Rgb kFaceBoxRed{255, 0, 0};
constexpr u8 kPolyline = gpu::kLine | gpu::kPolyline;

constexpr int kEquippedMarkFrame = 14;
constexpr s32 kEquippedMarkOffset = 14;
constexpr s32 kEquippedMarkY = 180;

constexpr s32 kStatDifferenceX = 73;
constexpr s32 kStatDifferenceStep = 26;
constexpr std::array<s32, 2> kStatDifferenceY{190, 198};
constexpr Rgb kDecreaseTint{64, 64, 128};
constexpr Rgb kIncreaseTint{128, 64, 64};

constexpr Rgb kWhite{255, 255, 255};
constexpr int kSmallCursorFrame = 264;

constexpr s32 kDescriptionX = 44;
constexpr s32 kDescriptionY = 18;
constexpr s32 kSalePriceX = 152;
constexpr s16 kOwnedCountImageX = 408;
constexpr s16 kOwnedCountImageY = 180;
constexpr s32 kOwnedCountX = 248;
constexpr s32 kOwnedCountY = 142;

void clearPixels(VramImage& image)
{
    std::fill(image.pixels.begin(), image.pixels.end(), u16{0});
}

/// A line through three points of the 320 x 224 picture.
GpuPrimitive threePointLine(std::array<std::array<s32, 2>, 3> points, Rgb colour)
{
    GpuPrimitive line;
    line.command = kPolyline;
    line.lineCount = 3;
    line.setColour(colour);
    for (size_t k = 0; k < points.size(); ++k) {
        // A quad without size puts all its corners on the point, so the first one gives the point
        // in the same coordinates that the sprites use.
        QuadCorners corner{};
        setQuadCorners(corner, points[k][0], points[k][1], 0, 0);
        line.corners[k] = corner[0];
    }
    return line;
}

} // namespace

// This clears only the pixels in memory. The rows' sprites and shown flags stay as they are, and
// nothing is loaded to VRAM.
void ShopBase::clearRowImages()
{
    clearPixels(textImageMedium);
}

// Name and number share one image, the name in plane 0 and the number in plane 1, so the image is
// cleared once, rendered twice and then loaded once. `row` must be 0 to 7, as it indexes `rows`
// unchecked.
void ShopBase::drawListRow(s32 row, ByteSpan name, u32 number, u8 nameStyle, u8 numberStyle)
{
    ListRow& shownRow = rows[static_cast<size_t>(row)];
    clearPixels(textImageMedium);
    shownRow.name.width = static_cast<u8>(renderTextImage(textLineMedium, textImageMedium, name, 0));
    const std::array<u16, 5> codes = numberToTextCodes(number);
    // The code buffer is shared scratch space: each user clears it, encodes its digits and closes
    // the text with a 0 before rendering.
    codeBuffer.clear();
    encodeTextCodes(services.text, codes, codeBuffer);
    codeBuffer.push_back(0);
    shownRow.number.width = static_cast<u8>(renderTextImage(textLineMedium, textImageMedium, codeBuffer, 1));
    // Two rows share each line of cells: row 0 goes to (384, 128), row 5 to (408, 154). The place
    // must be set before the load, because other texts move the same image elsewhere.
    textImageMedium.rect =
        VramRect::of(row % 2 ? kOddCellX : kEvenCellX, kShadedRows + kTextHeight * (row / 2), 40, kTextHeight);
    loadImage(textImageMedium, SourceKind::Text);

    const s32 y = kRowsTop + kRowStep * row;
    for (auto [sprite, x, style] :
         {std::tuple{&shownRow.name, kRowNameX, nameStyle}, std::tuple{&shownRow.number, kRowNumberX, numberStyle}}) {
        sprite->setCellShaded(row, kShadedRows, style);
        setQuadCorners(sprite->front.corners, x, y, sprite->width, kTextHeight);
        sprite->flip(*this);
    }
    shownRow.shown = 1;
}

void ShopBase::drawRowCount(s32 row, s32 frame, u32 count)
{
    std::vector<GpuPrimitive>& list = rowCounts[static_cast<size_t>(row)];
    // Clearing comes before the check for menu files, so a row without a sheet shows no count
    // instead of an old one.
    list.clear();
    if (!menuFiles)
        return;
    const SpriteSheet& sheet = menuFiles->sheet;
    const s32 y = kRowCountTop + kRowStep * row - menuFiles->layoutShift;
    sheet.drawFrame(frame, kRowCountX, y, kFullScale, list);
    // Digits are the sheet's frames 0 to 9. A count of 42 puts 4 at x 188 and 2 at x 196; a count
    // of 7 leaves x 188 empty and keeps its digit at 196, so the units line up.
    if (count > 9)
        sheet.drawFrame(static_cast<int>(count / 10 % 10), kRowCountX + 8, y, kFullScale, list);
    sheet.drawFrame(static_cast<int>(count % 10), kRowCountX + 16, y, kFullScale, list);
    centreLayerEntries(list, 0);
}

// The next pointer drawn starts from frame 351, the rest phase, and keeps it for five draws.
void ShopBase::resetListPointer()
{
    listPointer.phase = kPointerRestPhase;
    listPointer.counter = 0;
}

// Each call also advances the animation, so its speed follows how often this is called, not how
// often the pointer is queued. After a reset the sixth call moves from phase 4 to 3; from then on
// each phase lasts six calls, and 0 wraps to 4, which makes a cycle of 30 calls.
void ShopBase::drawListPointer(s32 row)
{
    if (++listPointer.counter > kPointerCallsPerPhase) {
        listPointer.counter = 0;
        listPointer.phase = listPointer.phase == 0 ? kPointerRestPhase : listPointer.phase - 1;
    }
    if (menuFiles) {
        scratchList.clear();
        menuFiles->sheet.drawFrame(kFirstPointerFrame + listPointer.phase, kPointerX, kRowsTop + kRowStep * row,
                                   kFullScale, scratchList);
        // The quad is copied out because the scratch list is reused by other elements. If the
        // frame yields nothing, the pointer keeps its previous quad.
        if (!scratchList.empty()) {
            listPointer.quad = scratchList.front();
            centreLayerEntries(std::span(&listPointer.quad, 1), 0);
        }
    }
    listPointer.shown = 1;
}

// With 18 entries and `top` 5, 5 * 100 / 10 is 50, of which four tenths are 20, so the thumb
// starts at y 70. At the last top, 10, it starts at 90 and ends at 150, the track's end. `top`
// must lie between 0 and `count` - 8 for the thumb to stay on the track.
void ShopBase::drawScrollBar(s32 count, s32 top)
{
    s32 y = kRowsTop;
    s32 height = kWholeThumb;
    // Eight entries or fewer fill the track with a thumb 100 high, and this test also keeps the
    // divisor above 0.
    if (count > kListRows) {
        height = kScrollingThumb;
        y = kRowsTop + top * kWholeThumb / (count - kListRows) * 4000 / 10000;
    }
    if (menuFiles) {
        scratchList.clear();
        menuFiles->sheet.drawFrame(kScrollThumbFrame, kScrollThumbX, y, kFullScale, scratchList);
        if (!scratchList.empty())
            scrollThumb = scratchList.front();
    }
    // The frame supplies the thumb's texture; its size is then replaced by the wanted height.
    // Centring follows, since it has to work on the final vertices.
    setQuadVertices(scrollThumb, kScrollThumbX, y, kScrollThumbWidth, height);
    centreLayerEntries(std::span(&scrollThumb, 1), 0);
    scrollThumbShown = 1;
}

void ShopBase::drawNumber9(u32 value, s32 x, s32 y)
{
    totalCost.clear();
    setNumberDigits(value);
    for (size_t k = 0; menuFiles && k < digits.size(); ++k) {
        // A blank digit is skipped but keeps its 8 pixels, so the number stays aligned on the
        // right whatever its length.
        if (digits[k] != kBlankDigit)
            menuFiles->sheet.drawFrame(digits[k], x + 3 + kDigitStep * static_cast<s32>(k), y, kFullScale, totalCost);
    }
    centreLayerEntries(totalCost, 0);
    // `queueShopSprites` takes the total only in state 1, so drawing a new total also hides one
    // that was showing until the state is raised again.
    totalCostState = 2;
}

void ShopBase::drawMoneyLines(u32 a, u32 b, u32 c)
{
    const std::array<u32, 3> values{a, b, c};
    for (size_t n = 0; n < values.size(); ++n) {
        std::vector<GpuPrimitive>& list = moneyFigures[n];
        list.clear();
        // A figure without a position in the layout is left empty, as its list has already been
        // cleared. The fourth figure is not touched here, although the queue hands it over with
        // these three.
        if (!menuFiles || n >= moneyX.size() || n >= moneyY.size())
            continue;
        setNumberDigits(values[n]);
        for (size_t k = 0; k < digits.size(); ++k) {
            if (digits[k] != kBlankDigit)
                menuFiles->sheet.drawFrame(digits[k], moneyX[n] + kDigitStep * static_cast<s32>(k), moneyY[n],
                                           kFullScale, list);
        }
        centreLayerEntries(list, 0);
    }
    moneyShown = 1;
}

// The line runs from 8 left of the second figure's x to 78 right of it, 9 below its y: a figure at
// (200, 100) gets a line from 192 to 278 at y 109. The positions must be set first; without them
// the line stays as it was. It is queued under `moneyShown`, together with the figures.
void ShopBase::buildMoneyLine()
{
    if (moneyX.size() < 2 || moneyY.size() < 2)
        return;
    const s32 x = moneyX[1];
    const s32 y = moneyY[1] + 9;
    moneyLine = {};
    moneyLine.command = gpu::kLine;
    moneyLine.setColour(kWhite);
    QuadCorners corners{};
    setQuadCorners(corners, x - 8, y, 86, 0);
    moneyLine.corners[0] = corners[0];
    moneyLine.corners[1] = corners[1];
}

void ShopBase::drawSpriteRow(std::span<const u8> frames, std::span<const s32> xs, std::span<const s32> ys)
{
    spriteRow.clear();
    // The shortest of the three spans ends the row, so a frame without a position is not drawn.
    for (size_t i = 0; menuFiles && i < frames.size() && i < xs.size() && i < ys.size(); ++i)
        menuFiles->sheet.drawFrame(frames[i], xs[i], ys[i], kFullScale, spriteRow);
    centreLayerEntries(spriteRow, 0);
}

// Each box is two open lines, one for the top and right sides and one for the left and bottom. At
// x 70 it spans 70 to 94 and 166 to 188. Boxes from `count` on keep their earlier shape, and none
// is seen until `drawWearers` sets its flag.
void ShopBase::buildFaceBoxes(std::span<const s32> xs, s32 count)
{
    for (size_t n = 0; n < faceBoxes.size() && n < xs.size() && static_cast<s32>(n) < count; ++n) {
        const s32 x = xs[n];
        faceBoxes[n] = {
            threePointLine({{{x, kFacesY}, {x + kFaceBoxSize, kFacesY}, {x + kFaceBoxSize, kFaceBoxBottom}}},
                           kFaceBoxRed),
            threePointLine({{{x, kFacesY}, {x, kFaceBoxBottom}, {x + kFaceBoxSize, kFaceBoxBottom}}}, kFaceBoxRed)};
    }
}

// `lastCharacter` is included, so raising it by one per call lets the row grow. Absent characters
// leave no gap: with 0, 2 and 3 present, character 2 is drawn with frame 336 at the second
// position.
void ShopBase::drawFaceRow(s32 lastCharacter)
{
    faceRow.clear();
    size_t n = 0;
    for (s32 c = 0; c <= lastCharacter && c < static_cast<s32>(kCharacterCount); ++c) {
        if (!present[static_cast<size_t>(c)] || n >= faceX.size())
            continue;
        if (menuFiles)
            menuFiles->sheet.drawFrame(kFirstFaceFrame + c, faceX[n], kFacesY, kFullScale, faceRow);
        ++n;
    }
    centreLayerEntries(faceRow, 0);
    // This flag does more than show the faces: `queueShopSprites` hands over the list rows,
    // description, money and counts only while it is set.
    faceRowShown = 1;
}

// The masks count characters while boxes and marks count faces, so each bit is carried over
// through `presentCharacters`. With 0, 2 and 3 present, a mask of 4 lights the box of face 1.
// Characters past the ninth present one get neither box nor mark.
void ShopBase::drawWearers(u16 mask, u16 equipped)
{
    equippedMarks.clear();
    faceBoxShown.fill(0);
    const std::vector<u8> characters = presentCharacters(kBoxedFaces);
    for (size_t n = 0; n < characters.size(); ++n) {
        const u8 c = characters[n];
        faceBoxShown[n] = (mask >> c) & 1;
        if ((equipped >> c) & 1 && menuFiles && n < faceX.size())
            menuFiles->sheet.drawFrame(kEquippedMarkFrame, faceX[n] + kEquippedMarkOffset, kEquippedMarkY, kFullScale,
                                       equippedMarks);
        // The old figures of these faces go too, so stat differences must be drawn after this
        // call, not before it.
        statDifferences[n][0].clear();
        statDifferences[n][1].clear();
    }
    centreLayerEntries(equippedMarks, 0);
}

// `face` must be 0 to 8 and `line` 0 for the weapon figure or 1 for the accessory figure, as both
// index the array unchecked. Face 2 starts at x 125.
void ShopBase::drawStatDifference(s32 face, s32 line, u32 difference, bool decrease)
{
    std::vector<GpuPrimitive>& list = statDifferences[static_cast<size_t>(face)][static_cast<size_t>(line)];
    list.clear();
    if (!menuFiles)
        return;
    setNumberDigits(difference);
    const s32 x = kStatDifferenceX + kStatDifferenceStep * face;
    for (size_t k = 0; k < 3; ++k) {
        // Only the last three places are drawn: 1234 would show as 234, and the blank places of a
        // shorter number are skipped.
        const u8 digit = digits[digits.size() - 3 + k];
        if (digit != kBlankDigit)
            menuFiles->sheet.drawFrame(digit, x + kDigitStep * static_cast<s32>(k),
                                       kStatDifferenceY[static_cast<size_t>(line)], kFullScale, list);
    }
    // A tint shows only on texels that the colour modulates.
    for (GpuPrimitive& digit : list) {
        digit.command &= static_cast<u8>(~gpu::kRawTexture);
        digit.setColour(decrease ? kDecreaseTint : kIncreaseTint);
    }
    centreLayerEntries(list, 0);
}

// Clearing the image also wipes the sale price from its second plane, so a price has to be drawn
// after the description. `descriptionShown` is not set here; the caller turns it on.
void ShopBase::drawDescription(ByteSpan text)
{
    clearPixels(descriptionImage);
    description.width = static_cast<u8>(renderTextImage(descriptionLine, descriptionImage, text, 0));
    loadImage(descriptionImage, SourceKind::Text);
    description.setCell(0, 0);
    description.flip(*this);
    setQuadTextureRect(description.front, 0, descriptionImage.rect.y, description.width, kTextHeight);
    setQuadCorners(description.front.corners, kDescriptionX, kDescriptionY, description.width, kTextHeight);
}

void ShopBase::drawSalePrice(u32 price)
{
    const std::array<u16, 5> codes = numberToTextCodes(price);
    codeBuffer.clear();
    encodeTextCodes(services.text, codes, codeBuffer);
    codeBuffer.push_back(0);
    // The image is not cleared first, because plane 0 still holds the description; the load then
    // sends both texts again. `salePriceShown` is left to the caller.
    salePrice.width = static_cast<u8>(renderTextImage(descriptionLine, descriptionImage, codeBuffer, 1));
    loadImage(descriptionImage, SourceKind::Text);
    salePrice.setCell(1, 0);
    salePrice.flip(*this);
    setQuadTextureRect(salePrice.front, 0, descriptionImage.rect.y, salePrice.width, kTextHeight);
    setQuadCorners(salePrice.front.corners, kSalePriceX, kDescriptionY, salePrice.width, kTextHeight);
}

void ShopBase::drawOwnedCount(u32 count)
{
    // The last two of five characters: the tens, blank below 10, and the units.
    const std::array<u16, 5> five = numberToTextCodes(count % 100);
    const std::array<u16, 2> codes{five[3], five[4]};
    codeBuffer.clear();
    encodeTextCodes(services.text, codes, codeBuffer);
    codeBuffer.push_back(0);
    // This reuses the list rows' image, so it is cleared and then moved to its own place. The
    // rows' cells take y 128 to 179, and 180 is the first line below them.
    clearPixels(textImageMedium);
    ownedCount.width = static_cast<u8>(renderTextImage(textLineMedium, textImageMedium, codeBuffer, 1));
    textImageMedium.rect = VramRect::of(kOwnedCountImageX, kOwnedCountImageY, 40, kTextHeight);
    loadImage(textImageMedium, SourceKind::Text);
    // Page 6 from x 384: the image's 24 units in lie 96 texels on, its rows from 180.
    ownedCount.setCellShaded(1, kOwnedCountImageY, shop_style::kNumber);
    setQuadCorners(ownedCount.front.corners, kOwnedCountX, kOwnedCountY, ownedCount.width, kTextHeight);
    ownedCount.flip(*this);
    ownedCountShown = 1;
}

// Elements with a flag are hidden by it and keep their primitives; those without one are hidden by
// emptying their lists. The owned count keeps its flag, but it is queued only with the face row.
// The pointer, the scroll thumb and the total cost are not touched.
void ShopBase::hideShopSprites()
{
    faceRowShown = 0;
    for (ListRow& row : rows)
        row.shown = 0;
    currentPartShown = descriptionShown = salePriceShown = moneyShown = 0;
    faceBoxShown.fill(0);
    spriteRow.clear();
    equippedMarks.clear();
    faceRow.clear();
    for (auto& pair : statDifferences) {
        pair[0].clear();
        pair[1].clear();
    }
    for (std::vector<GpuPrimitive>& list : rowCounts)
        list.clear();
}

void ShopBase::clearScreen(bool closeWindows, bool closeWindow5)
{
    hideShopSprites();
    // Without closing windows, the list pointer and the scroll thumb stay shown, and
    // `closeWindow5` has no effect.
    if (!closeWindows)
        return;
    closeWindow(2);
    closeWindow(3);
    if (closeWindow5)
        closeWindow(5);
    scrollThumbShown = 0;
    listPointer.shown = 0;
}

void ShopBase::showChoiceCursors()
{
    for (size_t n = 0; n < smallCursors.size(); ++n) {
        smallCursors[n].clear();
        if (menuFiles && n < smallCursorX.size() && n < smallCursorY.size())
            menuFiles->sheet.drawFrame(kSmallCursorFrame, smallCursorX[n], smallCursorY[n], kHalfScale,
                                       smallCursors[n]);
        centreLayerEntries(smallCursors[n], 0);
    }
    // All four cursors are built but none appears yet: a screen picks one by setting its own flag,
    // and `smallCursorsShown` switches the whole group.
    smallCursorShown.fill(0);
    smallCursorsShown = 1;
}

void ShopBase::queueChoiceCursors()
{
    if (!smallCursorsShown)
        return;
    for (size_t n = 0; n < smallCursors.size(); ++n) {
        if (smallCursorShown[n])
            transformEntries(smallCursors[n]);
    }
}

void ShopBase::queueShopTexts()
{
    for (size_t k = 0; k < screenCaptions.size(); ++k) {
        if (shown[shop_shown::kFirstScreenCaption + k])
            transformEntry(screenCaptions[k].front, true, LayerLists::kSpriteLayer);
    }
    // An entry's caption stands beside the command cursor, which does not follow the transition.
    for (size_t k = 0; k < entryCaptions.size(); ++k) {
        // The caption is appended directly instead of through `transformEntry`, so a caption whose
        // primitive is still empty is left out here.
        if (shown[shop_shown::kFirstEntryCaption + k] && entryCaptions[k].front.command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, entryCaptions[k].front);
    }
    if (messageShown) {
        for (TextSprite& line : messageLines)
            transformEntry(line.front, true, LayerLists::kSpriteLayer);
    }
}

void ShopBase::queueListPointer()
{
    if (listPointer.shown)
        transformEntry(listPointer.quad, true, LayerLists::kSpriteLayer);
}

void ShopBase::queueShopSprites()
{
    // Clearing this one flag takes the whole list screen off at once, even where the elements' own
    // flags remain set.
    if (faceRowShown) {
        for (size_t n = 0; n < faceBoxes.size(); ++n) {
            if (faceBoxShown[n])
                transformEntries(faceBoxes[n]);
        }
        transformEntries(spriteRow);
        transformEntries(equippedMarks);
        transformEntries(faceRow);
        for (ListRow& row : rows) {
            if (!row.shown)
                continue;
            transformEntry(row.name.front, true, LayerLists::kSpriteLayer);
            transformEntry(row.number.front, true, LayerLists::kSpriteLayer);
        }
        if (currentPartShown)
            transformEntry(currentPartName.front, true, LayerLists::kSpriteLayer);
        if (descriptionShown)
            transformEntry(description.front, true, LayerLists::kSpriteLayer);
        if (salePriceShown)
            transformEntry(salePrice.front, true, LayerLists::kSpriteLayer);
        if (ownedCountShown)
            transformEntry(ownedCount.front, true, LayerLists::kSpriteLayer);
        if (moneyShown) {
            for (std::vector<GpuPrimitive>& figure : moneyFigures)
                transformEntries(figure);
            transformEntry(moneyLine, true, LayerLists::kSpriteLayer);
        }
        // Row counts and stat differences have no flags: an empty list queues nothing, which is
        // why hiding them means clearing them.
        for (std::vector<GpuPrimitive>& count : rowCounts)
            transformEntries(count);
        for (auto& pair : statDifferences) {
            transformEntries(pair[0]);
            transformEntries(pair[1]);
        }
    }
    // The total and the service screen's money line stand outside the face row's condition, so
    // they can show without it. State 2 counts as hidden here.
    if (totalCostState == 1)
        transformEntries(totalCost);
    if (moneyLineShown)
        transformEntries(moneyLineSprites);
}

// The thumb depends on its own flag alone, so it can stay while the sprites are hidden;
// `clearScreen` drops it when it closes the windows.
void ShopBase::queueScrollBar()
{
    if (scrollThumbShown)
        transformEntry(scrollThumb, true, LayerLists::kSpriteLayer);
}

} // namespace corvath
