// The member cards that a screen shows when the player picks a member for an item or an ether, and the name plates
// that the list screens show their member's or his gear's name on.
#include "graphics/texture/TextureWords.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/main/status/PageLayout.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

using namespace page_layout;

constexpr s32 kFullScale = 4096;
constexpr s32 kCardStep = 56;
constexpr s32 kNameHeight = 13;
constexpr s32 kNameImagesX = 384;
constexpr u16 kNamePaletteWord = 0x7440;
/// The frames that a card queues a second time, after its numbers.
constexpr size_t kFramesOverNumbers = 9;
constexpr size_t kLastFrameOverNumbers = 13;

// How many digits a number's field has, and the flag that drawDigits takes for its blanks.
struct NumberShape {
    s32 digits;
    bool packed;
};
/// The record byte 98, then hit and ether points; a gear's card shows its hit points after the byte.
constexpr std::array<NumberShape, 5> kMemberNumbers{{{3, false}, {3, false}, {3, true}, {2, false}, {2, true}}};
constexpr std::array<NumberShape, 3> kGearNumbers{{{3, false}, {5, false}, {5, true}}};

void queueDrawable(LayerLists& layers, const GpuPrimitive& primitive)
{
    if (primitive.command != gpu::kEmpty)
        layers.append(LayerLists::kSpriteLayer, primitive);
}

} // namespace

// Characters keep their own number and gears follow them: gear 2 gives kCharacterCount + 2. A slot
// without a gear gives kEmptySlot. setNameQuad uses the lowest bit of the result.
u32 MainMenu::nameIndexOf(s32 slot, bool isGear) const
{
    const u8 character = partySlots[static_cast<size_t>(slot)];
    if (!isGear)
        return character;
    const std::optional<u8> gear = gearOfSlot(slot);
    return gear ? kCharacterCount + *gear : kEmptySlot;
}

// A result is always below kGearCount, so callers can index gear records with it. No game state,
// an empty slot and a character without a gear give nothing.
std::optional<u8> MainMenu::gearOfSlot(s32 slot) const
{
    const u8 character = partySlots[static_cast<size_t>(slot)];
    if (!services.gameState || character == kEmptySlot)
        return std::nullopt;
    const std::optional<u8> gear = services.gameState->gearOfCharacter(character);
    if (!gear || *gear >= kGearCount)
        return std::nullopt;
    return gear;
}

// The quad is reset first, so without menu files it does not keep an earlier name.
void MainMenu::setNameQuad(GpuPrimitive& quad, s32 row, u32 nameIndex, s32 x, s32 y, s32 width)
{
    quad = {};
    if (!menuFiles)
        return;
    quad.command = gpu::kTexturedQuad;
    quad.setColour(kNeutralColour);
    const s32 rowX = kNameImagesX + menuFiles->mainTables.nameRowX[static_cast<size_t>(row)];
    const s32 rowY = menuFiles->mainTables.nameRowY[static_cast<size_t>(row)];
    quad.texturePage = encodeTexturePage({rowX, rowY, TexelDepth::Bits4});
    // Two names share an image, and the index's lowest bit picks the palette that shows one of
    // them: 4 gives 0x7440 and 5 gives 0x7441.
    quad.clut = static_cast<u16>(kNamePaletteWord + (nameIndex & 1));
    setQuadVertices(quad, x, y, width, kNameHeight);
    // A texture page is 64 VRAM words wide and a word holds four 4-bit texels, so a row at x 408
    // starts at texel (408 % 64) * 4 = 96.
    setQuadTextureRect(quad, (rowX % 64) * 4, rowY % 256, width, kNameHeight);
    centreLayerEntries(std::span(&quad, 1), 0);
}

// Mode 2 builds the gears' cards, any other mode the members'.
void MainMenu::buildMemberCards(s32 mode)
{
    const bool gears = mode == 2;
    for (s32 s = 0; s < kSlotCount; ++s) {
        MemberCard& card = memberCards[static_cast<size_t>(s)];
        // Emptied for vacant slots too, so that a card from an earlier build does not stay up.
        card.frames.clear();
        card.portrait = {};
        card.nameQuad = {};
        for (std::vector<GpuPrimitive>& number : card.numbers)
            number.clear();
        card.built = 0;
        if (occupied(s) && (!gears || hasGear[static_cast<size_t>(s)]))
            buildMemberCard(s, partySlots[static_cast<size_t>(s)], s, gears);
    }
    shown[main_shown::kMemberCardsBuilt] = 1;
    memberCardsShown = 1;
    for (s32 n = 0; n < kSlotCount; ++n) {
        std::vector<GpuPrimitive>& marker = cornerMarkers[static_cast<size_t>(n)];
        if (marker.empty())
            continue;
        // The markers go beside the cards, at y 48, 104 and so on in steps of 56.
        setQuadVertices(marker.front(), 144, 48 + kCardStep * n, 16, 16);
        centreLayerEntries(std::span(marker).first(1), 0);
    }
}

