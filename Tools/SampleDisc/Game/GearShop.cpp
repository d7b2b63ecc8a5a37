// The village smithy's gear shop: what the smith sells, the names and descriptions of the gear parts, the gear shop
// module's program (directory 16, file 10) with its layout blocks and the table of the gears it shows, and the
// frames of its labels, cursor and sparkles. The top list and the sub-lists stand in the Menu's column of labels on
// the right, the parts list in a window on the left, the totals beside it and the faces along the bottom; the stat
// panel of the shown gear stands at the top left.
#include "Formats/MessageWriter.h"
#include "Game/Font.h"
#include "Game/GearShopSample.h"
#include "Game/Guardian.h"
#include "Game/SmallLettering.h"
#include "base/ByteWriter.h"
#include "gears/packs/FieldGearModel.h"
#include "menu/modules/gearshop/GearShopLayout.h"
#include "menufiles/ModuleTables.h"

#include <cstring>

namespace sample {

namespace {

using namespace menu_sample;
using namespace gear_shop_sample;

constexpr size_t kGearShopSize = 73992;
constexpr size_t kStockRecord = 100;
/// Where the gear table lies in the module's program: model files, scripts, floor heights and scales.
constexpr size_t kModelFiles = 73084;
constexpr size_t kScripts = 73120;
constexpr size_t kFloorHeights = 73140;
constexpr size_t kScales = 73176;
constexpr u8 kGuardianGear = 0;
/// How far back the gear stands while a screen below the top one is open.
constexpr s16 kListDepth = 1536;
/// How far below the screen's middle the gear's feet stand while a list is open, in its units at that depth: at
/// y 216, so that the whole gear stands under the lists' window, which ends at y 158, beside the faces.
constexpr s16 kListHeight = 312;
/// The service's place in the gear table's heights (sub-entry 3 of top entry 3), and its height there.
constexpr size_t kServiceEntry = 3 + 4 * 3;
constexpr s16 kServiceHeight = -168;

// The sheet's frames of the gear shop: the ones its program names, then the labels of its lists, each 13 frames
// before its highlighted form, with their shadows.
constexpr u16 kCursorFrame = 358;
constexpr u16 kFirstSparkFrame = 359;
constexpr u16 kFirstFlashFrame = 370;
constexpr u16 kFlashFrames = 11;
constexpr u16 kTopLabels = 384;
constexpr u16 kPartLabels = 388;
constexpr u16 kWorkLabels = 390;
constexpr u16 kShadows = 410;
constexpr u16 kSlash = 394;
constexpr u16 kPowerLabel = 396;
/// A frame without parts, for the panel's unused places.
constexpr u16 kNoParts = 395;
// Decorations of the lists, which the program names by a byte: the totals' names.
constexpr u8 kBuyTotalsNames = 44;
constexpr u8 kFitTotalsNames = 45;
constexpr u8 kSaleTotalsNames = 46;
constexpr u8 kNoDecoration = 47;
constexpr u16 kHpLabel = menu_sample::kHpLabel;
constexpr u16 kFuelLabel = menu_sample::kFuelLabel;

enum Ink { Clear, White, Outline, Gold, Shadow, Spark, Glow };

std::vector<Colour15> pagePalette()
{
    std::vector<Colour15> palette{kTransparentColour};
    for (const u32 rgb : {0xF8F8F0, 0x101828, 0xF0D070, 0x404858, 0xFFF4C0, 0xF09030})
        palette.push_back(colourOf(rgb));
    palette.resize(16, colourOf(0x000000));
    return palette;
}

/// Lays pictures left to right, rows as tall as their tallest.
class Page {
public:
    IndexedPicture picture{256, 128, pagePalette()};

