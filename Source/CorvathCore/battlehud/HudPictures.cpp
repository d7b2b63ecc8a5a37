/*
 * Puts the HUD's pictures into VRAM and animates its colours. Party faces are cut from a block of
 * equal-sized TIM images and uploaded at positions taken from sheet frames, and the digits are
 * rendered into images the HUD keeps. buildPaletteRows saves four palette rows, and paletteCycle
 * has nothing to upload until it has run. animate advances the counters and the highlight, then
 * turns the palettes.
 */
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/resources/HudResources.h"
#include "graphics/images/Tim.h"
#include "graphics/vram/Vram.h"
#include "text/TextContext.h"
#include "text/faces/VelkFaces.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kFixedFace = 11;
/// The faces lie this many VRAM units apart from their frames' texture position on.
constexpr s16 kFaceSpacing = 6;
constexpr u32 kRecolouredFaceSwitch = 1u << 16, kVelkFaceSwitch = 1u << 24;
constexpr int kTopEdgeFrame = 75, kBottomEdgeFrame = 80, kLeftEdgeFrame = 77, kRightEdgeFrame = 78;
constexpr s32 kPhaseStep = 4, kPhaseLimit = 199;

VramImage movedTo(VramImage image, s32 x, s32 y)
{
    image.rect.x = static_cast<s16>(x);
    image.rect.y = static_cast<s16>(y);
    return image;
}

} // namespace

TextureRecord textureRecordOf(const SpriteSheet& sheet, int frame)
{
    const FrameBounds bounds = sheet.frameBounds(frame);
    return {bounds.depth, bounds.paletteX, bounds.paletteY, bounds.textureX, bounds.textureY};
}

void BattleHud::loadPartyFaces(ByteSpan faceBlock, int frameBase)
{
    for (u8 s = 0; s < kHudPanelCount; ++s) {
        const u8 character = kernel->party.characters[s];
        if (character == kNoEnemy)
            continue;
        // Slots after the first take face 11 while the kernel's byte is set; slot 0 keeps its
        // character's own face.
        const size_t face = s > 0 && kernel->hudBytes.fixedFaces != 0 ? kFixedFace : character;
        // Face n needs n + 1 whole images in the block, so face 11 asks for twelve. A fault ends
        // the loop with the earlier slots' faces already uploaded.
        if (faceBlock.size() < (face + 1) * kFaceTimSize) {
            setFault(HudFault::OutOfRange);
            return;
        }
        Result<Tim> tim = readTim(faceBlock.subspan(face * kFaceTimSize, kFaceTimSize));
        if (!tim.ok()) {
            setFault(HudFault::OutOfRange);
            return;
        }
        const u32 switches = kernel->characterSwitches();
        if (face == 1 && (switches & kRecolouredFaceSwitch) != 0)
            tim->filterIndexedPixels();
        // If the replacement cannot be made, the face read from the block is used.
        if (face == 0 && (switches & kVelkFaceSwitch) != 0)
            if (Result<Tim> velk = makeSmallVelkFace(resources->velkFace); velk.ok())
                *tim = std::move(*velk);
        placeFace(*tim, frameBase + s, s);
    }
}

void BattleHud::placeFace(const Tim& face, int frame, u8 slot)
{
    const TextureRecord record = textureRecordOf(*sheet, frame);
    if (face.clut)
        uploadImage(movedTo(*face.clut, record.clutX, record.clutY), SourceKind::Portrait);
    // The image moves right by 6 units a slot on top of its frame's own position, 12 for slot 2,
    // while the palette stays at its frame's place.
    uploadImage(movedTo(face.image, record.textureX + kFaceSpacing * slot, record.textureY), SourceKind::Portrait);
}

void BattleHud::renderDigitImages()
{
    if (!textContext)
        return;
    for (s32 k = 0; k < static_cast<s32>(kDigitCount); ++k) {
        const ByteSpan text =
            textContext->nameTables ? textContext->nameTables->message(kDigitNameTable, k) : ByteSpan();
        textContext->renderText(digitTextWindow, text, digitImages[k], 0);
    }
}

