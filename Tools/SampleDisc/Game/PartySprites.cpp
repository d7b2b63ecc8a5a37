// The party's sprite files, which every map shares: one for each friend who can walk with it.
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Game/Figures.h"
#include "disc/files/GameDirectories.h"
#include "field/map/FieldArchive.h"

namespace sample {

void addPartySprites(DiscBuilder& disc)
{
    // The party's sprite numbers count from this file of the field's directory.
    constexpr u32 kFirstPartySpriteFile = 5;
    for (const FriendLook& friendLook : kFriendLooks)
        disc.addFile(kFieldDirectory, kFirstPartySpriteFile + friendLook.character,
                     packLzss(makeFigureSprite(friendLook.look)));
}

} // namespace sample
