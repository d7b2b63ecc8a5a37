// Enter Name's name: the slot it edits, the codes and the buffer the player types into, and how it is written back.
#include "menu/modules/naming/EnterNameModule.h"

#include "kernel/state/GameState.h"
#include "menu/modules/ModulePadTable.h"
#include "menufiles/MenuFiles.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>

namespace corvath {

namespace {

using namespace name_command;

constexpr auto kPadTable = modulePadTable(menu_cue::kMove, menu_cue::kCancel);
// The rows come from the shared builder, so these stop the build if its order no longer matches
// Enter Name's command numbers.
static_assert(kPadTable[4].command == kEnter && kPadTable[5].command == kErase);
static_assert(kPadTable[8].command == kCursorLeft && kPadTable[9].command == kCursorRight);
static_assert(kPadTable[10].command == kFinish);

constexpr u8 kLastCharacter = 10;
constexpr u8 kLastOwnSlot = 10;
/// Name slot 20 names character 10 once he has joined.
constexpr u8 kSlotOfTen = 20;
constexpr size_t kFirstRecordEntry = 32;
/// Names past the last lie over the characters' records.
constexpr u8 kLastName = kNameCount - 1;
constexpr u8 kSpace = 16;
constexpr u8 kLetterS = 79;

bool isGap(u16 cell)
{
    return cell == name_cell::kGap || cell == name_cell::kErased;
}

/// The 20 bytes of name record n, at block offset 20 n. The screen shows those past the names as they stand: they
/// are the characters' records.
ByteSpan nameRecordBytes(const GameState& game, u8 record)
{
    const ByteSpan block = game.block();
    const size_t at = size_t{record} * kNameSize;
    return at + kNameSize <= block.size() ? block.subspan(at, kNameSize) : ByteSpan();
}

} // namespace

std::span<const PadCommandRow> enterNamePadTable()
{
    return kPadTable;
}

EnterNameModule::EnterNameModule(const MenuServices& services, const MenuRequest& request)
    : MenuModule(services, request)
{
    // Without the Menu's files the data keep their defaults: an all-zero grid and plain typing.
    if (menuFiles)
        data = readEnterNameData(menuFiles->enterNameTables);
}

// Fills what the later steps rely on: maxLength, the portraits, the records to write and the
// working grid. If it returns early, the records stay kNoRecord and writeName stores nothing.
void EnterNameModule::prepareName()
{
    if (!services.gameState || !menuFiles)
        return;
    const GameState& game = *services.gameState;
    const u16 present = game.joinedCharacters() & game.availableCharacters() & 0x7FF;
    const PartySlots party = game.party();
    // The test below 16 comes before the shift, so a value such as 255 never becomes a shift
    // count. Members who are not both joined and available are shown as empty.
    for (size_t k = 0; k < displaySlots.size(); ++k)
        displaySlots[k] = party[k] < 16 && (present >> party[k] & 1) ? party[k] : 255;
    loadMenuImages();
    const ByteSpan table = menuFiles->nameEntryTable;
    const u8 slot = nameSlot();
    u8 character = slot;
    maxLength = slot <= kLastOwnSlot ? 9 : 10;
    if (slot > kLastOwnSlot) {
        // The table's first entries give the character for slots from 11 on: slot 12 reads entry
        // 1. A slot past the table gives 255, for which no portrait is loaded.
        const size_t entry = slot - kLastOwnSlot - 1u;
        character = entry < table.size() ? table[entry] : 255;
        if (slot == kSlotOfTen && (game.joinedCharacters() >> kLastCharacter & 1))
            character = kLastCharacter;
    }
    displaySlots[0] = character;
    // A slot past the table, or naming a record over the characters', writes nothing there.
    for (size_t k = 0; k < nameRecords.size(); ++k) {
        // Each slot has three record entries from entry 32 on, so slot 4 reads 44, 45 and 46.
        const size_t entry = kFirstRecordEntry + 3u * slot + k;
        nameRecords[k] = entry < table.size() && table[entry] <= kLastName ? table[entry] : kNoRecord;
    }
    for (size_t k = 0; k < displaySlots.size(); ++k) {
        if (displaySlots[k] != 255)
            loadPortrait(static_cast<s32>(k), displaySlots[k]);
    }
    // A working copy, because entering a gap writes a blank into the grid.
    grid = data.grid;
}

void EnterNameModule::setUpName()
{
    nameBuffer.fill(0);
    const u8 slot = nameSlot();
    const ByteSpan old = services.gameState ? nameRecordBytes(*services.gameState, slot) : ByteSpan();
    if (!glyphMode()) {
        // The old name goes into the buffer but not into the codes, so it shows only until the
        // first edit, when rebuildBuffer replaces it. The end mark in the tenth place limits the
        // codes to nine until a tenth is typed.
        nameCodes.fill(name_cell::kFiller);
        nameCodes.back() = name_cell::kEnd;
        std::ranges::copy(old, nameBuffer.begin());
        return;
    }
    std::copy_n(old.begin(), std::min<size_t>(old.size(), kNameCodes), nameBuffer.begin());
    for (size_t k = 0; k < kNameCodes; ++k) {
        nameCodes[k] = name_cell::kFiller;
        // Finds the index of the first map entry whose second byte matches. An entry shorter than
        // two bytes ends the search and leaves the filler.
        for (s32 index = 0; services.text.nameTables; ++index) {
            const ByteSpan entry = services.text.nameTables->glyphMapEntry(index);
            if (entry.size() < 2)
                break;
            if (entry[1] == nameBuffer[k]) {
                nameCodes[k] = static_cast<u16>(index);
                break;
            }
        }
    }
}

bool EnterNameModule::nameFull() const
{
    // Past the last place there is nowhere to enter, whatever the buffer holds.
    if (textCursor >= static_cast<s32>(kNameCodes))
        return true;
    // Glyph typing inserts, so a non-zero last byte means that another insertion would push a code
    // out. Plain typing overwrites, so only the cursor's place counts.
    return glyphMode() ? nameBuffer[kNameCodes - 1] != 0 : textCursor >= maxLength;
}

void EnterNameModule::rebuildBuffer()
{
    const auto end = std::ranges::find(nameCodes, name_cell::kEnd);
    codeBuffer.clear();
    encodeTextCodes(services.text, std::span(nameCodes.begin(), end), codeBuffer);
    // Clearing first keeps the tail of a longer earlier name out of a shorter one, and what does
    // not fit in 24 bytes is cut. nameChanged makes runEntry upload the new image.
    nameBuffer.fill(0);
    std::copy_n(codeBuffer.begin(), std::min(codeBuffer.size(), nameBuffer.size()), nameBuffer.begin());
    nameChanged = true;
}

bool EnterNameModule::actOnCommand(u8 command)
{
    const auto cell = [&](s32 row, s32 column) { return gridCell(grid, row, column); };
    const s32 r = gridRow;
    const s32 c = gridColumn;
    const size_t t = static_cast<size_t>(textCursor);
    switch (command) {
    case kRight: {
        const u8 x = cell(r, c + 1);
        gridColumn = x == name_cell::kNone ? 0 : isGap(x) ? c + 2 : c + 1;
        cursorMoved = true;
        break;
    }
    case kDown: {
        const s32 next = r >= kStartRow ? 0 : r + 1;
        const u8 x = cell(next, c);
        // Moving down, a kGap cell sends the cursor to the top row, while a kErased cell is
        // stepped over: from row 2 with kErased in row 3 it lands on row 4.
        gridRow = x == name_cell::kGap ? 0 : x == name_cell::kErased ? next + 1 : next;
        cursorMoved = true;
        break;
    }
    case kLeft:
        // From column 6 with a gap in column 5, the cursor lands on 4.
        gridColumn = c == 0 ? kStartColumn : isGap(cell(r, c - 1)) ? c - 2 : c - 1;
        cursorMoved = true;
        break;
    case kUp: {
        const s32 next = r <= 0 ? kStartRow : r - 1;
        gridRow = isGap(cell(next, c)) ? next - 1 : next;
        cursorMoved = true;
        break;
    }
    case kEnter: {
        u16 x = cell(r, c);
        if (x == name_cell::kEnd)
            return actOnCommand(kFinish);
        if (nameFull()) {
            playSoundCue(menu_cue::kRefused);
            break;
        }
        if (isGap(x)) {
            // The gap becomes a blank in the working grid too, so the cursor no longer steps over
            // it. The index is the one gridCell uses.
            grid[static_cast<size_t>(c + 48 * (c / 6) + 6 * r)] = name_cell::kBlank;
            x = name_cell::kBlank;
        }
        // With the cursor at 2, codes 2 to 8 move to 3 to 9 and the last drops out. The shift must
        // come before the new code is stored.
        if (glyphMode())
            std::copy_backward(nameCodes.begin() + static_cast<ptrdiff_t>(t), nameCodes.end() - 1, nameCodes.end());
        nameCodes[t] = x;
        rebuildBuffer();
        ++textCursor;
        playSoundCue(menu_cue::kConfirm);
        break;
    }
    case kErase:
        // Plain erasing steps back first and marks that place. Glyph erasing removes the code at
        // the cursor, pulls the later ones forward and leaves the cursor where it is.
        if (!glyphMode()) {
            if (textCursor > 0)
                --textCursor;
            nameCodes[static_cast<size_t>(textCursor)] = name_cell::kErased;
        } else if (t < kNameCodes) {
            std::copy(nameCodes.begin() + static_cast<ptrdiff_t>(t) + 1, nameCodes.end(),
                      nameCodes.begin() + static_cast<ptrdiff_t>(t));
            nameCodes.back() = name_cell::kErased;
        }
        rebuildBuffer();
        break;
    case kCursorRight: {
        // In glyph typing the cursor does not move past a zero byte, the end of the text typed so
        // far.
        const s32 step = !glyphMode() || nameBuffer[t] != 0 ? 1 : 0;
        textCursor = std::min(maxLength, textCursor + step);
        break;
    }
    case kCursorLeft: textCursor = std::max(textCursor, 1) - 1; break;
    case kFinish:
        // A name whose first code is kErased is not accepted; false is returned and typing goes
        // on.
        if (nameCodes[0] == name_cell::kErased)
            break;
        writeName();
        labelShown[0] = labelShown[3] = 0;
        gridCursorShown = 0;
        return true;
    default: break;
    }
    return false;
}

void EnterNameModule::writeName()
{
    if (!services.gameState)
        return;
    const u8 trim = services.menuFixes.namesKeepTrailingS ? kSpace : kLetterS;
    // At most 18 of the record's 20 bytes are used, so a stored name ends in at least two zeros.
    const auto copiedEnd = std::find(nameBuffer.begin(), nameBuffer.begin() + kStoredBytes, u8{0});
    const size_t copied = static_cast<size_t>(copiedEnd - nameBuffer.begin());
    size_t kept = copied;
    // Repeated trailing trim bytes go, but one byte stays: a buffer of three trim bytes stores
    // one.
    while (kept > 1 && nameBuffer[kept - 1] == trim)
        --kept;
    for (const u8 record : nameRecords) {
        if (record == kNoRecord)
            continue;
        std::span<u8, kNameSize> name = services.gameState->name(record);
        std::ranges::fill(name, u8{0});
        std::copy_n(nameBuffer.begin(), kept, name.begin());
    }
}

void EnterNameModule::finishFrame()
{
    if (!beginFrameStep(kPadTable))
        return;
    // The transition moves before its context is rebuilt, and queueing comes last so that it works
    // with this frame's values.
    stepTransition();
    rebuildTransitionContext();
    endFrameStep([this] {
        if (gridCursorShown && !gridCursor.empty())
            layers.append(LayerLists::kSpriteLayer, gridCursor.front());
        queueLabels();
        queueEntry();
    });
}

} // namespace corvath
