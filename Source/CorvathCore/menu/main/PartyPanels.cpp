// The party panels, their glide in and out around the screens that need the room, the Menu's opening in play, and
// the money and play-time readouts.
#include "graphics/texture/TextureWords.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

// The scale handed to each sheet frame drawn here, so that the frames keep one size wherever the
// glide has brought the panel.
constexpr s32 kFullScale = 4096;
constexpr s32 kDigitStep = 8;
constexpr s32 kSlideSpeed = 8;
constexpr u16 kPanelsHomeCue = 93;
constexpr u16 kOpeningCue = 94;
constexpr int kFirstSlotFrame = 331;
constexpr int kMoneySignFrame = 16;
constexpr int kSeparatorFrame = 238;
constexpr u32 kNoDecoration = 0xFFFF;

struct Point {
    s32 x = 0;
    s32 y = 0;
};
// Home places step 8 right and 56 down from slot to slot, while the away places run the other way
// in height. Each slot travels 160 in x and at most 128 in y, so x is the longer axis for all
// three and their glides end on the same step.
constexpr std::array<Point, 3> kPanelHome{{{96, 6}, {104, 62}, {112, 118}}};
constexpr std::array<Point, 3> kPanelAway{{{256, 134}, {264, 62}, {272, -10}}};

// Keys from the character: his number times 256 and the element's own base.
constexpr u32 kSlotFrameKey = 4096;
constexpr u32 kNameKey = 4112;
// The bases leave 32 keys for the decorations (4128 to 4159) and 16 for a slot frame, a name or a
// field. A list that outgrows its range runs into the keys of the next element. Character 2's slot
// frame starts at 2 * 256 + 4096 = 4608 and his name has key 4624.
constexpr u32 kDecorationKey = 4128;
/// Fields A to F as the panel shows them: record byte 98, stats 0 to 3 and the value at 68.
constexpr std::array<u32, PartyPanel::kFieldCount> kFieldKeys{4240, 4160, 4176, 4192, 4208, 4224};
// How many of the last digits a field shows, and whether blank leading places are closed up
// (packed) or keep their width.
struct FieldShape {
    s32 digits;
    bool packed;
};
constexpr std::array<FieldShape, PartyPanel::kFieldCount> kFieldShapes{
    {{3, false}, {3, false}, {3, true}, {2, false}, {2, true}, {7, false}}};
/// The last pair of the panel's offsets is the name quad's.
constexpr size_t kNameOffsetPair = 8;

constexpr s32 kNameWidth = 72;
constexpr s32 kNameHeight = 13;
constexpr s32 kNameImagesX = 384;
constexpr u16 kNamePaletteWord = 0x7440;

constexpr s32 kMoneyWindow = 0;
constexpr s32 kPlayTimeWindow = 1;

// Field 0 is the level and field 5 the points to the next level. Fields 1 to 4 read stats 0 to 3,
// hence the minus one; a field above 5 would read past those.
u32 fieldValue(const CharacterRecord& record, size_t field)
{
    switch (field) {
    case 0: return record.level;
    case 5: return record.toNextLevel;
    default: return record.stats[field - 1];
    }
}

void renumber(std::span<GpuPrimitive> list, u32 key)
{
    for (GpuPrimitive& primitive : list)
        primitive.key = key++;
}

// Primitives whose command is empty are passed over and do not reach the layer. The order of the
// list is the order in which they are appended.
void queueDrawable(LayerLists& layers, std::span<const GpuPrimitive> list)
{
    for (const GpuPrimitive& primitive : list) {
        if (primitive.command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, primitive);
    }
}

} // namespace

