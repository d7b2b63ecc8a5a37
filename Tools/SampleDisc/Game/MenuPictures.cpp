// The Menu's picture and text file (directory 16, file 1): the save icon, one 4-bit page of the Menu's parts in
// texture page 7 (window corners and edges, the cursor, page dots, shoulder buttons and the command labels in the
// sample's letters), the sprite sheet that cuts it up, the prompts, the party's portraits, and the tables of the
// name entry and the shops.
//
// Where the windows take their edges is fixed by the Menu: u 0 to 32 and v 132 to 148 of the edges' page.
#include "Formats/BuildError.h"
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/MessageWriter.h"
#include "Formats/SheetWriter.h"
#include "Formats/TimWriter.h"
#include "Game/Figures.h"
#include "Game/Font.h"
#include "Game/GearShopSample.h"
#include "Game/MenuSample.h"
#include "Game/ModulesSample.h"
#include "Game/ShopSample.h"
#include "Game/SmallLettering.h"

#include <algorithm>
#include <cmath>

namespace sample {

namespace {

constexpr u16 kSheetFrameCount = std::max(gear_shop_sample::kLastFrame, shop_sample::kLastFrame) + 1;
constexpr u16 kPartsPageX = 448;
/// The frame that the saves page's details band draws after the slot's label.
constexpr u16 kDetailRowNames = 50;
constexpr u16 kPartsPageY = 256;
constexpr ClutPosition kPartsPalette{0, 480};
/// The Shop's parts lie in the texture page over the Menu's.
constexpr u16 kShopPageY = 0;
/// The text images' two palettes, one for each plane.
constexpr ClutPosition kTextPalette{0, 465};
constexpr int kPortraitSize = 48;
constexpr u16 kPortraitPageX = 512;
constexpr ClutPosition kFirstPortraitPalette{0, 490};
/// Clear of the gear shop's model, whose textures take (576, 0).
constexpr u16 kPictureX = 704;
constexpr int kPictureSize = 24;
/// The entry of `kFriendLooks` whose look a character's picture and portrait take: a friend's own, else one of the
/// first three.
size_t lookOf(size_t character)
{
    for (size_t k = 0; k < kFriendLooks.size(); ++k)
        if (kFriendLooks[k].character == character)
            return k;
    return character % 3;
}
constexpr ClutPosition kPicturePalette{0, 500};

enum Ink { Clear, White, Outline, Gold, FrameLight, FrameMid, FrameDark, Shine, Shadow };

std::vector<Colour15> partsPalette()
{
    std::vector<Colour15> palette{kTransparentColour};
    for (const u32 rgb : {0xF8F8F0, 0x101828, 0xF0D070, 0xD0E0F8, 0x7088C0, 0x283868, 0xFFFFFF, 0x404858})
        palette.push_back(colourOf(rgb));
    palette.resize(16, colourOf(0x000000));
    return palette;
}

/// A quad's texture coordinates are bytes.
constexpr int kTexelCoordinates = 256;

/// Lays pictures left to right from (0, 0), rows as tall as their tallest, above the window pieces' rows.
class PartsPage {
public:
    explicit PartsPage(u16 pageY = kPartsPageY) : pageY_(pageY) {}

    IndexedPicture page{256, 240, partsPalette()};

    /// A part ends short of the page's right edge: a quad's texture coordinates are 8 bits, so one that reached
    /// u 256 would wrap to 0 and smear the whole row across the quad.
    SheetPart add(const IndexedPicture& picture, s16 x = 0, s16 y = 0)
    {
        if (x_ + picture.width() >= page.width()) {
            x_ = 0;
            y_ += rowHeight_;
            rowHeight_ = 0;
        }
        return placeAt(picture, x_, y_, x, y, true);
    }

