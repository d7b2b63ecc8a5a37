#include "Game/MapKit.h"

#include "Formats/BuildError.h"
#include "Formats/IndexedPicture.h"
#include "Game/Actors.h"
#include "base/Strings.h"
#include "field/state/ScriptVariables.h"
#include "kernel/state/GameState.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

constexpr int kTextureSize = 64;
constexpr int kTexturesInARow = 4;
/// The map's texture page, of 4-bit texels; the sprite files' blocks lie right of it. Both stay above row 255, where
/// a map change that copies the held picture inside VRAM (transition 5) writes.
constexpr TexturePage kMapPage{320, 0, TexelDepth::Bits4};
constexpr ClutPosition kFirstMaterialPalette{0, 480};
constexpr s32 kFirstSpriteBlockX = 384;
constexpr s32 kSpriteBlockSize = 64;

/// The same noise every time the disc is built.
int noise(int x, int y, int seed)
{
    u32 h = static_cast<u32>(x * 374761393 + y * 668265263 + seed * 982451653);
    h = (h ^ h >> 13) * 1274126177;
    return static_cast<int>((h ^ h >> 16) & 0xFF);
}

/// `count` colours from `dark` to `light`, after the transparent 0.
std::vector<Colour15> ramp(u32 dark, u32 light, int count)
{
    std::vector<Colour15> colours{kTransparentColour};
    for (int step = 0; step < count; ++step) {
        const auto channel = [&](int shift) {
            const int from = dark >> shift & 0xFF, to = light >> shift & 0xFF;
            return static_cast<u32>(from + (to - from) * step / std::max(count - 1, 1)) << shift;
        };
        colours.push_back(colourOf(channel(16) | channel(8) | channel(0)));
    }
    return colours;
}

/// Rounded stones in rows, each of its own shade, with dark joints.
IndexedPicture drawStones(u32 dark, u32 light, int across, int down, bool staggered)
{
    IndexedPicture picture(kTextureSize, kTextureSize, ramp(dark, light, 15));
    const int width = kTextureSize / across, height = kTextureSize / down;
    picture.paint({0, 0, kTextureSize, kTextureSize}, [&](int x, int y) {
        const int row = y / height, shift = staggered && row % 2 ? width / 2 : 0;
        const int column = (x + shift) / width % across, inX = (x + shift) % width, inY = y % height;
        if (inX == 0 || inY == 0)
            return 1;
        const int edge = std::min({inX, inY, width - inX, height - inY});
        const int base = 5 + noise(column, row, 1) % 6 + (edge > 2 ? 2 : 0) - (inY > height - 3 ? 2 : 0);
        return std::clamp(base + noise(x, y, 2) % 3 - 1, 2, 15);
    });
    return picture;
}

IndexedPicture drawGrass()
{
    IndexedPicture picture(kTextureSize, kTextureSize, ramp(0x1C4014, 0x8CC050, 15));
    picture.paint({0, 0, kTextureSize, kTextureSize}, [](int x, int y) {
        const int blade = noise(x, y / 3, 3) % 9;
        return 3 + blade + (noise(x / 8, y / 8, 4) % 4);
    });
    return picture;
}

IndexedPicture drawPlanks(u32 dark, u32 light, int planks)
{
    IndexedPicture picture(kTextureSize, kTextureSize, ramp(dark, light, 15));
    const int width = kTextureSize / planks;
    picture.paint({0, 0, kTextureSize, kTextureSize}, [&](int x, int y) {
        const int plank = x / width;
        if (x % width == 0)
            return 1;
        const int grain = static_cast<int>(std::lround(2 * std::sin((y + noise(plank, 0, 5)) * 0.35 + x * 0.8)));
        return std::clamp(8 + noise(plank, 1, 6) % 4 + grain, 2, 15);
    });
    return picture;
}

