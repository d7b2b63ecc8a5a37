/*
 * Finds the new-game file on the disc and builds a state from its first kStateBlockSize bytes,
 * ignoring anything after them. A missing or short file gives a failure.
 */
#include "kernel/state/NewGame.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "text/tables/KernelNameTables.h"

namespace corvath {

Result<GameState> GameState::fromNewGameFile(ByteSpan file, const KernelNameTables& names)
{
    constexpr u8 kFirstMenuCursor = 6;
    if (file.size() < kStateBlockSize)
        return failure("the new-game file is too short");

    GameState game;
    game.setBlock(file.first<kStateBlockSize>());
    // The block now holds the file's glyph indices where the names belong, so each name is read as
    // NameIndices and overwritten in place with game text.
    for (NameText& name : game.block_.names)
        CORVATH_ASSIGN(name, nameToGameText(std::bit_cast<NameIndices>(name), kNewGameNameEnd, names));
    game.headerKind = kFirstMenuCursor;
    return game;
}

Result<GameState> readNewGameState(const DiscImage& disc, const DiscFileIndex& index, const KernelNameTables& names)
{
    const DiscFileRecord* record = index.find(kMenuDirectory, kNewGameFile);
    if (!record)
        return failure("the disc lacks the new-game file");
    CORVATH_TRY(file, disc.readFile(*record));
    return GameState::fromNewGameFile(file, names);
}

} // namespace corvath