    /// At a fixed place of the page. A part that reaches past the page's foot would lose its last rows, which nothing
    /// draws, and one that reaches u 256 would wrap as `add` says.
    SheetPart placeAt(const IndexedPicture& picture, int u, int v, s16 x = 0, s16 y = 0, bool advance = false)
    {
        if (u + picture.width() > page.width() || v + picture.height() > page.height())
            refuse("a part of the Menu's page at (", u, ", ", v, ") ends past its ", page.width(), " x ", page.height(),
                   " texels");
        if (u + picture.width() >= kTexelCoordinates || v + picture.height() >= kTexelCoordinates)
            refuse("a part of the Menu's page at (", u, ", ", v, ") reaches texel ", kTexelCoordinates,
                   ", where a quad's texture coordinates wrap to 0");
        page.draw(picture, u, v);
        if (advance) {
            x_ += picture.width();
            rowHeight_ = std::max(rowHeight_, picture.height());
        }
        return {.u = static_cast<u16>(u),
                .v = static_cast<u16>(v),
                .width = static_cast<u8>(picture.width()),
                .height = static_cast<u8>(picture.height()),
                .x = x,
                .y = y,
                .palette = kPartsPalette,
                .pageX = kPartsPageX,
                .pageY = pageY_};
    }

    /// Goes on laying pictures from the left of row v.
    void startRowAt(int v)
    {
        x_ = 0;
        y_ = v;
        rowHeight_ = 0;
    }

private:
    u16 pageY_;
    int x_ = 0;
    int y_ = 0;
    int rowHeight_ = 0;
};

IndexedPicture filled(int width, int height, int ink)
{
    IndexedPicture picture(width, height, partsPalette());
    picture.fillRect({0, 0, width, height}, ink);
    return picture;
}

/// A window's frame is 4 pixels wide and lies just outside the window, so that windows opened a pixel or two apart
/// leave each other's writing clear: its ink by how far out from the window's edge a pixel's centre lies.
int frameInk(double outward)
{
    if (outward < 0 || outward >= 4)
        return Clear;
    return outward < 1 ? FrameMid : outward < 3 ? FrameLight : FrameDark;
}

/// The 16 x 16 piece centred on a window's corner, in the shape of the bottom-left one: the Menu lays each of its
/// four corner pieces turned so that this shape fits its own corner. The frame rounds about the point 8 pixels in.
IndexedPicture windowCorner()
{
    IndexedPicture box(16, 16, partsPalette());
    box.paint({0, 0, 16, 16}, [](int x, int y) { return frameInk(std::hypot(15.5 - x, y + 0.5) - 8); });
    return box;
}

/// The edges' pieces, 16 pixels across the window's edge, 8 of them outside: the top, bottom, left and right.
void addWindowEdges(IndexedPicture& page, int v)
{
    page.paint({0, v, 8, 16}, [](int, int y) { return frameInk(8 - (y + 0.5)); });
    page.paint({8, v, 8, 16}, [](int, int y) { return frameInk(y + 0.5 - 8); });
    page.paint({16, v, 16, 8}, [](int x, int) { return frameInk(8 - (x + 0.5)); });
    page.paint({16, v + 8, 16, 8}, [](int x, int) { return frameInk(x + 0.5 - 8); });
}

IndexedPicture label(std::string_view text, int ink)
{
    return drawLettering(text, ink).outlined(Outline);
}

/// How far the Menu's cursor reaches from its point to each side, and up and down.
constexpr s16 kCursorHalfWidth = 5;
constexpr s16 kCursorHalfHeight = 7;

/// The Menu's cursor: a gold gem, drawn about its point. The Menu stands it before an entry, a portrait or a card's
/// block, and its two-choice panel just past the chosen label's end, so that it must point neither way. It is as tall
/// as the letters and gold with a small white gleam, so that at half size, beside a chosen word, it still reads as a
/// gold mark and not as a white full stop.
IndexedPicture cursorGem()
{
    return IndexedPicture::fromArt(
        {
            "....gg....",
            "...gwwg...",
            "...gwwg...",
            "..gwoowg..",
            "..gowwwg..",
            ".gwowwwwg.",
            "gwwwwwwwwg",
            "gwwwwwwwwg",
            ".gwwwwwwg.",
            "..gwwwwg..",
            "..gwwwwg..",
            "...gwwg...",
            "...gwwg...",
            "....gg....",
        },
        ".ogw", partsPalette());
}

IndexedPicture dot(int ink)
{
    IndexedPicture picture(8, 8, partsPalette());
    picture.fillEllipse({1, 1, 6, 6}, ink);
    return picture;
}

/// How a run of labels stands: a column at the right, the main and start lists' slant, or a command page's two rows
/// at the bottom left.
enum class LabelLayout { Column, Slant, Grid };

/// Where a label's top left stands, from the point that the Menu draws the labels at.
std::pair<s16, s16> labelOffset(LabelLayout layout, int place)
{
    using namespace menu_sample;
    const auto [x, y] = layout == LabelLayout::Slant  ? listPlace(place)
                        : layout == LabelLayout::Grid ? menuPagePlace(place)
                                                      : ListPlace{kLabelsLeft, kLabelsTop + 16 * (6 - place)};
    return {static_cast<s16>(x - 160), static_cast<s16>(y - 150)};
}

/// Frames of the command labels: each label, the same 13 frames on in gold, and its shadow. The lists stand from
/// the bottom up, entry 0 lowest, so that down goes to the entry before; `firstPlace` is the first label's entry.
void addLabels(PartsPage& page, std::map<u16, std::vector<SheetPart>>& frames, u16 first, u16 shadows,
               const std::vector<std::string_view>& texts, int firstPlace = 0, LabelLayout layout = LabelLayout::Column)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        const u16 frame = static_cast<u16>(first + i);
        const auto [x, y] = labelOffset(layout, firstPlace + static_cast<int>(i));
        frames[frame] = {page.add(label(texts[i], White), x, y)};
        frames[frame + menu_sample::kHighlightStep] = {page.add(label(texts[i], Gold), x, y)};
        frames[static_cast<u16>(shadows + i)] = {page.add(drawLettering(texts[i], Shadow), x + 1, y + 1)};
    }
}

