/*
 * Packs the gear shop's module tables into one run of bytes and reads such a run back into a
 * GearShopLayout. gearShopLayoutBytes appends the blocks in the order forEachBlock hands them
 * over, with no padding or lengths between them, and readGearShopLayout takes the values off in a
 * fixed order with a single ByteReader. Nothing in the bytes names a field, so the order, element
 * widths and counts must agree on both sides.
 */
#include "menu/modules/gearshop/GearShopLayout.h"

#include "base/ByteReader.h"
#include "menufiles/ModuleTables.h"

namespace corvath {

namespace {

template <typename T, size_t N>
void readArray(ByteReader& in, std::array<T, N>& values)
{
    for (T& value : values)
        value = in.read<T>();
}

// Each sprite group is stored as three whole arrays, all frames, then all x, then all y, not
// sprite by sprite.
template <size_t N>
void readSprites(ByteReader& in, GearShopSprites<N>& sprites)
{
    readArray(in, sprites.frames);
    readArray(in, sprites.x);
    readArray(in, sprites.y);
}

void readEntries(ByteReader& in, std::array<CommandEntry, 4>& entries)
{
    for (CommandEntry& entry : entries) {
        entry.labelFrame = in.read<u32>();
        entry.shadowFrame = in.read<u32>();
    }
}

template <size_t Offset, size_t Length>
void appendBlock(Bytes& bytes, const ModuleBlock<Offset, Length>& block)
{
    bytes.insert(bytes.end(), block.bytes.begin(), block.bytes.end());
}

template <typename T, size_t Offset, size_t Count>
void appendBlock(Bytes& bytes, const ModuleArray<T, Offset, Count>& block)
{
    for (const T value : block.values) {
        // Writes the low byte first whatever the machine: a 16-bit 0x1234 becomes 34 12, and -2
        // becomes FE FF.
        for (size_t k = 0; k < sizeof(T); ++k)
            bytes.push_back(static_cast<u8>(value >> (8 * k)));
    }
}

} // namespace

Bytes gearShopLayoutBytes(const GearShopTables& tables)
{
    Bytes bytes;
    GearShopTables copy = tables;
    copy.forEachBlock([&](const auto&... blocks) { (appendBlock(bytes, blocks), ...); });
    return bytes;
}

// Each read starts where the last one ended, so moving, adding or resizing one field shifts every
// field after it.
GearShopLayout readGearShopLayout(ByteSpan bytes)
{
    GearShopLayout layout;
    ByteReader in(bytes);
    readArray(in, layout.cursorX);
    readArray(in, layout.cursorY);
    readEntries(in, layout.topEntries);
    for (std::array<CommandEntry, 4>& row : layout.pageEntries)
        readEntries(in, row);
    readArray(in, layout.topTexts);
    readArray(in, layout.saleBuyTexts);
    readArray(in, layout.workTexts);
    readArray(in, layout.listHeadTexts);
    readArray(in, layout.topLabelOffsets);
    readArray(in, layout.saleBuyLabelOffsets);
    readArray(in, layout.workLabelOffsets);
    readArray(in, layout.choiceX);
    readArray(in, layout.choiceY);
    readArray(in, layout.startTexts);
    readArray(in, layout.faceX);
    readSprites(in, layout.buySprites);
    readSprites(in, layout.fitSprites);
    readSprites(in, layout.saleSprites);
    readArray(in, layout.totalsX);
    readArray(in, layout.totalsY);
    readArray(in, layout.gearDepths);
    readArray(in, layout.gearHeights);
    readArray(in, layout.gearTurns);
    readArray(in, layout.arrowX);
    // The nested loops read the innermost arrays one after another: all frames of the first
    // emitter, then those of the next.
    for (auto& emitter : layout.emitterFrames) {
        for (std::array<u16, 4>& frame : emitter)
            readArray(in, frame);
    }
    readArray(in, layout.motionPick);
    readArray(in, layout.emitterX);
    for (std::array<s16, 6>& ys : layout.emitterY)
        readArray(in, ys);
    readArray(in, layout.flashX);
    readArray(in, layout.flashY);
    readArray(in, layout.triadX);
    readArray(in, layout.triadY);
    readArray(in, layout.panelFrames);
    readArray(in, layout.panelX);
    readArray(in, layout.panelY);
    for (std::array<s16, 2>& place : layout.panelNumbers)
        readArray(in, place);
    readArray(in, layout.pilotList);
    return layout;
}

} // namespace corvath