IndexedPicture drawWater()
{
    IndexedPicture picture(kTextureSize, kTextureSize, ramp(0x183870, 0x90C8F0, 15));
    picture.paint({0, 0, kTextureSize, kTextureSize}, [](int x, int y) {
        const double wave = std::sin(x * 0.2 + std::sin(y * 0.3) * 2) + std::sin(y * 0.25);
        return std::clamp(static_cast<int>(std::lround(6 + 3 * wave)), 1, 15);
    });
    return picture;
}

IndexedPicture drawSand()
{
    IndexedPicture picture(kTextureSize, kTextureSize, ramp(0x806840, 0xF0DCA8, 15));
    picture.paint({0, 0, kTextureSize, kTextureSize},
                  [](int x, int y) { return 8 + noise(x, y, 8) % 4 + noise(x / 4, y / 2, 9) % 3; });
    return picture;
}

IndexedPicture drawPlaster()
{
    IndexedPicture picture(kTextureSize, kTextureSize, ramp(0xB09870, 0xF0E4C8, 15));
    picture.paint({0, 0, kTextureSize, kTextureSize},
                  [](int x, int y) { return 10 + noise(x / 2, y / 2, 7) % 4 - (y > 56 ? 5 : 0); });
    return picture;
}

/// Planks in a frame, with an iron ring.
IndexedPicture drawDoor()
{
    IndexedPicture door = drawPlanks(0x381C0C, 0xA86C38, 4);
    door.fillRect({0, 0, kTextureSize, 4}, 1);
    door.fillRect({0, 0, 4, kTextureSize}, 1);
    door.fillRect({60, 0, 4, kTextureSize}, 1);
    for (const int y : {14, 48})
        door.fillRect({4, y, 56, 3}, 3);
    door.fillEllipse({40, 30, 9, 9}, 2);
    door.fillEllipse({42, 32, 5, 5}, 12);
    return door;
}

IndexedPicture drawMaterial(Material material)
{
    switch (material) {
    case Material::Cobbles: return drawStones(0x303034, 0xB8B4A8, 5, 6, true);
    case Material::Grass: return drawGrass();
    case Material::Stone: return drawStones(0x38342C, 0xD8D0B8, 2, 4, true);
    case Material::Brick: return drawStones(0x401810, 0xD07048, 4, 8, true);
    case Material::Planks: return drawPlanks(0x402410, 0xC08850, 5);
    case Material::Roof: return drawStones(0x301820, 0xA04838, 8, 8, true);
    case Material::Water: return drawWater();
    case Material::Plaster: return drawPlaster();
    case Material::Sand: return drawSand();
    case Material::Door:
    case Material::Count: break;
    }
    return drawDoor();
}

s32 indexOf(Material material)
{
    return static_cast<s32>(material);
}

ShortVector lerp(const ShortVector& a, const ShortVector& b, int step, int steps)
{
    return {wrap16(a.x + (b.x - a.x) * step / steps), wrap16(a.y + (b.y - a.y) * step / steps),
            wrap16(a.z + (b.z - a.z) * step / steps)};
}

constexpr int kSteps = 6;

/// From the south edge up to `top` at the north edge; each step is a tread and a riser facing south.
void drawSteps(MeshBuilder& mesh, const ShortVector& southWest, const ShortVector& northEast, s16 top,
               const Surface& surface)
{
    const Surface riser{surface.texture, {104, 104, 104}};
    for (int step = 0; step < kSteps; ++step) {
        const auto y = static_cast<s16>(top * (step + 1) / kSteps), below = static_cast<s16>(top * step / kSteps);
        const auto z0 = static_cast<s16>(southWest.z + (northEast.z - southWest.z) * step / kSteps);
        const auto z1 = static_cast<s16>(southWest.z + (northEast.z - southWest.z) * (step + 1) / kSteps);
        mesh.quad({{{southWest.x, y, z0}, {northEast.x, y, z0}, {southWest.x, below, z0}, {northEast.x, below, z0}}},
                  riser);
        mesh.quad({{{southWest.x, y, z1}, {northEast.x, y, z1}, {southWest.x, y, z0}, {northEast.x, y, z0}}}, surface);
    }
}

