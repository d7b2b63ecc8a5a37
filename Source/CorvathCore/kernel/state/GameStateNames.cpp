/*
 * Both lookups turn their argument into a byte offset in the state's block and check only that it
 * lies inside, so no table's length limits them.
 */
#include "kernel/state/GameStateNames.h"

#include "kernel/state/GameState.h"

namespace corvath {

ByteSpan GameStateNames::nameText(u32 index) const
{
    const size_t offset = index * kNameSize;
    return offset < kStateBlockSize ? game_->block().subspan(offset) : ByteSpan{};
}

u8 GameStateNames::stateByte(u32 position) const
{
    const size_t offset = offsetof(StateBlock, tail) + offsetof(StateBlockTail, party) - kFirstPartySlot + position;
    return position >= kFirstPartySlot && offset < kStateBlockSize ? game_->block()[offset] : kEmptySlot;
}

} // namespace corvath
