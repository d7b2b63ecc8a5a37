/*
 * Sets a HUD up for one battle and assembles each frame's primitive list from primitives composed
 * earlier. init stores the kernel and options first, because the later steps and mode() read them;
 * until then update only runs the HudMode::None builders. composeSheetFrame turns sheet parts into
 * quads in the half of each pair that parity names, and the emit methods copy a chosen half into
 * the list that frameList points to during update. Runs that outgrow their room are cut short and
 * recorded through setFault, so drawing goes on with what fitted.
 */
#include "battlehud/BattleHud.h"

#include "battle/session/BattleKernel.h"
#include "battlehud/resources/HudResources.h"
#include "graphics/primitives/GpuPrimitiveList.h"
#include "graphics/vram/Vram.h"
#include "kernel/pad/PadButtons.h"

#include <algorithm>

namespace corvath {

namespace {

/// The character who never counts as in a gear.
constexpr u8 kNeverInGear = 7;
constexpr int kFaceFrameBase = 97;
constexpr VramRect kTextClutRow{0, 496, 32, 1};
// CLUT words for x 0 and x 16 in the row above: 496 * 64 is 0x7C00, and x / 16 adds 0 or 1. They
// have to change together with kTextClutRow.
constexpr std::array<u16, 2> kTextClutWords{0x7C00, 0x7C01};

VramImage blankImage(s16 width, s16 height)
{
    VramImage image;
    image.rect = {0, 0, width, height};
    image.pixels.assign(static_cast<size_t>(width * height), 0);
    return image;
}

/// The page word of a sheet part: depth, page x / 64, page y / 256 and the extra rows' bit.
u16 partPageWord(const SpritePart& part)
{
    // Page y 256 (bit 8) lands in bit 4 and page y 512 (bit 9) in bit 11. Depth 1 at page (640,
    // 256) gives 0x80 | 10 | 0x10 = 0x9A.
    const u32 pageY = static_cast<u16>(part.pageY);
    return static_cast<u16>(((part.depth & 3) << 7) | ((part.pageX >> 6) & 15) | ((pageY >> 4) & 0x10) |
                            ((pageY & 0x200) << 2));
}

// Palette x counts in steps of 16 in the low six bits, with the row above them, so an x that is no
// multiple of 16 loses its remainder.
u16 partClutWord(const SpritePart& part)
{
    return static_cast<u16>(((part.paletteX >> 4) & 63) | (part.paletteY << 6));
}

// Fixed point with 4096 as one. The product is taken in 64 bits so that it cannot overflow, and
// the division rounds towards zero: at scale 2048, 13 gives 6 and -13 gives -6.
s16 scaled(s32 value, s32 scale)
{
    return static_cast<s16>(static_cast<s64>(value) * scale / 4096);
}

void writePart(GpuPrimitive& quad, const SpritePart& part, s16 x, s16 y, s32 scale, ButtonGlyphTag tag)
{
    quad = hudBlankPrimitive();
    quad.command = gpu::kTexturedQuad | gpu::kRawTexture;
    quad.textureTag = tag.buttons;
    quad.shoulderTag = static_cast<GlyphVariant>(tag.kind);
    quad.texturePage = partPageWord(part);
    quad.clut = partClutWord(part);
    // Right and bottom are measured from the rounded left and top, so a part keeps the same size
    // on the screen whatever its offset rounds to.
    s16 left = static_cast<s16>(x + scaled(part.offsetX, scale));
    s16 right = static_cast<s16>(left + scaled(part.width, scale));
    s16 top = static_cast<s16>(y + scaled(part.offsetY, scale));
    s16 bottom = static_cast<s16>(top + scaled(part.height, scale));
    s32 u = part.u, width = part.width, v = part.v, height = part.height;
    // The console samples a mirrored quad one texel further on.
    if (part.mirrorX) {
        // The swap of the screen edges does the mirroring; the texels then move back by one. A
        // part at u 32, 16 wide, samples 32 to 48 plain and 31 to 47 mirrored. At u 0 there is no
        // texel before it, so the width shrinks instead, giving 0 to 15.
        std::swap(left, right);
        u > 0 ? --u : --width;
    }
    if (part.mirrorY) {
        std::swap(top, bottom);
        v > 0 ? --v : --height;
    }
    const std::array<s16, 4> xs{left, right, left, right}, ys{top, top, bottom, bottom};
    const std::array<s32, 4> us{u, u + width, u, u + width}, vs{v, v, v + height, v + height};
    for (size_t k = 0; k < 4; ++k) {
        quad.vertices[k].x = xs[k];
        quad.vertices[k].y = ys[k];
        quad.vertices[k].u = static_cast<u8>(us[k]);
        quad.vertices[k].v = static_cast<u8>(vs[k]);
    }
}

} // namespace

ButtonGlyphTag buttonGlyphTag(int frame, u8 layout)
{
    // The attack buttons' icons and marks (93 to 95, 7 to 9) stand for circle, square and triangle: the buttons
    // that give the combo inputs 0, 2 and 3. Their tags are those buttons' bits in the game's order, the order in
    // which the turns read the pad, so that each icon shows the control that made its press.
    constexpr auto bit = [](GameButton button) { return static_cast<u16>(button); };
    // Any layout but 0 swaps 64 with 32 and 16 with 128. The attack icons' tags ignore the layout.
    const bool exchanged = layout != 0;
    switch (frame) {
    case 7: return {3, bit(GameButton::Circle)};
    case 8: return {3, bit(GameButton::Square)};
    case 9: return {3, bit(GameButton::Triangle)};
    case 11:
    case 70: return {0, static_cast<u16>(exchanged ? 32 : 64)};
    case 12:
    case 71: return {0, static_cast<u16>(exchanged ? 64 : 32)};
    case 13:
    case 72: return {0, static_cast<u16>(exchanged ? 128 : 16)};
    case 14:
    case 73: return {0, static_cast<u16>(exchanged ? 16 : 128)};
    case 93: return {2, bit(GameButton::Circle)};
    case 94: return {2, bit(GameButton::Square)};
    case 95: return {2, bit(GameButton::Triangle)};
    default: return {};
    }
}

// Keeps pointers to the resources and the VRAM, so both must outlive the HUD. No battle is
// attached yet; init does that.
BattleHud::BattleHud(const HudResources& resources, const TextContext* textContext, Vram& vram)
    : resources(&resources), sheet(&resources.sheet), textContext(textContext), vram(&vram)
{
    for (VramImage& image : lineImages)
        image = blankImage(kLineStripWidth, kLineStripHeight);
    for (VramImage& image : digitImages)
        image = blankImage(6, 13);
}

BattleHud::~BattleHud() = default;

// Compares addresses, not contents, so an equal copy of the sheet does not count.
bool BattleHud::sheetIsHudSheet() const
{
    return sheet == &resources->sheet;
}

HudMode BattleHud::mode() const
{
    // The kernel's byte is cast unchecked; a value without a case in update gives an empty list.
    return kernel ? static_cast<HudMode>(kernel->input.inputMode) : HudMode::None;
}

void BattleHud::init(BattleKernel& battle, const HudOptions& options)
{
    kernel = &battle;
    windowColour = {options.windowRed, options.windowGreen, options.windowBlue};
    windowBlend = options.windowBlend;
    daravuvadNameOption = options.daravuvadNames;
    buttonLayout = options.buttonLayout;
    readPartyModes();
    writeHudPictures();
    prepareFrameSubstitutions();
    loadPartyFaces(resources->faceTims, kFaceFrameBase);
    preparePanelPieces();
    buildPanelLabels();
    prepareHighlightBox();
    renderDigitImages();
    buildPaletteRows();
}

void BattleHud::readPartyModes()
{
    s32 occupied = 0;
    for (u8 k = 0; k < kHudPanelCount; ++k) {
        const CombatantPlace& place = kernel->places[k];
        MemberPanelMode& mode = memberPanels[k].mode;
        if (place.id == kNoEnemy)
            mode = MemberPanelMode::Empty;
        else
            mode = place.id != kNeverInGear && place.inGear != 0 ? MemberPanelMode::InGear : MemberPanelMode::OnFoot;
        occupied += place.id % 128 != kNoEnemy ? 1 : 0;
    }
    lastPartyIndex = static_cast<u8>(occupied - 1);
}

void BattleHud::writeHudPictures()
{
    for (const VramImage& image : resources->images)
        uploadImage(image, SourceKind::Interface);
    VramImage row;
    row.rect = kTextClutRow;
    row.pixels.assign(resources->textCluts.begin(), resources->textCluts.end());
    uploadImage(row, SourceKind::Text);
    // Kept for the text quads, which have to name the row uploaded just above.
    textClutWords = kTextClutWords;
}

void BattleHud::update(GpuPrimitiveList& list)
{
    // Last frame's glyph records named last frame's primitives.
    list.primitives.clear();
    list.textGlyphs.clear();
    frameList = &list;
    switch (mode()) {
    case HudMode::None:
        stepWindows();
        emitResultScreen();
        emitFramePass();
        break;
    case HudMode::Full:
        // Suspension leaves this mode's list empty and its steps frozen; the other two modes do
        // not look at it.
        if (suspended != 0)
            break;
        stepWindows();
        refreshPanelNumbers();
        stepPanelGauges();
        stepPanelStates();
        stepHighlightBox();
        emitPartyPanels();
        emitCommandRing();
        emitMenuParts();
        emitLines();
        emitComboRow();
        emitMenuQuads();
        stepArrows();
        emitFramePass();
        stepTargetDisplay();
        emitTargetDisplay();
        break;
    case HudMode::Reduced:
        stepWindows();
        stepPanelStates();
        emitMenuParts();
        emitLines();
        stepEventText();
        emitFramePass();
        stepTargetDisplay();
        emitTargetDisplay();
        break;
    }
    // What was emitted last comes first in the finished list. Glyph records hold positions in the
    // list, so they have to be renumbered after this and before the list is used.
    std::ranges::reverse(list.primitives);
    const u32 n = static_cast<u32>(list.primitives.size());
    for (TextGlyphRequest& record : list.textGlyphs) {
        // Among 10 primitives, quad 3 moves to 6. A follower is stored as its position plus one,
        // with 0 for none, so follower 4 (position 3) becomes 7 (position 6).
        record.quad = n - 1 - record.quad;
        if (record.follower != 0)
            record.follower = n + 1 - record.follower;
    }
    frameList = nullptr;
}

void BattleHud::emitPrimitive(const GpuPrimitive& primitive, u32 key)
{
    // Unused halves are skipped here, so callers may pass pairs that were never composed.
    if (primitive.command == gpu::kEmpty)
        return;
    GpuPrimitive& copy = frameList->primitives.emplace_back(primitive);
    copy.key = key;
}

void BattleHud::emitPrimitiveRun(std::span<const HudPrimPair> pairs, s32 capacity, s32 count, u8 runParity, u32 keyBase)
{
    if (count <= 0)
        return;
    // A negative capacity counts as none, and the span's own size bounds the reads as well.
    const s32 room = std::min<s32>(std::max(capacity, 0), static_cast<s32>(pairs.size()));
    // The key counts pairs, not emitted primitives: from base 300, an empty second pair leaves 300
    // and 302, so the others keep their keys. Base 0 gives the whole run key 0.
    for (s32 i = 0; i < count && i < room; ++i)
        emitPrimitive(pairs[i][runParity], keyBase != 0 ? keyBase + static_cast<u32>(i) : 0);
    if (count > capacity)
        setFault(HudFault::PairsFull);
}

s32 BattleHud::composeSheetFrame(int frame, std::span<HudPrimPair> pairs, s32 capacity, s32 start, s16 x, s16 y,
                                 s32 scale)
{
    const std::span<const SpritePart> parts = sheet->frameParts(frame);
    if (parts.empty())
        return 0;
    // Frame numbers carry button meanings only in the HUD's own sheet; in another sheet, frame 93
    // would wrongly be tagged as a button.
    const ButtonGlyphTag tag = sheetIsHudSheet() ? buttonGlyphTag(frame, buttonLayout) : ButtonGlyphTag{};
    const s32 room = std::min<s32>(capacity, static_cast<s32>(pairs.size()));
    s32 k = 0;
    for (; k < std::ssize(parts) && start + k < room; ++k)
        writePart(pairs[start + k][parity], parts[k], x, y, scale, tag);
    if (k < std::ssize(parts))
        setFault(HudFault::PairsFull);
    // The full part count comes back even after a cut. With start 8, room 10 and four parts, two
    // are written, the fault is set and 4 is returned, so a caller that adds it up sees a count
    // past its capacity.
    return static_cast<s32>(parts.size());
}

void BattleHud::uploadImage(const VramImage& image, SourceKind kind)
{
    // An image that already names its source kind keeps it and is written without a copy;
    // otherwise a labelled copy goes out, since the resources are const.
    if (image.sourceKind != SourceKind::Unspecified) {
        vram->writeImage(image);
        return;
    }
    VramImage copy = image;
    copy.sourceKind = kind;
    vram->writeImage(copy);
}

} // namespace corvath