/// The small letters with a pixel of room round them for their outline: the character page's rows lie 8 pixels
/// apart, and the Menu draws its numbers a digit frame every 8 pixels. They stand 2 pixels down, so that their ink
/// sits on the line of a text placed where they are.
constexpr s16 kSmallDown = 2;

IndexedPicture smallLabel(std::string_view text, int ink)
{
    const IndexedPicture letters = drawSmallLettering(text, ink);
    IndexedPicture framed(letters.width() + 2, letters.height() + 2, partsPalette());
    framed.draw(letters, 1, 1);
    return framed.outlined(Outline);
}

/// A face button's mark, 7 pixels across in a pixel of outline: cross, circle, square or triangle.
IndexedPicture buttonIcon(int button)
{
    constexpr std::array<std::array<std::string_view, 7>, 4> kMarks{{
        {"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"},
        {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."},
        {"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"},
        {"...#...", "..#.#..", "..#.#..", ".#...#.", ".#...#.", "#.....#", "#######"},
    }};
    IndexedPicture icon(9, 9, partsPalette());
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (kMarks[static_cast<size_t>(button)][static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
                icon.set(x + 1, y + 1, White);
    return icon.outlined(Outline);
}

/// Under the digits: the page's labels, markers and arrows, and the two screens' command pages.
void addPageFrames(PartsPage& page, std::map<u16, std::vector<SheetPart>>& frames)
{
    using namespace menu_sample;
    page.startRowAt(168);
    addLabels(page, frames, kGearPageLabels, kGearPageShadows, {"Equip", "Ethers", "Skills", "Ride"}, 0,
              LabelLayout::Grid);
    addLabels(page, frames, kStatusPageLabels, kStatusPageShadows, {"Equip", "Ethers", "Arts"}, 0, LabelLayout::Grid);
    // The small letters' three rows end at the page's foot.
    page.startRowAt(212);
    const std::array<std::string_view, 14> bars{"AT", "HT", "DF", "EV", "ET", "ED", "AG",
                                                "AT", "DF", "ED", "HT", "AG", "EV", ""};
    for (size_t k = 0; k < bars.size(); ++k) {
        if (!bars[k].empty())
            frames[static_cast<u16>(kFirstBarLabel + k)] = {page.add(smallLabel(bars[k], Gold), 0, kSmallDown)};
    }
    frames[kHpLabel] = {page.add(smallLabel("HP", Gold), 0, kSmallDown)};
    frames[kEpLabel] = {page.add(smallLabel("EP", Gold), 0, kSmallDown)};
    frames[kFuelLabel] = {page.add(smallLabel("FUEL", Gold), 0, kSmallDown)};
    frames[kLevelLabel] = {page.add(smallLabel("LV", Gold), 0, kSmallDown)};
    frames[kNextLabel] = {page.add(smallLabel("NEXT", Gold), 0, kSmallDown)};
    frames[kWeightLabel] = {page.add(smallLabel("WT", Gold), 0, kSmallDown)};
    frames[kSlashMark] = {page.add(smallLabel("/", White), 0, kSmallDown)};
    frames[kPointMark] = {page.add(smallLabel(".", White), 0, kSmallDown)};
    // A member's figure stands 16 on from its label and his most 64 on, the stroke between them.
    frames[kHpRowMarks] = {page.add(smallLabel("HP", Gold), 0, kSmallDown),
                           page.add(smallLabel("/", White), 48, kSmallDown)};
    frames[kEpRowMarks] = {page.add(smallLabel("EP", Gold), 0, kSmallDown),
                           page.add(smallLabel("/", White), 48, kSmallDown)};
    frames[kWeightRowMarks] = {page.add(smallLabel("WT", Gold), 0, kSmallDown),
                               page.add(smallLabel(".", White), 40, kSmallDown)};
    // A gear's HP and fuel labels stand where a member's do, moved to the left column; its fuel's figures stand a line
    // under a member's EP, and so its label.
    constexpr s16 kGearColumn = -20;
    frames[kGearHpLabel] = {page.add(smallLabel("HP", Gold), kGearColumn, kSmallDown)};
    frames[kGearFuelLabel] = {page.add(smallLabel("FUEL", Gold), kGearColumn, 8 + kSmallDown)};
    frames[kGearExperienceLabel] = {page.add(smallLabel("EXP", Gold), 0, kSmallDown)};
    frames[kGearPowerLabel] = {page.add(smallLabel("PW", Gold), 0, kSmallDown)};
    for (int button = 0; button < 4; ++button)
        frames[static_cast<u16>(kFirstButtonIcon + button)] = {page.add(buttonIcon(button), 0, kSmallDown)};
    // The Menu draws the two markers 32 pixels apart: in the small letters each ends short of the next.
    frames[kWalkingMarker] = {page.add(smallLabel("WALK", White), 0, kSmallDown)};
    frames[kRidingMarker] = {page.add(smallLabel("RIDE", White), 0, kSmallDown)};
    frames[kMoreArrow] = {page.add(smallLabel("+", White), 0, kSmallDown)};
    frames[kLessArrow] = {page.add(smallLabel("-", White), 0, kSmallDown)};
}

/// The Shop's labels in the Menu's column, its marks and the names of its money figures, 24 pixels apart in the
/// Menu's own letters: the small ones have no small letters for them.
void addShopFrames(PartsPage& page, std::map<u16, std::vector<SheetPart>>& frames)
{
    using namespace shop_sample;
    addLabels(page, frames, kTopLabels, kTopShadows, {kTopLabelTexts.begin(), kTopLabelTexts.end()});
    addLabels(page, frames, kCategoryLabels, kCategoryShadows,
              {kCategoryLabelTexts.begin(), kCategoryLabelTexts.end() - 1});
    addLabels(page, frames, kCategoryLabels + 3, kLastCategoryShadow, {kCategoryLabelTexts.back()}, 3);
    frames[kEquippedMark] = {page.add(smallLabel("E", Gold))};
    // Member Change's two letters stand as that E does, for the E to take the first one's place.
    frames[menu_sample::kPointsFirstLetter] = {page.add(smallLabel("M", Gold))};
    frames[menu_sample::kPointsSecondLetter] = {page.add(smallLabel("P", Gold))};
    // Clear of the price before it, which ends where the marker stands, outline and all, and of the count after it.
    frames[kCartMarker] = {page.add(smallLabel("x", White), 6, 0)};
    for (const auto& [frame, names] :
         {std::pair{kBuyMoneyNames, std::array<std::string_view, 3>{"Funds", "Cost", "Left"}},
          std::pair{kSellMoneyNames, std::array<std::string_view, 3>{"Funds", "Sale", "After"}}}) {
        std::vector<SheetPart>& parts = frames[frame];
        for (size_t n = 0; n < names.size(); ++n)
            parts.push_back(page.add(label(names[n], Gold), 0, static_cast<s16>(24 * n)));
    }
}

/// A key's cap, 14 pixels square, in which the application draws a bound key or button.
IndexedPicture keyCap()
{
    IndexedPicture cap = filled(14, 14, FrameDark);
    cap.fillRect({1, 1, 12, 12}, FrameMid);
    return cap;
}

/// Enter Name's: the confirm and the cancel buttons' marks, each before what it does, and the gold ring that stands
/// round the end cell of the grid, a text row high. The marks are key caps in which the Menu shows the player's own
/// keys; the Options' Controls page draws each bound key's cell with the confirm mark's frame.
void addNamingFrames(PartsPage& page, std::map<u16, std::vector<SheetPart>>& frames)
{
    using namespace modules_sample;
    const SheetPart cap = page.add(keyCap());
    frames[kConfirmMark] = {cap};
    frames[kCancelMark] = {cap};
    IndexedPicture ring(12, 15, partsPalette());
    ring.paint({0, 0, 12, 15}, [](int x, int y) { return x == 0 || x == 11 || y == 0 || y == 14 ? Gold : Clear; });
    frames[kEndCellRing] = {page.add(ring, -2, -1)};
}

struct MenuSheet {
    IndexedPicture page;
    /// The Shop's, in the texture page over the first.
    IndexedPicture shopPage;
    std::map<u16, std::vector<SheetPart>> frames;
    /// The gear shop's, in a texture page of its own.
    IndexedPicture gearShopPage;
};

MenuSheet makeMenuSheet()
{
    PartsPage page;
    std::map<u16, std::vector<SheetPart>> frames;
    using namespace menu_sample;
    // The main list's entries in the order of its commands: closing, the saves, the gear, ethers, items,
    // equipment and status. The start list's entry that quits the game shows the first, so it says "Exit".
    addLabels(page, frames, kMainLabels, kMainShadows, {"Exit", "Save", "Gear", "Ethers", "Items", "Equip", "Status"},
              0, LabelLayout::Slant);
    // The start list's in the order of its commands: the game's own sound setting, loading a save and a new game.
    // The first is its word alone, which is never lit: where the Options pages are, the Menu shows their own word in
    // its place, as it does for the main list's Options entry. Where the list has an entry that quits, the main
    // list's first entry stands for it below them.
    const auto [soundX, soundY] = labelOffset(LabelLayout::Slant, 0);
    frames[kStartMarks] = {page.add(label("Sound", White), soundX, soundY)};
    addLabels(page, frames, kStartLabels + 1, kStartMarks + 1, {"Load", "New Game"}, 1, LabelLayout::Slant);
    addLabels(page, frames, kOptionsLabel, kOptionsMark, {"Options"}, 7, LabelLayout::Slant);
    addLabels(page, frames, kSavesLabels, kSavesShadows, {"Delete", "Copy", "Save", "Load"}, 0, LabelLayout::Grid);
    addLabels(page, frames, kThirdEntryLoads, kThirdEntryLoadsShadow, {"Load"}, 2, LabelLayout::Grid);
    // The saves page's two cards, named under their blocks above the details band, each after its dot, and the slot
    // number's label in the band. The labels stay as the shoulder buttons turn the page to the next two cards, so they
    // name the sides, as the page's questions do; the cards' numbers are the page's.
    frames[354] = {page.add(label("Left card", White), 23, 1)};
    frames[355] = {page.add(label("Right card", White), 23, 1)};
    frames[23] = {page.add(label("Slot", White), -4, -22)};
    // The band's second slot mark, drawn at (16, 102), names the rows of a member's figures once, left of the first
    // member's portrait: his level at y 100, his EP at 110 and his HP at 120, each its now and its most.
    for (const auto& [name, y] : {std::pair{"LV", 100}, {"EP", 110}, {"HP", 120}})
        frames[kDetailRowNames].push_back(page.add(smallLabel(name, Gold), 50, static_cast<s16>(y - 102 + kSmallDown)));

    // The window pieces, where the windows' edges expect them.
    constexpr int kPiecesV = 132;
    addWindowEdges(page.page, kPiecesV);
    const auto edge = [&](int u, int v, int width, int height) {
        return std::vector<SheetPart>{page.placeAt(IndexedPicture(width, height, partsPalette()), u, v)};
    };
    frames[254] = edge(0, kPiecesV, 8, 16);
    frames[259] = edge(8, kPiecesV, 8, 16);
    frames[256] = edge(16, kPiecesV, 16, 8);
    frames[257] = edge(16, kPiecesV + 8, 16, 8);
    // One picture serves the four corners. The Menu turns the top ones upside down and the right ones left to right,
    // and a quad whose texture runs backwards shows the texels from one further on, so each frame starts a texel
    // before the picture along each way that it is turned: otherwise those corners would show the clear column and
    // row beyond it and stand a pixel off their edges.
    const SheetPart corner = page.placeAt(windowCorner(), 32, kPiecesV);
    const auto turnedCorner = [&](bool leftToRight, bool upsideDown) {
        SheetPart turned = corner;
        turned.u = static_cast<u16>(turned.u - leftToRight);
        turned.v = static_cast<u16>(turned.v - upsideDown);
        return std::vector<SheetPart>{turned};
    };
    frames[253] = turnedCorner(false, true);
    frames[255] = turnedCorner(true, true);
    frames[258] = turnedCorner(false, false);
    frames[260] = turnedCorner(true, false);
    frames[261] = {page.placeAt(filled(8, 8, Gold), 96, kPiecesV)};
    frames[262] = {page.placeAt(filled(8, 8, Shine), 104, kPiecesV)};
    frames[263] = {page.placeAt(filled(8, 8, FrameLight), 104, kPiecesV + 8)};
    frames[264] = {page.placeAt(cursorGem(), 112, kPiecesV, -kCursorHalfWidth, -kCursorHalfHeight)};
    // The mark before each card's name on the saves page, lit on the card of the cursor; at half the size, the page's
    // dots between the shoulder buttons at the top.
    frames[277] = {page.placeAt(dot(FrameMid), 128, kPiecesV, 10, 4)};
    frames[290] = {page.placeAt(dot(Gold), 136, kPiecesV, 10, 4)};
    // The shoulder buttons that turn pages (a page's title and the page dots stand between them).
    frames[356] = {page.placeAt(label("L1", White), 144, kPiecesV)};
    frames[357] = {page.placeAt(label("R1", White), 168, kPiecesV, menu_sample::kR1Beyond, 0)};
    // The digits are frames 0 to 9; the money's sign and the play time's colon beside them, under the pieces.
    constexpr int kDigitsV = 150;
    for (u16 digit = 0; digit <= 9; ++digit)
        frames[digit] = {page.placeAt(smallLabel(std::to_string(digit), White), 10 * digit, kDigitsV, 0, kSmallDown)};
    frames[16] = {page.placeAt(smallLabel("G", Gold), 100, kDigitsV, 0, kSmallDown)};
    frames[238] = {page.placeAt(smallLabel(":", White), 110, kDigitsV, 0, kSmallDown)};
    addPageFrames(page, frames);
    PartsPage shopPage(kShopPageY);
    addShopFrames(shopPage, frames);
    addNamingFrames(shopPage, frames);
    for (u16 cursor = 347; cursor <= 351; ++cursor)
        frames[cursor] = {page.placeAt(cursorGem(), 112, kPiecesV, -kCursorHalfWidth, -kCursorHalfHeight)};

    // The portraits' places: 8-bit, 48 x 48, each with its own palette row and its own place in the page. The
    // Menu finds the second one's place 12 units short, as the game's own sheet has it, and makes up for it.
    for (u16 slot = 0; slot < 3; ++slot)
        frames[static_cast<u16>(331 + slot)] = {{.u = static_cast<u16>(slot == 1 ? kPortraitSize : 0),
                                                 .v = static_cast<u16>(slot == 2 ? kPortraitSize : 0),
                                                 .width = kPortraitSize,
                                                 .height = kPortraitSize,
                                                 .depth = TexelDepth::Bits8,
                                                 .palette = {0, static_cast<u16>(kFirstPortraitPalette.y + slot)},
                                                 .pageX = kPortraitPageX}};
    // The characters' pictures, 8-bit, of the archive's picture page: the friends' looks side by side.
    for (u16 which = 0; which <= 10; ++which)
        frames[static_cast<u16>(334 + which)] = {{.u = static_cast<u16>(kPictureSize * lookOf(which)),
                                                  .width = kPictureSize,
                                                  .height = kPictureSize,
                                                  .depth = TexelDepth::Bits8,
                                                  .palette = kPicturePalette,
                                                  .pageX = kPictureX}};
    IndexedPicture gearShopPage = drawGearShopPage(frames);
    return {std::move(page.page), std::move(shopPage.page), std::move(frames), std::move(gearShopPage)};
}

/// The text images' palettes: palette x 0 shows the first plane (bits 0 and 1), x 16 the second (bits 2 and 3).
VramImage textPalettes()
{
    const std::array<Colour15, 4> plane{kTransparentColour, colourOf(0xF8F8F0), colourOf(0x101828), colourOf(0xF0D070)};
    VramImage image{.rect = {static_cast<s16>(kTextPalette.x), static_cast<s16>(kTextPalette.y), 32, 1}};
    for (int index = 0; index < 16; ++index)
        image.pixels.push_back(plane[index & 3]);
    for (int index = 0; index < 16; ++index)
        image.pixels.push_back(plane[index >> 2 & 3]);
    return image;
}

/// The characters' small pictures, drawn as their portraits are, each look with three colours of its own.
IndexedPicture characterPictures()
{
    enum : int { Backdrop = 1, Eyes, FirstLookInk };
    std::vector<Colour15> palette(256, colourOf(0x000000));
    palette[Backdrop] = colourOf(0x203048);
    palette[Eyes] = colourOf(0x101828);
    for (size_t k = 0; k < kFriendLooks.size(); ++k) {
        palette[FirstLookInk + 3 * k] = colourOf(kFriendLooks[k].look.skin);
        palette[FirstLookInk + 3 * k + 1] = colourOf(kFriendLooks[k].look.hair);
        palette[FirstLookInk + 3 * k + 2] = colourOf(kFriendLooks[k].look.coat);
    }
    IndexedPicture pictures(kPictureSize * static_cast<int>(kFriendLooks.size()), kPictureSize, palette);
    for (size_t k = 0; k < kFriendLooks.size(); ++k) {
        const int x = kPictureSize * static_cast<int>(k);
        const int skin = FirstLookInk + 3 * static_cast<int>(k);
        pictures.fillRect({x, 0, kPictureSize, kPictureSize}, Backdrop);
        pictures.fillEllipse({x + 3, 15, 18, 16}, skin + 2);
        pictures.fillEllipse({x + 6, 4, 12, 14}, skin);
        pictures.fillEllipse({x + 5, 2, 14, kFriendLooks[k].look.longHair ? 15 : 7}, skin + 1);
        pictures.fillEllipse({x + 6, 6, 12, 11}, skin);
        pictures.fillRect({x + 9, 10, 2, 2}, Eyes);
        pictures.fillRect({x + 13, 10, 2, 2}, Eyes);
    }
    return pictures;
}

Bytes timArchive(const MenuSheet& sheet)
{
    const IndexedPicture pictures = characterPictures();
    const VramImage textPalette = textPalettes();
    const VramImage textSwatch{.rect = {static_cast<s16>(kPartsPageX), 500, 1, 1}, .pixels = {0}};
    return writeTimArchive({
        writeTim(sheet.page, kPartsPageX, kPartsPageY, kPartsPalette),
        writeTim(sheet.shopPage, kPartsPageX, kShopPageY, kPartsPalette),
        writeTim(pictures, kPictureX, 0, kPicturePalette),
        writeTim(sheet.gearShopPage, gear_shop_sample::kPageX, gear_shop_sample::kPageY, gear_shop_sample::kPalette),
        writeTim(4, textPalette, textSwatch),
    });
}

Bytes saveIcon()
{
    IndexedPicture icon(16, 16, partsPalette());
    icon.fillRect({2, 1, 12, 14}, FrameMid);
    icon.fillRect({4, 3, 8, 4}, White);
    icon.fillRect({5, 9, 6, 4}, Gold);
    return writeTim(icon, 0, 0, {0, 0});
}

Bytes portraits()
{
    Bytes all;
    for (size_t n = 0; n < 11; ++n) {
        const FigureLook& look = kFriendLooks[lookOf(n)].look;
        std::vector<Colour15> palette(256, colourOf(0x203048 + 0x080808 * static_cast<u32>(n % 4)));
        palette[1] = colourOf(look.skin);
        palette[2] = colourOf(look.hair);
        palette[3] = colourOf(look.coat);
        IndexedPicture face(kPortraitSize, kPortraitSize, palette);
        face.fillEllipse({6, 30, 36, 30}, 3);
        face.fillEllipse({12, 8, 24, 28}, 1);
        face.fillEllipse({10, 4, 28, look.longHair ? 30 : 14}, 2);
        face.fillEllipse({12, 12, 24, 22}, 1);
        face.fillRect({18, 20, 3, 3}, 4);
        face.fillRect({27, 20, 3, 3}, 4);
        Bytes tim = writeTim(face, 0, 0, {0, 0});
        tim.resize(menu_sample::kPortraitBytes, 0);
        all.insert(all.end(), tim.begin(), tim.end());
    }
    return all;
}

/// The prompt's three lines as three messages from its number on.
void placePrompt(std::vector<std::string>& texts, const menu_sample::NumberedPrompt& prompt)
{
    if (texts.size() < prompt.number + 3u)
        texts.resize(prompt.number + 3u);
    std::string_view rest = prompt.lines;
    for (size_t line = 0; !rest.empty(); ++line) {
        const size_t end = rest.find('\n');
        texts[prompt.number + line] = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
}

/// The gear shop's questions and its captions.
void addGearShopTexts(std::vector<std::string>& texts)
{
    using namespace gear_shop_sample;
    for (const menu_sample::NumberedPrompt& prompt : kQuestions)
        placePrompt(texts, prompt);
    texts.resize(std::max<size_t>(texts.size(), kFirstCaption + kCaptions.size()));
    for (size_t k = 0; k < kCaptions.size(); ++k)
        texts[kFirstCaption + k] = kCaptions[k];
}

Bytes prompts()
{
    std::vector<Message> messages;
    for (const std::string& text : menuPromptTexts())
        messages.emplace_back(text);
    return writeMessageTable(messages);
}

} // namespace

std::vector<std::string> menuPromptTexts()
{
    std::vector<std::string> texts(menu_sample::kPrompts.begin(), menu_sample::kPrompts.end());
    texts.resize(menu_sample::kEmptyPrompt + 1u);
    // The message window shows a prompt's three lines as three messages.
    const auto addPrompt = [&](const menu_sample::NumberedPrompt& prompt) {
        if (texts.size() < prompt.number + 3u)
            texts.resize(prompt.number + 3u);
        std::string_view rest = prompt.lines;
        for (size_t line = 0; !rest.empty(); ++line) {
            const size_t end = rest.find('\n');
            texts[prompt.number + line] = std::string(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        if (prompt.asks)
            texts[prompt.number + 2u] = menu_sample::kAnswersLine;
    };
    std::ranges::for_each(menu_sample::kSavesPrompts, addPrompt);
    std::ranges::for_each(shop_sample::kQuestions, addPrompt);
    for (size_t k = 0; k < shop_sample::kCaptions.size(); ++k)
        texts[shop_sample::kFirstCaption + k] = shop_sample::kCaptions[k];
    texts[shop_sample::kOwnedCaption] = "Owned";
    texts.resize(std::max<size_t>(texts.size(), menu_sample::kFirstPageText + menu_sample::kPageTexts.size()));
    for (size_t k = 0; k < menu_sample::kPageTexts.size(); ++k)
        texts[menu_sample::kFirstPageText + k] = menu_sample::kPageTexts[k];
    addGearShopTexts(texts);
    addNamingTexts(texts);
    return texts;
}

Bytes writeMenuPictureFile()
{
    const MenuSheet sheet = makeMenuSheet();
    const std::vector<Bytes> sections{
        saveIcon(),       timArchive(sheet),    writeSpriteSheet(kSheetFrameCount, sheet.frames),
        prompts(),        portraits(),          nameSlotTable(),
        shopStockTable(), gearShopStockTable(),
    };
    std::vector<Bytes> packed;
    for (const Bytes& section : sections)
        packed.push_back(packLzss(section));
    return writeSectionedFile(packed);
}

} // namespace sample