/// The main Menu's argument by which its saves page writes a save, where without it the page would load one.
constexpr std::string_view kSavesHere = "    SetMenuParam 0\n";

std::string variable(u32 address)
{
    return concat("var[", hexUpper(address, 3), "]");
}

std::string variable(corvath::FieldVariable name)
{
    return variable(static_cast<u32>(name));
}

/// The characters whom the friends' actors 1 to 4 play.
constexpr std::array<int, 4> kFriends{0, 1, 2, 4};

/// Of a way in, in the bytecode's table of them.
constexpr size_t kEntranceSize = 7;

/// A word of the map's own that no script keeps: the friends' scripts ask in it which party slot each plays.
constexpr u32 kOwnSlotVariable = 0x7FE;

/// The friends' scripts, one actor for each of characters 0, 1, 2 and 4: the leader is steered by the pad and the
/// others follow; a friend who is not in the party is put out of the way. A leader who comes in by the way in where a
/// saved game goes on, `whereSaved`, is put back where the field last stored his place.
std::string partyScripts(size_t whereSaved)
{
    using corvath::FieldVariable;
    std::string text;
    for (size_t actor = 1; actor <= kFriends.size(); ++actor) {
        const std::string placed = concat("friendPlaced", actor);
        text += concat("actor ", actor, " script 0:\n    SetPartyCharacter #", kFriends[actor - 1],
                       "\n    GetOwnPartySlot ", variable(kOwnSlotVariable), "\n    If ", variable(kOwnSlotVariable),
                       " == #0 else ", placed, "\n    If ", variable(FieldVariable::Entrance), " == #", whereSaved,
                       " else ", placed, "\n    SetPosition ", variable(FieldVariable::LeaderX), " ",
                       variable(FieldVariable::LeaderZ), "\n", placed, ":\n    End\nactor ", actor,
                       " script 1:\n    PlayerControl\n");
    }
    return text;
}

} // namespace

std::vector<VramImage> materialPictures()
{
    std::vector<VramImage> pictures;
    for (s32 index = 0; index < indexOf(Material::Count); ++index) {
        const IndexedPicture picture = drawMaterial(static_cast<Material>(index));
        pictures.push_back(picture.texelImage(kMapPage.x + index % kTexturesInARow * kTextureSize / 4,
                                              kMapPage.y + index / kTexturesInARow * kTextureSize));
        pictures.push_back(picture.paletteImage({kFirstMaterialPalette.x + 16 * index, kFirstMaterialPalette.y}));
    }
    return pictures;
}

Surface surfaceOf(Material material, u8 shade)
{
    const s32 index = indexOf(material);
    const u8 u = static_cast<u8>(index % kTexturesInARow * kTextureSize),
             v = static_cast<u8>(index / kTexturesInARow * kTextureSize);
    return {.texture =
                SurfaceTexture{kMapPage,
                               {kFirstMaterialPalette.x + 16 * index, kFirstMaterialPalette.y},
                               {u, v, static_cast<u8>(u + kTextureSize - 1), static_cast<u8>(v + kTextureSize - 1)}},
            .colour = {shade, shade, shade}};
}

MdlModel darkFloor(s16 halfWidth, s16 halfDepth, Material material)
{
    MeshBuilder mesh;
    mesh.quad({{{static_cast<s16>(-halfWidth), 0, static_cast<s16>(-halfDepth)},
                {halfWidth, 0, static_cast<s16>(-halfDepth)},
                {static_cast<s16>(-halfWidth), 0, halfDepth},
                {halfWidth, 0, halfDepth}}},
              surfaceOf(material, 0));
    return mesh.model();
}

std::array<ShortVector, 4> FloorPlan::corners(size_t i, size_t j) const
{
    const Cell here = cell(i, j);
    const s16 south = here.shape == Cell::Shape::Flat ? here.y : 0;
    return {
        {{xs[i], south, zs[j]}, {xs[i], here.y, zs[j + 1]}, {xs[i + 1], here.y, zs[j + 1]}, {xs[i + 1], south, zs[j]}}};
}

