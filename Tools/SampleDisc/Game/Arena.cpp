// The Skirrow arena's files: the archive of its messages and gear table, its ground, its pictures with the
// drawing tables that the program keeps for them, the pilots' portraits, its effects and the gears' files.
#include "Game/Arena.h"

#include "Formats/LzssPacker.h"
#include "Formats/MessageWriter.h"
#include "Formats/SoundWriters.h"
#include "Formats/TimWriter.h"
#include "Game/SmallLettering.h"
#include "Game/Sounds.h"
#include "arena/data/SkirrowArchive.h"
#include "arena/data/SkirrowDrawingTables.h"
#include "arena/data/SkirrowHeightfield.h"
#include "arena/data/SkirrowPictures.h"
#include "arena/data/SkirrowProgramTables.h"
#include "base/ByteWriter.h"
#include "disc/files/GameDirectories.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sample {

void addArenaProgram(DiscBuilder& disc);

namespace {

/// The arena's own effect file: the arena plays its effects as 0x60000 + the effect's number.
constexpr u16 kArenaEffectFileId = 6;
/// The arena's sounds ask for effects up to 44.
constexpr size_t kArenaEffects = 48;

/// What the menus' items say in the bar under them, by their description numbers; the practice partner's behaviours
/// say theirs in the lower bar. Each fits the bar's 264 pixels.
constexpr std::array<std::pair<s32, const char*>, 34> kDescriptions{{
    {1, "Fight a match of bouts."},
    {2, "Spar with a partner."},
    {3, "Watch how a bout is fought."},
    {5, "Leave the arena."},
    {7, "You against the computer."},
    {8, "Two players, a pad each."},
    {9, "Watch two computers fight."},
    {10, "Rounds won to win the match."},
    {11, "How hard the computer fights."},
    {12, "Tie the gears with a band."},
    {13, "Back to the bout."},
    {14, "Give this match up."},
    {16, "Back to the sparring."},
    {17, "Stop sparring for the menu."},
    {18, "What the partner does."},
    {20, "How fast the sparring runs."},
    {21, "It stands and takes blows."},
    {22, "It guards and never swings."},
    {23, "The second pad plays it."},
    {24, "It comes at you at once."},
    {25, "It moves slowly."},
    {26, "It shoots from afar."},
    {27, "It jumps and shoots."},
    {28, "It hops about the ring."},
    {29, "It follows you about."},
    {30, "It keeps away from you."},
    {31, "It dashes back from you."},
    {32, "It fights as an easy rival."},
    {33, "It fights as a fair rival."},
    {34, "It fights as a hard rival."},
    {37, "Choose your gear."},
    {38, "Choose your rival's gear."},
    {41, "Shake the pad on hits."},
    {42, "Give the match up?"},
}};

/// The lessons' words, from kArenaFirstLessonMessage; the list's last line leaves the tutorial and says nothing. The
/// lines are broken by hand: the window breaks a line that runs past it where it runs out, mid-word.
constexpr std::array<const char*, kArenaLessons> kLessonWords{
    "Push the stick to walk your\ngear about the ring. Keep off\nthe rim: its edge ground gives\nway under you.",
    "A and B swing blows. Press\nthem in turn to chain them.",
    "Hold guard as a blow comes,\nand it does half the harm.",
    "Boost to dash and jump, but\nboosting heats the engine.",
    "A hot engine hurts itself.\nWatch the gauge and cool off.",
    "Three presses in a row make\nthe strongest chains.",
    "Special moves cost heat.\nSome of them fly far.",
};

std::vector<Message> makeArenaMessages()
{
    std::vector<Message> messages(kArenaFirstWonMessage + 2, Message("The crowd roars."));
    for (const auto& [number, words] : kDescriptions)
        messages[static_cast<size_t>(number)] = Message(words);
    // COM VS COM names the two computers' gears.
    messages[39] = Message("Choose the first gear.");
    messages[40] = Message("Choose the second gear.");
    for (size_t lesson = 0; lesson < kLessonWords.size(); ++lesson)
        messages[kArenaFirstLessonMessage + lesson] = Message(kLessonWords[lesson]);
    messages[kArenaWelcomeMessage] =
        Message("Welcome to the Skirrow!{more}\nTwo gears, one ring, a crowd.{page}Pick a lesson and watch.");
    messages[60] = Message("The ring shakes! Get clear!");
    messages[kArenaLessonListMessage] = Message("Walking\nBlows\nGuard\nBoost\nHeat\nChains\nSpecials\nLeave", 28, 8);
    messages[kArenaFirstWonMessage] = Message("Well fought! The lesson\nbout is yours.");
    messages[kArenaFirstWonMessage + 1] = Message("Not this time. Try the\nlesson again.");
    return messages;
}

/// A row of 32 bytes for each gear, of which 25 and 26 are not read. The menus offer only the first fighters; the
/// others wait for a level that no story reaches, Aspen too, whom the arena adds once every other gear is beaten.
Bytes makeGearTable()
{
    ByteWriter out;
    for (s32 g = 0; g < kSkirrowGearCount; ++g) {
        SkirrowGearTableEntry entry{};
        if (g >= kArenaFighters)
            entry.unnamed4 = {0xFF, 0x7F};
        entry.strengthPercent = static_cast<u16>(90 + g % 5 * 5);
        entry.hitPoints = kArenaHitPoints;
        entry.computerProfile = {static_cast<u8>(1 + g % 3), 2, 3, static_cast<u8>(g % 4)};
        for (s32 m = 0; m < kSkirrowSpecialMoves; ++m)
            entry.specialStrengths[m] = static_cast<u8>(10 + 2 * m);
        entry.hitValue = 10;
        entry.boostHeat = 8;
        entry.acceleration = 16;
        entry.deceleration = 16;
        entry.heatReserve = 1152 / 8;
        entry.guardLimit = 40;
        const auto* bytes = reinterpret_cast<const u8*>(&entry);
        out.bytes(ByteSpan(bytes, 25));
        out.fill(2);
        out.bytes(ByteSpan(bytes + 25, 5));
    }
    return out.take();
}

Bytes makeArchive()
{
    const Bytes messages = writeMessageTable(makeArenaMessages());
    const Bytes gears = makeGearTable();
    ByteWriter out;
    out.write<u32>(2);
    out.write<u32>(12);
    out.write<u32>(static_cast<u32>(12 + messages.size()));
    out.bytes(messages);
    out.bytes(gears);
    return out.take();
}

} // namespace

