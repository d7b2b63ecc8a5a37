/*
 * Joins the Shop module's separate table blocks into one run of bytes and reads the layout's
 * fields from it at fixed offsets. shopLayoutBytes does the joining and readShopLayout calls it,
 * so the order of the blocks and the offsets in shop_layout_at must agree. Fields are read one
 * value at a time because some begin off a four-byte boundary, such as topCaptionX at 186.
 */
#include "menu/modules/shop/ShopLayout.h"

#include "base/ByteReader.h"
#include "menufiles/ModuleTables.h"

#include <cstring>

namespace corvath {

namespace {

template <size_t Offset, size_t Length>
void appendBlock(Bytes& out, const ModuleBlock<Offset, Length>& block)
{
    out.insert(out.end(), block.bytes.begin(), block.bytes.end());
}

// Copies the typed values as they lie in memory, growing out first so that the copy has room.
template <typename T, size_t Offset, size_t Count>
void appendBlock(Bytes& out, const ModuleArray<T, Offset, Count>& block)
{
    const size_t at = out.size();
    out.resize(at + block.kLength);
    std::memcpy(out.data() + at, block.values.data(), block.kLength);
}

// One seek is enough, because each read moves the reader on to the next value.
template <typename T, size_t N>
void readInto(ByteReader& in, size_t at, std::array<T, N>& values)
{
    in.seek(at);
    for (T& value : values)
        value = in.read<T>();
}

void readEntries(ByteReader& in, size_t at, std::span<CommandEntry> entries)
{
    in.seek(at);
    for (CommandEntry& entry : entries) {
        entry.labelFrame = in.read<u32>();
        entry.shadowFrame = in.read<u32>();
    }
}

} // namespace

Bytes shopLayoutBytes(const ShopTables& tables)
{
    Bytes out;
    ShopTables copy = tables;
    // The fold over the comma appends the blocks strictly from left to right, which the fixed
    // offsets depend on.
    copy.forEachBlock([&](const auto&... blocks) { (appendBlock(out, blocks), ...); });
    return out;
}

ShopLayout readShopLayout(const ShopTables& tables)
{
    using namespace shop_layout_at;
    const Bytes bytes = shopLayoutBytes(tables);
    ByteReader in(bytes);
    ShopLayout layout;
    readInto(in, kPointerX, layout.pointerX);
    readInto(in, kPointerY, layout.pointerY);
    readEntries(in, kTopEntries, layout.topEntries);
    // A row is four entries of 8 bytes, so row 1, the sell categories, begins at 80 + 32 = 112.
    for (size_t row = 0; row < layout.commandPages.size(); ++row)
        readEntries(in, kCommandPages + 32 * row, layout.commandPages[row]);
    readInto(in, kTopCaptions, layout.topCaptions);
    readInto(in, kCategoryCaptions, layout.categoryCaptions);
    readInto(in, kListCaptions, layout.listCaptions);
    readInto(in, kTopCaptionX, layout.topCaptionX);
    readInto(in, kCategoryCaptionX, layout.categoryCaptionX);
    readInto(in, kSmallCursorX, layout.smallCursorX);
    readInto(in, kSmallCursorY, layout.smallCursorY);
    readInto(in, kScreenCaptions, layout.screenCaptions);
    readInto(in, kFaceX, layout.faceX);
    readInto(in, kBuyFrames, layout.buyFrames);
    readInto(in, kBuyX, layout.buyX);
    readInto(in, kBuyY, layout.buyY);
    readInto(in, kSellFrames, layout.sellFrames);
    readInto(in, kSellX, layout.sellX);
    readInto(in, kSellY, layout.sellY);
    readInto(in, kMoneyX, layout.moneyX);
    readInto(in, kMoneyY, layout.moneyY);
    return layout;
}

} // namespace corvath
