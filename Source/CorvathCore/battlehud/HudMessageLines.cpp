/*
 * Types text into shared VRAM strips and draws it centred in the label and message boxes.
 * resetPanels must run first: it places both boxes, leaves them hidden and gives the lines their
 * strips, planes and palettes. After that setLineText or showLabel renders and uploads a text, the
 * shown marks decide what appears, and emitLines sends the marked lines' quads for the current
 * parity.
 */
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/resources/HudResources.h"
#include "text/TextContext.h"

namespace corvath {

namespace {

constexpr WindowPlace kLabelBox{8, 42, 112, 18};
constexpr s16 kMessageBoxX = 32;
constexpr u16 kMessageBoxWidth = 244, kMessageBoxHeight = 18;
/// Texture page 15: x 960, y 0, 4-bit texels, blend mode 0.
constexpr u16 kLinePage = 15;
constexpr s32 kLabelCentreX = 64, kLabelTop = 44;
constexpr s32 kMessageCentreX = 154;

void setLineQuad(GpuPrimitive& quad, s32 x, s32 y, s32 width, s32 v)
{
    const std::array<s32, 4> xs{x, x + width, x, x + width}, ys{y, y, y + kLineStripHeight, y + kLineStripHeight};
    const std::array<s32, 4> us{0, width, 0, width}, vs{v, v, v + kLineStripHeight, v + kLineStripHeight};
    for (size_t k = 0; k < 4; ++k)
        quad.vertices[k] = {static_cast<s16>(xs[k]), static_cast<s16>(ys[k]), static_cast<u8>(us[k]),
                            static_cast<u8>(vs[k]), quad.vertices[k].colour};
}

} // namespace

void BattleHud::resetPanels()
{
    // Opening without growth prepares and places the box at once, which also marks it shown.
    // Clearing the mark afterwards leaves it ready, so showLabel and showLine need only set the
    // mark.
    openWindow(kLabelWindow, kLabelBox.x, kLabelBox.y, kLabelBox.width, kLabelBox.height, false);
    windows[kLabelWindow].shown = 0;
    const s16 messageBoxY = static_cast<s16>(resources->hudTables.layoutValue(HudLayoutValue::MessageBoxY));
    openWindow(kMessageWindow, kMessageBoxX, messageBoxY, kMessageBoxWidth, kMessageBoxHeight, false);
    windows[kMessageWindow].shown = 0;
    for (u8 line = 0; line < kHudLineCount; ++line) {
        HudMessageLine& entry = lines[line];
        entry.strip = {kLineStripX, static_cast<s16>(kLineStripHeight * (line / 2)), kLineStripWidth, kLineStripHeight};
        entry.plane = line & 1;
        entry.shown = 0;
        for (GpuPrimitive& quad : entry.quad.halves) {
            quad.command = gpu::kTexturedQuad | gpu::kRawTexture;
            quad.setColour(kNeutralColour);
            quad.clut = textClutWords[line & 1];
            quad.texturePage = kLinePage;
        }
    }
}

void BattleHud::typeLine(u8 line, ByteSpan text)
{
    HudMessageLine& entry = lines[line];
    // Both lines of a strip draw into one kept image, and the upload carries both planes. A fresh
    // image here would wipe the partner line's text.
    VramImage& image = lineImages[line / 2];
    // Without a text context the width is 0 and the line's quad has no area.
    const s32 width = textContext ? textContext->renderText(lineTextWindow, text, image, entry.plane) : 0;
    image.rect.x = entry.strip.x;
    image.rect.y = entry.strip.y;
    uploadImage(image, SourceKind::Text);
    entry.width = static_cast<u8>(width);
}

void BattleHud::setLineText(u8 line, ByteSpan text)
{
    if (line >= kHudLineCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    typeLine(line, text);
}

void BattleHud::showLine(u8 line)
{
    if (line >= kHudLineCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    windows[kMessageWindow].shown = 1;
    lines[line].shown = 1;
}

void BattleHud::hideLine(u8 line)
{
    if (line >= kHudLineCount) {
        setFault(HudFault::OutOfRange);
        return;
    }
    // The box goes even while another line is still marked shown.
    windows[kMessageWindow].shown = 0;
    lines[line].shown = 0;
}

void BattleHud::hideLines()
{
    for (HudMessageLine& line : lines)
        line.shown = 0;
    windows[kLabelWindow].shown = 0;
    windows[kMessageWindow].shown = 0;
}

void BattleHud::showLabel(ByteSpan text)
{
    windows[kLabelWindow].shown = 1;
    typeLine(kLabelLine, text);
    lines[kLabelLine].shown = 1;
}

void BattleHud::emitLines()
{
    const s32 lineY = resources->hudTables.layoutValue(HudLayoutValue::MessageLineY);
    for (u8 line = 0; line < kHudLineCount; ++line) {
        HudMessageLine& entry = lines[line];
        // The line's own mark decides; the box's mark is not looked at here.
        if (entry.shown != 1)
            continue;
        const s32 w = entry.width;
        GpuPrimitive& quad = entry.quad[parity];
        // The centres are the middles of the boxes, 8 + 112 / 2 = 64 and 32 + 244 / 2 = 154. A
        // label 50 pixels wide starts at x 39.
        if (line == kLabelLine)
            setLineQuad(quad, kLabelCentreX - w / 2, kLabelTop, w, 0);
        else
            setLineQuad(quad, kMessageCentreX - w / 2, lineY, w, kLineStripHeight * (line / 2));
        emitPrimitive(quad, 0);
    }
}

} // namespace corvath
