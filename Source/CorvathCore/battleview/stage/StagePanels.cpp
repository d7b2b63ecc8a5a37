/*
 * Turns a stage record's panel entries into backdrops and a ground grid, and lays them out on
 * screen for each camera. buildStagePanels makes the panels; drawStagePanels then refills the
 * frame from them and moves the grid's scroll on with each call. The level fade works on the same
 * panels: saveStageColours keeps their colours, applyStageTints writes tinted copies of the saved
 * ones, and restoreStageColours puts the saved ones back, so a save must come before the other
 * two. The nine saved colours have fixed places: 0 to 4 for the grid, 5 to 7 for backdrop 0 and 8
 * for the clear colour.
 */
#include "battleview/stage/StagePanels.h"

#include "base/ByteReader.h"
#include "battleview/BattleMachine.h"
#include "battleview/effects/LevelTween.h"
#include "battleview/files/BattleStageData.h"
#include "battleview/objects/StageClutFade.h"
#include "battleview/stage/StageLook.h"
#include "graphics/colour/ColourOperations.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {

namespace {

namespace PanelKind {
constexpr u16 Picture = 1;
constexpr u16 BandedPicture = 2;
constexpr u16 Grid = 3;
} // namespace PanelKind

/// A panel entry's fields, by their offsets in its 40 bytes.
struct StagePanelEntry {
    // A view only: the 40 bytes belong to the caller and must outlive the entry, as the local
    // array in buildStagePanels does.
    ByteSpan bytes;

