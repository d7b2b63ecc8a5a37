// The order in which the main Menu's frame step hands every shown element to the layer lists. The screens of other
// parts of the Menu add their own elements at their places in this order as they are built.
#include "menu/main/MainMenu.h"

namespace corvath {

namespace {

void queueWhole(LayerLists& layers, std::span<TextSprite> sprites, const std::array<u8, kShownSlotCount>& shown,
                size_t firstSlot)
{
    for (size_t k = 0; k < sprites.size(); ++k) {
        if (shown[firstSlot + k] && sprites[k].front.command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, sprites[k].front);
    }
}

} // namespace

void MainMenu::queueMenuTexts()
{
    using namespace main_shown;
    const auto transformed = [&](std::span<TextSprite> sprites, size_t firstSlot) {
        for (size_t k = 0; k < sprites.size(); ++k) {
            if (shown[firstSlot + k])
                transformEntry(sprites[k].front, true, LayerLists::kSpriteLayer);
        }
    };
    queueWhole(layers, commonTexts, shown, kFirstCommonText);
    // The label beside the command cursor, and beside the saves page's.
    queueWhole(layers, commandTexts, shown, kFirstCommandText);
    queueWhole(layers, savesCommandTexts, shown, kFirstSavesText);
    transformed(std::span(statusTexts).subspan(3), kFirstStatusText + 3);
    for (size_t k = 0; k < gearTexts.size(); ++k) {
        if (shown[kFirstGearText + k] && gearTextOn[k])
            transformEntry(gearTexts[k].front, true, LayerLists::kSpriteLayer);
    }
    queueWhole(layers, settingTexts, shown, kFirstSettingText);
    transformed(labelSprites, kFirstLabelSprite);
    transformed(equipmentTexts, kFirstEquipmentText);
    queueWhole(layers, std::span(daravuvadTitles).first(1), shown, kDaravuvadTitle);
    if (messageShown) {
        for (TextSprite& sprite : messageTexts)
            transformEntry(sprite.front, true, LayerLists::kSpriteLayer);
    }
    if (twoChoiceShown) {
        for (TextSprite& sprite : twoChoiceTexts)
            transformEntry(sprite.front, true, LayerLists::kSpriteLayer);
    }
}

void MainMenu::queueCornerMarkers()
{
    if (!shown[main_shown::kCursorLists])
        return;
    for (size_t n = 0; n < cornerMarkers.size(); ++n) {
        if (cornerMarkerShown[n] && !cornerMarkers[n].empty() && cornerMarkers[n].front().command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, cornerMarkers[n].front());
    }
}

void MainMenu::drawMenuQuadLayer()
{
    if (!optionsLayer.on)
        return;
    const auto queue = [&](TextSprite& sprite) {
        if (sprite.front.command != gpu::kEmpty)
            transformEntry(sprite.front, true, LayerLists::kSpriteLayer);
    };
    queue(optionsLayer.title);
    for (std::vector<GpuPrimitive>& arrow : optionsLayer.arrows) {
        for (GpuPrimitive& part : arrow)
            transformEntry(part, true, LayerLists::kSpriteLayer);
    }
    for (OptionsQuadLayer::RowPair& row : optionsLayer.rows) {
        if (row.shown) {
            queue(row.label);
            queue(row.value);
        }
    }
    for (TextSprite& line : optionsLayer.help)
        queue(line);
    for (GpuPrimitive& cell : optionsLayer.bindingGlyphs)
        transformEntry(cell, true, LayerLists::kSpriteLayer);
}

void MainMenu::queueMainMenuFrame()
{
    growOpeningWindows();
    queueMenuTexts();
    queueCornerMarkers();
    queueCursorSprites();
    queueSaveDetails();
    drawSavesGrid();
    queuePartyPanels();
    queuePageStats();
    queueAttributeBars();
    queueEquipmentNames();
    queueMoneyAndPlayTime();
    queueMemberCards();
    submitListCursors();
    queueItemsView();
    drawMenuQuadLayer();
    queueEtherList();
    queueEquipmentView();
    queueDaravuvadList();
    submitScrollBar();
    queueMemberArrows();
    drawWindows();
    // Hiding the command lists for a screen hides the labels too (slot 3), and so does a command's screen, whose own
    // page of commands shows in slot 3 while the list it was chosen from stays hidden.
    if (shown[main_shown::kCommandLabels] && shown[3] && !commandListHidden)
        queueSpriteListPair(commandLabels, true);
    if (shown[main_shown::kPageLabels])
        queueSpriteListPair(pageLabels, false);
}

void MainMenu::drawStartMenuFrame()
{
    growOpeningWindows();
    queueMenuTexts();
    queueCornerMarkers();
    queueCursorSprites();
    queueSaveDetails();
    drawSavesGrid();
    submitListCursors();
    submitScrollBar();
    drawMenuQuadLayer();
    // The list is hidden while a command's screen runs (its question, the load screen, the New Game+ page), as the
    // main list is, and comes back with it.
    if (shown[main_shown::kCommandLabels] && !commandListHidden) {
        commandLabels.translucent = 1;
        queueSpriteListPair(commandLabels, true);
    }
    if (shown[main_shown::kPageLabels]) {
        pageLabels.translucent = 0;
        queueSpriteListPair(pageLabels, true);
    }
    drawWindows();
}

} // namespace corvath
