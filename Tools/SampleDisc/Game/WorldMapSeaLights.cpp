// The sea-lights (scene 17): the bay's rower takes the party round the island at dusk, under five ribbons of light
// that wave over the sea, past the stacks in the east, the islets in the far west, the lighthouse by Gull Rock, the
// fishing boats in the south-west and the open sea in the north, and puts it ashore on the strand. The group holds
// the models (the ribbons are models 81 to 85), the emitters and the ribbons' page; the Worldmap program holds the
// first cutscene script and the ribbons' three sets of stops.
#include "Formats/DiscBuilder.h"
#include "Formats/IndexedPicture.h"
#include "Formats/TimWriter.h"
#include "Game/Sounds.h"
#include "Game/WorldMapKit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sample {
namespace {

constexpr double kPi = 3.14159265358979;

/// A place in whole units, y growing downwards.
struct Point {
    s32 x, y, z;
};

/// Where the scene's camera looks, in whole units: the scene's own point at sea east of the island and the focus
/// goal it glides to, then the focus of each move that the script cues.
constexpr Point kEast{28841, -328, 17066};
constexpr Point kEastGlide{29849, -396, 16522};
constexpr Point kWest{4985, -288, 19242};
constexpr Point kByTheRock{29993, -396, 10810};
constexpr Point kBoats{9817, -272, 28042};
constexpr Point kNorth{19369, -648, 7642};
constexpr Point kNorthGlide{19673, -348, 7306};
/// The height of the sea far from the island, where every emitter's place is: the ground's height there.
constexpr s32 kOpenSea = -32;
/// Gull Rock, where the glass at the lookout shows it.
constexpr s32 kGullRockX = 28900, kGullRockZ = 11740;

/// A 12-bit heading as x = sin, z = -cos, `distance` units from `from`.
Point along(const Point& from, s32 heading, s32 distance, s32 y)
{
    const double angle = heading * 2 * kPi / 4096;
    return {from.x + static_cast<s32>(std::lround(distance * std::sin(angle))), y,
            from.z - static_cast<s32>(std::lround(distance * std::cos(angle)))};
}

enum LightsPart : s16 {
    Stack,
    TallStack,
    Islet,
    Rock,
    Ledge,
    Tower,
    Cap,
    Sails,
    Lighthouse,
    Boat,
    Buoy,
    Ribbon,
    Parts
};

/// Drawn at twice the whole units, as the world map draws parts at half their size.
ShortVector drawn(s32 x, s32 y, s32 z)
{
    return {drawnAt(x), drawnAt(y), drawnAt(z)};
}

void block(MdlPart& part, Point lo, Point hi, u32 rgb)
{
    addBlock(part, drawn(lo.x, lo.y, lo.z), drawn(hi.x, hi.y, hi.z), static_cast<u8>(rgb >> 16),
             static_cast<u8>(rgb >> 8), static_cast<u8>(rgb));
}

MdlPart stackPart(s32 height)
{
    MdlPart part;
    block(part, {-90, -30, -80}, {90, 10, 80}, 0x5A5654);
    block(part, {-50, -height, -45}, {50, 0, 45}, 0x6E6460);
    block(part, {-40, -height - 50, -35}, {30, -height, 40}, 0x807668);
    return part;
}

MdlPart isletPart()
{
    MdlPart part;
    block(part, {-200, -30, -150}, {200, 20, 150}, 0x686256);
    block(part, {-150, -60, -110}, {150, -30, 110}, 0x547840);
    return part;
}

MdlPart lighthousePart()
{
    MdlPart part;
    block(part, {-120, -40, -120}, {120, 20, 120}, 0x605A56);
    block(part, {-45, -500, -45}, {45, -40, 45}, 0xECE8DC);
    for (const s32 top : {-380, -220})
        block(part, {-47, top, -47}, {47, top + 40, 47}, 0xAA3228);
    block(part, {-60, -510, -60}, {60, -500, 60}, 0x302826);
    block(part, {-32, -570, -32}, {32, -510, 32}, 0xFFE282);
    block(part, {-40, -600, -40}, {40, -570, 40}, 0x962824);
    return part;
}

MdlPart boatPart()
{
    MdlPart part;
    block(part, {-30, -24, -110}, {30, 8, 110}, 0x825430);
    block(part, {-22, -60, -40}, {22, -24, 20}, 0xC8B48C);
    block(part, {-4, -220, 30}, {4, -24, 38}, 0x5A3C28);
    block(part, {-3, -200, 40}, {3, -70, 130}, 0xEBE6D7);
    return part;
}

MdlPart buoyPart()
{
    MdlPart part;
    block(part, {-20, -10, -20}, {20, 10, 20}, 0xF0F0F0);
    block(part, {-8, -70, -8}, {8, -10, 8}, 0xC83C32);
    return part;
}

/// The mill's four sails, crossed about its middle.
MdlPart sailsPart()
{
    MdlPart part;
    block(part, {-220, -14, -3}, {220, 14, 3}, 0xECE2C8);
    block(part, {-14, -220, -3}, {14, 220, 3}, 0xECE2C8);
    block(part, {-18, -18, -8}, {18, 18, 8}, 0x604028);
    return part;
}

// The ribbons' page (page word 123: VRAM x 704, row 256, 4-bit) and palette.
constexpr u16 kRibbonPage = 123;
constexpr s32 kRibbonPageX = 704, kRibbonPageY = 256;
/// Row 511 lies below the fog's rows; the particles' palette is at x 256.
constexpr s32 kRibbonClutX = 320, kRibbonClutY = 511;
constexpr u16 kRibbonClut = static_cast<u16>(kRibbonClutY << 6 | kRibbonClutX >> 4);
constexpr s32 kRibbonTexels = 64;

/// A curtain of light along x, hanging up from y 0, with a wave across z that the scene's width and sway scale: eight
/// columns of two rows.
MdlPart ribbonPart()
{
    constexpr s32 kColumns = 8, kLength = 400, kHeight = 260, kWave = 30;
    MdlPart part;
    for (s32 column = 0; column <= kColumns; ++column) {
        const s32 x = -kLength + 2 * kLength * column / kColumns;
        const s32 z = static_cast<s32>(std::lround(kWave * std::sin(column * kPi / 3)));
        for (const s32 y : {-kHeight, -kHeight / 2, 0})
            part.vertices.push_back(drawn(x, y, z));
    }
    constexpr u8 kStep = kRibbonTexels / kColumns, kRowTexels = kRibbonTexels / 2;
    for (s32 column = 0; column < kColumns; ++column)
        for (s32 row = 0; row < 2; ++row) {
            const auto at = [&](s32 c, s32 r) { return static_cast<u16>(3 * (column + c) + row + r); };
            const auto texel = [&](s32 c, s32 r) {
                return MdlTexel{static_cast<u8>((column + c) * kStep - c), static_cast<u8>((row + r) * kRowTexels - r)};
            };
            part.primitives.push_back({kPolygonTextured | kPolygonUnlit | kPolygonQuad,
                                       0x2C,
                                       128,
                                       128,
                                       128,
                                       0,
                                       0,
                                       {at(0, 0), at(1, 0), at(0, 1), at(1, 1)},
                                       {texel(0, 0), texel(1, 0), texel(0, 1), texel(1, 1)},
                                       kRibbonPage,
                                       kRibbonClut});
        }
    part.boundsMin = drawn(-kLength, -kHeight, -kWave);
    part.boundsMax = drawn(kLength, 0, kWave);
    return part;
}

/// Faint at the top, brightest along the lower edge, in rays.
IndexedPicture ribbonPicture()
{
    std::vector<Colour15> colours(16, kTransparentColour);
    for (size_t shade = 1; shade < colours.size(); ++shade) {
        const u32 level = static_cast<u32>(40 + shade * 10);
        colours[shade] = static_cast<Colour15>(colourOf(level << 16 | level << 8 | level) | 0x8000);
    }
    IndexedPicture picture(kRibbonTexels, kRibbonTexels, colours);
    picture.paint({0, 0, kRibbonTexels, kRibbonTexels}, [](int u, int v) {
        const double fall = std::pow(v / 63.0, 1.4);
        const double rays = 0.65 + 0.35 * std::sin(u * 0.55) * std::cos(u * 0.21 + 1.0);
        const double edge = v > 58 ? (63 - v) / 5.0 : 1.0;
        return std::clamp(static_cast<int>(std::lround(15 * fall * rays * edge)), 0, 15);
    });
    return picture;
}

// The placements.

Point lighthouseAt()
{
    Point at = along(kByTheRock, 3800, 1100, 0);
    at.y = groundAt(at.x, at.z);
    return at;
}

constexpr s32 kRibbons = 5;
constexpr size_t kFirstRibbon = 81;

ModelPlacement placed(LightsPart part, const Point& at, s32 turn)
{
    return {part,
            0,
            static_cast<s16>(at.x),
            static_cast<s16>(at.y),
            static_cast<s16>(-at.z),
            0,
            static_cast<s16>(turn & 4095),
            0};
}

/// Stacks round a point, `count` of them up to `reach` units out over `spread` of a turn from `firstHeading`, turned a
/// little each.
void addStacks(std::vector<ModelPlacement>& placements, const Point& middle, s32 count, s32 reach, s32 firstHeading,
               s32 spread = 4096)
{
    for (s32 k = 0; k < count; ++k) {
        const s32 heading = firstHeading + k * spread / count + (k % 3) * spread / 42;
        const s32 distance = reach * (3 + k % 4) / 5;
        Point at = along(middle, heading, distance, 0);
        at.y = groundAt(at.x, at.z);
        placements.push_back(placed(k % 3 == 1 ? TallStack : Stack, at, heading * 3));
    }
}

/// The parts of the group's one model, with the ribbons last.
MdlModel seaLightsModel()
{
    MdlModel model;
    model.parts.resize(Parts);
    model.parts[Stack] = stackPart(280);
    model.parts[TallStack] = stackPart(420);
    model.parts[Islet] = isletPart();
    model.parts[Rock] = blockPart(drawn(-300, -60, -260), drawn(300, 30, 260), 110, 104, 100);
    model.parts[Ledge] = blockPart(drawn(-160, -30, -140), drawn(160, 30, 140), 92, 88, 86);
    model.parts[Tower] = blockPart(drawn(-55, -400, -55), drawn(55, 0, 55), 226, 220, 206);
    model.parts[Cap] = blockPart(drawn(-68, -40, -68), drawn(68, 0, 68), 168, 64, 44);
    model.parts[Sails] = sailsPart();
    model.parts[Lighthouse] = lighthousePart();
    model.parts[Boat] = boatPart();
    model.parts[Buoy] = buoyPart();
    model.parts[Ribbon] = ribbonPart();
    return model;
}

/// 86 placements: the scenery, and the ribbons as models 81 to 85.
std::vector<ModelPlacement> seaLightsPlacements()
{
    std::vector<ModelPlacement> placements;
    // The stacks in the east, round the scene's point and where its camera glides (models 0 to 15; the world map
    // hides the fifth as it starts).
    // The camera circles the point from the south round to the west, and then from east-south-east to south-west;
    // the stacks there stand north of it, out of its way.
    addStacks(placements, kEast, 9, 700, 3500, 1000);
    // Those by the glide stand beyond it, as the camera looks north-east from 688 units off.
    addStacks(placements, kEastGlide, 7, 900, -300, 2000);
    // The islets of the far west, ahead of the camera as it turns from west-north-west to north (16 to 30).
    for (s32 k = 0; k < 15; ++k) {
        const s32 heading = 3200 + k * 60;
        Point at = along(kWest, heading, 700 + (k * 373) % 1500, 0);
        at.y = groundAt(at.x, at.z);
        placements.push_back(placed(Islet, at, k * 531));
    }
    // Gull Rock with its mill, as the lookout's glass shows it (31 to 35).
    const s16 sea = groundAt(kGullRockX, kGullRockZ);
    const Point rock{kGullRockX, sea, kGullRockZ};
    placements.push_back(placed(Rock, rock, 300));
    placements.push_back(placed(Ledge, {kGullRockX - 380, sea, kGullRockZ + 160}, 700));
    placements.push_back(placed(Tower, {kGullRockX, sea - 60, kGullRockZ}, 512));
    placements.push_back(placed(Cap, {kGullRockX, sea - 460, kGullRockZ}, 512));
    placements.push_back(placed(Sails, {kGullRockX + 57, sea - 390, kGullRockZ - 57}, 512));
    // The lighthouse north-north-west of the rock, which the camera turns up to, and the stacks on the way round (36
    // to 40).
    const Point lighthouse = lighthouseAt();
    placements.push_back(placed(Lighthouse, lighthouse, 300));
    for (const auto& [heading, distance] :
         std::array<std::array<s32, 2>, 4>{{{2700, 600}, {3100, 800}, {3450, 500}, {3950, 1500}}}) {
        Point at = along(kByTheRock, heading, distance, 0);
        at.y = groundAt(at.x, at.z);
        placements.push_back(placed(heading % 2 ? TallStack : Stack, at, heading));
    }
    // The fishing boats in the south-west, and the floats of their nets (41 to 58).
    const std::array<std::array<s32, 3>, 6> boats{
        {{-250, -100, 300}, {150, -250, 1500}, {300, 150, 900}, {-100, 250, 2200}, {-420, 260, 3100}, {60, -520, 600}}};
    for (const auto& [dx, dz, turn] : boats)
        placements.push_back(
            placed(Boat, {kBoats.x + dx, groundAt(kBoats.x + dx, kBoats.z + dz), kBoats.z + dz}, turn));
    for (s32 k = 0; k < 12; ++k) {
        Point at = along(kBoats, k * 4096 / 12, 620 + (k % 2) * 120, 0);
        at.y = groundAt(at.x, at.z);
        placements.push_back(placed(Buoy, at, 0));
    }
    // The stacks of the open sea in the north, below the last glide (59 to 80).
    const Point below = along(kNorth, 352, 900, 0);
    addStacks(placements, below, 12, 1400, 100);
    addStacks(placements, kNorthGlide, 10, 1500, 600);
    // The ribbons, black until their first stops arrive (81 to 85).
    while (placements.size() < kFirstRibbon + kRibbons)
        placements.push_back(placed(Ribbon, kEast, 0));
    return placements;
}

/// Rising motes thrown round a place, `offset` from the group's named place.
Emitter motes(u32 colour, const Point& offset, u16 reach)
{
    Emitter emitter = sprayEmitter(colour, -160, 50);
    emitter.throwOffset = {static_cast<s16>(offset.x), static_cast<s16>(offset.y), static_cast<s16>(offset.z)};
    emitter.aimOffset = {static_cast<s16>(offset.x), static_cast<s16>(offset.y - 160), static_cast<s16>(offset.z)};
    emitter.throwRadius = reach;
    emitter.aimRadius = static_cast<u16>(reach + 40);
    emitter.mostLive = 12;
    emitter.interval = 3;
    return emitter;
}

Point offsetOf(const Point& from, const Point& to)
{
    return {to.x - from.x, to.y - from.y, to.z - from.z};
}

/// The ribbons of one set, where their stops put them, and the headings they face.
struct RibbonPlace {
    Point at;
    s32 yaw;
};

std::array<RibbonPlace, kRibbons> ribbonSet(s32 set)
{
    const auto facing = [](const Point& from, s32 heading, s32 distance, s32 y) {
        return RibbonPlace{along(from, heading, distance, y), heading};
    };
    switch (set) {
    case 0: // Over the eastern stacks, facing every way the camera turns there.
        return {{{{kEast.x - 350, -220, kEast.z - 250}, 0},
                 {{kEast.x + 300, -320, kEast.z - 650}, 600},
                 {{kEast.x - 520, -260, kEast.z + 350}, 1400},
                 facing(kEastGlide, 656, 450, -350),
                 {{kEast.x + 700, -240, kEast.z + 380}, 3440}}};
    case 1: // High over the islets of the far west, one after another as the camera turns north.
        return {{facing(kWest, 3280, 1300, -420), facing(kWest, 3460, 1000, -620), facing(kWest, 3640, 1500, -480),
                 facing(kWest, 3820, 1100, -700), facing(kWest, 4000, 1400, -520)}};
    default: // Beyond the last glide in the north, which ends 256 units short of the first.
        return {{facing(kNorthGlide, 704, 450, -220), facing(kNorthGlide, 560, 1000, -380),
                 facing(kNorthGlide, 860, 1100, -300), facing(kNorthGlide, 420, 1500, -520),
                 facing(kNorthGlide, 980, 1600, -460)}};
    }
}

/// Each ribbon's colours, sway and width, the same in every set.
struct RibbonLook {
    s16 red, green, blue, redChange, greenChange, phase, width, widthChange;
};

constexpr std::array<RibbonLook, kRibbons> kLooks{{
    {80, 200, 220, 3, -2, 0, 4096, 3},
    {200, 160, 255, -4, 3, 800, 5120, -3},
    {120, 240, 180, 2, 2, 1600, 4608, 4},
    {240, 140, 230, -3, -2, 2400, 5120, -4},
    {64, 255, 200, 5, -3, 3200, 4096, 0},
}};

std::vector<s16> ribbonStops()
{
    std::vector<s16> words;
    for (s32 set = 0; set < 3; ++set) {
        const std::array<RibbonPlace, kRibbons> places = ribbonSet(set);
        for (s32 r = 0; r < kRibbons; ++r) {
            const RibbonPlace& place = places[static_cast<size_t>(r)];
            const RibbonLook& look = kLooks[static_cast<size_t>(r)];
            words.insert(words.end(),
                         {static_cast<s16>(place.at.x), static_cast<s16>(place.at.y), static_cast<s16>(place.at.z),
                          look.red, look.green, look.blue, look.redChange, look.greenChange, 0,
                          static_cast<s16>(place.yaw & 4095), look.phase, look.width, look.widthChange, 0});
        }
    }
    return words;
}

/// The emitter groups that the script starts at its named places.
enum LightsEffect : u16 { EastMotes, EastSurf, WestMotes, RockLights, Lanterns, NorthMotes, Effects };

std::vector<Emitter> groupOf(LightsEffect group)
{
    const auto motesUnder = [](s32 set, const Point& named, u32 colour) {
        std::vector<Emitter> emitters;
        for (const RibbonPlace& ribbon : ribbonSet(set))
            emitters.push_back(motes(colour, offsetOf(named, ribbon.at), 200));
        return emitters;
    };
    switch (group) {
    case EastMotes: return motesUnder(0, kEast, particleColour(208, 255, 160));
    case WestMotes: return motesUnder(1, kWest, particleColour(255, 208, 192));
    case NorthMotes: return motesUnder(2, kNorthGlide, particleColour(240, 208, 255));
    case EastSurf: {
        Emitter surf = sprayEmitter(particleColour(255, 255, 255), -60, 30);
        surf.throwRadius = 700;
        surf.aimRadius = 760;
        surf.startSize = {shapeTimes(5), shapeTimes(5)};
        surf.mostLive = 30;
        surf.throwOffset = {0, static_cast<s16>(kOpenSea - 10 - kEast.y), 0};
        surf.aimOffset = {0, static_cast<s16>(kOpenSea - 70 - kEast.y), 0};
        return {surf};
    }
    case RockLights: {
        Emitter surf = sprayEmitter(particleColour(255, 255, 255), -90, 40);
        surf.throwOffset = {static_cast<s16>(kGullRockX - kByTheRock.x), static_cast<s16>(kOpenSea - 10 - kByTheRock.y),
                            static_cast<s16>(kGullRockZ - kByTheRock.z)};
        surf.aimOffset = {surf.throwOffset[0], static_cast<s16>(surf.throwOffset[1] - 100), surf.throwOffset[2]};
        surf.throwRadius = 420;
        surf.aimRadius = 560;
        surf.startSize = {shapeTimes(6), shapeTimes(6)};
        surf.mostLive = 40;
        Point lamp = along(kByTheRock, 3800, 1100, 0);
        lamp.y = kOpenSea - 540;
        Emitter glow = motes(particleColour(255, 224, 128), offsetOf(kByTheRock, lamp), 30);
        glow.aimOffset[1] = glow.throwOffset[1];
        glow.startSize = {shapeTimes(8), shapeTimes(8)};
        return {surf, glow};
    }
    case Lanterns: {
        std::vector<Emitter> lanterns;
        for (const auto& [dx, dz] : std::array<std::array<s32, 2>, 6>{
                 {{-250, -100}, {150, -250}, {300, 150}, {-100, 250}, {-420, 260}, {60, -520}}}) {
            Emitter lantern = motes(particleColour(255, 176, 64), {dx, kOpenSea - 70 - kBoats.y, dz}, 6);
            lantern.aimOffset[1] = static_cast<s16>(lantern.throwOffset[1] - 30);
            lantern.startSize = {shapeTimes(4), shapeTimes(4)};
            lanterns.push_back(lantern);
        }
        return lanterns;
    }
    default: return {};
    }
}

/// The effects section: the motes under the ribbons, the surf, the lighthouse's lamp and the boats' lanterns.
Bytes seaLightsEmitters()
{
    EmitterGroups emitters(Effects);
    for (u16 group = 0; group < Effects; ++group) {
        const std::vector<Emitter> members = groupOf(static_cast<LightsEffect>(group));
        for (size_t k = 0; k < members.size() && k < kEmittersPerGroup; ++k)
            emitters.set(group, members[k], k);
    }
    return emitters.bytes();
}

/// The ribbons' page and its palette, for the group's shared page file.
std::vector<Bytes> seaLightsPictures()
{
    return {writeTim(ribbonPicture(), kRibbonPageX, kRibbonPageY, {kRibbonClutX, kRibbonClutY})};
}

/// The script's words, written as the scene is told.
class ScriptWriter {
public:
    void wait(u16 ticks) { add({1, ticks}); }
    void signal(u16 slot, u16 value) { add({2, slot, value, 0}); }
    void ribbons(u16 value)
    {
        for (u16 slot = kFirstRibbonSlot; slot < kFirstRibbonSlot + kRibbons; ++slot)
            signal(slot, value);
    }
    void startAt(const Point& place, LightsEffect group)
    {
        add({4, static_cast<u16>(place.x), static_cast<u16>(place.y), static_cast<u16>(place.z)});
        add({5, group});
    }
    void stop(LightsEffect group) { add({6, group}); }
    void effect(Sound sound) { add({9, static_cast<u16>(sound)}); }
    void songVolume(u16 level, u16 ticks) { add({8, level, ticks, 0}); }
    /// Covers the screen, lets `cut` move everything while it is dark, and uncovers it.
    template <typename Cut>
    void cutTo(Cut cut)
    {
        add({11, 2, 16, 0});
        signal(kFade, kCover);
        wait(18);
        signal(kClock, 1);
        cut();
        signal(kFade, kUncover);
    }
    /// The picture fades out slowly, and the script ends the cutscene.
    void fadeOutAndEnd()
    {
        add({11, 2, 4, 0});
        signal(kFade, kCover);
        wait(70);
        add({0, 0});
    }