    s16 word(size_t at) const { return loadAt<s16>(bytes, at); }
    u16 kind() const { return loadAt<u16>(bytes, 24); }
};

constexpr s16 kScreenRight = 320;
constexpr s16 kScreenBottom = 240;
constexpr u16 kStateWord = 32;
// Points to a side, with 8 by 8 cells between them. Its square must stay equal to the size of
// StageGrid::vertices, 81.
constexpr int kLattice = 9;

PanelColour colourOf(u32 word)
{
    // The lowest byte is the first channel and the top byte is dropped: 0x00402010 gives {16, 32,
    // 64}.
    return {static_cast<u8>(word), static_cast<u8>(word >> 8), static_cast<u8>(word >> 16)};
}

Rgb rgbOf(const PanelColour& colour)
{
    return {colour[0], colour[1], colour[2]};
}

Skybox backdropOf(const StagePanelEntry& entry, const StageRecord& record)
{
    // Both kinds of picture share one layout. Only a banded one takes the record's three colours
    // and the factor at offset 34; a plain one gets fixed colours and a factor of 0.
    const bool banded = entry.kind() == PanelKind::BandedPicture;
    Skybox picture;
    picture.enabled = true;
    picture.textureX = entry.word(16);
    picture.textureY = entry.word(18);
    picture.width = entry.word(20); // the scroll multiplier
    picture.height = entry.word(22);
    picture.clutX = entry.word(26);
    picture.clutY = entry.word(28);
    picture.textureMode = static_cast<u16>(entry.word(30));
    picture.scrollFactor = entry.word(32); // the scroll rate
    picture.horizon = {loadAt<s32>(entry.bytes, 0), entry.word(4), entry.word(8)};
    if (banded)
        picture.colours = {Rgb::fromWord(record.fillColour()), Rgb::fromWord(record.secondPanelColour()),
                           Rgb::fromWord(record.thirdPanelColour())};
    else
        picture.colours = {Rgb{}, Rgb{}, Rgb{0, 0, 32}};
    picture.farHorizonFactor = banded ? entry.word(34) : s16{0};
    picture.fadeRange = entry.word(36);
    picture.fadeStart = entry.word(38);
    picture.bandsOn = banded;
    return picture;
}

StageGrid gridOf(const StagePanelEntry& entry, const StageRecord& record)
{
    const std::array<u16, 4> shape = record.gridShape();
    StageGrid grid;
    grid.scrollStep = {shape[2], shape[3]};
    grid.projection = shape[0];
    grid.tilt = static_cast<s16>(shape[1]);
    grid.tileSize = static_cast<u16>(entry.word(20));
    grid.heightOffset = entry.word(22);
    grid.thirdBandFactor = entry.word(32);
    grid.secondBandFactor = entry.word(34);
    grid.horizonHeight = entry.word(4);
    grid.horizonDistance = entry.word(8);
    // Read as unsigned, so a spacing of 32768 or more stays positive. The lattice is centred on
    // its own origin: with a spacing of 512 the points run from -2048 to 2048 on both axes, at a
    // height of 0.
    const s32 spacing = static_cast<u16>(entry.word(30));
    for (int row = 0; row < kLattice; ++row)
        for (int column = 0; column < kLattice; ++column)
            grid.vertices[kLattice * row + column] = {wrap16(-4 * spacing + column * spacing), 0,
                                                      wrap16(-4 * spacing + row * spacing)};
    grid.skyColour = colourOf(record.fillColour());
    grid.bandTopColour = colourOf(record.secondPanelColour());
    grid.bandBottomColour = colourOf(record.thirdPanelColour());
    // The reflection is the sky's complement: a sky of {16, 32, 64} gives {239, 223, 191}.
    for (size_t channel = 0; channel < 3; ++channel)
        grid.reflectionColour[channel] = static_cast<u8>(255 - grid.skyColour[channel]);
    // Page columns are 64 wide and page rows 256 high, and what is left over becomes the offset
    // inside the page. x = 650, y = 300 gives column 10 and row 1, so the page word is 10 | 16 |
    // 32 = 58 and the offset is {10, 44}.
    const s32 x = static_cast<u16>(entry.word(16)), y = entry.word(18);
    grid.texturePage = static_cast<u16>(((x / 64) & 15) | ((y / 256) & 1) << 4 | ((y / 512) & 1) << 11 | 1 << 5);
    // The row sits above a 6-bit column counted in steps of 16: x = 32, y = 480 gives 480 * 64 + 2
    // = 30722.
    grid.palette = static_cast<u16>(entry.word(28) << 6 | (static_cast<u16>(entry.word(26)) / 16 & 63));
    grid.textureOffset = {static_cast<u16>(x - x / 64 * 64), static_cast<u16>(y - y / 256 * 256)};
    return grid;
}

StageDrawItem stateItem(std::array<u16, 4> window)
{
    return {.setsTextureWindow = 1, .stateWord = kStateWord, .window = window};
}

StageDrawItem bandItem(u8 kind, s16 top, s16 bottom, const PanelColour& upper, const PanelColour& lower)
{
    StageDrawItem item{.quadKind = kind};
    item.corners = {{{0, top}, {kScreenRight, top}, {0, bottom}, {kScreenRight, bottom}}};
    item.colours = {upper, upper, lower, lower};
    return item;
}

/// A point `factor` 256ths of the way out to the horizon point, from the camera's target.
ShortVector horizonPoint(const StageGrid& grid, const ShortVector& target, const ShortVector& heading, s32 factor)
{
    // The heading has a length of 4096, which the division takes out again. A factor of 256 gives
    // the horizon point itself, 128 a point half as far out. The height is scaled from 0, not from
    // the target's own height.
    const s32 outX = heading.x * grid.horizonDistance / 4096, outZ = heading.z * grid.horizonDistance / 4096;
    return toShortVector(
        LongVector{target.x + outX * factor / 256, grid.horizonHeight * factor / 256, target.z + outZ * factor / 256});
}

void drawBands(const StageGrid& grid, const ShortVector& target, const ShortVector& heading, const GteContext& geometry,
               std::vector<StageDrawItem>& items, s32& horizonRow, s32& skyBottom)
{
    const ShortVector horizon =
        toShortVector(LongVector{target.x + heading.x * grid.horizonDistance / 4096, grid.horizonHeight,
                                 target.z + heading.z * grid.horizonDistance / 4096});
    // Left unclamped, because the tests below and the caller must know when the horizon is off the
    // screen. skyBottom is held to at most 240 but can still be negative.
    horizonRow = projectVertex(geometry, horizon).y;
    skyBottom = std::min<s32>(horizonRow, kScreenBottom);
    s32 second = projectVertex(geometry, horizonPoint(grid, target, heading, grid.secondBandFactor)).y;
    bool lowerBand = true;
    // With the second point above the screen, the gradient is left out and the flat band fills all
    // 240 rows. Otherwise the two share the ground: a horizon on row 100 and a second point on row
    // 150 give a gradient from 100 to 150 and a flat band from 150 to 240.
    if (second < 0) {
        second = 0;
    } else {
        if (horizonRow <= kScreenBottom - 1)
            items.push_back(bandItem(1, wrap16(skyBottom), wrap16(second), grid.bandTopColour, grid.bandBottomColour));
        lowerBand = second <= kScreenBottom - 1;
    }
    if (lowerBand)
        items.push_back(bandItem(0, wrap16(second), kScreenBottom, grid.bandBottomColour, grid.bandBottomColour));

    const s32 third = projectVertex(geometry, horizonPoint(grid, target, heading, grid.thirdBandFactor)).y;
    // Mirrors the third point's row about the sky's lower edge, then goes 8 rows further up: an
    // edge at 100 and a third point at 130 give 200 - 130 - 8 = 62.
    const s16 reflectionEnd = wrap16(2 * skyBottom - third - 8);
    if (horizonRow >= 0 && horizonRow <= 479 && reflectionEnd <= kScreenBottom - 1) {
        StageDrawItem reflection = bandItem(1, wrap16(horizonRow), reflectionEnd, grid.reflectionColour, grid.black);
        reflection.semiTransparent = 1;
        items.push_back(reflection);
    }
}

void drawCells(StageGrid& grid, const ShortVector& eye, const ShortVector& target, const ShortVector& heading,
               const GteContext& geometry, const ArctangentTable& arctangents, std::vector<StageDrawItem>& items)
{
    const s32 dx = target.x - eye.x, dz = target.z - eye.z;
    const s32 reach = squareRoot(dx * dx + dz * dz);
    const s32 pitch = ratan2(target.y - eye.y, reach, arctangents);
    const s32 yaw = ratan2(dx, dz, arctangents);
    // The tilt is 0 at a pitch of 256 and shrinks to 0 again as the pitch nears 1024 either way. A
    // pitch of 512 with a grid tilt of 512 gives 256 * 512 / 512 = 256, then 256 * 512 / 1024 =
    // 128.
    const s32 tiltAngle = ((pitch - 256) * grid.tilt / 512) * (1024 - absolute(pitch)) / 1024;
    // The lattice is turned back by the yaw, then tilted and turned forward again, so it leans
    // along the line of sight while its rows keep to the world's axes. With no tilt the two turns
    // cancel.
    const Matrix turn = makeRotationMatrix({0, wrap16(-yaw), 0});
    Matrix placed = makeRotationMatrixYxz({wrap16(tiltAngle), wrap16(yaw), 0});
    placed.t = {eye.x + 2 * heading.x, eye.y / 4 - grid.heightOffset, eye.z + 2 * heading.z};
    // A copy, so that the grid's own projection and placement stay out of the caller's geometry.
    GteContext view = geometry;
    view.rotation = composeMatrix(geometry.rotation, composeMatrix(placed, turn));
    view.projection = grid.projection;

    // Stepped once per call, before use. The 16-bit scroll wraps after 4096 texels, a whole number
    // of tiles for a power of two up to that size, so the pattern does not jump.
    for (size_t axis = 0; axis < 2; ++axis)
        grid.scroll[axis] = static_cast<u16>(grid.scroll[axis] + grid.scrollStep[axis]);
    // Masking stands in for a modulo only because the tile size is a power of two. It also keeps
    // negative positions in range: at a size of 64, -5 & 63 gives 59.
    const s32 mask = grid.tileSize - 1, half = grid.tileSize / 2;
    const s32 uBase = (placed.t.x / 12 + grid.scroll[0] / 16) & mask;
    const s32 vBase = (placed.t.z / 12 + grid.scroll[1] / 16) & mask;

    for (int row = 0; row < kLattice - 1; ++row)
        for (int column = 0; column < kLattice - 1; ++column) {
            const int first = kLattice * row + column;
            const std::array<int, 4> lattice{first, first + 1, first + kLattice, first + kLattice + 1};
            std::array<ProjectedVertex, 4> points{};
            for (size_t corner = 0; corner < 3; ++corner)
                points[corner] = projectVertex(view, grid.vertices[lattice[corner]]);
            // Three corners settle which way the cell faces, so the fourth is projected only for a
            // cell that is kept.
            if (normalClip(points[0].x, points[0].y, points[1].x, points[1].y, points[2].x, points[2].y) < 0)
                continue;
            points[3] = projectVertex(view, grid.vertices[lattice[3]]);
            // A cell shows half a tile, so odd columns and rows take the second half. With a tile
            // of 64 and a uBase of 10, column 1 runs from 42 to 73; the texture window set by
            // drawStagePanels brings values past 63 back into the tile.
            const s32 cu = column % 2 == 1 ? half : 0, cv = row % 2 == 1 ? half : 0;
            const u8 left = static_cast<u8>(uBase + cu), right = static_cast<u8>(uBase + half + cu - 1);
            const u8 top = static_cast<u8>(vBase + cv), bottom = static_cast<u8>(vBase + half + cv - 1);
            StageDrawItem cell{.quadKind = 2, .texturePage = grid.texturePage, .palette = grid.palette};
            for (size_t corner = 0; corner < 4; ++corner)
                cell.corners[corner] = {points[corner].x, points[corner].y};
            cell.texcoords = {{{left, top}, {right, top}, {left, bottom}, {right, bottom}}};
            items.push_back(cell);
        }
}

// The order of the places must match the one in which saveStageColours fills them.
void writeGridColours(StageGrid& grid, const std::array<std::array<u8, 3>, 9>& colours)
{
    grid.skyColour = colours[0];
    grid.bandTopColour = colours[1];
    grid.bandBottomColour = colours[2];
    grid.reflectionColour = colours[3];
    grid.black = colours[4];
}

void writeBackdropColours(Skybox& backdrop, const std::array<std::array<u8, 3>, 9>& colours)
{
    for (size_t band = 0; band < 3; ++band)
        backdrop.colours[band] = rgbOf(colours[5 + band]);
}

} // namespace

