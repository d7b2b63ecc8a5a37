// The party's sprite files, which every map shares: one for each of the three friends.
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
    const FigureLook looks[] = {kWrenLook, kTobinLook, kIsaLook};
    for (u32 character = 0; character < std::size(looks); ++character)
        disc.addFile(kFieldDirectory, kFirstPartySpriteFile + character, packLzss(makeFigureSprite(looks[character])));
}

} // namespace sample
