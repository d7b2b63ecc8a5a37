/*
 * Turns the disc's own message tables into the expansion's text documents and writes them out as a
 * mod folder. Two field maps and the battle event archive are read first, because each retold line
 * is given the window size of the message it replaces. The documents are gathered in memory as
 * pairs of file name and text, and the writer then puts them in `disc2`, below `mod.txt`.
 */
#include "Game/LamplightExpansion.h"

#include "Formats/BuildError.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "base/PlainFiles.h"
#include "battle/events/BattleEventArchive.h"
#include "field/map/MapArchive.h"
#include "text/tables/MessageTable.h"

namespace sample {
namespace {

/// The bandit's closing line, the third of his event's messages.
constexpr s32 kBanditLastLine = 2;

/// "message K anew size W L" with the window that the table gives the message, so that the new line fits it.
std::string anewLine(std::string_view prefix, ByteSpan table, s32 message, std::string_view text)
{
    // `message` counts from 0 and serves both the heading and the size lookups, so the two can't
    // drift apart. With prefix "msg" and message 0 the heading starts "message msg0 anew size";
    // the bandit's empty prefix gives "message 2 anew size".
    const MessageTable parsed = require(parseMessageTable(table));
    return concat("message ", prefix, message, " anew size ", u32{parsed.windowWidth(message)}, " ",
                  u32{parsed.windowLines(message)}, "\n{\n", text, "\n}\n");
}

} // namespace

std::vector<std::pair<std::string, std::string>> lamplightDocuments(const DiscImage& disc, const DiscFileIndex& index)
{
    const MapArchive meadow = require(readFieldMap(disc, index, kMeadowMap));
    const MapArchive closing = require(readFieldMap(disc, index, kClosingMap));
    // The bandit's document names battle event 0 and takes its window from `messages.at(0)`:
    // change both numbers together.
    const BattleEventArchive events = require(loadBattleEventArchive(disc, index));
    return {
        {"meadow.txt", concat("; The meadow's first line, told anew.\nmap ", kMeadowMap, "\n",
                              anewLine("msg", meadow.messageBytes, 0, kLamplightMeadowLine))},
        {"bandit.txt", concat("; The bandit runs from the lamp.\nbattle event 0\n",
                              anewLine("", events.messages.at(0), kBanditLastLine, kLamplightBanditLine))},
        {"closing.txt", concat("; The valley's last words, told anew.\nmap ", kClosingMap, "\n",
                               anewLine("msg", closing.messageBytes, 0, kLamplightClosingLine))},
        {"subtitles.txt", concat("subtitles\nstory ", kSecondDiscStory, " ", kLamplightSubtitle, "\n")},
        {"way-back.txt",
         concat("way back\nstory 0-4 to map ", kSquareMap, " entrance 0 story 2\nstory ", kClearedGameStory, " to map ",
                kSquareMap, " entrance 0 story ", kClearedGameStory, "\n")},
        {"world.txt",
         "; Marks the minimap's place 1 known: the island's own picture draws its places.\nworld map 1\ndot 1\n"},
    };
}

void writeLamplightExpansion(const std::filesystem::path& modsFolder, const DiscImage& disc, const DiscFileIndex& index)
{
    const std::filesystem::path folder = modsFolder / kLamplightFolder;
    const std::string description = "name Lamplight\nauthor The sample game\nversion 1\n";
    require(writeFileAtomically(folder / "mod.txt", asBytes(description)));
    // The loop's range is evaluated once, so all documents are built before the first is written,
    // though `mod.txt` is written before that.
    for (const auto& [file, text] : lamplightDocuments(disc, index))
        require(writeFileAtomically(folder / "disc2" / file, asBytes(text)));
}

} // namespace sample