// Entries are taken in order: the first two pictures of either kind and the first grid. Further
// ones are passed over, as are other kinds.
StagePanels buildStagePanels(const StageRecord& record)
{
    StagePanels panels;
    size_t backdrops = 0;
    for (size_t index = 0; index < kStagePanelCount; ++index) {
        const std::array<u8, kStagePanelSize> bytes = record.panelEntry(index);
        const StagePanelEntry entry{bytes};
        const u16 kind = entry.kind();
        if ((kind == PanelKind::Picture || kind == PanelKind::BandedPicture) && backdrops < panels.backdrops.size())
            panels.backdrops[backdrops++] = backdropOf(entry, record);
        else if (kind == PanelKind::Grid && !panels.grid)
            panels.grid = gridOf(entry, record);
    }
    return panels;
}

ModelTextureImages stagePanelTextureImages(const StagePanels& panels, const BattleStageData& stage)
{
    std::vector<TextureRef> uses;
    for (const std::optional<Skybox>& backdrop : panels.backdrops)
        if (backdrop)
            for (const TextureRef& region : listImageTextureRegions(*backdrop))
                uses.push_back(region);
    // With a tile size of 0 the sums below would give a region from 0 to 255, so such a grid adds
    // no image.
    if (panels.grid && panels.grid->tileSize >= 1) {
        const StageGrid& grid = *panels.grid;
        const s32 tile = grid.tileSize;
        // Rounds the offset down to a tile's start: 70 & -64 gives 64, and the last texel is then
        // 127. The region stops at the page's edge, 255.
        const u8 firstU = static_cast<u8>(grid.textureOffset[0] & -tile);
        const u8 firstV = static_cast<u8>(grid.textureOffset[1] & -tile);
        const u8 lastU = firstU + tile < 256 ? static_cast<u8>(firstU + tile - 1) : u8{255};
        const u8 lastV = firstV + tile < 256 ? static_cast<u8>(firstV + tile - 1) : u8{255};
        const TextureFlags flags =
            encodeTextureFlags(decodeTexturePage(grid.texturePage), decodeClutWord(grid.palette));
        uses.push_back(makeTextureRef(flags, firstU, firstV, lastU, lastV));
    }
    return cutModelTextureImages(stage.model.pack, std::nullopt, uses);
}