// The longer axis gets a step of 256 and the other a share of it, so both reach the end together.
// Slot 0 gliding in goes from (256, 134) to (96, 6): dx is 160 and dy is 128, which gives stepX
// 256 and stepY 128 * 256 / 160 = 204, rounded down. Directions are kept apart in the negative
// flags, so the steps themselves are never below zero.
void MainMenu::startPanelMotion(s32 fromX, s32 fromY, s32 toX, s32 toY, s32 speed, s32 slot)
{
    PanelMotion& motion = panelMotion[static_cast<size_t>(slot)];
    // Assigning a whole new motion also puts the fields not named here, such as accX, accY and
    // done, back to their initial values, so nothing of the last glide carries over.
    motion = {.fromX = fromX, .toX = toX, .fromY = fromY, .toY = toY, .speed = speed};
    motion.xNegative = toX < fromX;
    motion.yNegative = toY < fromY;
    const s32 dx = std::abs(toX - fromX);
    const s32 dy = std::abs(toY - fromY);
    if (dx < dy) {
        motion.stepX = dx * 256 / dy;
        motion.stepY = 256;
    } else {
        motion.stepX = 256;
        // dx can be 0 here only when dy is 0 too, a motion that stays in place. The test keeps
        // that case from dividing by zero.
        motion.stepY = dx == 0 ? 0 : dy * 256 / dx;
    }
}

void MainMenu::stepPanelMotion(s32 slot)
{
    PanelMotion& motion = panelMotion[static_cast<size_t>(slot)];
    if (motion.speed > 0) {
        motion.accX += (motion.xNegative ? -1 : 1) * motion.speed * motion.stepX;
        motion.accY += (motion.yNegative ? -1 : 1) * motion.speed * motion.stepY;
    }
    // A step of 256 marks the longer axis, and that axis alone decides the end. When both are
    // equal, x is taken.
    const bool alongX = motion.stepX == 256;
    const s32 at = alongX ? motion.x() : motion.y();
    const s32 target = alongX ? motion.toX : motion.toY;
    const bool negative = alongX ? motion.xNegative : motion.yNegative;
    // The motion is done only once it has passed its target, not when it stands on it. The last
    // position can therefore lie beyond the target, and a motion of speed 0 that starts on its
    // target is never done.
    if (negative ? at < target : at > target)
        motion.done = 1;
}

