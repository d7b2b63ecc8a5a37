/*
 * Checks how an expansion's map mods are applied when a field map is loaded. A load first asks
 * discMapNumberFor which disc map lies beneath the wanted number, reads that map's files and
 * passes them to applyMapMods, which returns the scripts to play and may change the files in
 * place. A mod that does not suit the map is listed in `notOn` and the disc's map plays instead,
 * while one that cannot be built gives an error naming it.
 */
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "base/ByteWriter.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "field/map/MapFixes.h"
#include "kernel/settings/FixSettings.h"
#include "mapmods/MapModLoad.h"
#include "mapmods/MapTextWriter.h"

#include <gtest/gtest.h>

namespace corvath::test {

namespace {

constexpr u32 kSquare = 1;

/// The square as the disc has it, and the same map with the mods of an expansion laid on.
struct SquareLoad {
    // One sample disc serves all loads of a test. `files` holds what the latest load left behind,
    // and `notOn` is not emptied between loads.
    sample::OpenedDisc disc = openSampleDisc();
    MapArchive files = readFieldMap(disc.image, disc.index, kSquare).value();
    FieldFixes fixes;
    Disc2Expansion expansion;
    MapModsNotOn notOn;

    // `notOn` refers to the entries of `expansion.maps` by address, so mods are added before the
    // load whose result is checked.
    void add(std::string_view text, std::string name = "Tale/disc2/square.txt")
    {
        expansion.maps.push_back({.name = std::move(name), .mod = readMapMod(text).value()});
    }

    Result<EventScriptImage> load(u32 map, bool withExpansion = true)
    {
        const MapModContext context{.expansion = withExpansion ? &expansion : nullptr, .fixes = &fixes};
        // Read afresh for every load, because an earlier one may have put a mod's messages or
        // battle block into `files`.
        files = readFieldMap(disc.image, disc.index, discMapNumberFor(map, context)).value();
        return applyMapMods(map, files, disc.image, disc.index, context, notOn);
    }

