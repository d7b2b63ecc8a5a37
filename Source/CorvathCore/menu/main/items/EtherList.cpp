// The ether list: what a party member can cast (his ethers, his gear's ethers or his gear's abilities) in two
// columns with their costs, his ether points or his gear's fuel, and the highlighted entry's name, help and labels.
#include "kernel/state/Attributes.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/main/items/MenuRecords.h"
#include "menufiles/MenuFiles.h"
#include "text/tables/KernelNameTables.h"

namespace corvath {

namespace {

using namespace main_command;

// Builds the list's sprites from the member's learned bits and command records, then runs the
// screen as a coroutine that handles one pad command a frame. startEtherList resets the view,
// calls buildEtherList when the party slot changes and showEtherDetails when the row changes;
// queueEtherList only draws what those two left in etherView and shown. Prices come from
// commandCost and gearAbilityCost, which startEtherTargets also uses, so the list and the payment
// share one calculation. startEtherListClose takes down the windows that startEtherList opens and
// does not close itself.
constexpr s32 kEtherNameTable = 20;
constexpr s32 kGearEtherNameTable = 48;
constexpr s32 kGearAbilityNameTable = 52;
constexpr s32 kNamesPerCharacter = 16;
constexpr s32 kAbilitiesPerGear = 4;
constexpr size_t kEthersAt = 880;
constexpr size_t kGearEthersAt = 840;
// In a gear's section the abilities follow its ethers: sixteen entries of 40 bytes from 840 end at
// 840 + 640 = 1480.
constexpr size_t kGearAbilitiesAt = 1480;
constexpr size_t kEntrySize = 40;
constexpr u16 kBlankCode = 195;
constexpr u16 kFirstDigitCode = 16;
constexpr s32 kTextHeight = 13;
constexpr s32 kShadedRows = 128;
constexpr u8 kUsableNameStyle = 0x81;
constexpr u8 kDimmedNameStyle = 0x01;
constexpr u8 kNumberStyle = 0x82;
constexpr u8 kDimmedNumberStyle = 0x02;
constexpr s32 kResourceRow = 12;
constexpr s32 kLabelCount = 8;
constexpr s32 kLabelRow = 4;
// Label slots 6 and 7 name the resource. The six before them can be hidden on their own, which is
// what showEtherDetails does when the row has no entry.
constexpr s32 kResourceLabel = 6;
constexpr s32 kHelpImageX = 320;
constexpr s32 kHelpImageY = 78;
constexpr s32 kPlayTimeWindow = 1;
constexpr s32 kArrowsRow = 2;

bool isGearKind(EtherListKind kind)
{
    return kind != EtherListKind::Ethers;
}

/// The gear record that a member's gear byte names, when there is one.
std::optional<u8> gearRecordOf(const GameState& game, u8 character)
{
    // A gear byte outside the record table counts as no gear, so callers can index game.gear()
    // with the result. The name, help and command lookups use the unchecked byte instead, with 0
    // for none.
    const std::optional<u8> gear = game.gearOfCharacter(character);
    return gear && *gear < kGearCount ? gear : std::nullopt;
}

} // namespace

// Returns a view of one 40-byte record inside the loaded section, or an empty span when there is
// no data, no member or no such entry. The index counts records, not list rows, so callers halve
// the row for gear abilities first.
ByteSpan MainMenu::commandEntry(s32 slot, s32 index, EtherListKind kind) const
{
    const GameState* game = services.gameState;
    const u8 character = partySlots[static_cast<size_t>(slot)];
    if (!menuFiles || !game || character >= kCharacterCount || index < 0)
        return {};
    // A member without a gear reads gear 0's commands.
    const u8 gear = game->gearOfCharacter(character).value_or(0);
    const ByteSpan section =
        kind == EtherListKind::Ethers ? menuFiles->characterCommands(character) : menuFiles->gearCommands(gear);
    const size_t base = kind == EtherListKind::Ethers       ? kEthersAt
                        : kind == EtherListKind::GearEthers ? kGearEthersAt
                                                            : kGearAbilitiesAt;
    const size_t start = base + kEntrySize * static_cast<size_t>(index);
    // The whole record has to fit in the section. Ether 5 starts at 880 + 5 * 40 = 1080, so the
    // section must be at least 1120 bytes long for it.
    return start + kEntrySize <= section.size() ? section.subspan(start, kEntrySize) : ByteSpan{};
}

// Fuel price of one ability. Abilities from 1 up carry it in their record; ability 0 has it worked
// out from the gear's maximum hit points, so it changes when the gear does.
u16 MainMenu::gearAbilityCost(s32 slot, s32 ability) const
{
    const GameState* game = services.gameState;
    const u8 character = partySlots[static_cast<size_t>(slot)];
    if (!game || character >= kCharacterCount)
        return 0;
    if (ability >= 1) {
        const std::optional<CommandRecord> entry =
            readMenuRecord<CommandRecord>(commandEntry(slot, ability, EtherListKind::GearAbilities));
        return entry ? entry->fuelCost : 0;
    }
    // The first ability repairs a tenth of the gear and costs a fiftieth of the repair, in tens.
    const std::optional<u8> gear = gearRecordOf(*game, character);
    const u32 hp = gear ? game->gear(*gear).maxHp : 0;
    // A maximum of 4000 gives 4000 / 90 = 44, doubled to 88 and cut to 80; below 450 the result is
    // 0. The remainder by 32768 keeps the doubled value within 16 bits for the return type.
    const u32 cost = 2 * ((hp / 90) % 32768);
    return static_cast<u16>(cost - cost % 10);
}

// Takes a list row as its index. Ether rows map one to one to records, while abilities fill only
// the left column, so row 4 is ability 2.
u16 MainMenu::commandCost(s32 slot, s32 index, EtherListKind kind) const
{
    if (kind == EtherListKind::GearAbilities) {
        // The entry is looked up even for ability 0, whose price does not come from it, so that an
        // ability outside the section costs 0.
        const bool inSection = !commandEntry(slot, index / 2, kind).empty();
        return inSection ? gearAbilityCost(slot, index / 2) : 0;
    }
    const std::optional<CommandRecord> entry = readMenuRecord<CommandRecord>(commandEntry(slot, index, kind));
    const u8 cost = entry ? entry->etherCost : 0;
    // Without the fix the record's own cost stands; with it, the caster's equipment status and
    // reaction flags can change the price.
    if (!services.menuFixes.etherHealsAsBattle || !services.gameState)
        return cost;
    const CharacterRecord& member = services.gameState->character(partySlots[static_cast<size_t>(slot)]);
    return adjustStatByStatus(cost, member.status[3].fromEquipment, member.reactionFlags);
}

// Must run before buildEtherList, which places the resource labels by the widths of the label
// sprites drawn here.
void MainMenu::resetEtherView(EtherListKind kind)
{
    // Dropping the old view also clears the row flags and detailsShown, so nothing from the last
    // list is queued before the new one is built.
    etherView = {};
    if (menuFiles) {
        // The gear ethers are paid in ether points, so they take the ethers' labels; the abilities take the fuel's.
        const size_t list = kind == EtherListKind::GearAbilities ? kLabelCount : 0;
        drawTableTexts(labelSprites, menuFiles->mainTables.etherLabelTexts.span().subspan(list, kLabelCount),
                       kLabelRow);
    }
    placeCornerMarkers(2);
    showMemberArrows(kArrowsRow, isGearKind(kind) ? 1 : 0);
}

// Rebuilds all rows from the current game state, so it has to be called again after anything that
// changes the points, the fuel or the member. Without game, files or a member it returns early and
// leaves the view as it was.
void MainMenu::buildEtherList(s32 slot, EtherListKind kind)
{
    GameState* game = services.gameState;
    const u8 character = partySlots[static_cast<size_t>(slot)];
    if (!game || !menuFiles || character >= kCharacterCount)
        return;
    const MainModuleTables& tables = menuFiles->mainTables;
    const CharacterRecord& member = game->character(character);
    const CharacterSideRecord& side = game->sideRecord(character);
    const std::optional<u8> gear = gearRecordOf(*game, character);
    const u8 gearNames = game->gearOfCharacter(character).value_or(0);
    // This is both the amount shown in row 12 and the limit that decides which entries are
    // affordable. Gear ethers are measured against the member's ether points, not against fuel.
    const u32 resource =
        kind == EtherListKind::GearAbilities ? (gear ? game->gear(*gear).fuel : 0) : member.stat(CharacterStat::Ep);
    // The mask table is read at 15 at most, so higher character numbers share the last mask.
    const u16 castable = tables.menuEtherMasks[std::min<size_t>(character, 15)];
    const KernelNameTables* names = services.text.nameTables;

    for (s32 i = 0; i < EtherView::kRowCount; ++i) {
        const size_t row = static_cast<size_t>(i);
        // Cleared before the learned test: a row skipped below keeps flag 0, and drawing, details
        // and confirm all go by that flag.
        etherView.rowFlags[row] = 0;
        etherView.names[row] = {};
        etherView.numbers[row] = {};
        ByteSpan name;
        u32 number = 0;
        s32 digitCount = 2;
        bool castRow = false;
        if (i >= kResourceRow) {
            // Rows from 12 on hold no entry, only a number: row 12 the resource, five digits wide
            // for fuel, and any after it the maximum ether points.
            digitCount = i == kResourceRow && kind == EtherListKind::GearAbilities ? 5 : 2;
            number = i == kResourceRow ? resource : member.stat(CharacterStat::MaxEp);
        } else if (kind != EtherListKind::GearAbilities) {
            const u16 learned = side.learned(kind == EtherListKind::Ethers ? Learned::Ethers : Learned::GearEthers);
            // The bit table is indexed by the row here, but by the ability number, half the row,
            // in the ability branch.
            if (!(learned & tables.etherEntryBits[row]))
                continue;
            // Names lie in runs of sixteen per character or gear: character 3, row 5 is message 16
            // * 3 + 5 = 53.
            const s32 base = kNamesPerCharacter * (kind == EtherListKind::Ethers ? character : gearNames);
            if (names)
                name = names->message(kind == EtherListKind::Ethers ? kEtherNameTable : kGearEtherNameTable, base + i);
            number = commandCost(slot, i, kind);
            castRow = true;
        } else {
            // Odd rows stay empty, so abilities 0, 1, 2 stand at rows 0, 2, 4 in the left column.
            if (i % 2 != 0 || !(side.flagWord & tables.etherEntryBits[row / 2]))
                continue;
            if (names)
                name = names->message(kGearAbilityNameTable, kAbilitiesPerGear * gearNames + i / 2);
            number = commandEntry(slot, i / 2, kind).empty() ? 0 : gearAbilityCost(slot, i / 2);
            digitCount = 4;
            castRow = true;
        }

        std::array<u16, 5> codes{};
        const std::span<u16> shownCodes = std::span(codes).first(static_cast<size_t>(digitCount));
        // Starts at the highest place, 1000 for four digits. A number with more digits than the
        // field loses its upper ones: 123 in two digits shows 23.
        u32 place = 1;
        for (s32 d = 1; d < digitCount; ++d)
            place *= 10;
        bool leading = true;
        for (u16& code : shownCodes) {
            const u32 digit = number / place % 10;
            // Zeros are blanked until the first other digit, but never in the ones place. In two
            // digits 7 becomes 195, 23 and 0 becomes 195, 16; in four, 110 becomes 195, 17, 17,
            // 16.
            leading = leading && digit == 0 && place > 1;
            code = leading ? kBlankCode : static_cast<u16>(kFirstDigitCode + digit);
            place /= 10;
        }
        codeBuffer.clear();
        encodeTextCodes(services.text, shownCodes, codeBuffer);
        // The encoded text gets a closing zero, since the buffer is handed on as a message.
        codeBuffer.push_back(0);
        // Each row's image is its own, as in the items screen.
        std::fill(textImageMedium.pixels.begin(), textImageMedium.pixels.end(), u16{0});
        TextSprite& nameSprite = etherView.names[row];
        TextSprite& numberSprite = etherView.numbers[row];
        if (!name.empty())
            nameSprite.width = static_cast<u8>(renderTextImage(textLineMedium, textImageMedium, name, 0));
        const Bytes numberText = codeBuffer;
        numberSprite.width = static_cast<u8>(renderTextImage(textLineMedium, textImageMedium, numberText, 1));
        const bool right = i % 2 != 0;
        // Left and right entries have their own texture columns, and each pair of rows moves down
        // 13: row 5 goes to x 408, y 128 + 13 * 2 = 154.
        textImageMedium.rect = VramRect::of(right ? 408 : 384, 128 + kTextHeight * (i / 2), 40, kTextHeight);
        loadImage(textImageMedium, SourceKind::Text);

        // An entry must be affordable and allowed for its kind: an ether by bit i of the
        // character's mask, an ability only in row 0, a gear ether never. The shift binds before
        // the mask, so the test reads bit i alone.
        const bool usable = castRow && number <= resource &&
                            (kind == EtherListKind::Ethers       ? (castable >> i & 1) != 0
                             : kind == EtherListKind::GearEthers ? false
                                                                 : i == 0);
        if (castRow) {
            nameSprite.setCellShaded(i, kShadedRows, usable ? kUsableNameStyle : kDimmedNameStyle);
            // Screen lines are 16 apart, so row 5 stands at x 172, y 18 + 32 = 50.
            setQuadCorners(nameSprite.front.corners, right ? 172 : 36, 18 + 16 * (i / 2), nameSprite.width,
                           kTextHeight);
            nameSprite.flip(*this);
        }
        numberSprite.setCellShaded(i, kShadedRows, castRow && !usable ? kDimmedNumberStyle : kNumberStyle);
        setQuadCorners(numberSprite.front.corners, tables.etherNumberX[row], tables.etherNumberY[row],
                       numberSprite.width, kTextHeight);
        numberSprite.flip(*this);
        // The number rows count as usable so that kShownRow alone can mean an entry drawn dimmed,
        // the test dimEtherList relies on.
        etherView.rowFlags[row] =
            !castRow || usable ? EtherView::kShownRow | EtherView::kUsableRow : EtherView::kShownRow;
    }

    for (s32 k = 0; k < 2; ++k) {
        TextSprite& label = labelSprites[static_cast<size_t>(kResourceLabel + k)];
        const s32 x = kind == EtherListKind::GearAbilities ? tables.fuelLabelX[static_cast<size_t>(k)]
                                                           : tables.etherPointLabelX[static_cast<size_t>(k)];
        label.flip(*this);
        setQuadCorners(label.front.corners, x, tables.etherPointLabelY[0], label.width, kTextHeight);
        shown[main_shown::kFirstLabelSprite + static_cast<size_t>(kResourceLabel + k)] = 1;
    }
    buildNameQuad(etherView.namePlate, slot, 1, kind != EtherListKind::Ethers);
    shown[main_shown::kEtherView] = 1;
}

// Fills the lower windows for one row. It copies the name sprite that buildEtherList made, so it
// has to be called again after each rebuild, even when the row has not moved.
void MainMenu::showEtherDetails(s32 slot, s32 row, EtherListKind kind)
{
    const size_t r = static_cast<size_t>(row);
    GameState* game = services.gameState;
    const u8 character = partySlots[static_cast<size_t>(slot)];
    if (etherView.rowFlags[r] == 0 || !game || !menuFiles || character >= kCharacterCount) {
        etherView.detailsShown = 0;
        // Only the first six labels go, so the resource labels stay up beside an empty row.
        hideTextSlots(main_shown::kFirstLabelSprite, 6);
        return;
    }
    const s32 gear = game->gearOfCharacter(character).value_or(0);
    // Help texts come in pairs of lines: 32 per character or gear for sixteen ethers, 8 per gear
    // for four abilities. Character 2, row 3 uses messages 70 and 71; gear 3, ability row 2 uses
    // 26 and 27.
    const s32 help = kind == EtherListKind::Ethers       ? 32 * character + 2 * row
                     : kind == EtherListKind::GearEthers ? 32 * gear + 2 * row
                                                         : 8 * gear + (row & ~1);
    const MessageTable& table = menuFiles->helpTexts[static_cast<size_t>(kind) + 1];
    std::fill(helpImage.pixels.begin(), helpImage.pixels.end(), u16{0});
    helpImage.rect = VramRect::of(kHelpImageX, kHelpImageY, 60, kTextHeight);
    for (s32 line = 0; line < 2; ++line) {
        TextSprite& sprite = etherView.helpLines[static_cast<size_t>(line)];
        sprite.width = static_cast<u8>(renderTextImage(helpLine, helpImage, table.message(help + line), line));
        sprite.setCell(line, 0);
        // Both lines are read from the same texture rectangle; the cell number set just above
        // tells them apart. That is why the image is uploaded once, after both are rendered.
        setQuadTextureRect(sprite.front, 0, kHelpImageY, sprite.width, kTextHeight);
        sprite.copyFrontToBack();
        setQuadCorners(sprite.front.corners, 28, 158 + 16 * line, sprite.width, kTextHeight);
    }
    loadImage(helpImage, SourceKind::Text);

    TextSprite& selected = etherView.selectedName;
    selected = etherView.names[r];
    // The copy inherits the row's shading. Taking off the semi-transparency, tint and blend bits
    // shows the selected name plainly even if its row is dimmed.
    selected.front.command &= static_cast<u8>(~gpu::kSemiTransparent);
    selected.front.setColour(kNeutralColour);
    selected.front.texturePage &= static_cast<u16>(~pageword::kBlendMode.mask());
    selected.copyFrontToBack();
    setQuadCorners(selected.front.corners, 18, 142, selected.width, kTextHeight);
    selected.flip(*this);

    // All eight are hidden so that the last entry's categories do not linger; the resource pair is
    // switched on again at the end.
    hideTextSlots(main_shown::kFirstLabelSprite, kLabelCount);
    const s32 index = kind == EtherListKind::GearAbilities ? row / 2 : row;
    const std::optional<CommandRecord> entry = readMenuRecord<CommandRecord>(commandEntry(slot, index, kind));
    // A missing record counts as attribute word 0, which still picks two category labels.
    const u16 word = entry ? entry->attributes : 0;
    const MainModuleTables& tables = menuFiles->mainTables;
    for (const s32 label : {firstCategoryLabel(word), secondCategoryLabel(word)}) {
        TextSprite& sprite = labelSprites[static_cast<size_t>(label)];
        setQuadCorners(sprite.front.corners, tables.etherLabelX[static_cast<size_t>(label)], tables.etherLabelY[0],
                       sprite.width, kTextHeight);
        sprite.flip(*this);
        shown[main_shown::kFirstLabelSprite + static_cast<size_t>(label)] = 1;
    }
    etherView.detailsShown = 1;
    shown[main_shown::kFirstLabelSprite + kResourceLabel] = 1;
    shown[main_shown::kFirstLabelSprite + kResourceLabel + 1] = 1;
}

// Called with true while targets are picked and with false afterwards. Since buildEtherList makes
// fresh sprites, the dimming has to be applied again after each rebuild. Both buffers of a sprite
// are tinted so that they match.
void MainMenu::dimEtherList(bool on)
{
    const s32 mode = on ? 1 : 0;
    tintWindowFrame(5, on);
    tintWindowFrame(6, on);
    const auto tint = [&](TextSprite& sprite) {
        tintPrimitive(sprite.front, mode);
        tintPrimitive(sprite.back, mode);
    };
    for (size_t row = 0; row < EtherView::kEntryRows; ++row) {
        // A row drawn dimmed stays as it is.
        if (etherView.rowFlags[row] == EtherView::kShownRow)
            continue;
        tint(etherView.names[row]);
        tint(etherView.numbers[row]);
    }
    tintPrimitive(listCursors[0].quad, mode);
    tint(etherView.selectedName);
    for (TextSprite& sprite : etherView.helpLines)
        tint(sprite);
}

// Queues the front primitives only and changes no view state; the flags written by the build and
// details steps decide what appears.
void MainMenu::queueEtherList()
{
    if (!shown[main_shown::kEtherView])
        return;
    for (size_t row = 0; row < EtherView::kRowCount; ++row) {
        if (etherView.rowFlags[row] == 0)
            continue;
        transformEntry(etherView.names[row].front, true, LayerLists::kSpriteLayer);
        transformEntry(etherView.numbers[row].front, true, LayerLists::kSpriteLayer);
    }
    if (etherView.detailsShown) {
        transformEntry(etherView.selectedName.front, true, LayerLists::kSpriteLayer);
        for (TextSprite& sprite : etherView.helpLines)
            transformEntry(sprite.front, true, LayerLists::kSpriteLayer);
    }
    transformEntry(etherView.namePlate, true, LayerLists::kSpriteLayer);
}

// The screen's loop, run until cancel. The list is built before the windows open, and input is
// first read after the opening slide has finished.
MenuScreen MainMenu::startEtherList(s32 slot, bool fromList, EtherListKind kind)
{
    resetEtherView(kind);
    resetListCursor(0);
    const bool gearKind = isGearKind(kind);
    const s32 widthKind = static_cast<s32>(kind);
    s32 builtSlot = -1;
    s32 row = 0;
    s32 drawnRow = kEmptySlot;
    bool firstFrame = true;
    co_await suspendUntilNextFrame();
    for (;;) {
        if (slot != builtSlot) {
            buildEtherList(slot, kind);
            // The row is kept when the member changes, so the sentinel forces the details to be
            // drawn for the new member.
            drawnRow = kEmptySlot;
        }
        builtSlot = slot;
        drawListCursor(row, 0, 2, 0);
        if (row != drawnRow) {
            showEtherDetails(slot, row, kind);
            drawnRow = row;
        }
        if (firstFrame) {
            firstFrame = false;
            const MainModuleTables* tables = menuFiles ? &menuFiles->mainTables : nullptr;
            // The callers test tables themselves before calling, because their argument already
            // reads through the pointer.
            const auto byKind = [&](const auto& values) { return tables ? values[static_cast<size_t>(widthKind)] : 0; };
            const s32 known = menuFiles && menuFiles->isKnownMainModule ? 1 : 0;
            openWindow(6, 16, 10, tables ? byKind(tables->etherListWidth) : 0, 112, false, true, 4, false);
            openWindow(5, 12, 134, 172, 56, false, true, 4, false);
            openWindow(4, tables ? byKind(tables->etherDetailX) : 0, 166, tables ? byKind(tables->etherDetailWidth) : 0,
                       24, false, true, 4, false);
            openWindow(3, 200, 134, 80 + 16 * known, 24, false, true, 4, false);
            if (fromList) {
                startSpinIn();
                co_await slidePartyPanels(false, false);
                co_await suspendUntilNextFrame();
            }
            shown[main_shown::kPlayTime] = 0;
            windowShown[kPlayTimeWindow] = 0;
        }
        switch (padCommand) {
        case kRight:
            // Sideways steps run on through the rows: right from row 1 goes to row 2, the left
            // column of the next line. Abilities ignore them, which keeps their row even.
            if (kind != EtherListKind::GearAbilities)
                row = std::min(row + 1, EtherView::kEntryRows - 1);
            break;
        case kLeft:
            if (kind != EtherListKind::GearAbilities)
                row = std::max(row - 1, 0);
            break;
        case kDown:
            // Down and up move by a whole line and stop at the ends, so the column never changes.
            if (row < EtherView::kEntryRows - 2)
                row += 2;
            break;
        case kUp:
            if (row >= 2)
                row -= 2;
            break;
        case kConfirm:
            if (etherView.rowFlags[static_cast<size_t>(row)] & EtherView::kUsableRow && row < EtherView::kEntryRows) {
                // The target picker reads the record by the list row itself. For abilities this
                // fits because only row 0 is usable. This loop waits meanwhile, then rebuilds to
                // show the new amounts and drop the dimming.
                co_await startEtherTargets(slot, row, kind);
                buildEtherList(slot, kind);
                showEtherDetails(slot, row, kind);
            }
            break;
        case kCancel:
            // The windows and the list itself stay up here; startEtherListClose removes them.
            hideTextSlots(main_shown::kFirstLabelSprite, kLabelCount);
            shown[main_shown::kListCursor0] = 0;
            co_return;
        case kR1:
        // Only the slot changes here; the rebuild follows at the top of the next frame. Gear lists
        // step only to members who have a gear.
        case kL1: slot = nextPartySlot(slot, padCommand == kL1, gearKind); break;
        default: break;
        }
        co_await suspendUntilNextFrame();
    }
}

MenuScreen MainMenu::startEtherListClose()
{
    for (s32 window : {3, 4, 5, 6})
        closeWindow(window);
    // With these flags down queueEtherList draws nothing. The play time, hidden by startEtherList,
    // returns a frame later.
    shown[main_shown::kCursorLists] = 0;
    shown[main_shown::kEtherView] = 0;
    co_await suspendUntilNextFrame();
    shown[main_shown::kPlayTime] = 1;
    windowShown[kPlayTimeWindow] = 1;
}

} // namespace corvath
