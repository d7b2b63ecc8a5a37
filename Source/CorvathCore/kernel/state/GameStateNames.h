// Gives message windows the names that a game state holds.
#pragma once

#include "text/NameProvider.h"

namespace corvath {

class GameState;

/// As in the game, an index past the names or the party reads on into the state's block.
class GameStateNames final : public NameProvider {
public:
    explicit GameStateNames(const GameState& game) : game_(&game) {}

    /// From the name's first byte to the end of the block.
    ByteSpan nameText(u32 index) const override;
    u8 partySlotCharacter(u8 argument) const override { return stateByte(argument); }

    /// Position `kFirstPartySlot` is party slot 0; below it and past the block lies `kEmptySlot`.
    u8 stateByte(u32 position) const;

private:
    const GameState* game_;
};

} // namespace corvath
