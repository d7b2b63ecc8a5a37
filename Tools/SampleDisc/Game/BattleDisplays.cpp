// The HUD draws from one 4-bit page of tiles, texture page 29: digits in the font's letters, window corners, the
// members' marks and the wait bar, whose palette rows the HUD turns through so that the bar shimmers. Each member has
// a face of 24 x 24 in the same page. The windows' edges and the text strips lie in page 15. The faces' and edges'
// palettes lie in rows 504 to 507, clear of the battle's sprite palettes above them.
#include "Game/BattleDisplays.h"

#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/MessageWriter.h"
#include "Formats/SheetWriter.h"
#include "Formats/TimWriter.h"
#include "Game/Figures.h"
#include "Game/Font.h"
#include "Game/ItemNumbers.h"
#include "Game/SmallLettering.h"
#include "base/ByteWriter.h"

#include <algorithm>

namespace sample {

namespace {

constexpr u32 kBattleProgramFile = 16;
constexpr u16 kSheetFrames = 229;
constexpr u16 kResultSheetFrames = 255;

// Where the pictures lie in VRAM: texture page 29, clear of the battle's picture that a screen capture keeps among
// the upper pages (x 704 to 1023, y 16 to 239), which the panels go on drawing from when the battle goes on after it.
constexpr u16 kHudPageX = 832, kHudPageY = 256;
constexpr int kTilesY = 72;
constexpr int kTilesWidth = 256, kTilesHeight = 128;
constexpr ClutPosition kTilesPalette{0, 477};
/// The wait bar's palette: four rows that the HUD cycles, from the frame's own row up.
constexpr ClutPosition kBarPalette{0, 476};
/// The windows' top and bottom edges are read at (960, 52) and (968, 52) whatever their frames say, so the edges stay
/// in page 15 under the kept picture's place.
constexpr u16 kEdgesPageX = 960;
constexpr int kEdgesY = 52;
constexpr ClutPosition kEdgesPalette{256, 507};
constexpr int kFacesY = 200;
constexpr int kFaceSize = 24;
constexpr int kFaceCount = 12;
constexpr ClutPosition kFirstFacePalette{256, 504};

/// The blending inks are white and the outline with the semi-transparency bit: a primitive that blends (a fading
/// ring, a number's fade-out and its echoes, a gear turn's additive readouts) blends their texels, where it draws the
/// others as they are.
enum Ink { Clear, White, Outline, Gold, FrameLight, FrameMid, FrameDark, Shine, BlendingWhite, BlendingOutline };

std::vector<Colour15> tilesPalette()
{
    std::vector<Colour15> palette{kTransparentColour};
    for (const u32 rgb : {0xF8F8F0, 0x101828, 0xF0D070, 0xC8D8F0, 0x6880B8, 0x283860, 0xFFFFFF})
        palette.push_back(colourOf(rgb));
    palette.push_back(colourOf(0xF8F8F0) | kSemiTransparentBit);
    palette.push_back(colourOf(0x101828) | kSemiTransparentBit);
    palette.resize(16, colourOf(0x000000));
    return palette;
}

/// Lays pictures into the tiles page left to right, in rows as tall as their tallest.
class TilePacker {
public:
    IndexedPicture page{kTilesWidth, kTilesHeight, tilesPalette()};

