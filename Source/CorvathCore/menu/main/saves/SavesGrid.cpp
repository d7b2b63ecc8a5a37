// The two cards on the saves page: reading and refreshing their rows, the block cursor and how the pad moves it, and
// the grid of block icons with its frames, highlight and card labels drawn each frame.
#include "menu/main/MainMenu.h"
#include "menufiles/MenuFiles.h"
#include "saves/folder/SaveFolder.h"

namespace corvath {

namespace {

using namespace main_command;

constexpr s32 kBlockSize = 16;
constexpr u32 kIconKey = 0x4000;
constexpr u32 kHighlightKey = 0x4001;
// Each entry has a run of eight keys, of which the icon takes the first and the highlight the
// second: entry 3 uses 0x4018 and 0x4019.
constexpr u32 kKeysPerEntry = 8;
constexpr u32 kHighlightModeBits = 0x45;
constexpr u8 kFrameStrip = gpu::kLine | gpu::kPolyline;
constexpr u8 kHighlightQuad = gpu::kFlatQuad | gpu::kSemiTransparent;
constexpr Rgb kFrameGreen{0, 255, 0};
constexpr Rgb kFrameRed{255, 0, 0};
constexpr s32 kIconPicturesX = 320;
constexpr s32 kPalettesY = 449;
constexpr size_t kBlockCountByte = 3;
constexpr s32 kIconSteps = 6;
constexpr s32 kIconStepFrames = 14;
constexpr s32 kBlinkStep = 4;
constexpr s32 kFullScale = 4096;

/// The card labels: the card's name and the mark that lights while the cursor is on that card.
constexpr int kLeftCardLabel = 354;
constexpr int kRightCardLabel = 355;
constexpr int kCardMark = 277;
constexpr int kCardMarkLit = 290;
constexpr s32 kCardLabelY = 54;
constexpr std::array<s32, 2> kCardLabelX{27, 171};

s32 saveEntryX(const MainModuleTables& tables, size_t entry)
{
    return tables.block149652.at<s32>(entry);
}

s32 saveEntryY(const MainModuleTables& tables, size_t entry)
{
    // The y values follow all the x values, so the offset is the full row count of both cards
    // together.
    return tables.block149652.at<s32>(kSaveRowCount + entry);
}

bool isGridEntry(s32 entry)
{
    return entry >= 0 && entry < static_cast<s32>(kSaveRowCount);
}

} // namespace

// Copies the cursor positions and the command page labels out of the module's tables. Without menu
// files, the earlier values stay as they are.
void MainMenu::loadSavesTables()
{
    if (!menuFiles)
        return;
    const MainModuleTables& tables = menuFiles->mainTables;
    savePositions = savePositionsOf(tables);
    // The command pages' table: rows of four entries of a label frame and its shadow's frame.
    for (size_t row = 0; row < commandPageRows.size(); ++row) {
        for (size_t k = 0; k < commandPageRows[row].size(); ++k) {
            // A row takes eight words, two for each entry: row 1, entry 2 reads words 12 and 13.
            const size_t word = 8 * row + 2 * k;
            commandPageRows[row][k] = {tables.block150368.at<u32>(word), tables.block150368.at<u32>(word + 1)};
        }
    }
    commandTable = commandPageRows;
}

// Waits until the page's transition has ended, then marks both cards unread, so that they are read
// afresh before their rows are built.
MenuScreen MainMenu::prepareCardLists()
{
    while (transitionState != TransitionState::Idle)
        co_await suspendUntilNextFrame();
    cardLists.cardRead.fill(0);
    cardListState = 2;
    readCardsIfDue(cardLists, services.saveStore, cardPage, cardListState);
    co_await refreshCardLists(false);
}

// Rebuilds the rows of both cards and puts the corner marker back on the cursor's block. With
// `wait` set it gives up one frame and makes no read of its own; otherwise it reads whichever
// cards are due first.
MenuScreen MainMenu::refreshCardLists(bool wait)
{
    cardListState = 2;
    if (wait)
        co_await suspendUntilNextFrame();
    else
        readCardsIfDue(cardLists, services.saveStore, cardPage, cardListState);
    // Cues are off only during the rebuild. No frame passes before they return, and they are set
    // to on afterwards whatever they were before.
    soundCuesOn = 0;
    rebuildCardRows(*this, cardLists, services.saveStore, cardPage, cardListState);
    const s32 entry = cursorEntry();
    if (shown[main_shown::kCursorLists] && gridCursorLive && !cornerMarkers[0].empty() && isGridEntry(entry) &&
        menuFiles) {
        const s32 x = saveEntryX(menuFiles->mainTables, static_cast<size_t>(entry));
        const s32 y = saveEntryY(menuFiles->mainTables, static_cast<size_t>(entry));
        setQuadVertices(cornerMarkers[0].front(), x + 8, y - 6, kBlockSize, kBlockSize);
    }
    soundCuesOn = 1;
}

// Changes which cards are shown and marks their rows stale, but reads nothing itself; the rows are
// replaced by a later refresh. Forgetting detailedPosition makes the details show again even
// though the cursor may be back at the same position.
void MainMenu::turnCardPage(s32 delta)
{
    cardPage = turnedCardPage(cardPage, delta);
    cardLists.cardRowsBuilt.fill(kRebuildRows);
    cardLists.cardRead.fill(0);
    savesCursor = 0;
    detailedPosition = kNoPosition;
    details.detailsShown = false;
}

// Puts the cursor on the save written last, if its card is one of the two on show; otherwise the
// cursor stays at position 0.
void MainMenu::preselectLastSaved()
{
    savesCursor = 0;
    detailedPosition = kNoPosition;
    const std::optional<u32> last = services.saveStore ? services.saveStore->lastSavedSlot() : std::nullopt;
    if (!last)
        return;
    // The quotient is made signed before the subtraction, so a card before the page gives a
    // negative side. With cardPage 2, card 3 is side 1 and card 1 is side -1, which is rejected
    // below.
    const s32 side = static_cast<s32>(*last / kSlotsPerCard) - cardPage;
    if (side != 0 && side != 1)
        return;
    // The card's blocks list its saves in slot order; a slot whose file is there but unreadable keeps its block too.
    s32 before = 0;
    // Only slots that hold a file count: for slot 5 on a card with files in slots 0, 2 and 3,
    // `before` ends at 3.
    for (u32 j = 0; j < *last % kSlotsPerCard; ++j) {
        const Result<std::optional<Bytes>> file =
            services.saveStore->readSlotFile(slotNumber(cardPage, static_cast<u32>(side), j));
        if (file.failed() || *file)
            ++before;
    }
    savesCursor = static_cast<s32>(kSlotsPerCard) * side + before;
}

bool MainMenu::isCursorUsable(GridMode mode)
{
    const bool usable = isUsablePosition(cardLists, savePositions, savesCursor, mode) && isGridEntry(cursorEntry());
    // This check also changes state: a usable cursor switches the panel to state 2, the one in
    // which drawSavesGrid shows the highlight.
    if (usable)
        savesPanelState = 2;
    return usable;
}

s32 MainMenu::firstUsableSavePosition(GridMode mode)
{
    savesPanelState = 2;
    return firstUsablePosition(cardLists, savePositions, mode);
}

// Turns the cursor, an index into savePositions, into a grid entry. The two numberings are
// separate, so the result and not savesCursor must be used to index the grid's tables.
s32 MainMenu::cursorEntry() const
{
    if (savesCursor < 0 || savesCursor >= kSavePositionCount)
        return kNoSaveEntry;
    return savePositions[static_cast<size_t>(savesCursor)];
}

// Gives the row of the save that occupies the cursor's block. Blocks of the same save share a row
// number, and an entry outside the grid counts as empty.
u8 MainMenu::blockOfCursor() const
{
    const s32 entry = cursorEntry();
    return isGridEntry(entry) ? cardLists.blockMap[static_cast<size_t>(entry)] : kEmptyBlock;
}

// Returns 1 for confirm, 2 for cancel and 0 for anything else. The details are rebuilt only when
// the cursor is at a position not yet shown, so a held cursor does not repeat the uploads.
u8 MainMenu::handleGridCommand(GridMode mode)
{
    u8 result = 0;
    switch (padCommand) {
    case kRight:
    case kDown:
    case kLeft:
    case kUp:
        if (savesCursor >= 0 && savesCursor < kSavePositionCount)
            savesCursor = movedCursor(cardLists, savePositions, savesCursor, static_cast<GridMove>(padCommand), mode);
        break;
    case kConfirm: result = 1; break;
    case kCancel: result = 2; break;
    // A page turn returns at once, skipping the details below, because the rows still hold the
    // previous cards until they are refreshed.
    case kR1: turnCardPage(1); return 0;
    case kL1: turnCardPage(-1); return 0;
    default: break;
    }
    const s32 entry = cursorEntry();
    if (savesCursor >= 0 && savesCursor < kSavePositionCount && savesCursor != detailedPosition &&
        entry != kNoSaveEntry) {
        // An entry past the grid, which only damaged tables give, shows as an empty block.
        showSaveDetails(blockOfCursor());
        detailedPosition = savesCursor;
    }
    return result;
}

// Prepares the parts of each block that stay the same between frames. The corners are kept
// unprojected, and drawSavesGrid projects them anew each frame so that the grid follows the page's
// transition.
void MainMenu::buildBlockPrimitives()
{
    if (!menuFiles)
        return;
    const MainModuleTables& tables = menuFiles->mainTables;
    const u16 iconPage = encodeTexturePage({kIconPicturesX, 0, TexelDepth::Bits4});
    for (size_t e = 0; e < blockPrimitives.size(); ++e) {
        SaveBlockPrimitives& block = blockPrimitives[e];
        const s32 x = saveEntryX(tables, e);
        const s32 y = saveEntryY(tables, e);
        const u32 key = kKeysPerEntry * static_cast<u32>(e);
        block.icon = {};
        block.icon.command = gpu::kTexturedQuad;
        block.icon.setColour(kNeutralColour);
        block.icon.texturePage = iconPage;
        block.icon.key = kIconKey + key;
        setQuadCorners(block.icon.corners, x, y, kBlockSize, kBlockSize);
        block.highlight = {};
        block.highlight.command = kHighlightQuad;
        block.highlight.key = kHighlightKey + key;
        setQuadCorners(block.highlight.corners, x, y, kBlockSize, kBlockSize);
        block.highlightMode = makeDrawModePacket(kHighlightModeBits);
        // Two strips of three points: over the top and down the right, down the left and along the bottom.
        const std::array<std::array<std::pair<s32, s32>, 3>, 2> strips{{
            {{{x, y}, {x + kBlockSize, y}, {x + kBlockSize, y + kBlockSize}}},
            {{{x, y}, {x, y + kBlockSize}, {x + kBlockSize, y + kBlockSize}}},
        }};
        for (size_t k = 0; k < strips.size(); ++k) {
            GpuPrimitive& strip = block.frame[k];
            strip = {};
            strip.command = kFrameStrip;
            strip.lineCount = 3;
            strip.setColour(kFrameGreen);
            for (size_t p = 0; p < strips[k].size(); ++p) {
                QuadCorners corner{};
                // A quad of no size has all its corners at one point, so its first corner gives
                // the strip point in the corner format.
                setQuadCorners(corner, strips[k][p].first, strips[k][p].second, 0, 0);
                strip.corners[p] = corner[0];
            }
        }
    }
}

void MainMenu::drawSavesGrid()
{
    const s32 cursor = cursorEntry();
    const u8 cursorRow = blockOfCursor();
    const auto highlighted = [&](size_t e) {
        if (savesPanelState != 2 || !isGridEntry(cursor))
            return false;
        // On a save, every block with the same row lights up, so a save of two blocks is marked as
        // a whole. Empty blocks all share one value, so there only the cursor's own entry may
        // match.
        return cursorRow == kEmptyBlock ? e == static_cast<size_t>(cursor) : cardLists.blockMap[e] == cursorRow;
    };
    for (size_t e = 0; e < blockPrimitives.size(); ++e) {
        if (!highlighted(e))
            continue;
        SaveBlockPrimitives& block = blockPrimitives[e];
        block.highlight.setColour(Rgb::grey(static_cast<u8>(blinkLevel)));
        transformEntry(block.highlight, true, LayerLists::kSpriteLayer);
        // The mode packet is added after the highlight because later entries on this layer are
        // drawn first; it has to take effect before the quad.
        layers.append(LayerLists::kSpriteLayer, block.highlightMode);
    }

    for (u32 side = 0; side < kCardSides; ++side) {
        u32 next = 0;
        for (u32 i = 0; i < kEntriesPerCard; ++i) {
            const u32 r = kEntriesPerCard * side + i;
            const SaveRow& row = cardLists.rows[r];
            if (!row.imagesBuilt)
                continue;
            // `next` runs on across the card's saves: a first save of two blocks fills blocks 0
            // and 1, and the next save starts at 2. The picture comes from the row, so all blocks
            // of a save show the same icon. The limit stops a large count from running past the
            // card.
            for (u8 b = 0; b < row.header[kBlockCountByte] && next < kEntriesPerCard; ++b) {
                GpuPrimitive& icon = blockPrimitives[kEntriesPerCard * side + next++].icon;
                const s32 v = row.iconSequence[static_cast<size_t>(iconStep)];
                setQuadTextureRect(icon, kBlockSize * static_cast<s32>(r % kEntriesPerCard), v, kBlockSize, kBlockSize);
                icon.clut = encodeClutWord({kBlockSize * static_cast<s32>(r), kPalettesY + static_cast<s32>(side)});
                transformEntry(icon, true, LayerLists::kSpriteLayer);
            }
        }
    }

    if (savesPanelState != 0) {
        for (size_t e = 0; e < blockPrimitives.size(); ++e) {
            // The last entry of each card gets no frame.
            if (e % kEntriesPerCard == kEntriesPerCard - 1)
                continue;
            for (GpuPrimitive& strip : blockPrimitives[e].frame) {
                strip.setColour(highlighted(e) ? kFrameRed : kFrameGreen);
                for (size_t p = 0; p < strip.lineCount; ++p) {
                    const ProjectedVertex projected = projectVertex(transitionContext, strip.corners[p]);
                    strip.vertices[p].x = projected.x;
                    strip.vertices[p].y = projected.y;
                }
                layers.append(LayerLists::kSpriteLayer, strip);
            }
        }
        if (cardListsShown && menuFiles) {
            scratchList.clear();
            const bool lists = shown[main_shown::kCursorLists] != 0;
            // The grid check must come before the division, since a small negative entry would
            // also divide to 0 and light the left card's mark.
            const bool onLeft = lists && isGridEntry(cursor) && cursor / static_cast<s32>(kEntriesPerCard) == 0;
            const bool onRight = lists && isGridEntry(cursor) && cursor / static_cast<s32>(kEntriesPerCard) == 1;
            const SpriteSheet& sheet = menuFiles->sheet;
            sheet.drawFrame(kLeftCardLabel, kCardLabelX[0], kCardLabelY, kFullScale, scratchList);
            sheet.drawFrame(onLeft ? kCardMarkLit : kCardMark, kCardLabelX[0] + 3, kCardLabelY, kFullScale,
                            scratchList);
            sheet.drawFrame(kRightCardLabel, kCardLabelX[1], kCardLabelY, kFullScale, scratchList);
            sheet.drawFrame(onRight ? kCardMarkLit : kCardMark, kCardLabelX[1] + 3, kCardLabelY, kFullScale,
                            scratchList);
            queueLayerEntries(scratchList);
        }
    }

    // The timer passes through 0 to 14, so a step lasts 15 calls and the six steps 90. These
    // counters move once per call, whether or not the panel is shown, so a second call in a frame
    // would double the speed.
    if (iconTimer == kIconStepFrames) {
        iconTimer = 0;
        iconStep = (iconStep + 1) % kIconSteps;
    } else {
        ++iconTimer;
    }
    if (blinkFalling) {
        // From a multiple of four, the level climbs to 128, turns to 124, falls to 0 and turns to
        // 4, a cycle of 64 calls. It therefore stays within the u8 used for the highlight's grey.
        if (blinkLevel <= kBlinkStep - 1) {
            blinkLevel = kBlinkStep;
            blinkFalling = 0;
        } else {
            blinkLevel -= kBlinkStep;
        }
    } else if (blinkLevel >= 125) {
        blinkLevel = 124;
        blinkFalling = 1;
    } else {
        blinkLevel += kBlinkStep;
    }
}

// Hides the grid and details and marks rows and cards stale, so that the next refresh starts from
// the cards again. Dropping imagesBuilt keeps old icons from being drawn meanwhile. The cursor is
// left where it was.
void MainMenu::clearSavesScreen()
{
    savesPanelState = 0;
    clearSaveDetails();
    details.detailsShown = false;
    for (SaveRow& row : cardLists.rows)
        row.imagesBuilt = false;
    cardLists.cardRowsBuilt.fill(kRebuildRows);
    cardLists.cardRead.fill(0);
    cardLists.cardBlocksUsed.fill(0);
}

} // namespace corvath