    // Exports whatever `files` holds at the moment, so call it while that is still the disc's own
    // map.
    std::string wholeText() const { return writeWholeMapText(kSquare, files.scriptBytes, files.messageBytes).value(); }
};

/// The first line of the square's scripts that holds `word`, with what follows it.
std::string replacedLine(std::string text, std::string_view word, std::string_view replacement)
{
    // The word must occur in the text. If it does not, the search for the line start runs from the
    // end and the last line is replaced.
    const size_t at = text.find(word);
    // On the first line rfind finds no newline, and npos + 1 wraps to 0, the right start.
    const size_t start = text.rfind('\n', at) + 1;
    return text.replace(start, text.find('\n', at) - start, replacement);
}

} // namespace

TEST(MapModLoad, WithoutAnExpansionPlaysTheDiscsScriptsWithTheFixesOfTheMapsOwnNumber)
{
    // Builds a section by hand: 128 filler bytes, the actor count and 32 entries of two bytes for
    // each of the two actors, so the bytecode starts at 128 + 4 + 2 * 64 = 260.
    const auto section = [](ByteSpan bytecode) {
        ByteWriter out;
        out.fill(128);
        out.write<u32>(2);
        for (int actor = 0; actor < 2; ++actor) {
            const u16 entries[32] = {0, 0, 0, 0, 409, 428, 0, 0, 464};
            out.array<u16>(entries);
        }
        out.bytes(bytecode);
        return out.take();
    };
    Bytes bytecode(2400);
    // With the low byte first, these are jumps to 0x01A1 = 417 and 0x01B4 = 436, each followed by
    // a zero byte.
    std::ranges::copy(Bytes{1, 0xA1, 1, 0, 1, 0xB4, 1, 0}, bytecode.begin() + 898);
    MapArchive files;
    files.scriptBytes = section(bytecode);
    const DiscImage disc;
    const DiscFileIndex index;
    const FieldFixes fixes;
    MapModsNotOn notOn;

    // The same bytes under another map number must come out untouched, since the fix belongs to
    // map 84.
    const Result<EventScriptImage> other = applyMapMods(85, files, disc, index, {.fixes = &fixes}, notOn);
    ASSERT_OK(other);
    EXPECT_EQ(Bytes(other->bytecode().begin(), other->bytecode().end()), bytecode);
    const Result<EventScriptImage> own = applyMapMods(84, files, disc, index, {.fixes = &fixes}, notOn);
    ASSERT_OK(own);
    // Both targets are now 8 lower, 409 and 428, which are the starts given by entries 4 and 5
    // above.
    EXPECT_EQ(Bytes(own->bytecode().begin() + 898, own->bytecode().begin() + 906),
              (Bytes{1, 0x99, 1, 0, 1, 0xAC, 1, 0}));

    // Ends inside the filler, before the actor count, so the section cannot be parsed.
    files.scriptBytes.resize(100);
    EXPECT_EQ(applyMapMods(84, files, disc, index, {.fixes = &fixes}, notOn).error(),
              "its scripts, sprite files or messages cannot be read");
}

TEST(MapModLoad, AWholeMapAsExportedPlaysAsTheDiscsMap)
{
    SquareLoad square;
    const EventScriptImage disc = square.load(kSquare, false).value();
    const Bytes discMessages = square.files.messageBytes;
    square.add(square.wholeText());

    const Result<EventScriptImage> whole = square.load(kSquare);
    ASSERT_OK(whole);
    // Equal scripts alone would not show that the mod was used, as a mod left out also gives the
    // disc's map.
    EXPECT_TRUE(square.notOn.empty());
    EXPECT_EQ(*whole, disc);
    EXPECT_EQ(square.files.messageBytes, discMessages);
}

TEST(MapModLoad, AWholeMapWithOneEditedInstructionPlaysIt)
{
    SquareLoad square;
    const EventScriptImage disc = square.load(kSquare, false).value();
    const std::string text = square.wholeText();
    // Both instructions are a single byte, so the swap moves nothing and exactly one offset may
    // differ.
    square.add(replacedLine(text, "PlayerControl", "    DisableControls"));

    const Result<EventScriptImage> edited = square.load(kSquare);
    ASSERT_OK(edited);
    // Must hold before the loop, which indexes both bytecodes by the disc's length.
    ASSERT_EQ(edited->bytecodeLength(), disc.bytecodeLength());
    std::vector<size_t> changed;
    for (size_t at = 0; at < disc.bytecodeLength(); ++at) {
        if (edited->bytecode()[at] != disc.bytecode()[at])
            changed.push_back(at);
    }
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(edited->bytecode()[changed[0]], 0x15);
    EXPECT_EQ(disc.bytecode()[changed[0]], 0x0C);
}

TEST(MapModLoad, AWholeMapWrittenForAnotherDiscsMapDoesNotGoOn)
{
    SquareLoad square;
    const EventScriptImage disc = square.load(kSquare, false).value();
    const Bytes discMessages = square.files.messageBytes;
    std::string text = square.wholeText();
    // Skips the 5 characters of `disc ` and overwrites the first four digits of the digest, so the
    // mod names some other map.
    text.replace(text.find("disc ") + 5, 4, "0000");
    // The edit makes the mod visible: if it went on in spite of the digest, the scripts would
    // differ from the disc's.
    square.add(replacedLine(text, "PlayerControl", "    DisableControls"));

    const Result<EventScriptImage> played = square.load(kSquare);
    ASSERT_OK(played);
    ASSERT_EQ(square.notOn.size(), 1u);
    EXPECT_EQ(square.notOn[0], &square.expansion.maps[0]);
    EXPECT_EQ(*played, disc);
    EXPECT_EQ(square.files.messageBytes, discMessages);
}

TEST(MapModLoad, AMapOfItsOwnIsMadeFromADiscMap)
{
    SquareLoad square;
    const EventScriptImage disc = square.load(kSquare, false).value();
    const Bytes discMessages = square.files.messageBytes;
    std::string body = writeMapText(square.files.scriptBytes, square.files.messageBytes).value();
    // The text says that map 800 is made from map 1 but takes its encounters from map 2, so
    // scripts and battle block have different origins below.
    square.add("map 800 from 1\nencounters from 2\n" + body);

    EXPECT_EQ(discMapNumberFor(800, {.expansion = &square.expansion}), kSquare);
    // A number without a mod, or a load without an expansion, stands for itself.
    EXPECT_EQ(discMapNumberFor(801, {.expansion = &square.expansion}), 801u);
    EXPECT_EQ(discMapNumberFor(800, {}), 800u);
    const Result<EventScriptImage> own = square.load(800);
    ASSERT_OK(own);
    EXPECT_EQ(*own, disc);
    EXPECT_EQ(square.files.messageBytes, discMessages);
    EXPECT_EQ(square.files.battleBlock, readFieldMap(square.disc.image, square.disc.index, 2)->battleBlock);
}

TEST(MapModLoad, NamesTheMapModWhoseMapCannotBeBuilt)
{
    SquareLoad square;
    square.add("map 800 from 1\nactors 255\nactor 254 script 0:\n    End\n");
    EXPECT_EQ(square.load(800).error(), "Tale/disc2/square.txt: 255 script actors, more than the " +
                                            std::to_string(square.load(kSquare, false)->actorCount()) +
                                            " of field map 1");

    SquareLoad patched;
    // A patch fails with the same file name as a built map, but its message says that it was an
    // addition.
    patched.add("map 1\nPart1:\n    End\nentry 255 0 Part1\n");
    EXPECT_EQ(patched.load(kSquare).error(),
              "an addition to it: Tale/disc2/square.txt: a script of actor 255, which the map does not have");
}

TEST(MapModLoad, AMapLaidOverADiscMapTakesItsPatch)
{
    SquareLoad square;
    const EventScriptImage disc = square.load(kSquare, false).value();
    square.add("map 800 over 1\nmessage Aside\n{\nAside\n}\nPart1:\n    Message Aside 0\n    End\nentry 0 9 Part1\n");
    const Result<EventScriptImage> over = square.load(800);
    ASSERT_OK(over);
    EXPECT_TRUE(square.notOn.empty());
    // Part1 adds a four-byte Message and a one-byte End after the disc's code, so its entry is the
    // old length.
    EXPECT_EQ(over->bytecodeLength(), disc.bytecodeLength() + 5);
    EXPECT_EQ(over->entries[0][9], disc.bytecodeLength());
}

} // namespace corvath::test