    /// The part that shows the picture, at (x, y) from its frame's origin.
    SheetPart add(const IndexedPicture& picture, s16 x = 0, s16 y = 0)
    {
        // A primitive's texel coordinates are bytes: a part may not reach the page's last column's far edge.
        if (x_ + picture.width() >= kTilesWidth) {
            x_ = 0;
            y_ += rowHeight_;
            rowHeight_ = 0;
        }
        if (y_ + picture.height() > kTilesHeight)
            throw BuildError("the HUD's tiles run past their page");
        page.draw(picture, x_, y_);
        SheetPart part{.u = static_cast<u16>(x_),
                       .v = static_cast<u16>(kTilesY + y_),
                       .width = static_cast<u8>(picture.width()),
                       .height = static_cast<u8>(picture.height()),
                       .x = x,
                       .y = y,
                       .palette = kTilesPalette,
                       .pageX = kHudPageX,
                       .pageY = kHudPageY};
        x_ += picture.width();
        rowHeight_ = std::max(rowHeight_, picture.height());
        return part;
    }

private:
    int x_ = 0, y_ = 0, rowHeight_ = 0;
};

/// A rounded box's corner, cut from a 16 x 16 box: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
IndexedPicture windowCorner(int corner)
{
    IndexedPicture box = IndexedPicture::fromArt(
        {
            "..dddddddddddd..",
            ".dmllllllllllmd.",
            "dml..........lmd",
            "dl............ld",
            "dl............ld",
            "dl............ld",
            "dl............ld",
            "dl............ld",
            "dl............ld",
            "dl............ld",
            "dl............ld",
            "dl............ld",
            "dl............ld",
            "dml..........lmd",
            ".dmllllllllllmd.",
            "..dddddddddddd..",
        },
        ".lmd", tilesPalette());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (box.at(x, y) != 0)
                box.set(x, y, box.at(x, y) == 1 ? FrameLight : box.at(x, y) == 2 ? FrameMid : FrameDark);
    return box.cropped({8 * (corner % 2), 8 * (corner / 2), 8, 8});
}

/// The digits, the stroke and the minus that the panels, the numbers over the fighters and the ring's costs share.
IndexedPicture digit(char c)
{
    return drawLettering(std::string(1, c), BlendingWhite).outlined(BlendingOutline);
}

/// A gear turn's numbers, set six pixels apart: its random digits and the turn's figures at the right.
IndexedPicture smallDigit(int d)
{
    return drawSmallLettering(std::string(1, static_cast<char>('0' + d)), BlendingWhite).outlined(BlendingOutline);
}

/// The member's mark: a gold diamond and a ring around it, drawn at half size.
IndexedPicture markDiamond()
{
    return IndexedPicture::fromArt({"...g...", "..ggg..", ".ggsgg.", "ggsssgg", ".ggsgg.", "..ggg..", "...g..."}, ".gs",
                                   tilesPalette())
        .enlarged(2);
}

IndexedPicture markRing()
{
    IndexedPicture ring(16, 16, tilesPalette());
    ring.fillEllipse({0, 0, 16, 16}, FrameLight);
    ring.fillEllipse({2, 2, 12, 12}, Clear);
    return ring;
}

/// The wait bar's texels run through the cycled palette's colours 1 to 15.
IndexedPicture barRamp()
{
    IndexedPicture ramp(16, 8, tilesPalette());
    ramp.paint({0, 0, 16, 8}, [](int x, int) { return 1 + x * 15 / 16; });
    return ramp;
}

VramImage barPalettes()
{
    VramImage rows{{0, static_cast<s16>(kBarPalette.y - 3), 200, 4}, std::vector<u16>(4 * 200, 0)};
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 200; ++x) {
            // A slow wave of light over a teal bar, brightest in the middle of each 25-colour stretch.
            const int phase = std::abs(x % 25 - 12);
            rows.pixels[row * 200 + x] = colourOf(0x20A0A0 + (12 - phase) * 0x080604 + row * 0x040404);
        }
    return rows;
}

/// The edges: 8-bit strips, 16 texels across, that the HUD centres on the window's sides, where its corners lie inside
/// the window. So each strip draws the corners' dark outer line on the side's own pixel and their light line inside
/// it: the top at texels 0 to 7 and the bottom at 8 to 15 of rows 0 to 15; the left side in rows 0 to 7 and the right
/// in rows 8 to 15 of texels 62 to 78.
IndexedPicture edgeStrips()
{
    std::vector<Colour15> palette = tilesPalette();
    palette.resize(256, colourOf(0x000000));
    IndexedPicture strips(80, 16, palette);
    constexpr int kMiddle = 8, kSides = 62;
    for (int k = 0; k < 8; ++k) {
        strips.set(k, kMiddle, FrameDark);
        strips.set(k, kMiddle + 1, FrameLight);
        strips.set(8 + k, kMiddle - 1, FrameDark);
        strips.set(8 + k, kMiddle - 2, FrameLight);
        strips.set(kSides + kMiddle, k, FrameDark);
        strips.set(kSides + kMiddle + 1, k, FrameLight);
        strips.set(kSides + kMiddle - 1, 8 + k, FrameDark);
        strips.set(kSides + kMiddle - 2, 8 + k, FrameLight);
    }
    return strips;
}

IndexedPicture smallFace(const FigureLook& look, int sky)
{
    std::vector<Colour15> palette{kTransparentColour};
    for (const u32 rgb : {look.skin, look.hair, look.coat, look.trim, 0x301818u, 0xF8F8F0u})
        palette.push_back(colourOf(rgb));
    for (int shade = 0; shade < 16; ++shade)
        palette.push_back(colourOf(0x284870 + sky * 0x100804 + shade * 0x040404));
    enum { Skin = 1, Hair, Coat, Trim, Line, Eye, FirstSky };
    IndexedPicture face(kFaceSize, kFaceSize, palette);
    face.paint({0, 0, kFaceSize, kFaceSize}, [](int, int y) { return FirstSky + y * 16 / kFaceSize; });
    face.fillEllipse({4, look.longHair ? 2 : 3, 16, look.longHair ? 20 : 12}, Hair);
    face.fillEllipse({2, 19, 20, 10}, Coat);
    face.fillRect({9, 18, 6, 3}, Trim);
    face.fillEllipse({6, 5, 12, 14}, Skin);
    face.fillRect({6, 4, 12, 3}, Hair);
    face.set(9, 11, Line);
    face.set(14, 11, Line);
    face.set(9, 10, Eye);
    face.set(14, 10, Eye);
    face.fillRect({10, 15, 4, 1}, Line);
    return face;
}

/// Face f is character f's: a friend's in the look his figure and his Menu portrait wear; the others serve the other
/// characters a battle can hold.
const FigureLook& faceLook(int character)
{
    for (const FriendLook& friendLook : kFriendLooks)
        if (friendLook.character == static_cast<u32>(character))
            return friendLook.look;
    static constexpr std::array<FigureLook, 3> kFolk{kElderLook, kChildLook, kGreeterLook};
    return kFolk[static_cast<size_t>(character) % kFolk.size()];
}

Bytes faceRun()
{
    Bytes run;
    for (int f = 0; f < kFaceCount; ++f) {
        const Bytes tim = writeTim(smallFace(faceLook(f), f % 3), 0, 0, {});
        if (tim.size() != 1120)
            throw BuildError("a small face's picture is not 1,120 bytes");
        run.insert(run.end(), tim.begin(), tim.end());
    }
    return run;
}

using Frames = std::map<u16, std::vector<SheetPart>>;

/// Only what the frames' texture records are read for: their depth, palette and place.
SheetPart recordPart(u16 u, u16 v)
{
    return {.u = u,
            .v = v,
            .width = 8,
            .height = 8,
            .depth = TexelDepth::Bits8,
            .palette = kEdgesPalette,
            .pageX = kEdgesPageX};
}

/// `centred`: the frame's point is the face's middle, as the panels' faces have it, so that the highlight box the
/// HUD lays over a member's panel covers his face; the result screen's faces hang from a point 8 right of their top
/// corner, so that the name of what a member learned, which starts 18 right of that point, stands clear of his face.
void addFaceFrames(Frames& frames, u16 first, bool centred)
{
    constexpr s16 kResultFaceLeft = -8;
    const s16 offset = centred ? -kFaceSize / 2 : 0;
    for (u16 s = 0; s < 3; ++s)
        frames[static_cast<u16>(first + s)] = {{.u = static_cast<u16>(24 * s),
                                                .v = kFacesY,
                                                .width = kFaceSize,
                                                .height = kFaceSize,
                                                .x = centred ? offset : kResultFaceLeft,
                                                .y = offset,
                                                .depth = TexelDepth::Bits8,
                                                .palette = {kFirstFacePalette.x, kFirstFacePalette.y + s},
                                                .pageX = kHudPageX,
                                                .pageY = kHudPageY}};
}

/// A gear turn's target display and the combo row: the turn's digits and marks, the reticle with its readouts, and
/// the buttons of a combo with the marks of its hints.
/// A frame of the sheet that no HUD piece of its own takes: the turn display's first frame names its figures.
constexpr u16 kTurnFigureNames = 217;

void addTurnFrames(TilePacker& packer, Frames& frames)
{
    const auto lettering = [&](std::string_view text, Ink ink, s16 x = 0, s16 y = 0) {
        return std::vector<SheetPart>{packer.add(drawLettering(text, ink).outlined(Outline), x, y)};
    };
    const auto blending = [&](std::string_view text, s16 x, s16 y) {
        return std::vector<SheetPart>{packer.add(drawLettering(text, BlendingWhite).outlined(BlendingOutline), x, y)};
    };
    /// The same picture placed elsewhere from the frame's point.
    const auto moved = [&](u16 frame, s16 x, s16 y) {
        std::vector<SheetPart> parts = frames.at(frame);
        for (SheetPart& part : parts) {
            part.x = static_cast<s16>(part.x + x);
            part.y = static_cast<s16>(part.y + y);
        }
        return parts;
    };
    // The random digits' rows lie along the top and bottom edges; the top one stands above the members' faces.
    for (u16 d = 0; d < 10; ++d) {
        frames[static_cast<u16>(146 + d)] = {packer.add(smallDigit(d))};
        frames[static_cast<u16>(186 + d)] = {frames.at(static_cast<u16>(146 + d)).front()};
        frames[static_cast<u16>(186 + d)].front().y = -10;
    }
    frames[156] = frames.at(113);
    // The turn's figures stand in a column of lines eight pixels apart: its signs are small letters too.
    frames[157] = {packer.add(drawSmallLettering("%", BlendingWhite).outlined(BlendingOutline))};
    frames[162] = {packer.add(drawSmallLettering("MAX", Gold).outlined(Outline))};
    // The marks laid at the screen's middle stand round its ring: the turn's level at the left with its shadow,
    // which darkens what lies under it a pixel down and right, the turn's flag at the right, and the reticle's x
    // above; its y stands beside the reticle itself.
    frames[160] = lettering("OFF", White, 12, -5);
    frames[161] = lettering("ON", Gold, 12, -5);
    for (u16 state = 0; state < 5; ++state) {
        const std::string level = state < 4 ? "L" + std::to_string(state) : "BO";
        frames[static_cast<u16>(163 + state)] = lettering(level, Gold, -28, -5);
        frames[static_cast<u16>(219 + state)] = blending(level, -27, -4);
    }
    frames[168] = frames.at(82);
    frames[185] = frames.at(82);
    frames[130] = frames.at(83);
    // The reticle's readouts: its place modulo 16, in hexadecimal.
    for (u16 k = 0; k < 16; ++k) {
        frames[static_cast<u16>(169 + k)] = k < 10 ? moved(static_cast<u16>(103 + k), -4, -22)
                                                   : blending(std::string(1, static_cast<char>('A' + k - 10)), -4, -22);
        frames[static_cast<u16>(201 + k)] = moved(static_cast<u16>(169 + k), 14, 17);
    }
    const std::array<std::string_view, 5> marks{"DN", "BR", "OV", "HT", "FL"};
    for (u16 m = 0; m < marks.size(); ++m)
        frames[static_cast<u16>(196 + m)] = lettering(marks[m], Gold);
    // The names of the turn's figures, which stand from x 282 on lines 8 pixels apart from y 70: the gear's attack,
    // the booster's chance, the gear's wear and its agility. They end left of the figures. Then the name of the fuel
    // left over the gear's most, whose first value's places start at x 32 on the line at y 204. The display lays them
    // out from its middle, (160, 100).
    std::vector<SheetPart> names;
    const auto name = [&](std::string_view text, int right, int top) {
        const IndexedPicture picture = drawSmallLettering(text, BlendingWhite).outlined(BlendingOutline);
        names.push_back(
            packer.add(picture, static_cast<s16>(right - picture.width() - 160), static_cast<s16>(top - 100)));
    };
    const std::array<std::string_view, 4> figures{"ATK", "BOOST", "WEAR", "AGI"};
    for (size_t k = 0; k < figures.size(); ++k)
        name(figures[k], 279, 70 + 8 * static_cast<int>(k));
    name("FUEL", 30, 205);
    frames[kTurnFigureNames] = names;
}

/// The command ring's labels: the four commands round a member on foot and in his gear, and the four behind them.
constexpr std::array<std::pair<u16, std::string_view>, 10> kRingLabels{{
    {30, "ATK"},
    {31, "ITM"},
    {32, "GRD"},
    {33, "ETH"},
    {34, "CHN"},
    {35, "ESC"},
    {36, "GEAR"},
    {37, "CHG"},
    {38, "BST"},
    {39, "SPC"},
}};

enum FaceButton : u8 { CircleButton, CrossButton, SquareButton, TriangleButton };

/// The face buttons that frames 11 to 14 stand for: circle, cross, square and triangle. A player's own control takes
/// their place.
std::array<IndexedPicture, 4> faceButtons()
{
    const std::string_view legend = ".w";
    return {IndexedPicture::fromArt({"..www..", ".w...w.", "w.....w", "w.....w", "w.....w", ".w...w.", "..www.."},
                                    legend, tilesPalette()),
            IndexedPicture::fromArt({"w.....w", ".w...w.", "..w.w..", "...w...", "..w.w..", ".w...w.", "w.....w"},
                                    legend, tilesPalette()),
            IndexedPicture::fromArt({"wwwwwww", "w.....w", "w.....w", "w.....w", "w.....w", "w.....w", "wwwwwww"},
                                    legend, tilesPalette()),
            IndexedPicture::fromArt({"...w...", "..w.w..", "..w.w..", ".w...w.", ".w...w.", "w.....w", "wwwwwww"},
                                    legend, tilesPalette())};
}

SheetPart centred(TilePacker& packer, const IndexedPicture& picture)
{
    return packer.add(picture, static_cast<s16>(-picture.width() / 2), static_cast<s16>(-picture.height() / 2));
}

void addRingFrames(TilePacker& packer, Frames& frames)
{
    for (const auto& [frame, text] : kRingLabels)
        frames[frame] = {centred(packer, drawLettering(text, White).outlined(Outline))};
    const std::array<IndexedPicture, 4> pictures = faceButtons();
    std::array<SheetPart, 4> buttons;
    for (u16 b = 0; b < buttons.size(); ++b) {
        buttons[b] = packer.add(pictures[b].enlarged(2).outlined(Outline));
        SheetPart middled = buttons[b];
        middled.x = static_cast<s16>(-middled.width / 2);
        middled.y = static_cast<s16>(-middled.height / 2);
        frames[static_cast<u16>(11 + b)] = {middled};
        frames[static_cast<u16>(70 + b)] = frames.at(static_cast<u16>(11 + b));
    }
    // The combo row's buttons and the marks of its hints, from their corners, as this release pictures them: the
    // player's own control takes their place by the button each press was made with.
    const std::array<std::pair<u16, FaceButton>, 7> comboButtons{{{93, CrossButton},
                                                                  {94, TriangleButton},
                                                                  {95, SquareButton},
                                                                  {96, CircleButton},
                                                                  {7, CrossButton},
                                                                  {8, TriangleButton},
                                                                  {9, SquareButton}}};
    for (const auto& [frame, button] : comboButtons)
        frames[frame] = {buttons[button]};
}

/// The lists' frame: a gold rule along the top and bottom, the scroll marker's piece, and the pointing hand in its
/// five steps, which nudge it toward the entry. The rule runs from the lists' left edge at 32 to 304, past the second
/// column's counts, which end at 300 in both lists: wider than a part can be, it is two. The lists have no sides of
/// their own: a side at a part's 255-pixel reach would cut the second column's name from its count, and two parts a
/// side piece would pass the frame's 30 primitives in the item list's 14 pieces; their window's edges stand there.
void addMenuFrames(TilePacker& packer, Frames& frames)
{
    constexpr int kRuleWidth = 304 - 32, kMostPartWidth = 255;
    const auto rule = [&](int width) {
        IndexedPicture piece(width, 2, tilesPalette());
        piece.fillRect({0, 0, width, 1}, Gold);
        piece.fillRect({0, 1, width, 1}, FrameDark);
        return piece;
    };
    frames[100] = {packer.add(rule(kMostPartWidth)),
                   packer.add(rule(kRuleWidth - kMostPartWidth), static_cast<s16>(kMostPartWidth), 0)};
    frames[101] = {};
    IndexedPicture marker(4, 8, tilesPalette());
    marker.fillRect({0, 0, 4, 8}, FrameLight);
    marker.fillRect({1, 0, 2, 8}, Shine);
    frames[102] = {packer.add(marker)};
    const IndexedPicture hand =
        IndexedPicture::fromArt({"gg...", "gsg..", "gssg.", "gsssg", "gssg.", "gsg..", "gg..."}, ".gs", tilesPalette());
    // One point serves two ways of placing it. The lists put it 6 pixels left of their names (42 and 48, 172 and 180
    // in the item list), and an event's line waiting for its button puts it 2 pixels past the line's last letter. So
    // the hand starts a pixel left of its point, clear of the letter, and nudged its furthest it still ends short of
    // the name's first letter.
    const SheetPart pointer = packer.add(hand, -1, 0);
    for (u16 phase = 0; phase < 5; ++phase) {
        SheetPart nudged = pointer;
        nudged.x = static_cast<s16>(pointer.x + (phase < 3 ? phase : 4 - phase));
        frames[static_cast<u16>(224 + phase)] = {nudged};
    }
    // The chain's detail row: its daravuvads by number, joined by a short rule.
    for (u16 k = 0; k < 7; ++k)
        frames[static_cast<u16>(57 + k)] = frames.at(static_cast<u16>(104 + k));
    IndexedPicture link(8, 2, tilesPalette());
    link.fillRect({0, 0, 8, 2}, Gold);
    frames[10] = {packer.add(link, 0, 3)};
}

struct HudSheet {
    Frames frames;
    /// Frames only the result screen has: its digits, the arrows of a change and the marks of the two lines.
    Frames resultFrames;
    IndexedPicture tiles;
};

/// The result screen's captions, in frames of its sheet that the HUD's own sheet lacks.
enum ResultCaption : u8 {
    HpCaption = 230,
    EpCaption = 231,
    StrokeCaption = 234,
    LevelCaption = 235,
    ExperienceCaption = 236,
    GainCaption = 237,
    WonCaption = 249,
    PurseCaption = 250,
};
/// The seven stats of the character page, in the order it lists them.
constexpr std::array<u8, 7> kStatCaptions{238, 239, 241, 243, 244, 246, 248};
constexpr std::array<std::pair<u8, std::string_view>, 15> kResultCaptions{{
    {HpCaption, "HP"},
    {EpCaption, "EP"},
    {StrokeCaption, "/"},
    {LevelCaption, "LV"},
    {ExperienceCaption, "EXP"},
    {GainCaption, "GAIN"},
    {kStatCaptions[0], "ATK"},
    {kStatCaptions[1], "HIT"},
    {kStatCaptions[2], "DEF"},
    {kStatCaptions[3], "EVA"},
    {kStatCaptions[4], "ETH"},
    {kStatCaptions[5], "EDF"},
    {kStatCaptions[6], "AGI"},
    {WonCaption, "WON"},
    {PurseCaption, "PURSE"},
}};

/// A change's arrow, pointing up for a rise and down for a fall, in gold.
IndexedPicture changeArrow(bool rise)
{
    std::vector<std::string_view> rows{"...g...", "..ggg..", ".ggggg.", "ggggggg", "..ggg..", "..ggg..", "..ggg.."};
    if (!rise)
        std::ranges::reverse(rows);
    return IndexedPicture::fromArt(rows, ".__g", tilesPalette());
}

/// The result screen's own frames, in the small letters that fit its lines eight pixels apart: its digits, the arrows
/// of a change, the marks of the two lines and the captions of its rows and pages.
Frames resultScreenFrames(TilePacker& packer)
{
    const auto small = [&](std::string_view text) {
        return std::vector<SheetPart>{packer.add(drawSmallLettering(text, White).outlined(Outline))};
    };
    Frames frames;
    for (u16 d = 0; d < 10; ++d)
        frames[d] = small(std::string(1, static_cast<char>('0' + d)));
    frames[227] = {packer.add(changeArrow(true).outlined(Outline))};
    frames[229] = {packer.add(changeArrow(false).outlined(Outline))};
    frames[232] = small("EX");
    frames[233] = small("ET");
    for (const auto& [frame, text] : kResultCaptions)
        frames[frame] = small(text);
    return frames;
}

HudSheet makeHudFrames()
{
    TilePacker packer;
    Frames frames;
    for (int d = 0; d < 10; ++d)
        frames[static_cast<u16>(103 + d)] = {packer.add(digit(static_cast<char>('0' + d)))};
    // The panel's row under its hit points stands on the rows of its bar (34 to 38): the label box that opens under
    // it at the left draws its top line from y 41, so the row's small letters, seven pixels high, rise from their
    // points (y 37 for the figure, 39 for the label) to y 33. The label ends two pixels short of the bar's start
    // (40 right of the panel's place, where the label's point is 56 on foot and 60 in a gear), under the face, and
    // the figure, six pixels a place as its points are, is written on the bar's right half.
    constexpr s16 kLowerRowTop = 33, kBarStart = 40;
    for (int d = 0; d < 10; ++d)
        frames[static_cast<u16>(131 + d)] = {packer.add(smallDigit(d), 0, kLowerRowTop - 37)};
    const auto rowLabel = [&](std::string_view text, int ink, int outline, s16 point) {
        const IndexedPicture label = drawSmallLettering(text, ink).outlined(outline);
        return std::vector<SheetPart>{
            packer.add(label, static_cast<s16>(kBarStart - 2 - label.width() - point), kLowerRowTop - 39)};
    };
    frames[144] = rowLabel("AP", Gold, Outline, 56);
    frames[113] = {packer.add(digit('/'))};
    // The count at the lower left, as a fraction: its digits and its stroke, a line above the point they are drawn
    // at, so that they stand over the fighter's two figures that a gear's attack shows in the same corner.
    constexpr s16 kFractionRaised = -16;
    const auto raised = [&](u16 frame) {
        std::vector<SheetPart> parts = frames.at(frame);
        for (SheetPart& part : parts)
            part.y = static_cast<s16>(part.y + kFractionRaised);
        return parts;
    };
    for (u16 d = 0; d < 10; ++d)
        frames[static_cast<u16>(15 + d)] = raised(static_cast<u16>(103 + d));
    frames[25] = raised(113);
    const std::array<u16, 4> corners{74, 76, 79, 81};
    for (int c = 0; c < 4; ++c)
        frames[corners[c]] = {packer.add(windowCorner(c))};
    frames[82] = {packer.add(markRing(), -8, -8)};
    frames[83] = {packer.add(markDiamond(), -7, -7)};
    // The numbers that fly up over the fighters, in white that each kind of number tints: digits, minus, a miss,
    // the marks of the other kinds, and the running total's label.
    for (u16 d = 0; d < 10; ++d)
        frames[static_cast<u16>(114 + d)] = frames.at(static_cast<u16>(103 + d));
    frames[159] = {packer.add(digit('-'))};
    const auto blending = [](std::string_view text) {
        return drawLettering(text, BlendingWhite).outlined(BlendingOutline);
    };
    frames[124] = {packer.add(blending("MISS"))};
    frames[128] = {packer.add(blending("EP"))};
    frames[127] = {packer.add(blending("FUEL"))};
    // In a gear's panel the label's point stands 4 pixels right of where "AP"'s does on foot; the label ends where
    // "AP" does, left of the fuel's bar. The panel blends it.
    frames[145] = rowLabel("FUEL", BlendingWhite, BlendingOutline, 60);
    // The label stands over the total's digits, which are centred on the screen's middle, 16 pixels right of the
    // label's point: clear of the label box at the left.
    const IndexedPicture total = drawLettering("TOTAL", Gold).outlined(Outline);
    frames[129] = {packer.add(total, static_cast<s16>(16 - total.width() / 2), 8)};
    SheetPart bar = packer.add(barRamp());
    bar.palette = kBarPalette;
    frames[92] = {bar};
    // The top and bottom edges' records give only their depth and palette; the sides' also their place.
    frames[75] = {recordPart(0, kEdgesY)};
    frames[80] = {recordPart(0, kEdgesY)};
    frames[77] = {recordPart(96, kEdgesY)};
    frames[78] = {recordPart(96, kEdgesY + 8)};
    addFaceFrames(frames, 97, true);
    addTurnFrames(packer, frames);
    addRingFrames(packer, frames);
    addMenuFrames(packer, frames);
    if (frames.at(kTurnFigureNames).size() != 5)
        throw BuildError("another HUD piece takes the frame of the turn figures' names");
    return {std::move(frames), resultScreenFrames(packer), std::move(packer.page)};
}

std::vector<VramImage> hudImages(const IndexedPicture& tiles)
{
    const IndexedPicture edges = edgeStrips();
    return {tiles.texelImage(kHudPageX, kHudPageY + kTilesY), tiles.paletteImage(kTilesPalette), barPalettes(),
            edges.texelImage(kEdgesPageX, kEdgesY), edges.paletteImage(kEdgesPalette)};
}

Bytes battleMessages()
{
    // By the battle's message numbers: 1 to 6 are what the statuses of a fighter's first word leave (4 is a blow
    // that dims the aim), 7 the one that draws single blows to the third member.
    return writeMessageTable({"Attack", "Off guard: every blow lands!", "Stunned!", "Rooted to the spot!",
                              "Dust in the eyes!", "The weapon's edge is dulled!", "Guard down!",
                              "Draws the blows to itself!"});
}

/// By item number, as the kernel's item names run: item 0 is no item. The field's own items lie past those that a
/// battle lists, and have no help here. The words are the Menu's.
Bytes itemHelp()
{
    return writeMessageTable({"", std::string(kMintTonicHelp), std::string(kHoneyCakeHelp)});
}

/// The result screen draws the HUD's frames where it has them, with its own corners and faces.
Bytes resultScreenFile(const HudSheet& hud)
{
    Frames frames = hud.frames;
    const std::array<u16, 4> corners{240, 242, 245, 247};
    for (size_t c = 0; c < corners.size(); ++c)
        frames[corners[c]] = hud.frames.at(std::array<u16, 4>{74, 76, 79, 81}[c]);
    for (const auto& [frame, parts] : hud.resultFrames)
        frames[frame] = parts;
    addFaceFrames(frames, 252, false);
    const Bytes tiles = writeTim(hud.tiles, kHudPageX, kHudPageY + kTilesY, kTilesPalette);
    return writeSectionedFile({packLzss(Bytes(8, 0)), packLzss(writeSpriteSheet(kResultSheetFrames, frames)),
                               packLzss(writeTimArchive({tiles})), packLzss(faceRun())});
}

// The Battle program's HUD tables, at the console addresses the program keeps them at.
constexpr u32 kPanelX = 0x800C3254;
constexpr u32 kFigureOffsets = 0x800C3068;
/// The pips' rows: the first three of the eight are the turn delays' last bytes.
constexpr u32 kListRowsPastDelays = 0x800C3214;
constexpr u32 kRingPagePointers = 0x800C3000;
constexpr u32 kRingListPointers = 0x800C2F4C;
constexpr u32 kSubstitutionPointers = 0x800C20F0;
constexpr u32 kLongPointers = 0x800C2130;
constexpr u32 kTurnPanelFrames = 0x800C33B0;
constexpr u32 kMenuLabels = 0x800C33B4;
constexpr u32 kRowLabels = 0x800C3268;
constexpr u32 kPageLabels = 0x800C32C4;
constexpr u32 kSpoilsLabels = 0x800C3388;
/// What the pointers name: the rings' pages and the frame substitutions.
constexpr u32 kRingPages = 0x80074000;
constexpr u32 kSubstitutions = 0x80074110;
constexpr u32 kRingListBytes = 0x80074200;
constexpr size_t kRingLists = 19;

/// One piece of a command ring: a sheet frame at a place on the screen, in the group whose block word greys it.
struct RingPiece {
    u16 frame;
    s16 x, y;
    u16 flags = 0;
};
constexpr u16 kConfirmButton = 11; ///< The circle, which confirms.
constexpr u16 kPromptGroup = 0x2000 | 15;

/// A ring's places round its middle: right, down, left and up, for the four near commands and the four behind them,
/// and beside each the button that takes the command under the cursor.
struct RingShape {
    std::array<std::array<s16, 2>, 4> near, behind, nearButton, behindButton;
};
/// In a gear the names stand a letter's width apart, those behind further out to the sides than above and below,
/// each button above its name's right end.
constexpr std::array<std::array<s16, 2>, 4> kNear{{{24, 0}, {0, 24}, {-24, 0}, {0, -24}}};
constexpr RingShape kGearRing{kNear,
                              {{{60, 0}, {0, 40}, {-60, 0}, {0, -40}}},
                              {{{40, -12}, {16, 12}, {-8, -12}, {16, -36}}},
                              {{{76, -12}, {16, 28}, {-44, -12}, {16, -52}}}};
/// On foot the rows lie close, 13 pixels apart, and each button stands beside its name, away from the middle: the
/// ring fits between the panels and the foes' heads.
constexpr RingShape kFootRing{{{{24, 0}, {0, 13}, {-24, 0}, {0, -13}}},
                              {{{56, 0}, {0, 13}, {-56, 0}, {0, -27}}},
                              {{{46, 0}, {22, 13}, {-46, 0}, {22, -13}}},
                              {{{78, 0}, {22, 13}, {-78, 0}, {26, -27}}}};
/// As the ring opens the camera frames the member with his first foe: the party's row stands across the foot of the
/// screen and the foes' row above it, each figure wherever the pair's shot puts it from side to side, and above the
/// foes' heads nobody stands. The commands on foot stand there, under the panels at the left, clear of a foe in a
/// gear at the right; the attack's buttons at the left, clear of the two that the camera frames as a blow is struck.
/// In a gear the turn's figures and marks take the right and the middle, and the ring stands at the left, over the
/// attack's buttons.
constexpr std::array<s16, 2> kCommandsMiddle{100, 77}, kGearCommandsMiddle{84, 126}, kButtonsMiddle{72, 128};

RingPiece at(u16 frame, std::array<s16, 2> offset, u16 flags = 0, std::array<s16, 2> middle = kCommandsMiddle)
{
    return {frame, static_cast<s16>(middle[0] + offset[0]), static_cast<s16>(middle[1] + offset[1]), flags};
}

/// The four commands nearest the member, each greyed while his command word for it is locked.
std::vector<RingPiece> nearCommands(std::array<u16, 4> labels, std::array<u16, 4> lockWords, std::array<s16, 2> middle,
                                    const RingShape& shape)
{
    std::vector<RingPiece> pieces;
    for (size_t d = 0; d < 4; ++d)
        pieces.push_back(
            at(labels[d], shape.near[d], lockWords[d] == 0 ? 0 : static_cast<u16>(0x2000 | lockWords[d]), middle));
    return pieces;
}

/// The command under the cursor: the ring's mark on it and the button that takes it; a command behind the near
/// four shows its label too.
std::vector<RingPiece> chosenCommand(std::array<s16, 2> middle, std::array<s16, 2> offset, std::array<s16, 2> button,
                                     u16 label = 0)
{
    std::vector<RingPiece> pieces;
    if (label != 0)
        pieces.push_back(at(label, offset, 0, middle));
    pieces.push_back(at(82, offset, 0, middle));
    pieces.push_back(at(kConfirmButton, button, kPromptGroup, middle));
    return pieces;
}

/// The attack's three buttons round the member, each in the group of its lock word, with its cost in points.
std::vector<RingPiece> attackButtons()
{
    // Square, triangle and circle: lock words 0, 1 and 2, one to three points.
    const std::array<std::pair<u16, std::array<s16, 2>>, 3> buttons{{{13, kNear[2]}, {14, kNear[3]}, {11, kNear[0]}}};
    std::vector<RingPiece> pieces;
    for (u16 b = 0; b < buttons.size(); ++b) {
        const auto [frame, offset] = buttons[b];
        pieces.push_back(at(frame, offset, static_cast<u16>(0x2000 | b), kButtonsMiddle));
        pieces.push_back(
            at(static_cast<u16>(104 + b), {offset[0], static_cast<s16>(offset[1] + 12)}, 0, kButtonsMiddle));
    }
    return pieces;
}

Bytes ringListBytes(const std::vector<RingPiece>& pieces)
{
    Bytes bytes;
    const auto put = [&](u16 value) {
        bytes.push_back(static_cast<u8>(value));
        bytes.push_back(static_cast<u8>(value >> 8));
    };
    for (const RingPiece& piece : pieces) {
        put(piece.frame);
        put(static_cast<u16>(piece.x));
        put(static_cast<u16>(piece.y));
        put(piece.flags);
    }
    put(0xFFFF);
    put(0);
    put(0);
    put(0);
    return bytes;
}

/// Each page lays the member's four near commands into the first run and the command under the cursor into the
/// second; the attack's pages lay its buttons alone.
void addCommandRings(MemoryImage& program)
{
    enum List : u8 {
        FootRing,
        GearRing,
        Buttons,
        NearChosen,
        BehindOnFoot = NearChosen + 4,
        BehindInGear = BehindOnFoot + 4,
        NearChosenInGear = BehindInGear + 4
    };
    std::vector<std::vector<RingPiece>> lists(kRingLists);
    lists[FootRing] = nearCommands({30, 31, 32, 33}, {9, 11, 0, 10}, kCommandsMiddle, kFootRing);
    lists[GearRing] = nearCommands({30, 31, 37, 33}, {9, 12, 0, 6}, kGearCommandsMiddle, kGearRing);
    lists[Buttons] = attackButtons();
    const std::array<u16, 4> behindOnFoot{34, 31, 35, 36}, behindInGear{38, 31, 35, 39};
    for (size_t d = 0; d < 4; ++d) {
        lists[NearChosen + d] = chosenCommand(kCommandsMiddle, kFootRing.near[d], kFootRing.nearButton[d]);
        lists[BehindOnFoot + d] =
            chosenCommand(kCommandsMiddle, kFootRing.behind[d], kFootRing.behindButton[d], behindOnFoot[d]);
        lists[BehindInGear + d] =
            chosenCommand(kGearCommandsMiddle, kGearRing.behind[d], kGearRing.behindButton[d], behindInGear[d]);
        lists[NearChosenInGear + d] = chosenCommand(kGearCommandsMiddle, kGearRing.near[d], kGearRing.nearButton[d]);
    }
    // The command behind the items is the items again: its mark stays on the one label.
    constexpr size_t kDown = 1;
    lists[BehindOnFoot + kDown] = lists[NearChosen + kDown];
    lists[BehindInGear + kDown] = lists[NearChosenInGear + kDown];
    std::array<u32, kRingLists> listPointers{};
    u32 address = kRingListBytes;
    for (size_t t = 0; t < lists.size(); ++t) {
        const Bytes bytes = ringListBytes(lists[t]);
        program.place("a command ring's list", address, bytes);
        listPointers[t] = address;
        address += static_cast<u32>(bytes.size());
    }
    program.place("the rings' list pointers", kRingListPointers, listPointers);

    // By the ring's command: the direction it lies in, and whether it stands behind the near four.
    std::array<u16, 26 * 2> pages{};
    for (size_t page = 0; page < 26; ++page)
        pages[2 * page] = pages[2 * page + 1] = 0xFFFF;
    const auto ring = [&](u8 command, u8 base, u8 chosen) {
        pages[2 * command] = 0x0100; // The first list into run 0, the other into run 1.
        pages[2 * command + 1] = static_cast<u16>(base | chosen << 8);
    };
    const std::array<u8, 4> footNear{1, 2, 3, 4}, footBehind{7, 8, 9, 10}, gearNear{16, 17, 18, 19},
        gearBehind{21, 22, 23, 24};
    for (u8 d = 0; d < 4; ++d) {
        ring(footNear[d], FootRing, static_cast<u8>(NearChosen + d));
        ring(footBehind[d], FootRing, static_cast<u8>(BehindOnFoot + d));
        ring(gearNear[d], GearRing, static_cast<u8>(NearChosenInGear + d));
        ring(gearBehind[d], GearRing, static_cast<u8>(BehindInGear + d));
    }
    for (const u8 attack : {5, 25}) {
        pages[2 * attack] = 0xFF00;
        pages[2 * attack + 1] = Buttons;
    }
    program.place("the command rings' pages", kRingPages, pages);
    std::array<u32, 26> pagePointers{};
    for (u32 page = 0; page < pagePointers.size(); ++page)
        pagePointers[page] = kRingPages + 4 * page;
    program.place("the rings' page pointers", kRingPagePointers, pagePointers);
}

/// A caption of the result screen: a frame of its sheet at a place on the screen, as the first row has it.
struct Caption {
    u8 frame;
    s16 x, y;
    bool tinted = false;
};

/// A table of `count` captions as the program keeps it: a frame each, `entryBytes` apart (with the tint's flag and
/// kind after it when there is room), then their x from byte `xAt` and their y from byte `yAt`, 16 bits each. The
/// captions not given draw nothing.
Bytes captionTable(std::span<const Caption> captions, size_t count, size_t entryBytes, size_t xAt, size_t yAt)
{
    Bytes bytes(yAt + 2 * count, 0);
    for (size_t k = 0; k < count; ++k) {
        const Caption caption = k < captions.size() ? captions[k] : Caption{255, 0, 0};
        bytes[entryBytes * k] = caption.frame;
        if (entryBytes > 1)
            bytes[entryBytes * k + 1] = caption.tinted ? 1 : 0;
        storeAt<s16>(bytes, xAt + 2 * k, caption.x);
        storeAt<s16>(bytes, yAt + 2 * k, caption.y);
    }
    return bytes;
}

/// Each row's hit points and ether over their maxima, headed by what its level, experience and gain are; the
/// character page's stats by name; and the spoils' money won and money held.
void addResultCaptions(MemoryImage& program)
{
    const std::vector<Caption> rows{{HpCaption, 58, 32},     {EpCaption, 58, 40},     {StrokeCaption, 97, 32},
                                    {StrokeCaption, 97, 40}, {LevelCaption, 154, 23}, {ExperienceCaption, 221, 23},
                                    {GainCaption, 279, 23}};
    program.place("the result rows' labels", kRowLabels, captionTable(rows, 18, 1, 20, 56));
    std::vector<Caption> page{{HpCaption, 96, 128, true}, {EpCaption, 96, 136, true}};
    for (size_t j = 0; j < kStatCaptions.size(); ++j)
        page.push_back({kStatCaptions[j], 96, static_cast<s16>(144 + 8 * j)});
    program.place("the character page's labels", kPageLabels, captionTable(page, 27, 3, 84, 140));
    const std::vector<Caption> spoils{{WonCaption, 184, 80}, {PurseCaption, 184, 96}};
    program.place("the spoils' labels", kSpoilsLabels, captionTable(spoils, 7, 1, 8, 24));
}

void addHudTables(DiscBuilder& disc)
{
    MemoryImage& program = disc.program(kBattleProgramFile);
    // A party of one stands in the middle, of two either side of it; three fill the row.
    program.place("the HUD's panel places", kPanelX, std::array<u16, 9>{112, 0, 0, 64, 64, 0, 16, 16, 16});
    std::array<std::array<s16, 24>, 3> offsets{};
    for (size_t slot = 0; slot < offsets.size(); ++slot) {
        const std::array<s16, 12> places{50, 57, 64, 71, 78, 85, 92, 57, 64, 71, 78, 85};
        for (size_t k = 0; k < places.size(); ++k)
            offsets[slot][k] = static_cast<s16>(96 * slot + places[k]);
    }
    program.place("the HUD's figure places", kFigureOffsets, offsets);
    // The pips hang in a column under the mark of the member whose move it is, which flies to (16, 152) at the left
    // edge: the first 4 pixels under the mark's ring, the others 6 apart below it, left of the count that the attack
    // shows at the lower left, and clear of the gear ring's commands above the mark. The HUD draws a pip at 94 + its
    // row's byte.
    constexpr int kFirstPipY = 152 + 8 + 4, kPipPitch = 6, kPipBase = 94;
    std::array<u8, 30> rows{};
    for (size_t row = 0; row < 5; ++row)
        for (size_t pip = 0; pip < 6; ++pip)
            rows[6 * row + pip] = static_cast<u8>(kFirstPipY + kPipPitch * static_cast<int>(pip) - kPipBase);
    program.place("the pips' rows", kListRowsPastDelays, rows);

    addCommandRings(program);
    std::array<u32, 16 + 3> substitutionPointers{};
    for (u32 k = 0; k < substitutionPointers.size(); ++k)
        substitutionPointers[k] = kSubstitutions + (k < 16 ? 8 * k : 128 + 4 * (k - 16));
    program.place("the substitutions' pointers", kSubstitutionPointers, std::span(substitutionPointers).first(16));
    program.place("the substitution words' pointers", kLongPointers, std::span(substitutionPointers).subspan(16));

    program.place("the turn display's frames", kTurnPanelFrames, std::array<u8, 4>{kTurnFigureNames, 255, 255, 255});
    std::array<u8, 16 + 64 + 64> menuLabels{};
    std::fill_n(menuLabels.begin(), 16, u8{255});
    program.place("the command menu's labels", kMenuLabels, menuLabels);
    addResultCaptions(program);
}

} // namespace