// Rebuilds the whole panel of a slot at the place its panelMotion gives now, so a motion must have
// been started for the slot first. Without files or state, or with a character out of range, the
// old panel and its shown flag stay as they were.
void MainMenu::buildPartyPanel(s32 slot, u8 character)
{
    if (!menuFiles || !services.gameState || character >= kCharacterCount)
        return;
    const size_t s = static_cast<size_t>(slot);
    const MainModuleTables& tables = menuFiles->mainTables;
    const SpriteSheet& sheet = menuFiles->sheet;
    const s32 x = panelMotion[s].x();
    const s32 y = panelMotion[s].y();
    PartyPanel& panel = partyPanels[s];

    panel.slotFrame.clear();
    sheet.drawFrame(kFirstSlotFrame + slot, x, y, kFullScale, panel.slotFrame);

    // The offsets are x, y pairs from the panel's corner: field n reads entries 2n and 2n + 1, and
    // the name reads entries 16 and 17.
    const auto offsets = tables.panelFieldOffsets.span();
    panel.nameQuad = {};
    panel.nameQuad.command = gpu::kTexturedQuad;
    panel.nameQuad.setColour(kNeutralColour);
    const s32 rowX = kNameImagesX + tables.nameRowX[s];
    const s32 rowY = tables.nameRowY[s];
    panel.nameQuad.texturePage = encodeTexturePage({rowX, rowY, TexelDepth::Bits4});
    // One image row holds two characters' names on the same pixels, and the palette picks which
    // one shows. Characters 4 and 5 share a row: 4 uses palette word 0x7440 and 5 uses 0x7441.
    panel.nameQuad.clut = static_cast<u16>(kNamePaletteWord + (character & 1));
    setQuadVertices(panel.nameQuad, x + offsets[2 * kNameOffsetPair], y + offsets[2 * kNameOffsetPair + 1], kNameWidth,
                    kNameHeight);
    // A texture page is 64 words wide and 256 lines high, and a word holds four 4-bit texels. A
    // row at x 400 would start at texel (400 % 64) * 4 = 64 of its page.
    setQuadTextureRect(panel.nameQuad, (rowX % 64) * 4, rowY % 256, kNameWidth, kNameHeight);

    panel.decorations.clear();
    for (size_t k = 0; k < tables.panelDecorationFrames.span().size(); ++k) {
        const s32 frame = tables.panelDecorationFrames[k];
        if (static_cast<u32>(frame) != kNoDecoration)
            sheet.drawFrame(frame, x + tables.panelDecorationX[k], y + tables.panelDecorationY[k], kFullScale,
                            panel.decorations);
    }

    const CharacterRecord& record = services.gameState->character(character);
    for (size_t field = 0; field < PartyPanel::kFieldCount; ++field) {
        std::vector<GpuPrimitive>& list = panel.fields[field];
        list.clear();
        // This refills the digits member that drawMoney uses as well, so its contents must be
        // drawn before the next number is set.
        setNumberDigits(fieldValue(record, field));
        const FieldShape shape = kFieldShapes[field];
        s32 at = x + offsets[2 * field];
        // Only the last places of the number are read. With a blank leading place, 45 in a
        // three-digit field puts its 4 at offset 0 if the field is packed, and at offset 8 if not.
        // Each digit's value is also its frame number in the sheet.
        for (size_t d = digits.size() - static_cast<size_t>(shape.digits); d < digits.size(); ++d) {
            if (digits[d] != kBlankDigit)
                sheet.drawFrame(digits[d], at, y + offsets[2 * field + 1], kFullScale, list);
            if (digits[d] != kBlankDigit || !shape.packed)
                at += kDigitStep;
        }
    }
    for (std::vector<GpuPrimitive>* list : {&panel.slotFrame, &panel.decorations})
        centreLayerEntries(*list, 0);
    for (std::vector<GpuPrimitive>& list : panel.fields)
        centreLayerEntries(list, 0);
    shown[main_shown::kFirstPanel + s] = 1;
}

// Glides the occupied slots' panels between their away and home places, one step and one rebuild a
// frame. keepWindows leaves the money window and its readout as they are. The play-time window is
// shown at the end of every glide in, and a glide out does not touch it.
MenuScreen MainMenu::slidePartyPanels(bool in, bool keepWindows)
{
    for (s32 k = 0; k < kSlotCount; ++k) {
        const Point from = in ? kPanelAway[static_cast<size_t>(k)] : kPanelHome[static_cast<size_t>(k)];
        const Point to = in ? kPanelHome[static_cast<size_t>(k)] : kPanelAway[static_cast<size_t>(k)];
        startPanelMotion(from.x, from.y, to.x, to.y, kSlideSpeed, k);
    }
    if (in && menuFiles)
        drawTableTexts(commandTexts, menuFiles->mainTables.partyPanelTexts.span(), 4);
    else if (!in)
        hideTextSlots(main_shown::kFirstCommandText, main_shown::kCommandTextCount);
    for (;;) {
        bool finished = memberCount == 0;
        for (s32 k = 0; k < kSlotCount; ++k) {
            if (!occupied(k))
                continue;
            // The step comes before the test, so every occupied slot moves in each round even when
            // an earlier slot has just finished.
            stepPanelMotion(k);
            finished = finished || panelMotion[static_cast<size_t>(k)].done;
        }
        // An empty party has no motion that could finish: it is at its end at once.
        if (finished)
            break;
        // The round that passes the target has already left the loop, so an overshot position is
        // never built.
        for (s32 k = 0; k < kSlotCount; ++k) {
            if (occupied(k))
                buildPartyPanel(k, partySlots[static_cast<size_t>(k)]);
        }
        co_await suspendUntilNextFrame();
    }
    if (in) {
        for (s32 k = 0; k < kSlotCount; ++k) {
            const Point home = kPanelHome[static_cast<size_t>(k)];
            // A motion of speed 0 from home to home makes panelMotion give the exact home place,
            // both for the rebuild below and for any later one.
            startPanelMotion(home.x, home.y, home.x, home.y, 0, k);
            if (occupied(k))
                buildPartyPanel(k, partySlots[static_cast<size_t>(k)]);
        }
        playSoundCue(kPanelsHomeCue);
        if (!keepWindows)
            showMoneyWindow();
        windowShown[kPlayTimeWindow] = 1;
        shown[main_shown::kPlayTime] = 1;
    } else {
        for (s32 k = 0; k < kSlotCount; ++k)
            shown[main_shown::kFirstPanel + static_cast<size_t>(k)] = 0;
        if (!keepWindows) {
            windowShown[kMoneyWindow] = 0;
            shown[main_shown::kMoney] = 0;
        }
    }
}