std::vector<FloorFace> FloorPlan::faces() const
{
    std::vector<FloorFace> faces;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            if (cell(i, j).shape == Cell::Shape::Hole)
                continue;
            const auto corners = this->corners(i, j);
            faces.push_back({{corners.begin(), corners.end()}});
        }
    }
    return faces;
}

void FloorPlan::drawSides(MeshBuilder& mesh, size_t i, size_t j, const Surface& side) const
{
    const auto here = corners(i, j);
    // Across edge k (from corner k to corner k + 1) lies this neighbour, whose corners there are these.
    struct Across {
        bool exists;
        size_t i, j, from, to;
    };
    const Across neighbours[] = {{i > 0, i - 1, j, 3, 2},
                                 {j + 2 < zs.size(), i, j + 1, 0, 3},
                                 {i + 2 < xs.size(), i + 1, j, 1, 0},
                                 {j > 0, i, j - 1, 2, 1}};
    for (size_t edge = 0; edge < 4; ++edge) {
        const Across& across = neighbours[edge];
        if (!across.exists)
            continue;
        const bool hole = cell(across.i, across.j).shape == Cell::Shape::Hole;
        const auto there = corners(across.i, across.j);
        ShortVector from = here[edge], to = here[(edge + 1) % 4];
        ShortVector fromBelow = from, toBelow = to;
        fromBelow.y = hole ? 0 : there[across.from].y;
        toBelow.y = hole ? 0 : there[across.to].y;
        // y grows downward: a side shows where this cell's edge lies higher than the neighbour's.
        if (from.y >= fromBelow.y && to.y >= toBelow.y)
            continue;
        mesh.quad({to, from, toBelow, fromBelow}, side);
    }
}

void FloorPlan::draw(MeshBuilder& mesh, s16 tile, Material side) const
{
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            const Cell here = cell(i, j);
            if (here.shape == Cell::Shape::Hole)
                continue;
            drawSides(mesh, i, j, surfaceOf(side, 96));
            // Variables, not a structured binding: the lambda below captures them, which not every compiler of
            // C++20 allows of a binding.
            const std::array<ShortVector, 4> cell = corners(i, j);
            const ShortVector southWest = cell[0], northWest = cell[1], northEast = cell[2], southEast = cell[3];
            if (here.shape == Cell::Shape::Stairs) {
                drawSteps(mesh, southWest, northEast, here.y, surfaceOf(here.material));
                continue;
            }
            const int columns = std::max(1, (northEast.x - southWest.x + tile - 1) / tile);
            const int rows = std::max(1, (northEast.z - southWest.z + tile - 1) / tile);
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < columns; ++column) {
                    const auto at = [&](int c, int r) {
                        return lerp(lerp(southWest, southEast, c, columns), lerp(northWest, northEast, c, columns), r,
                                    rows);
                    };
                    mesh.quad({at(column, row + 1), at(column + 1, row + 1), at(column, row), at(column + 1, row)},
                              surfaceOf(here.material));
                }
            }
        }
    }
}

std::vector<ActorDefinition> partyActors(MapPoint start)
{
    const SlotFlags figure{SlotFlag::Sprite, SlotFlag::Present};
    return {{figure | SlotFlag::Hidden, {}, {}, 0},
            {figure, {}, start, 0},
            {figure, {}, start, 0},
            {figure, {}, start, 0},
            {figure, {}, start, 0}};
}

ActorDefinition figureAt(MapPoint place)
{
    return {{SlotFlag::Sprite, SlotFlag::Present}, {}, place, 0};
}

void placeActor(std::vector<ActorDefinition>& actors, u8 number, ActorDefinition actor)
{
    if (actors.size() != number)
        refuse("actor ", number, " is placed as actor ", actors.size());
    actors.push_back(actor);
}

ActorDefinition sceneryAt(MapPoint place, u16 model)
{
    return {SlotFlag::Present, {}, place, model};
}