void drawStagePanels(StagePanels& panels, const ShortVector& eye, const ShortVector& target, const GteContext& geometry,
                     const ArctangentTable& arctangents, StagePanelFrame& frame)
{
    // Cleared before the test for a grid, so that a stage without one keeps no items of the frame
    // before. The placements are written for both slots in either case.
    frame.items.clear();
    for (size_t slot = 0; slot < panels.backdrops.size(); ++slot)
        frame.placements[slot] = panels.backdrops[slot]
                                     ? placeBackdrop(*panels.backdrops[slot], eye, target, geometry, arctangents)
                                     : Backdrop{};
    if (!panels.grid)
        return;
    StageGrid& grid = *panels.grid;
    // Items are added in the reverse of their final order. Once turned round, the list opens with
    // the tile's window, goes on with the sky, the cells and the bands, and ends with this item,
    // which turns the window off.
    frame.items.push_back(stateItem({}));
    const ShortVector heading = normalizeVectorShort({target.x - eye.x, 0, target.z - eye.z});
    s32 horizonRow = 0, skyBottom = 0;
    drawBands(grid, target, heading, geometry, frame.items, horizonRow, skyBottom);
    drawCells(grid, eye, target, heading, geometry, arctangents, frame.items);
    // A horizon above the screen leaves no sky. One below it gives a sky over all 240 rows, where
    // skyBottom stops.
    if (horizonRow >= 0)
        frame.items.push_back(bandItem(0, 0, wrap16(skyBottom), grid.skyColour, grid.skyColour));
    frame.items.push_back(stateItem({grid.textureOffset[0], grid.textureOffset[1], grid.tileSize, grid.tileSize}));
    std::reverse(frame.items.begin(), frame.items.end());
}

