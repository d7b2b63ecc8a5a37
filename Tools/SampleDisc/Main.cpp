// Writes both discs of the sample game, and the digests that make Corvath recognise them, into a games folder, and
// the sample's mod and its Disc 2 expansion into the Mods folder beside it.
#include "Game/LamplightExpansion.h"
#include "Game/PebbleMod.h"
#include "Game/SampleGame.h"
#include "base/PlainFiles.h"

#include <cstdio>

namespace sample {
namespace {

// Builds each disc wholly in memory before writing it, and gathers both discs' digest and sprite
// lines as it goes, so the two shared lists can be written only once the loop is done.
void writeGamesFolder(const std::filesystem::path& folder)
{
    KnownDigests digests;
    KnownGearSprites gearSprites;
    for (const int number : {1, 2}) {
        DiscBuilder builder(number);
        addSampleGame(builder);
        const BuiltDisc disc = builder.build();
        const std::string name = concat("Sample (Disc ", number, ")");
        require(writeFileAtomically(folder / (name + ".bin"), disc.image));
        // The sheet names its image by bare file name, "Sample (Disc 1).bin" for disc 1, so the
        // pair must stay in the same folder.
        require(writeFileAtomically(folder / (name + ".cue"), asBytes(writeCueSheet(name + ".bin"))));
        digests.addLines(disc.digests.text());
        gearSprites.addLines(disc.gearSprites.text());
        if (number == 1) {
            // The mod is made from the disc just built, reopened from memory with that disc's own
            // digests, so it needs neither the files written above nor the combined list.
            const OpenedDisc opened = openDiscInMemory(disc.image, disc.digests);
            writePebbleMod(folder.parent_path() / "Mods", opened.image, opened.index);
        } else {
            const OpenedDisc opened = openDiscInMemory(disc.image, disc.digests);
            writeLamplightExpansion(folder.parent_path() / "Mods", opened.image, opened.index);
        }
    }
    // One list covers both discs, disc 1's lines first.
    const std::string text = "# The sample discs, written with them.\n" + digests.text();
    require(writeFileAtomically(folder / kKnownDigestsFileName, asBytes(text)));
    const std::string sprites = "# The sample discs' gear sprites, written with them.\n" + gearSprites.text();
    require(writeFileAtomically(folder / kKnownGearSpritesFileName, asBytes(sprites)));
}

} // namespace
} // namespace sample

int main(int argc, char** argv)
{
    // Exit codes: 2 for a wrong argument count, 1 for a build error, and 0 when main runs off its
    // end.
    if (argc != 2) {
        std::fputs("usage: SampleDisc GAMES_FOLDER\n", stderr);
        return 2;
    }
    try {
        sample::writeGamesFolder(argv[1]);
    } catch (const sample::BuildError& error) {
        std::fprintf(stderr, "SampleDisc: %s\n", error.what());
        return 1;
    }
}