    SheetPart add(const IndexedPicture& part, s16 x = 0, s16 y = 0)
    {
        // A part's right edge is a texel coordinate of one byte: it must stay short of the page's last column.
        if (x_ + part.width() >= picture.width()) {
            x_ = 0;
            y_ += rowHeight_;
            rowHeight_ = 0;
        }
        for (int py = 0; py < part.height(); ++py)
            for (int px = 0; px < part.width(); ++px)
                picture.set(x_ + px, y_ + py, part.at(px, py));
        const SheetPart placed{.u = static_cast<u16>(x_),
                               .v = static_cast<u16>(y_),
                               .width = static_cast<u8>(part.width()),
                               .height = static_cast<u8>(part.height()),
                               .x = x,
                               .y = y,
                               .palette = kPalette,
                               .pageX = kPageX,
                               .pageY = kPageY};
        x_ += part.width();
        rowHeight_ = std::max(rowHeight_, part.height());
        return placed;
    }

private:
    int x_ = 0;
    int y_ = 0;
    int rowHeight_ = 0;
};

IndexedPicture lettering(std::string_view text, int ink)
{
    IndexedPicture drawn = drawLettering(text, ink);
    IndexedPicture recoloured(drawn.width(), drawn.height(), pagePalette());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            recoloured.set(x, y, drawn.at(x, y) == 0 ? Clear : ink);
    return recoloured;
}

IndexedPicture outlinedLettering(std::string_view text, int ink)
{
    return lettering(text, ink).outlined(Outline);
}

/// The Menu's small letters in a pixel of outline, as its digits and the stat panel's names are drawn, and like
/// them standing 2 pixels down, so that a name and the figure beside it share one line.
IndexedPicture smallLettering(std::string_view text, int ink)
{
    const IndexedPicture letters = drawSmallLettering(text, ink);
    IndexedPicture framed(letters.width() + 2, letters.height() + 2, pagePalette());
    for (int y = 0; y < letters.height(); ++y)
        for (int x = 0; x < letters.width(); ++x)
            framed.set(x + 1, y + 1, letters.at(x, y) == 0 ? Clear : ink);
    return framed.outlined(Outline);
}
constexpr s16 kSmallDown = 2;

/// A four-pointed sparkle of `size` pixels across.
IndexedPicture sparkle(int size, int ink)
{
    IndexedPicture picture(size, size, pagePalette());
    const int middle = size / 2;
    for (int k = 0; k < size; ++k) {
        picture.set(middle, k, ink);
        picture.set(k, middle, ink);
    }
    if (size > 4)
        picture.fillEllipse({middle - 1, middle - 1, 3, 3}, Spark);
    return picture;
}

/// How far below the Menu's column the top list stands: under the gear, whose model turns in the middle of the
/// screen, so that each entry's caption can stand clear of it, left of the list.
constexpr int kTopListDown = 64;

/// A list's entries in the Menu's column, entry 0 lowest, each with its highlighted form and its shadow.
void addLabels(Page& page, std::map<u16, std::vector<SheetPart>>& frames, u16 first, bool alongTheBottom,
               std::initializer_list<std::string_view> texts)
{
    int place = 0;
    for (const std::string_view text : texts) {
        const u16 frame = static_cast<u16>(first + place);
        const s16 x = static_cast<s16>((alongTheBottom ? pageLabelLeft(place) : kLabelsLeft) - 160);
        const s16 y =
            static_cast<s16>((alongTheBottom ? kPageLabelsTop : kLabelsTop + kTopListDown + 16 * (6 - place)) - 150);
        frames[frame] = {page.add(outlinedLettering(text, White), x, y)};
        frames[frame + kHighlightStep] = {page.add(outlinedLettering(text, Gold), x, y)};
        frames[static_cast<u16>(kShadows + frame - kTopLabels)] = {
            page.add(lettering(text, Shadow), static_cast<s16>(x + 1), static_cast<s16>(y + 1))};
        ++place;
    }
}

/// The names of the totals, one under another at the totals' places.
void addTotalsNames(Page& page, std::map<u16, std::vector<SheetPart>>& frames, u8 frame, s16 x,
                    std::initializer_list<std::pair<std::string_view, s16>> names)
{
    std::vector<SheetPart>& parts = frames[frame];
    for (const auto& [name, y] : names)
        parts.push_back(page.add(smallLettering(name, Gold), x, static_cast<s16>(y + kSmallDown)));
}

constexpr s32 kTotalsX = 280;
constexpr std::array<s32, 3> kTotalsY{60, 84, 108};

s32 pointerY(int place)
{
    return kLabelsTop + kTopListDown + 16 * (6 - place) + 6;
}

GearShopLayout sampleLayout()
{
    GearShopLayout layout;
    // The top list stands in the Menu's column, the sub-lists in the row along the bottom.
    for (size_t entry = 0; entry < layout.cursorX.size(); ++entry) {
        const int place = static_cast<int>(entry < 4 ? entry : entry - 4);
        layout.cursorX[entry] = entry < 4 ? kLabelsLeft - 6 : pageCursorX(place);
        layout.cursorY[entry] = entry < 4 ? pointerY(place) : kPageLabelsTop + 6;
    }
    for (u32 k = 0; k < 4; ++k)
        layout.topEntries[k] = {kTopLabels + k, kShadows + k};
    for (auto& row : layout.pageEntries)
        row.fill({CommandEntry::kEndOfRow, 0});
    for (const size_t top : {1, 2}) {
        for (u32 k = 0; k < 2; ++k)
            layout.pageEntries[top][k] = {kPartLabels + k, kShadows + kPartLabels - kTopLabels + k};
    }
    for (u32 k = 0; k < 4; ++k)
        layout.pageEntries[3][k] = {kWorkLabels + k, kShadows + kWorkLabels - kTopLabels + k};
    const auto caption = [](int n) { return static_cast<u8>(kFirstCaption + n); };
    layout.topTexts = {caption(0), caption(1), caption(2), caption(3)};
    layout.saleBuyTexts = {caption(4), caption(5), 0, 0};
    layout.workTexts = {caption(6), caption(7), caption(8), caption(9)};
    layout.listHeadTexts = {caption(10), caption(11)};
    layout.startTexts = layout.topTexts;
    // The top list's captions stand left of the column, under the gear and clear of the stat panel, the widest ending
    // well short of the cursor's hand; the sub-lists' at the screen's left edge, above their row.
    constexpr s32 kTopCaptionLeft = 142;
    layout.topLabelOffsets.fill(kTopCaptionLeft - 22 - layout.cursorX[0]);
    for (size_t k = 0; k < 4; ++k)
        layout.saleBuyLabelOffsets[k] = layout.workLabelOffsets[k] = 4 - 22 - layout.cursorX[4 + k];
    // Cursors 2 and 3 stand before the question's yes and no.
    layout.choiceX = {0, 0, kShopYesCursorX, kShopNoCursorX};
    layout.choiceY = {0, 0, 120, 120};
    for (size_t n = 0; n < layout.faceX.size(); ++n)
        layout.faceX[n] = 70 + 26 * static_cast<s32>(n);
    const auto sprites = [](u8 frame) {
        GearShopSprites<4> row;
        row.frames = {frame, kNoDecoration, kNoDecoration, kNoDecoration};
        row.x.fill(kTotalsX);
        row.y.fill(kTotalsY[0]);
        return row;
    };
    layout.buySprites = sprites(kBuyTotalsNames);
    layout.fitSprites = sprites(kFitTotalsNames);
    layout.saleSprites = {{kSaleTotalsNames, kNoDecoration}, {kTotalsX, kTotalsX}, {kTotalsY[0], kTotalsY[0]}};
    layout.totalsX.fill(kTotalsX - 56);
    layout.totalsY = kTotalsY;
    // The gear stands back a little while a list is open, faces the list and stands below its window, which it would
    // show through. For the service it rises above the question's window, its feet at y 56, so that neither the
    // question nor its price lies over it.
    layout.gearDepths.fill(kListDepth);
    layout.gearTurns.fill(-512);
    layout.gearHeights.fill(kListHeight);
    for (size_t gear = 0; gear < layout.gearDepths.size(); ++gear)
        layout.gearHeights[kServiceEntry + 12 * gear] = kServiceHeight;
    layout.arrowX = {112, 196 - menu_sample::kR1Beyond};
    for (auto& emitter : layout.emitterFrames) {
        for (size_t frame = 0; frame < emitter.size(); ++frame)
            emitter[frame] = {static_cast<u16>(kFirstSparkFrame + frame % 2), GearShopLayout::kNoFrame,
                              GearShopLayout::kNoFrame, GearShopLayout::kNoFrame};
    }
    for (size_t k = 0; k < layout.motionPick.size(); ++k)
        layout.motionPick[k] = static_cast<u8>(k);
    // The sparkles rise along the screen's right edge below the parts list's heading window, which reaches x 312 when a
    // part is fitted, and the triad falls at its bottom left, where no window of the lists or of the service stands.
    layout.emitterX = {302, 312};
    layout.emitterY = {{{206, 200, 194, 188, 182, 176}, {203, 197, 191, 185, 179, 174}}};
    layout.flashX = {304, 310, 306, 312, 302, 308};
    layout.flashY = {206, 176, 194, 182, 200, 188};
    layout.triadX = {8, 16, 24, 8, 16, 24};
    layout.triadY = {190, 186, 182, 182, 190, 186};
    layout.panelFrames.fill(static_cast<s16>(kNoParts));
    const std::array<std::array<s16, 3>, 5> panel{{{static_cast<s16>(kHpLabel), 16, 50},
                                                   {static_cast<s16>(kSlash), 86, 50},
                                                   {static_cast<s16>(kFuelLabel), 16, 62},
                                                   {static_cast<s16>(kSlash), 86, 62},
                                                   {static_cast<s16>(kPowerLabel), 16, 74}}};
    for (size_t i = 0; i < panel.size(); ++i) {
        layout.panelFrames[i] = panel[i][0];
        layout.panelX[i] = panel[i][1];
        layout.panelY[i] = panel[i][2];
    }
    layout.panelNumbers = {{{46, 50}, {94, 50}, {54, 62}, {94, 62}, {46, 74}}};
    return layout;
}

template <typename T, size_t N>
void writeArray(ByteWriter& out, const std::array<T, N>& values)
{
    for (const T value : values)
        out.write<T>(value);
}

/// The layout's fields in the order the blocks laid end to end hold them.
Bytes layoutBytes(const GearShopLayout& layout)
{
    ByteWriter out;
    writeArray(out, layout.cursorX);
    writeArray(out, layout.cursorY);
    const auto entries = [&](const std::array<CommandEntry, 4>& row) {
        for (const CommandEntry& entry : row) {
            out.write<u32>(entry.labelFrame);
            out.write<u32>(entry.shadowFrame);
        }
    };
    entries(layout.topEntries);
    for (const auto& row : layout.pageEntries)
        entries(row);
    for (const auto* texts : {&layout.topTexts, &layout.saleBuyTexts, &layout.workTexts})
        writeArray(out, *texts);
    writeArray(out, layout.listHeadTexts);
    for (const auto* offsets : {&layout.topLabelOffsets, &layout.saleBuyLabelOffsets, &layout.workLabelOffsets})
        writeArray(out, *offsets);
    writeArray(out, layout.choiceX);
    writeArray(out, layout.choiceY);
    writeArray(out, layout.startTexts);
    writeArray(out, layout.faceX);
    for (const GearShopSprites<4>* sprites : {&layout.buySprites, &layout.fitSprites}) {
        writeArray(out, sprites->frames);
        writeArray(out, sprites->x);
        writeArray(out, sprites->y);
    }
    writeArray(out, layout.saleSprites.frames);
    writeArray(out, layout.saleSprites.x);
    writeArray(out, layout.saleSprites.y);
    writeArray(out, layout.totalsX);
    writeArray(out, layout.totalsY);
    writeArray(out, layout.gearDepths);
    writeArray(out, layout.gearHeights);
    writeArray(out, layout.gearTurns);
    writeArray(out, layout.arrowX);
    for (const auto& emitter : layout.emitterFrames)
        for (const auto& frame : emitter)
            writeArray(out, frame);
    writeArray(out, layout.motionPick);
    writeArray(out, layout.emitterX);
    for (const auto& ys : layout.emitterY)
        writeArray(out, ys);
    for (const auto* places : {&layout.flashX, &layout.flashY, &layout.triadX, &layout.triadY})
        writeArray(out, *places);
    for (const auto* panel : {&layout.panelFrames, &layout.panelX, &layout.panelY})
        writeArray(out, *panel);
    for (const auto& place : layout.panelNumbers)
        writeArray(out, place);
    writeArray(out, layout.pilotList);
    return out.take();
}

} // namespace

Bytes gearShopModuleProgram()
{
    Bytes program(kGearShopSize, 0);
    const Bytes layout = layoutBytes(sampleLayout());
    size_t from = 0;
    GearShopTables blocks;
    blocks.forEachBlock([&](const auto&... block) {
        ((std::copy_n(layout.begin() + static_cast<std::ptrdiff_t>(from), block.kLength,
                      program.begin() + static_cast<std::ptrdiff_t>(block.kOffset)),
          from += block.kLength),
         ...);
    });
    const auto at = [&](size_t offset, auto value) { std::memcpy(program.data() + offset, &value, sizeof(value)); };
    // The guardian is the only gear the smith shows: the field's model of it, standing still, at its full size.
    at(kModelFiles + 2 * kGuardianGear, static_cast<u16>(fieldGearMotionFile(kGuardianModel)));
    at(kScripts + kGuardianGear, u8{0});
    at(kFloorHeights + 2 * kGuardianGear, s16{0});
    at(kScales + 2 * kGuardianGear, s16{4096});
    return program;
}

Bytes gearShopStockTable()
{
    // Each kind's twenty entries, at its own place of the shop's record.
    Bytes table(kStockRecord, 0);
    const auto stock = [&](size_t offset, std::initializer_list<u8> items) {
        std::ranges::copy(items, table.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    stock(0, {1, 2, 3}); // frames
    stock(20, {1, 2});   // armors
    stock(40, {1, 2});   // engines
    stock(60, {1, 2});   // gear arms
    stock(80, {1, 2});   // gear parts
    return table;
}

Bytes gearPartNames(u32 kind)
{
    const std::array<std::vector<Message>, 3> names{{
        {"Tin Plates", "Oak Plating", "Iron Shell", "Bronze Coat"},
        {"Ash Frame", "Elm Frame", "Steel Frame", "Giant Frame"},
        {"Small Boiler", "Steam Boiler", "Twin Boiler", "Brass Engine"},
    }};
    std::vector<Message> lines = names[kind];
    lines.resize(8, "");
    return writeMessageTable(lines);
}

Bytes gearPartDescriptions(u32 kind)
{
    const std::array<std::vector<Message>, 5> lines{{
        {"", "Oak boards over the frame.", "An iron shell.", "Bronze over iron."},
        {"", "A frame of elm. 1000 HP.", "A steel frame. 1100 HP.", "A giant's frame. 1200 HP."},
        {"", "Holds more fuel: 260.", "Holds 280 fuel.", "Holds 300 fuel."},
        {"", "A boiler for longer marches.", "Plating bolted to the frame."},
        {"", "Pounds, and no shell stands.", "Pulls a foe in close."},
    }};
    std::vector<Message> texts = lines[kind];
    texts.resize(8, "");
    return writeMessageTable(texts);
}

IndexedPicture drawGearShopPage(std::map<u16, std::vector<SheetPart>>& frames)
{
    Page page;
    addLabels(page, frames, kTopLabels, false, {"Leave", "Sell", "Buy", "Work"});
    addLabels(page, frames, kPartLabels, true, {"Parts", "Arms"});
    addLabels(page, frames, kWorkLabels, true, {"Armor", "Frame", "Engine", "Service"});
    frames[kSlash] = {page.add(lettering("/", White))};
    frames[kPowerLabel] = {page.add(smallLettering("PW", Gold), 0, kSmallDown)};
    // The gear shop draws this sparkle at (264, 24), where the lists' description window ends: it stands to the right
    // of that window's frame.
    frames[kCursorFrame] = {page.add(sparkle(9, Glow), 30, -4)};
    frames[kFirstSparkFrame] = {page.add(sparkle(5, Spark), -2, -2)};
    frames[kFirstSparkFrame + 1] = {page.add(sparkle(7, Glow), -3, -3)};
    for (u16 k = 0; k < kFlashFrames; ++k) {
        const int size = 3 + 2 * (k < 6 ? k : kFlashFrames - 1 - k);
        frames[static_cast<u16>(kFirstFlashFrame + k)] = {
            page.add(sparkle(size, k % 2 ? Spark : Glow), static_cast<s16>(-size / 2), static_cast<s16>(-size / 2))};
    }
    // Beside the totals' digits, which stand 16 further left and higher when a part is fitted.
    addTotalsNames(page, frames, kBuyTotalsNames, -52, {{"FUNDS", 0}, {"COST", 24}, {"LEFT", 48}});
    addTotalsNames(page, frames, kFitTotalsNames, -70, {{"FUNDS", -16}, {"PRICE", 8}, {"BACK", 16}, {"AFTER", 40}});
    addTotalsNames(page, frames, kSaleTotalsNames, -52, {{"FUNDS", 0}, {"SALE", 24}, {"AFTER", 48}});
    return std::move(page.picture);
}

} // namespace sample