void BattleHud::buildPaletteRows()
{
    const s32 r = frame92Record.clutY;
    // The mask below turns a row above the top into one at the bottom of VRAM: with r = 1 the last
    // two entries become the bottom row and the one above it.
    const std::array<s32, kPaletteRowCount> rows{r - 1, r, r - 2, r - 3};
    for (size_t k = 0; k < kPaletteRowCount; ++k) {
        const s16 y = static_cast<s16>(rows[k] & (kVramHeight - 1));
        paletteRowRects[k] = {1, y, static_cast<s16>(kPaletteRowColours), 1};
        std::vector<u16>& saved = savedPaletteRows[k];
        // Four copies of the row lie end to end, so paletteCycle can copy a rotated row in one
        // piece. Column 0 is left out, as x starts at 1.
        saved.resize(4 * kPaletteRowColours);
        for (size_t i = 0; i < saved.size(); ++i)
            saved[i] = vram->pixel(static_cast<int>(1 + i % kPaletteRowColours), y);
        paletteRowImages[k] = {paletteRowRects[k], std::vector<u16>(kPaletteRowColours)};
        paletteRowImages[k].sourceKind = SourceKind::Interface;
    }
    const std::array<int, kWindowEdgeCount> edgeFrames{kTopEdgeFrame, kBottomEdgeFrame, kLeftEdgeFrame,
                                                       kRightEdgeFrame};
    for (size_t e = 0; e < kWindowEdgeCount; ++e)
        edgeRecords[e] = textureRecordOf(*sheet, edgeFrames[e]);
    // The top and bottom edges take their texels from just under the four text strips, which end
    // at row 51; depth and palette still come from the sheet frames.
    edgeRecords[0].textureX = 960;
    edgeRecords[0].textureY = 52;
    edgeRecords[1].textureX = 968;
    edgeRecords[1].textureY = 52;
    windowTextureRect = {0, 0, 256, 256};

    const u32 tx = static_cast<u32>(frame92Record.textureX), ty = static_cast<u32>(frame92Record.textureY);
    const u32 drawMode =
        0xE1000000 | ((frame92Record.depth & 3) << 7) | ((tx >> 6) & 15) | ((ty >> 4) & 0x10) | ((ty & 0x200) << 2);
    const u32 textureWindow = 0xE2000000 | ((tx & 0x3C) << 8) | ((ty << 12) & 0xF8000);
    for (u8 half = 0; half < 2; ++half) {
        for (const auto& [pair, window] :
             {std::pair{&drawModePairs[0], textureWindow}, {&drawModePairs[1], 0xE2000000u}}) {
            GpuPrimitive& packet = (*pair)[half];
            packet.command = gpu::kDrawMode;
            packet.drawMode = drawMode;
            packet.textureWindow = window;
        }
    }
}

void BattleHud::animate()
{
    animPhase = static_cast<u8>(animPhase + 6);
    ++animStep;
    if (highlightShown != 0) {
        // The turn is judged by the value before the step, so the brightness runs one step past
        // 124: 120, 124, 128, then 124 again and falling. At the bottom it reaches 0 and comes
        // back to 4.
        const s32 before = highlightBrightness;
        if (highlightFalling != 0) {
            highlightBrightness -= 4;
            if (before <= 3) {
                highlightBrightness = 4;
                highlightFalling = 0;
            }
        } else {
            highlightBrightness += 4;
            if (before > 124) {
                highlightBrightness = 124;
                highlightFalling = 1;
            }
        }
    }
    paletteCycle();
}

void BattleHud::paletteCycle()
{
    // Uploads happen on even counts, at every second call; the byte's wrap from 255 to 0 keeps the
    // alternation.
    const u8 before = paletteCycleCounter++;
    if ((before & 1) != 0)
        return;
    for (size_t k = 0; k < kPaletteRowCount; ++k) {
        VramImage& row = paletteRowImages[k];
        if (row.pixels.size() != kPaletteRowColours)
            continue;
        // The start moves by eight colours an upload. The phase runs from 0 to 196, so the last
        // start is 392, and a row needs at least 131 colours for the copy to end inside the four
        // copies.
        const auto from = savedPaletteRows[k].begin() + 2 * paletteCyclePhase;
        std::copy(from, from + kPaletteRowColours, row.pixels.begin());
        uploadImage(row, SourceKind::Interface);
    }
    paletteCyclePhase = paletteCyclePhase + kPhaseStep < kPhaseLimit ? paletteCyclePhase + kPhaseStep : 0;
}

} // namespace corvath