ActorDefinition doorAt(MapPoint place)
{
    return {{SlotFlag::Sprite, SlotFlag::Present, SlotFlag::Hidden}, {}, place, 0};
}

void buildWalls(MeshBuilder& mesh, const Walls& walls, const Surface& sides, const Surface& top)
{
    constexpr s16 kThickness = 16;
    const auto west = static_cast<s16>(walls.west - kThickness), east = static_cast<s16>(walls.east + kThickness);
    mesh.box({west, static_cast<s16>(-walls.height), walls.north},
             {east, 0, static_cast<s16>(walls.north + kThickness)}, sides, top);
    mesh.box({west, static_cast<s16>(-walls.height), walls.south}, {walls.west, 0, walls.north}, sides, top);
    mesh.box({walls.east, static_cast<s16>(-walls.height), walls.south}, {east, 0, walls.north}, sides, top);
    mesh.box({west, static_cast<s16>(-walls.southHeight), static_cast<s16>(walls.south - kThickness)},
             {east, 0, walls.south}, top, top);
}

MapArt mapOf(const FloorPlan& plan, const MdlModel& scenery, std::string script, std::vector<ActorDefinition> actors)
{
    actors.push_back(sceneryAt({}, 0));
    return {.script = std::move(script),
            .actors = std::move(actors),
            .walkmesh = withCameraLayer({makeWalkmeshLayer(plan.faces())}, {0}, kDefaultCameraReach),
            .models = {scenery},
            .pictures = materialPictures()};
}

std::string scriptText(const MapScripts& scripts)
{
    std::string text = "entrances\n";
    for (const WayIn& way : scripts.waysIn)
        text += concat("entrance x ", way.x, " z ", way.z, " layer 0 camera ",
                       way.camera == kCameraKept ? std::string("keep") : concat(int{way.camera}), " facing ",
                       way.facing, "\n");
    // Where a saved game goes on the leader is first put at the first way in, which stands on the floor, and then
    // moved to where he stood.
    const size_t whereSaved = scripts.waysIn.size();
    const WayIn& first = scripts.waysIn.at(0);
    text += concat("entrance x ", first.x, " z ", first.z, " layer 0 camera keep facing keep\n");
    // No fix expects bytes of 0xFF.
    const size_t tableEnd = 1 + kEntranceSize * (whereSaved + 1);
    if (scripts.fixedBytesEnd > tableEnd) {
        text += "data";
        for (size_t at = tableEnd; at < scripts.fixedBytesEnd; ++at)
            text += " FF";
        text += "\n";
    }
    const bool opens = !scripts.opening.empty();
    // The Menu opens on every map, and its saves page may write a save on every one. The Menu's argument that says so
    // is the field's own and is not among what it keeps for a battle or a state, so the script that runs on coming
    // back gives it again. The first script runs in the director's first thread, which its end would leave idle: so
    // once it has started the opening there, it does not end but stands until its run's instructions are spent.
    text =
        concat(text, "actor 0 script 0:\n    EnableMenu\n", kSavesHere, "    SetVar ",
               variable(2 * corvath::kSaveEntranceVariable), " #", whereSaved, "\n    SetCameraLockMask #",
               int{scripts.cameraLock}, "\n    DisableTalk\n    SetEncounterRate #0 #0\n    MusicLoad #", scripts.song,
               "\n", scripts.director, opens ? "    StartScript self script4@6\n    Hang\n" : "    End\n");
    if (opens)
        text = concat(text, "actor 0 script 4:\n", scripts.opening, "    End\n");
    text = concat(text, "actor 0 script 2:\n", kSavesHere, scripts.resumed, "    End\n");
    return concat(text, partyScripts(whereSaved), scripts.actors);
}

std::string talkerBody(s16 halfWidth, s16 halfDepth)
{
    // The sizes are given in halves.
    return concat("    SetStateFlags 0 0x2000\n    SetCollisionSize ", halfWidth / 2, " ", halfDepth / 2, " 0 0\n");
}

