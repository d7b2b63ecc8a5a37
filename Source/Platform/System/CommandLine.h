// The program's arguments, read as switches: "-name" and "-Name=value", in either case.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CommandLine {
public:
    CommandLine() = default;
    /// The arguments after the program's own name.
    explicit CommandLine(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

    /// `name` is written as on the command line: "-nullrhi".
    bool hasSwitch(std::string_view name) const;

    /// The value of the first argument that begins with `prefix` ("-Games="); none when it is empty. The shell has
    /// split the arguments already, so a value runs to the end of its argument, blanks and all. Blanks after the
    /// '=' are skipped, and double quotes that reached the program enclose the value.
    std::optional<std::string> value(std::string_view prefix) const;

    /// The arguments that are none of `switches` and begin with none of `prefixes`, leaving out the arguments that
    /// such a value runs on into, as `value` reads it.
    std::vector<std::string> unknownArguments(std::span<const std::string_view> switches,
                                              std::span<const std::string_view> prefixes) const;

private:
    std::vector<std::string> arguments_;
};

} // namespace platform