// Fills one row of name images: the even name of the pair goes to cell 0 and the odd one to cell
// 1, so index 5 loads names 4 and 5. An empty slot uploads a blank row, since the image is cleared
// first.
void MainMenu::loadNameImageRow(u8 nameIndex, s32 row)
{
    if (!menuFiles || !services.gameState)
        return;
    std::fill(textImageMedium.pixels.begin(), textImageMedium.pixels.end(), u16{0});
    if (nameIndex != kEmptySlot) {
        const std::array<u8, 2> names{static_cast<u8>(nameIndex & ~1), static_cast<u8>(nameIndex | 1)};
        for (size_t cell = 0; cell < names.size(); ++cell) {
            // The last gear's row pairs its name with one past the state's names: that cell stays empty.
            const ByteSpan name = names[cell] < kCharacterCount ? characterName(names[cell])
                                  : names[cell] < kNameCount    ? ByteSpan(services.gameState->name(names[cell]))
                                                                : ByteSpan();
            renderTextImage(textLineMedium, textImageMedium, name, static_cast<s32>(cell));
        }
    }
    const size_t r = static_cast<size_t>(row);
    // The width is in 16-bit words: 40 of them hold 160 texels of 4 bits, of which a panel's name
    // quad shows the first 72.
    textImageMedium.rect =
        VramRect::of(kNameImagesX + menuFiles->mainTables.nameRowX[r], menuFiles->mainTables.nameRowY[r], 40, 13);
    loadImage(textImageMedium, SourceKind::Text);
}

void MainMenu::loadPartyNameImages()
{
    for (s32 s = 0; s < kSlotCount; ++s) {
        if (!occupied(s))
            continue;
        const u8 character = partySlots[static_cast<size_t>(s)];
        loadNameImageRow(character, s);
        // Rows 0 to 2 hold the characters' names and rows 3 to 5 those of their gears. Gear names
        // follow the characters' in the name index, hence the added kCharacterCount.
        const std::optional<u8> gear =
            services.gameState ? services.gameState->gearOfCharacter(character) : std::nullopt;
        if (gear && *gear < 20)
            loadNameImageRow(static_cast<u8>(kCharacterCount + *gear), 3 + s);
    }
}

void MainMenu::showMoneyWindow()
{
    buildWindow(kMoneyWindow, 212, 178, 96, 16, false, 4, false);
    windowShown[kMoneyWindow] = 1;
    drawMoney(216, 182);
}

// Blank places keep their width, so the amount stays right-aligned whatever its length. Without
// the menu files the old sprites are dropped and the shown flag is left alone.
void MainMenu::drawMoney(s32 x, s32 y)
{
    moneyDigits.clear();
    moneySign.clear();
    if (!menuFiles)
        return;
    setNumberDigits(services.gameState ? services.gameState->money() : 0);
    for (size_t d = 0; d < digits.size(); ++d) {
        if (digits[d] != kBlankDigit)
            menuFiles->sheet.drawFrame(digits[d], x + kDigitStep * static_cast<s32>(d), y, kFullScale, moneyDigits);
    }
    menuFiles->sheet.drawFrame(kMoneySignFrame, x + 80, y, kFullScale, moneySign);
    shown[main_shown::kMoney] = 1;
}