Bytes makeArenaHeightfield()
{
    ByteWriter out;
    constexpr double kCentre = 63.5;
    for (s32 row = 0; row < kSkirrowFieldSide; ++row)
        for (s32 column = 0; column < kSkirrowFieldSide; ++column) {
            const double r = std::hypot(column - kCentre, row - kCentre);
            // A gentle bowl, an edge ring just inside 16,000 units, and a wall beyond it. Up is negative.
            SkirrowCellRecord cell{};
            const u16 tile = static_cast<u16>((row + column) % 4);
            if (r < 58) {
                cell.height = static_cast<s16>(r * r / 400);
                cell.word = tile;
            } else if (r < 62) {
                cell.height = 8;
                cell.word = static_cast<u16>(tile | 1 << 8);
            } else {
                cell.height = static_cast<s16>(-20 - (r - 62) * 4);
                cell.word = static_cast<u16>(4 | 1 << 8);
            }
            out.write<SkirrowCellRecord>(cell);
        }
    return out.take();
}

namespace {

std::vector<Colour15> ramp(u32 from, u32 to, size_t count)
{
    std::vector<Colour15> colours{kTransparentColour};
    for (size_t i = 1; i < count; ++i) {
        const auto mix = [&](int shift) {
            const double t = static_cast<double>(i) / static_cast<double>(count - 1);
            return static_cast<u32>((from >> shift & 0xFF) * (1 - t) + (to >> shift & 0xFF) * t);
        };
        colours.push_back(colourOf(mix(16) << 16 | mix(8) << 8 | mix(0)));
    }
    return colours;
}

/// A soft round glow, brighter to the middle.
IndexedPicture glow(int side, u32 from, u32 to)
{
    IndexedPicture picture(side, side, ramp(from, to, 16));
    const double c = (side - 1) / 2.0;
    picture.paint({0, 0, side, side}, [&](int x, int y) {
        const double d = std::hypot(x - c, y - c) / c;
        return d >= 1 ? 0 : 1 + static_cast<int>((1 - d) * 14.99);
    });
    return picture;
}

/// Sixteen frames in a 4 x 4 grid of cells: a burst that opens.
IndexedPicture burstFrames(int cell, u32 from, u32 to)
{
    IndexedPicture picture(4 * cell, 4 * cell, ramp(from, to, 16));
    for (int f = 0; f < 16; ++f) {
        const int x0 = cell * (f % 4), y0 = cell * (f / 4);
        const double c = (cell - 1) / 2.0;
        const double reach = c * (f + 1) / 16.0;
        picture.paint({x0, y0, cell, cell}, [&](int x, int y) {
            const double d = std::hypot(x - c, y - c);
            return d > reach ? 0 : 1 + static_cast<int>((1 - d / (reach + 1)) * (15 - f * 0.6));
        });
    }
    return picture;
}

/// The font's characters that the small letters lack, in their five by seven style.
// clang-format off
constexpr std::array<std::pair<char, std::array<std::string_view, 7>>, 9> kArenaOnlyLetters{{
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
}};
// clang-format on

/// The arena's font: the small letters, sixteen to a row of 8 x 10 cells.
IndexedPicture fontSheet()
{
    constexpr std::string_view kGlyphs = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!:-/# '";
    IndexedPicture sheet(128, 32, {kTransparentColour, colourOf(0xFFFFFF), colourOf(0x404040), colourOf(0xFFFFFF)});
    for (size_t g = 0; g < kGlyphs.size(); ++g) {
        const int x = static_cast<int>(8 * (g % 16)), y = static_cast<int>(10 * (g / 16));
        const auto own =
            std::ranges::find(kArenaOnlyLetters, kGlyphs[g], &decltype(kArenaOnlyLetters)::value_type::first);
        if (own == kArenaOnlyLetters.end()) {
            sheet.draw(drawSmallLettering(kGlyphs.substr(g, 1), 1).cropped({0, 0, 6, 9}), x, y);
            continue;
        }
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (own->second[static_cast<size_t>(row)][static_cast<size_t>(column)] == '#')
                    sheet.set(x + column, y + row, 1);
    }
    return sheet;
}

/// A small, steady noise for the pictures' grain.
int grain(int x, int y, int seed)
{
    u32 h = static_cast<u32>(x * 374761393 + y * 668265263 + seed * 2147483647);
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

/// Four 32 x 32 tiles of the arena's ground side by side, twice over, in one stage's colours: packed earth with
/// grain, darker at each tile's seams so that the floor shows its cells.
IndexedPicture groundTiles(int band)
{
    const std::array<std::pair<u32, u32>, 4> kGrounds{
        {{0x3A2A18, 0xC8A870}, {0x282828, 0xA09888}, {0x1C2A14, 0x90A860}, {0x2A1C20, 0xB08878}}};
    IndexedPicture picture(128, 64, ramp(kGrounds[band].first, kGrounds[band].second, 256));
    picture.paint({0, 0, 128, 64}, [&](int x, int y) {
        const int tile = x / 32, u = x % 32, v = y % 32;
        const int seam = std::min({u, v, 31 - u, 31 - v});
        const int base = 120 + 24 * ((tile + y / 32) % 2) + grain(x, y, band) / 5;
        const int edged = seam == 0 ? base - 70 : seam == 1 ? base - 30 : base;
        return std::clamp(edged, 1, 255);
    });
    return picture;
}

/// The ring wall, lying on its side: u runs up the wall from the ground at the right, v along it. Courses of
/// stone blocks, darkest at the ground. Its greys lie close about the middle one, which a colour modulates to itself:
/// the arena draws the wall's far side, past the floor's end, in the fog's colour, so that it fades into the
/// backdrop as the floor does rather than standing as a slab against it.
IndexedPicture wallPicture()
{
    IndexedPicture picture(128, 64, ramp(0x606060, 0xA0A0A0, 256));
    picture.paint({0, 0, 128, 64}, [](int x, int y) {
        const int up = 127 - x;
        const int course = up / 16, along = (y + 8 * (course % 2)) % 32;
        const bool mortar = up % 16 == 0 || along == 0;
        const int shade = 90 + up / 2 + grain(x, y, 7) / 6;
        return std::clamp(mortar ? shade - 60 : shade, 1, 255);
    });
    return picture;
}

/// The frame round a side's emblem and heat bar, 24 x 92: an outline in colour 1 (black) and the two openings clear.
IndexedPicture heatFrame()
{
    IndexedPicture picture(24, 92, ramp(0x303848, 0xC0C8D8, 16));
    picture.paint({0, 0, 24, 92}, [](int x, int y) {
        const bool emblem = x >= 1 && x <= 22 && y >= 2 && y <= 23;
        const bool bar = x >= 4 && x <= 19 && y >= 25 && y <= 89;
        if (emblem || bar)
            return 0;
        const bool rim = x == 0 || x == 23 || y == 0 || y == 91 || y == 24 || y == 90;
        return rim ? 1 : 8 + (x + y) % 3;
    });
    return picture;
}

/// The heat bar's pixels, 16 x 64, read through the frame's palette: brighter towards the top.
IndexedPicture heatBar()
{
    IndexedPicture picture(16, 64, ramp(0x400000, 0xFF8040, 16));
    picture.paint({0, 0, 16, 64}, [](int x, int y) { return x == 0 || x == 15 ? 1 : 15 - y / 6; });
    return picture;
}

struct PlacedPicture {
    IndexedPicture picture;
    int x, y;
    ClutPosition clut;
};

/// Picture n's place in VRAM; the drawing finds each where its texture words say.
std::vector<PlacedPicture> makePictures()
{
    std::vector<PlacedPicture> pictures;
    for (int i = 0; i < 12; ++i)
        pictures.push_back(
            {glow(40, 0x603000, i % 2 ? 0xFFF0A0 : 0xFFA040), 640 + 10 * (i % 6), 40 * (i / 6), {16 * i, 480}});
    pictures.push_back({burstFrames(32, 0x802000, 0xFFFFC0), 704, 0, {192, 480}});
    pictures.push_back({glow(64, 0x000000, 0x8080A0), 752, 0, {208, 480}});
    pictures.push_back({fontSheet(), 768, 0, {224, 480}});
    pictures.push_back({burstFrames(16, 0x404040, 0xE0E0E0), 736, 0, {240, 480}});
    pictures.push_back({glow(16, 0x204080, 0xA0E0FF), 768, 32, {256, 482}});
    for (int band = 0; band < 4; ++band)
        pictures.push_back({groundTiles(band), 640 + 64 * band, 256, {0, 484 + band}});
    pictures.push_back({heatFrame(), 696, 128, {272, 480}});
    pictures.push_back({heatBar(), 656, 128, {272, 480}});
    pictures.push_back({glow(32, 0x202080, 0xC0C0FF), 672, 128, {288, 480}});
    pictures.push_back({glow(32, 0x808020, 0xFFFFC0), 680, 128, {304, 480}});
    pictures.push_back({burstFrames(16, 0x602000, 0xFFE080), 736, 64, {320, 480}});
    pictures.push_back({wallPicture(), 640, 320, {0, 488}});
    for (int k = 0; k < 9; ++k)
        pictures.push_back({glow(16, 0x101010, 0xF0F0F0), 640 + 4 * k, 200, {336 + 16 * (k % 10), 480}});
    return pictures;
}

Bytes makePictureArchive()
{
    std::vector<Bytes> tims;
    for (const PlacedPicture& placed : makePictures())
        tims.push_back(writeTim(placed.picture, placed.x, placed.y, placed.clut));
    return writeTimArchive(tims);
}

/// A pilot's face in 128 colours, 60 by 64.
Bytes makePortrait(s32 gear)
{
    const u32 skin = gear % 3 == 0 ? 0xF0C8A0 : gear % 3 == 1 ? 0xC89070 : 0x8C6040;
    const u32 hair = gear % 4 == 0 ? 0x402010 : gear % 4 == 1 ? 0xD0A040 : gear % 4 == 2 ? 0x202020 : 0xA03020;
    std::vector<Colour15> colours(128, kTransparentColour);
    colours[1] = colourOf(0x203040 + static_cast<u32>(gear) * 0x020100);
    colours[2] = colourOf(skin);
    colours[3] = colourOf(hair);
    colours[4] = colourOf(0x101010);
    colours[5] = colourOf(0xA04040);
    IndexedPicture face(60, 64, colours);
    face.fillRect({0, 0, 60, 64}, 1);
    face.fillEllipse({12, 10, 36, 44}, 2);
    face.fillEllipse({10, 4, 40, 22}, 3);
    face.fillRect({20, 28, 5, 4}, 4);
    face.fillRect({35, 28, 5, 4}, 4);
    face.fillRect({24, 44, 12, 3}, 5);
    face.fillRect({8, 54, 44, 10}, 3);
    ByteWriter out;
    for (const Colour15 colour : colours)
        out.write<u16>(colour);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 60; ++x)
            out.write<u8>(face.at(x, y));
    Bytes bytes = out.take();
    bytes.resize(kSkirrowPortraitBytes, 0);
    return bytes;
}

Bytes makePortraits()
{
    Bytes all;
    for (s32 g = 0; g < kSkirrowGearCount; ++g) {
        const Bytes one = makePortrait(g);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

std::vector<Effect> makeArenaEffects()
{
    const std::vector<Effect> resident = makeEffects();
    std::vector<Effect> effects;
    for (size_t e = 0; e < kArenaEffects; ++e)
        effects.push_back(resident[e % resident.size()]);
    return effects;
}

/// The floor's rows, tile corners, colour sets, gauge points, palette, strip rows and ramp.
void placeDrawingTables(MemoryImage& program)
{
    constexpr SkirrowDrawingLayout kPlaces{};
    std::array<u8, 128> first{}, last{};
    for (int row = 0; row < 128; ++row) {
        const double half = std::sqrt(std::max(0.0, 62.0 * 62.0 - (row - 63.5) * (row - 63.5)));
        first[row] = static_cast<u8>(std::clamp(63.5 - half, 0.0, 127.0));
        last[row] = static_cast<u8>(std::clamp(63.5 + half, 0.0, 127.0));
    }
    program.place("the floor's first cells", program.addressOf(kPlaces.firstFloorCells), first);
    program.place("the floor's last cells", program.addressOf(kPlaces.lastFloorCells), last);
    std::array<u16, 16> corners{};
    for (size_t t = 0; t < 4; ++t)
        for (size_t c = 0; c < 4; ++c)
            corners[4 * t + c] = static_cast<u16>((t * 32 + (c & 1) * 31) | ((c >> 1) * 31) << 8);
    program.place("the floor's tile corners", program.addressOf(kPlaces.tileCorners), corners);
    std::array<SkirrowColourSetRecord, 3> sets{};
    for (size_t s = 0; s < sets.size(); ++s) {
        for (size_t c = 0; c < 3; ++c)
            sets[s].colours[c] = {static_cast<u8>(96 + 32 * s), static_cast<u8>(128 - 16 * c),
                                  static_cast<u8>(160 - 24 * s), 0};
        // The floor's tint: sand by day, warmer and greyer on the other stages.
        sets[s].colours[3] = {static_cast<u8>(128 + 8 * s), 120, static_cast<u8>(104 - 8 * s), 0};
        sets[s].flag = s == 2;
    }
    program.place("the stage's colour sets", program.addressOf(kPlaces.colourSets), sets);
    // A gauge of three segments, 8 high for its first 56 units and 15 high past 72, drawn from its top left; the
    // fill moves corners 1 and 3 of each segment along the top and the bottom edge, which slants one unit in two,
    // so they must lie where the fill puts them. A full gauge is the bar's 128 steps long.
    constexpr std::array<std::array<s16, 2>, 8> kGaugePoints{
        {{0, 0}, {128, 0}, {120, 15}, {64, 15}, {51, 8}, {-4, 8}, {71, 0}, {55, 0}}};
    std::array<u32, 8> gauges{};
    for (size_t i = 0; i < gauges.size(); ++i)
        gauges[i] = static_cast<u16>(kGaugePoints[i][0]) | static_cast<u32>(static_cast<u16>(kGaugePoints[i][1])) << 16;
    program.place("the gauges' points", program.addressOf(kPlaces.gaugePoints), gauges);
    const std::vector<Colour15> palette = ramp(0x101820, 0xF0F0E0, 16);
    program.place("the arena's palette", program.addressOf(kPlaces.palette), palette);
    // Record rows 0 and 1 are U coordinates, 2 to 4 V offsets; the program keeps rows 1 and 2 the other way round.
    std::array<std::array<u8, 16>, 5> rows{};
    for (u8 i = 0; i < 16; ++i) {
        rows[0][i] = static_cast<u8>(32 * (i % 4));
        rows[2][i] = static_cast<u8>(128 + 16 * (i % 4));
        rows[1][i] = static_cast<u8>(32 * (i / 4));
        rows[3][i] = static_cast<u8>(16 * (i / 4));
        rows[4][i] = static_cast<u8>(16 * (i / 4));
    }
    program.place("the strips' rows", program.addressOf(kPlaces.stripRows), rows);
    program.place("the colour ramp", program.addressOf(kPlaces.colourRamp), ramp(0x000000, 0xFFF0D0, 256));
}

/// The stick bytes that each value of a digital pad's four direction bits (up, right, down, left) stands for, as
/// the gears name them: y across, from left to right, then x from up to down. Opposite directions cancel.
void placeDpadTables(DiscBuilder& disc)
{
    constexpr SkirrowReleaseTables kPlaces{};
    std::array<u8, 16> y{}, x{};
    for (u8 bits = 0; bits < 16; ++bits) {
        const auto axis = [&](u8 low, u8 high) {
            const bool lo = bits & low, hi = bits & high;
            return static_cast<u8>(lo == hi ? 0x80 : lo ? 0x00 : 0xFF);
        };
        y[bits] = axis(8, 2);
        x[bits] = axis(1, 4);
    }
    disc.executable().place("the d-pad's stick y bytes", kPlaces.dpadTableA, y);
    disc.executable().place("the d-pad's stick x bytes", kPlaces.dpadTableB, x);
}

} // namespace

void addArena(DiscBuilder& disc)
{
    addArenaWithout(disc, {});
}

void addArenaWithout(DiscBuilder& disc, std::initializer_list<u32> leftOut)
{
    addArenaProgram(disc);
    placeDpadTables(disc);
    placeDrawingTables(disc.program(kSkirrowProgramFile));
    const auto add = [&](u32 file, auto make) {
        if (std::find(leftOut.begin(), leftOut.end(), file) == leftOut.end())
            disc.addFile(kSkirrowDirectory, file, make());
    };
    add(kSkirrowEffectsFile,
        [] { return writeEffectFile(kArenaEffectFileId, static_cast<u16>(BankId::Effects), makeArenaEffects()); });
    add(kSkirrowArchiveFile, [] { return packLzss(makeArchive()); });
    add(kSkirrowHeightfieldFile, [] { return packLzss(makeArenaHeightfield()); });
    add(kSkirrowPicturesFile, [] { return packLzss(makePictureArchive()); });
    add(kSkirrowPortraitsFile, makePortraits);
    for (const ArenaGear gear : kArenaGears)
        disc.addFile(kSkirrowGearDirectory, skirrowGearFileNumber(static_cast<s32>(gear)),
                     packLzss(makeArenaGearFile(gear)));
}

} // namespace sample
