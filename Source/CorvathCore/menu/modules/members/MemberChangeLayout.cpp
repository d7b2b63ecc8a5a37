/*
 * Copies the raw table blocks into the typed layout, with `readValues` picking every entry by a
 * start index and a stride, so the drawing code never needs to know how the blocks are packed.
 */
#include "menu/modules/members/MemberChangeLayout.h"

#include "menufiles/ModuleTables.h"

namespace corvath {

namespace {

template <typename T, size_t N, typename Block>
void readValues(std::array<T, N>& values, const Block& block, size_t first = 0, size_t stride = 1)
{
    for (size_t k = 0; k < N; ++k)
        values[k] = block.template at<T>(first + stride * k);
}

} // namespace

MemberChangeLayout readMemberChangeLayout(const MemberChangeTables& tables)
{
    MemberChangeLayout layout;
    readValues(layout.cursorX, tables.block24992);
    readValues(layout.cursorY, tables.block24992, MemberChangeLayout::kCursorPlaces);
    readValues(layout.party.x, tables.block25132);
    readValues(layout.party.y, tables.block25272);
    readValues(layout.bench.x, tables.block25064);
    readValues(layout.bench.y, tables.block25204);
    readValues(layout.partFrames, tables.block25564);
    readValues(layout.nameX, tables.block25412);
    // The index counts 16-bit halves, so a stride of 2 takes halves 0, 2, 4 and so on, one from
    // each 32-bit word.
    readValues(layout.nameY, tables.block25488, 0, 2);
    for (size_t k = 0; k < layout.labelTexts.size(); ++k)
        layout.labelTexts[k] = static_cast<u8>(tables.block25600[0] >> (8 * k));
    return layout;
}

} // namespace corvath