VramRect stageTextureRect(const GearModelPack& pack)
{
    s32 lowX = 2048, lowY = 2048, highX = -2048, highY = -2048;
    for (const ModelTexture& texture : pack.textures) {
        if (!texture.isPalette)
            continue;
        const s32 x = static_cast<u16>(texture.x + texture.dx), y = static_cast<u16>(texture.y + texture.dy);
        lowX = std::min(lowX, x);
        lowY = std::min(lowY, y);
        // The far edges are exclusive: palettes of 256 by 1 at (0, 480) and 16 by 1 at (0, 490)
        // give an area at (0, 480) of 256 by 11.
        highX = std::max(highX, x + texture.width);
        highY = std::max(highY, y + texture.height);
    }
    return VramRect::of(lowX, lowY, highX - lowX, highY - lowY);
}

void saveStageColours(StageTintState& tint, StageTintLayers& layers, BattleMachine& machine, const StagePanels& panels,
                      const PanelColour& clearColour)
{
    // A change flagged while a fade is already running is kept, so that the next applyStageTints
    // still acts on it.
    if (!machine.objects.collector.running)
        layers.changed = 0;
    startStageClutFade(machine, {static_cast<u16>(tint.x), static_cast<u16>(tint.y), tint.width, tint.height});
    // Cleared first, so that a missing grid or backdrop leaves zeros and not the colours of an
    // earlier fade.
    tint.savedColours = {};
    if (panels.grid)
        for (size_t colour = 0; const PanelColour& saved :
                                {panels.grid->skyColour, panels.grid->bandTopColour, panels.grid->bandBottomColour,
                                 panels.grid->reflectionColour, panels.grid->black})
            tint.savedColours[colour++] = saved;
    if (panels.backdrops[0])
        for (size_t band = 0; band < 3; ++band) {
            const Rgb colour = panels.backdrops[0]->colours[band];
            tint.savedColours[5 + band] = {colour.r, colour.g, colour.b};
        }
    tint.savedColours[8] = clearColour;
}