void MainMenu::drawPlayTime(s32 x, s32 y)
{
    if (!menuFiles)
        return;
    // Groups of three, two and two digits, with gaps at 24 and 48 that the separators fill: 24 +
    // 24 * 0 and 24 + 24 * 1.
    constexpr std::array<s32, 7> kColumns{0, 8, 16, 32, 40, 56, 64};
    for (size_t k = 0; k < kColumns.size(); ++k) {
        playTimeDigitSprites[k].clear();
        menuFiles->sheet.drawFrame(playTimeDigits[k], x + kColumns[k], y, kFullScale, playTimeDigitSprites[k]);
    }
    for (size_t k = 0; k < playTimeSeparators.size(); ++k) {
        playTimeSeparators[k].clear();
        menuFiles->sheet.drawFrame(kSeparatorFrame, x + 24 + 24 * static_cast<s32>(k), y, kFullScale,
                                   playTimeSeparators[k]);
    }
}

MenuScreen MainMenu::runMenuOpening()
{
    resetWindow(kMoneyWindow);
    resetWindow(kPlayTimeWindow);
    playSoundCue(kOpeningCue);
    // The panels' name quads take their texels from these rows, so the images are loaded before
    // the glide builds the first panel.
    loadPartyNameImages();
    co_await startCommandListReveal(mainEntries());
    co_await slidePartyPanels(true, false);
    buildWindow(kPlayTimeWindow, 204, 198, 80, 16, false, 4, false);
    windowShown[kPlayTimeWindow] = 1;
    drawPlayTime(208, 202);
    shown[main_shown::kPlayTime] = 1;
}

// Queues the panels that are both marked as shown and still have a character in their slot. Keys
// are set anew here from that character, because rebuilding a panel replaces its primitives.
void MainMenu::queuePartyPanels()
{
    for (size_t s = 0; s < kSlotCount; ++s) {
        if (!shown[main_shown::kFirstPanel + s] || partySlots[s] == kEmptySlot)
            continue;
        PartyPanel& panel = partyPanels[s];
        const u32 base = u32{partySlots[s]} * 256;
        renumber(panel.slotFrame, base + kSlotFrameKey);
        panel.nameQuad.key = base + kNameKey;
        renumber(panel.decorations, base + kDecorationKey);
        for (size_t field = 0; field < PartyPanel::kFieldCount; ++field)
            renumber(panel.fields[field], base + kFieldKeys[field]);
        // Only the first primitive of the slot frame is queued, though all of them were given
        // keys.
        if (!panel.slotFrame.empty() && panel.slotFrame.front().command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, panel.slotFrame.front());
        if (panel.nameQuad.command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, panel.nameQuad);
        queueDrawable(layers, panel.decorations);
        // Fields B to F, then A.
        for (size_t field = 1; field <= PartyPanel::kFieldCount; ++field)
            queueDrawable(layers, panel.fields[field % PartyPanel::kFieldCount]);
    }
}

void MainMenu::queueMoneyAndPlayTime()
{
    if (shown[main_shown::kMoney]) {
        queueDrawable(layers, moneyDigits);
        // The sign and each play-time digit add just their first primitive, while the money digits
        // and the separators are queued whole.
        if (!moneySign.empty())
            queueDrawable(layers, std::span(moneySign).first(1));
    }
    if (shown[main_shown::kPlayTime]) {
        for (const std::vector<GpuPrimitive>& digit : playTimeDigitSprites) {
            if (!digit.empty())
                queueDrawable(layers, std::span(digit).first(1));
        }
        for (const std::vector<GpuPrimitive>& separator : playTimeSeparators)
            queueDrawable(layers, separator);
    }
}

} // namespace corvath
