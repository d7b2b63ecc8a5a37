// Documents of the kinds an expansion holds, small enough to read at a glance, and a folder to lay them out in.
#pragma once

#include "Support/TestFiles.h"
#include "base/Sha1.h"

#include <string>

namespace corvath::test {

inline const std::string kPatchOfTheSquare = "map 1\nmessage msg0 anew\n{\nThe well is deep.\n}\n";
inline const std::string kBattleChanges = "battle event 0\nmessage 2 from page 1 after\n{\nAt last!\n}\n";
inline const std::string kWorldMap = "world map 1\ndot 4\nvehicle away at story 10-20\n";
inline const std::string kWayBack = "way back\nstory 0-100 to map 1 entrance 0 story 5\n";
inline const std::string kSubtitles = "subtitles\nstory 10 The long walk\nstory 20 Home\n";

/// A whole battle table for event 0 as the text gives it, written for the table with the digest.
inline std::string wholeBattleText(const Sha1Digest& table, std::string_view message = "A")
{
    return "battle event 0 whole\ndisc " + sha1Hex(table) + "\nmessage 0 size 8 1\n{\n" + std::string(message) +
           "\n}\n";
}

} // namespace corvath::test