BattleHudSections makeBattleHudSections()
{
    const HudSheet hud = makeHudFrames();
    return {writeSpriteSheet(kSheetFrames, hud.frames), writeImageList(hudImages(hud.tiles)), faceRun(),
            battleMessages(), itemHelp()};
}

void addBattleHudFiles(DiscBuilder& disc)
{
    // Two lines for each entry: for ether e of character n, messages 32n + 2e and the one after it.
    const auto help = [](const std::vector<std::vector<Message>>& byOwner, size_t stride) {
        std::vector<Message> lines;
        for (size_t owner = 0; owner < byOwner.size(); ++owner) {
            lines.resize(stride * owner, "");
            lines.insert(lines.end(), byOwner[owner].begin(), byOwner[owner].end());
        }
        return writeMessageTable(lines);
    };
    disc.addFile(
        35, 1,
        help({{"Strikes one foe", "with fire.", "Mends a friend's", "wounds."},
              {"Hardens the skin", "against blows.", "Lifts a friend's", "spirits."},
              {"Chills one foe", "to the bone.", "Eases a friend's", "pain.", "A gust of wind", "buffets a foe."}},
             32));
    disc.addFile(35, 2, help({{"The gear's cannon", "fires a flare.", "The gear mends", "its plating."}}, 32));
    disc.addFile(35, 3,
                 help({{"A blow that", "cannot miss.", "Steam scalds", "every foe.", "Raises the", "gear's guard.",
                        "Burns fuel for", "a mighty strike."}},
                      8));
    disc.addFile(18, 2, resultScreenFile(makeHudFrames()));
    addHudTables(disc);
}

} // namespace sample
