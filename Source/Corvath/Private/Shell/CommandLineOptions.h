// The options that the program takes on its command line, and its answer to a command line that asks for them or
// names one that it does not know.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class CommandLine;
}

namespace corvath {

/// The folder of the disc images, as "-Games=FOLDER".
inline constexpr std::string_view GamesOption = "-Games=";
/// No window, no pictures.
inline constexpr std::string_view NoWindowSwitch = "-nullrhi";
/// The game never pauses, even while its window is in the background.
inline constexpr std::string_view UnattendedSwitch = "-unattended";

/// What `--help` prints.
std::string CommandLineUsage();

/// The exit status when the program should end at once: 0 once the usage is printed on `out`, because the command
/// line asked for it; 2 once `errors` says which argument the program does not know. None when the game may start.
std::optional<int> AnswerCommandLine(const platform::CommandLine& commandLine, std::ostream& out, std::ostream& errors);

} // namespace corvath