std::string solidThingBody(s16 halfWidth, s16 halfDepth)
{
    // A figure's collision flags: the door's lack the bit that lets the leader through.
    return concat("    SetCollisionFlags #0x0C\n", talkerBody(halfWidth, halfDepth));
}

std::string talkReachScripts(u8 reach, u8 person, s16 halfWidth, s16 halfDepth)
{
    // A box (flag 13) that is talked to only by a leader who faces it (flag 50), with the collision flags of a thing
    // that stops nobody. The sizes are given in halves.
    return concat(scriptOf(reach, 0),
                  "\n    SetStateFlags 0 0x2000\n    SetStateFlags 3 0x0004\n    SetCollisionFlags #0x0D\n",
                  "    SetCollisionSize ", halfWidth / 2, " ", halfDepth / 2, " 0 0\n    End\n", scriptOf(reach, 2),
                  "\n    StartScript ", actorName(person), " script2@3\n    End\n");
}

ActorDefinition talkReachAt(MapPoint person, s16 towardCamera)
{
    // Every map's camera looks north, over the low south wall.
    return doorAt({person.x, person.y, static_cast<s16>(person.z - towardCamera)});
}

std::string doorScripts(u8 actor, std::string_view way)
{
    std::string text;
    for (const int script : {2, 3})
        text += concat(scriptOf(actor, script), "\n    ", way, "\n    End\n");
    return text;
}

std::string doorwayScripts(u8 actor, std::string_view way)
{
    return concat(scriptOf(actor, 0), "\n", talkerBody(kDoorwayHalfWidth, kDoorwayHalfDepth), "    End\n",
                  doorScripts(actor, way));
}

namespace {

/// A box contact reaches 16 beyond the box.
constexpr s16 kBoxReach = 16;
/// The box stands south of the planks' middle by this, so that it reaches farther south than north.
constexpr s16 kSideGateSouthward = (kSideGateReachSouth - kSideGateReachNorth) / 2;
constexpr s16 kSideGateHalfWidth = (kSideGateReachOut - kBoxReach) / 2;

} // namespace

ActorDefinition sideGateAt(MapPoint planks)
{
    // Its middle lies inside the wall's line, half its width out from it.
    const s16 inward = planks.x > 0 ? -kSideGateHalfWidth : kSideGateHalfWidth;
    return doorAt({static_cast<s16>(planks.x + inward), planks.y, static_cast<s16>(planks.z - kSideGateSouthward)});
}

std::string sideGateScripts(u8 actor, std::string_view way, s16 planksHalfWidth)
{
    const s16 halfDepth = static_cast<s16>(planksHalfWidth + kSideGateSouthward + kSideGateReachNorth - kBoxReach);
    return concat(scriptOf(actor, 0), "\n", talkerBody(kSideGateHalfWidth, halfDepth), "    End\n",
                  doorScripts(actor, way));
}

namespace {

/// The path's box is this deep either side of the floor's south edge.
constexpr s16 kSouthPathHalfDepth = kSouthPathReach - kBoxReach;

} // namespace

ActorDefinition southPathAt(s16 halfDepth)
{
    return doorAt({0, 0, static_cast<s16>(-halfDepth)});
}

std::string southPathScripts(u8 actor, std::string_view way, s16 halfWidth)
{
    return concat(scriptOf(actor, 0), "\n", talkerBody(halfWidth, kSouthPathHalfDepth), "    End\n",
                  doorScripts(actor, way));
}

std::array<SpritePlacement, kSpriteSlotCount> spriteSlotsFor(size_t count)
{
    std::array<SpritePlacement, kSpriteSlotCount> slots{};
    for (size_t file = 0; file < count; ++file)
        slots.at(file) = {static_cast<s16>(kFirstSpriteBlockX + file % 2 * kSpriteBlockSize),
                          static_cast<s16>(kMapPage.y + file / 2 * kSpriteBlockSize), false};
    return slots;
}

} // namespace sample
