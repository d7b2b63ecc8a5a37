// Reaches into a game state by the offsets of the stored format, to check the named accessors against it.
#pragma once

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath::test {

constexpr size_t characterOffset(size_t id)
{
    return 620 + 164 * id;
}

template <typename T>
T peek(const GameState& game, size_t offset)
{
    return loadAt<T>(game.block(), offset);
}

template <typename T>
void poke(GameState& game, size_t offset, std::type_identity_t<T> value)
{
    std::array<u8, kStateBlockSize> bytes;
    std::ranges::copy(game.block(), bytes.begin());
    storeAt<T>(bytes, offset, value);
    game.setBlock(bytes);
}

} // namespace corvath::test