void applyStageTints(const StageTintState& tint, StageTintLayers& layers, BattleMachine& machine, StagePanels& panels,
                     PanelColour& clearColour)
{
    // The objects' own palette animation holds the captured colours, which the stage's animations feed; its second
    // source is the working copy the tints change.
    ClutAnimation& palette = machine.objects.collector;
    if (!palette.running || (layers.changed == 0 && !palette.fed))
        return;
    layers.changed = 0;
    palette.fed = false;
    // The palette animation rounds an odd width up, so the captured area can reach one column past the stage's
    // textures: that column is written back as it was captured, untinted.
    const s32 area = tint.width * tint.height;
    // The cap matters for a model without palettes: the -4096 by -4096 that stageTextureRect gives
    // for it multiplies to a positive 16777216.
    const size_t count = std::min<size_t>(area > 0 ? size_t(area) : 0, palette.first.size());
    // Every pass starts again from the captured colours, so tints do not pile up from one pass to
    // the next.
    palette.second = palette.first;
    std::span<Colour15> working = std::span(palette.second).first(count);
    std::array<std::array<u8, 3>, 9> colours = tint.savedColours;
    bool anyActive = false;
    for (size_t index = 0; index < layers.layers.size(); ++index) {
        const StageTintLayer& layer = layers.layers[index];
        if (layer.active == 0)
            continue;
        anyActive = true;
        // Types 0 to 3 read and write the working copy, so they build on the layers before them.
        // Type 4 reads the captured colours instead, so it does not build on what earlier layers
        // did to the pixels.
        if (layer.type <= 3)
            tintPixels(working, working, layer.red, layer.green, layer.blue, static_cast<TintMode>(layer.type),
                       layer.amount, working);
        else if (layer.type == 4)
            scalePixelColors(std::span<const Colour15>(palette.first).first(count), layer.amount, working);
        for (std::array<u8, 3>& colour : colours)
            tintColour(layers, index, colour);
    }
    if (anyActive) {
        if (panels.grid)
            writeGridColours(*panels.grid, colours);
        if (panels.backdrops[0])
            writeBackdropColours(*panels.backdrops[0], colours);
        clearColour = colours[8];
    }
    // Written even with no layer active, because the captured colours themselves may have been fed
    // new values.
    machine.writeVramRow(
        {static_cast<u16>(palette.rect.x), static_cast<u16>(palette.rect.y), palette.rect.width, palette.rect.rows},
        palette.second);
}

// Needs an earlier saveStageColours: a fresh StageTintState holds zeros, which would turn the
// panels and the clear colour black.
void restoreStageColours(const StageTintState& tint, BattleMachine& machine, StagePanels& panels,
                         PanelColour& clearColour)
{
    stopStageClutFade(machine);
    if (panels.grid)
        writeGridColours(*panels.grid, tint.savedColours);
    if (panels.backdrops[0])
        writeBackdropColours(*panels.backdrops[0], tint.savedColours);
    clearColour = tint.savedColours[8];
}

} // namespace corvath
