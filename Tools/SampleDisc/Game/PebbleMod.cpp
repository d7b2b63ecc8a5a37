#include "Game/PebbleMod.h"

#include "Formats/BuildError.h"
#include "Game/Actors.h"
#include "Game/Maps.h"
#include "base/PlainFiles.h"
#include "field/map/MapArchive.h"
#include "mapmods/MapTextWriter.h"

namespace sample {
namespace {

/// After her line the ground shakes a little for half a second, and she says where the pebble went.
constexpr std::string_view kChildTalk = R"(    HideFieldHud
    Message msg0 0
    WaitMessageClosed
    ShowFieldHud
    CameraShake #0 #3 #0 #6
    Wait #30
    CameraShake #0 #0 #0 #6
    HideFieldHud
    Message Landing 0
    WaitMessageClosed
    ShowFieldHud
    End
)";

/// The text with the stretch from `first` up to `last` (both kept) put in place of what stood between them.
std::string replacedBetween(std::string text, std::string_view first, std::string_view last, std::string_view what)
{
    const size_t from = text.find(first);
    const size_t to = from == std::string::npos ? from : text.find(last, from + first.size());
    if (to == std::string::npos)
        refuse("the exported square lacks '", first, "' before '", last, "'");
    return text.replace(from + first.size(), to - from - first.size(), what);
}

} // namespace

std::string pebbleMapText(const DiscImage& disc, const DiscFileIndex& index)
{
    const MapArchive square = require(readFieldMap(disc, index, kSquareMap));
    std::string text = require(writeWholeMapText(kSquareMap, square.scriptBytes, square.messageBytes));
    text = replacedBetween(std::move(text), "message msg0 size 64 2\n{\n", "\n}\n", kPebbleLine);
    const std::string landing = concat("\nmessage Landing\n{\n", kPebbleLanding, "\n}\n");
    text.insert(text.find("\nactors "), landing);
    return replacedBetween(std::move(text), concat("actor ", square::Child, " script 2:\n"), "\nactor ",
                           kChildTalk.substr(0, kChildTalk.size() - 1));
}

void writePebbleMod(const std::filesystem::path& modsFolder, const DiscImage& disc, const DiscFileIndex& index)
{
    const std::filesystem::path folder = modsFolder / kPebbleModFolder;
    const std::string description = "name Pebble in the Well\nauthor The sample game\nversion 1\n";
    require(writeFileAtomically(folder / "mod.txt", asBytes(description)));
    require(writeFileAtomically(folder / "disc2" / kPebbleMapFile, asBytes(pebbleMapText(disc, index))));
}

} // namespace sample
