// The gear shop's object: its construction, the start routine that reads the stock and the first gear, and the
// frame step that every wait runs.
#include "menu/modules/gearshop/GearShopModule.h"

#include "fielddraw/gears/GearDrawing.h"
#include "kernel/ProgramRequest.h"
#include "kernel/geometry/Matrix.h"
#include "kernel/state/CharacterRecord.h"
#include "kernel/state/GameState.h"
#include "menu/modules/ModulePadTable.h"
#include "menu/modules/gearshop/GearView.h"
#include "menufiles/MenuFiles.h"

#include <algorithm>

namespace corvath {

namespace {

using namespace shop_command;
using namespace gear_shop_command;

constexpr u16 kWindow4Width = 192;
/// Character 7 never brings a gear to the shop.
constexpr u16 kNeverAvailable = 1u << 7;
constexpr size_t kStockRecord = 100;
constexpr std::array<size_t, kGearPartKindCount> kStockOffsets{20, 0, 40, 80, 60};
constexpr s32 kFullScale = 4096;

constexpr int kCursorFrame = 358;
constexpr int kLeftArrowFrame = 356;
constexpr int kRightArrowFrame = 357;
constexpr s32 kArrowsY = 100;

/// The modules' rows of the directions and face buttons, then the shoulder buttons, held, for the next gear.
constexpr auto kPadTable = [] {
    std::array<PadCommandRow, kModuleFaceButtonRows + 2> rows{};
    const auto shared = modulePadTable(menu_cue::kMove, menu_cue::kCancel);
    std::copy_n(shared.begin(), kModuleFaceButtonRows, rows.begin());
    rows[kModuleFaceButtonRows] = {0x0004, PadCommandRow::PressedOrRepeating, kPreviousGear, 0};
    rows[kModuleFaceButtonRows + 1] = {0x0008, PadCommandRow::PressedOrRepeating, kNextGear, 0};
    return rows;
}();
static_assert(kPadTable[4].command == kConfirm && kPadTable[5].command == kCancel);

/// The list cut or padded with empty primitives to `size`.
void fitList(std::vector<GpuPrimitive>& list, size_t size)
{
    list.resize(size);
}

} // namespace

std::span<const PadCommandRow> gearShopPadTable()
{
    return kPadTable;
}

GearShopModule::GearShopModule(const MenuServices& services, const MenuRequest& request)
    : ShopBase(services, request, kWindow4Width)
{
    if (menuFiles)
        layout = readGearShopLayout(gearShopLayoutBytes(menuFiles->gearShopTables));
    modelParameter = 0;
    cursorX = layout.cursorX;
    cursorY = layout.cursorY;
    commandTable = layout.pageEntries;
    smallCursorX = layout.choiceX;
    smallCursorY = layout.choiceY;
    faceX = layout.faceX;
    moneyX = layout.totalsX;
    moneyY = layout.totalsY;
    pilotList = layout.pilotList;
    nameLabel.front.setColour(kNeutralColour);
    // The gear shop does not spin in: its picture stands at rest from the first frame.
    transition.depth = kTransitionRestDepth;
    rebuildTransitionContext();
}

// The members go first, then the shop base and the module base.
GearShopModule::~GearShopModule() = default;

u8 GearShopModule::gearOfCharacter(u32 c) const
{
    const GameState* game = services.gameState;
    return game ? game->gearOfCharacter(c).value_or(kNoGearNumber) : kNoGearNumber;
}

u8 GearShopModule::availableCharacter(s32 n) const
{
    for (u8 c = 0; c < kCharacterCount; ++c) {
        if (gearAvailable[c] && n-- == 0)
            return c;
    }
    return kNoCharacter;
}

bool GearShopModule::openShop()
{
    topCursor = 4;
    lastTopCursor = 255;
    GameState* game = services.gameState;
    if (!game || !menuFiles) {
        stopWithError("the gear shop opened without the game's state or the Menu's files");
        return false;
    }
    const u16 mask = game->joinedCharacters() & game->availableCharacters() & ~kNeverAvailable;
    // A save's gear byte past the last record would be read as a record in the original: such a gear is not shown.
    for (u8 c = 0; c < gearAvailable.size(); ++c)
        gearAvailable[c] = c < kCharacterCount && (mask >> c) & 1 && gearOfCharacter(c) < kGearCount;
    present = gearAvailable;

    const PartySlots party = game->party();
    for (size_t slot = 0; slot < portraitSlots.size(); ++slot) {
        const u8 c = party[slot];
        portraitSlots[slot] = c < kCharacterSlots && gearAvailable[c] ? c : kNoCharacter;
    }
    loadMenuImages();
    for (size_t slot = 0; slot < portraitSlots.size(); ++slot) {
        if (portraitSlots[slot] != kNoCharacter)
            loadPortrait(static_cast<s32>(slot), portraitSlots[slot]);
    }
    loadPalettes();
    drawTableTexts(screenCaptions, layout.startTexts, 0);
    hideCommandLists();
    buildTextPagesDrawMode();

    readStock();
    buildFaceBoxes(layout.faceX, 8);
    cursorSprite.clear();
    menuFiles->sheet.drawFrame(kCursorFrame, 264, 24, kFullScale, cursorSprite);
    centreLayerEntries(cursorSprite, 0);
    nameLabel.width = 96;
    nameLabel.setCellShaded(0, 72, shop_style::kName);
    setQuadCorners(nameLabel.front.corners, 16, 32, 96, 13);
    nameLabel.copyFrontToBack();

    modelParameter = static_cast<u16>(services.shopFixes.gearShopModelFieldPace ? 0x100 : 0);
    models.module().arctangentTable = &menuFiles->arctangent;
    if (const Outcome reset = models.reset(false, modelParameter >> 8); reset.failed()) {
        stopWithError(reset.error());
        return false;
    }
    // The scripts of the shown gear draw from the game's one sequence, as they do on the field.
    models.module().randomSeed = services.randomSeed;
    const u8 first = availableCharacter(0);
    // With no gear in the party the original shows whatever byte 4,720 of the state holds; the shop refuses.
    if (first == kNoCharacter) {
        stopWithError("the gear shop opened while no one in the party has a gear");
        return false;
    }
    shownGear = gearOfCharacter(first);
    if (const Outcome read = readShownGearFiles(shownGear); read.failed()) {
        stopWithError(read.error());
        return false;
    }
    for (u8 c = 0; c < kCharacterCount; ++c)
        gearCount += gearAvailable[c];

    arrows.clear();
    menuFiles->sheet.drawFrame(kLeftArrowFrame, layout.arrowX[0], kArrowsY, kFullScale, arrows);
    fitList(arrows, 2);
    menuFiles->sheet.drawFrame(kRightArrowFrame, layout.arrowX[1], kArrowsY, kFullScale, arrows);
    fitList(arrows, 4);
    centreLayerEntries(arrows, 0);
    return true;
}

void GearShopModule::loadPalettes()
{
    VramImage fontRow;
    fontRow.rect = VramRect::of(0, 465, 32, 1);
    fontRow.pixels.assign(menuFiles->fontColours.begin(), menuFiles->fontColours.end());
    loadImage(fontRow, SourceKind::Text);
    VramImage whiteRow;
    whiteRow.rect = VramRect::of(0, 448, 16, 1);
    whiteRow.pixels.assign(16, 0);
    whiteRow.pixels[1] = 0x7FFF;
    loadImage(whiteRow, SourceKind::Text);
}

void GearShopModule::readStock()
{
    const ByteSpan all = menuFiles->gearShopStock;
    for (u8 kind = 0; kind < kGearPartKindCount; ++kind) {
        stockCounts[kind] = 0;
        for (size_t k = 0; k < kStockLength; ++k) {
            const size_t at = kStockOffsets[kind] + kStockRecord * request.parameter + k;
            stock[kind][k] = at < all.size() ? all[at] : 0;
            stockCounts[kind] += stock[kind][k] != 0;
        }
    }
}

void GearShopModule::finishFrame()
{
    if (!beginFrameStep(kPadTable))
        return;
    stepPlacementMotion();
    if (windowsOn) {
        growOpeningWindows();
        stepDecorations();
        queueChoiceCursors();
        queueShopTexts();
        queueCursorSprites();
        queueListPointer();
        queueShopSprites();
        if (arrowsShown && gearCount > 1)
            transformEntries(arrows);
        queueScrollBar();
        if (shown[3])
            queueSpriteListPair(commandLabels, true);
        if (pageShown)
            queueSpriteListPair(pageLabels, true);
        drawWindows();
        queueDecorations();
        if (!cursorSprite.empty() && cursorSprite.front().command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, cursorSprite.front());
    }
    if (gearShown) {
        if (const Outcome step = models.advance(); step.failed())
            stopWithError(step.error());
        uploadGearTextures();
        // The Field and the Battle program take the light of the gear's scene from the hand-over block.
        const std::optional<Matrix> light = gearSceneLightMatrix(models.module(), gearViewLighting().gearLighting());
        if (light && services.programRequest)
            services.programRequest->battleParameters = *light;
    }
    frameOutput.gear.shown = gearShown;
    frameOutput.gear.matrix = makeRotationMatrix({0, 1024, 0});
    frameOutput.gear.matrix.t = {0, placement.height, placement.depth};
    publishFrame();
}

} // namespace corvath
