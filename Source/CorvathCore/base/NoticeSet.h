// Faults in the game's data that play can carry on past, each told to the user once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvath {

class NoticeSet {
public:
    /// When set, no problem is tolerated.
    bool strict = false;

    /// Whether the caller may carry on. When it may not, it fails with a sentence of its own.
    bool report(std::string_view text);

    /// The texts first reported since the last call.
    std::vector<std::string> takePending();

private:
    std::vector<std::string> seen_;
    std::vector<std::string> pending_;
};

} // namespace corvath