    std::vector<u16> words;

    static constexpr u16 kFade = 0, kCamera = 2, kClock = 8;

private:
    static constexpr u16 kFirstRibbonSlot = 3, kCover = 13, kUncover = 12;

    void add(std::initializer_list<u16> instruction) { words.insert(words.end(), instruction); }
};

std::vector<u16> seaLightsScript()
{
    ScriptWriter s;
    constexpr u16 kCamera = ScriptWriter::kCamera;
    // Over the stacks in the east the lights come up; the camera rises and turns round them, looks back west,
    // dips and turns north-east, glides nearer and trembles as they flare.
    s.ribbons(1);
    s.startAt(kEast, EastMotes);
    s.startAt(kEast, EastSurf);
    s.effect(Sound::Wind);
    s.wait(20);
    s.signal(kCamera, 1);
    s.wait(90);
    s.signal(kCamera, 2);
    s.effect(Sound::Chime);
    s.wait(30);
    s.signal(kCamera, 3);
    s.wait(80);
    s.signal(kCamera, 4);
    s.wait(60);
    s.signal(kCamera, 5);
    s.effect(Sound::Chime);
    s.wait(50);
    // The far west: the lights hang over the islets while the camera turns from west-north-west to north.
    s.cutTo([&] {
        s.stop(EastMotes);
        s.stop(EastSurf);
        s.signal(kCamera, 6);
        s.ribbons(2);
        s.startAt(kWest, WestMotes);
    });
    s.wait(2);
    s.signal(kCamera, 7);
    s.wait(140);
    // Gull Rock and the lighthouse, which the camera turns up to.
    s.cutTo([&] {
        s.stop(WestMotes);
        s.signal(kCamera, 8);
        s.startAt(kByTheRock, RockLights);
    });
    s.wait(20);
    s.signal(kCamera, 9);
    s.effect(Sound::Chime);
    s.wait(150);
    // The fishing boats with their lanterns lit.
    s.cutTo([&] {
        s.stop(RockLights);
        s.signal(kCamera, 10);
        s.startAt(kBoats, Lanterns);
    });
    s.wait(80);
    // The open sea in the north, where the lights gather and the camera glides in among them; they settle and the
    // picture fades.
    s.cutTo([&] {
        s.stop(Lanterns);
        s.signal(kCamera, 11);
        s.ribbons(4);
        s.startAt(kNorthGlide, NorthMotes);
    });
    s.wait(20);
    s.signal(kCamera, 12);
    s.effect(Sound::Chime);
    s.wait(110);
    s.ribbons(3);
    s.songVolume(0, 60);
    s.fadeOutAndEnd();
    return s.words;
}

} // namespace

void addSeaLights(DiscBuilder& disc)
{
    MemoryImage& program = disc.program(kWorldMapProgramFile);
    placeAt(program, "the first cutscene script", 0x2AC68, seaLightsScript());
    placeAt(program, "the ribbon stops", 0x2AFCC, ribbonStops());
    addSceneGroup(disc, kSeaLightsGroup,
                  sceneGroupArchive(seaLightsModel(), seaLightsPlacements(), seaLightsEmitters()), seaLightsPictures());
}

} // namespace sample