// An early return leaves card.built at 0, and queueMemberCards then passes over the card.
// cardIndex picks the card to fill, while slot picks the place, portrait and names.
void MainMenu::buildMemberCard(s32 cardIndex, u8 character, s32 slot, bool isGear)
{
    if (!menuFiles || !services.gameState || character >= kCharacterCount)
        return;
    MemberCard& card = memberCards[static_cast<size_t>(cardIndex)];
    const auto& frames = menuFiles->mainTables.block152796;
    const auto& places = menuFiles->mainTables.block151636;
    const size_t kind = isGear ? 1 : 0;
    // A kind takes 2 * (9 + 2 + 5) = 32 words of places. A gear's frame 3 is therefore entry 12 of
    // the frames, placed by words 38 and 39.
    const size_t base = kind * kCardKindWords;
    const s32 down = kCardStep * slot;
    const SpriteSheet& sheet = menuFiles->sheet;
    for (size_t k = 0; k < kCardFrames; ++k) {
        const s32 frame = frames.at<s32>(kind * kCardFrames + k);
        const ScreenPoint at = pointAt(places, base + 2 * k);
        if (static_cast<u32>(frame) != kNoFrame)
            sheet.drawFrame(frame, at.x, at.y + down, kFullScale, card.frames);
    }
    const ScreenPoint portraitAt = pointAt(places, base + kCardPortrait);
    std::vector<GpuPrimitive> portrait;
    sheet.drawFrame(kFirstSlotFrame + slot, portraitAt.x, portraitAt.y + down, kFullScale, portrait);
    if (!portrait.empty()) {
        // Of the primitives that the portrait's frame gives, the card keeps the first.
        card.portrait = portrait.front();
        centreLayerEntries(std::span(&card.portrait, 1), 0);
    }
    const ScreenPoint nameAt = pointAt(places, base + kCardName);
    // Slot 1's member name is row 1, 72 pixels wide; his gear's is row 3 + 1 = 4, 96 wide.
    setNameQuad(card.nameQuad, isGear ? kGearNameRows + slot : slot, nameIndexOf(slot, isGear), nameAt.x,
                nameAt.y + down, isGear ? kGearNameWidth : kMemberNameWidth);

    const CharacterRecord& record = services.gameState->character(character);
    std::array<u32, 5> values{record.level, record.stats[0], record.stats[1], record.stats[2], record.stats[3]};
    std::span<const NumberShape> shapes = kMemberNumbers;
    const std::optional<u8> gear = gearOfSlot(slot);
    if (isGear) {
        shapes = kGearNumbers;
        // A slot without a gear shows zeros for the hit points.
        const GearRecord* g = gear ? &services.gameState->gear(*gear) : nullptr;
        values = {record.level, g ? g->hp : 0, g ? g->maxHp : 0, 0, 0};
    }
    // The values stand in the order of the shapes. A gear has three shapes, so its card's last two
    // number lists stay as buildMemberCards emptied them.
    for (size_t k = 0; k < shapes.size(); ++k) {
        const ScreenPoint at = pointAt(places, base + kCardNumberPlaces + 2 * k);
        // A number's field ends at digit 8, so three digits start at index 6 and five at index 4.
        drawDigits(card.numbers[k], values[k], 9 - shapes[k].digits, shapes[k].digits, at.x, at.y + down,
                   shapes[k].packed);
    }
    centreLayerEntries(card.frames, 0);
    card.built = 1;
}

void MainMenu::queueMemberCards()
{
    if (!memberCardsShown)
        return;
    for (const MemberCard& card : memberCards) {
        if (!card.built)
            continue;
        queueDrawable(layers, card.portrait);
        queueDrawable(layers, card.nameQuad);
        queueLayerEntries(card.frames);
        for (const std::vector<GpuPrimitive>& number : card.numbers)
            queueLayerEntries(number);
        // The index counts the primitives in the list, not the entries of the frame table; the
        // size test ends the loop on a shorter list.
        for (size_t k = kFramesOverNumbers; k <= kLastFrameOverNumbers && k < card.frames.size(); ++k)
            queueDrawable(layers, card.frames[k]);
    }
}

// position picks the plate and slot picks whose name goes on it. Position 1 reads words 66 and 67,
// after the 64 words of the two card kinds.
void MainMenu::buildNameQuad(GpuPrimitive& quad, s32 slot, s32 position, bool isGear)
{
    if (!menuFiles)
        return;
    const ScreenPoint at = pointAt(menuFiles->mainTables.block151636, kNamePlates + 2 * static_cast<size_t>(position));
    // 48 is half of a gear name's 96 pixels and centres it. With a known main module the gear's
    // name starts 36 pixels left of the place, as a member's does.
    const s32 left = isGear && !menuFiles->isKnownMainModule ? 48 : 36;
    setNameQuad(quad, isGear ? kGearNameRows + slot : slot, nameIndexOf(slot, isGear), at.x - left, at.y,
                isGear ? kGearNameWidth : kMemberNameWidth);
}

} // namespace corvath
