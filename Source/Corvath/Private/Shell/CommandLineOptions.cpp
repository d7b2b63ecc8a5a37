/*
 * Answers a command line before the game starts: a request for help comes first, then the first
 * unknown argument is reported, and otherwise the empty result lets the game start.
 */
#include "Shell/CommandLineOptions.h"

#include "Platform/System/CommandLine.h"

#include <array>
#include <ostream>

namespace corvath {

namespace {

constexpr std::array<std::string_view, 3> HelpSwitches{"--help", "-help", "-h"};

constexpr std::string_view Usage = R"(Usage: Corvath [-Games=FOLDER] [-nullrhi] [-unattended]

  -Games=FOLDER  plays the disc images (BIN/CUE, CHD, ISO or IMG) in FOLDER; without it, those in the
                 folder Games beside the executable. A relative FOLDER is taken from the executable's folder.
  -nullrhi       runs without a window.
  -unattended    never pauses, even while the window is in the background.
  --help         shows this, and ends.
)";

} // namespace

std::string CommandLineUsage()
{
    return std::string(Usage);
}

std::optional<int> AnswerCommandLine(const platform::CommandLine& commandLine, std::ostream& out, std::ostream& errors)
{
    // Looked for before unknown arguments, so `--help -foo` prints the usage and returns 0, not 2.
    for (const std::string_view help : HelpSwitches)
        if (commandLine.hasSwitch(help)) {
            out << CommandLineUsage();
            return 0;
        }
    // The help switches need no place here, since a command line with one of them has already
    // returned.
    constexpr std::array<std::string_view, 2> Switches{NoWindowSwitch, UnattendedSwitch};
    constexpr std::array<std::string_view, 1> Prefixes{GamesOption};
    const std::vector<std::string> unknown = commandLine.unknownArguments(Switches, Prefixes);
    if (unknown.empty())
        return std::nullopt;
    // Only the first unknown argument is named, even when there are several.
    errors << "Corvath does not know the option \"" << unknown.front() << "\". Corvath --help lists its options.\n";
    return 2;
}

} // namespace corvath
