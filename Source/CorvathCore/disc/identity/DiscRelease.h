// The releases of the game's discs, and what the rest of the core asks of one.
#pragma once

#include "base/Types.h"

#include <string_view>

namespace corvath {

/// An undub disc is the USA release with the Japanese voices.
enum class DiscRelease : u8 { UsaDisc1, UsaDisc2, UsaUndubDisc1, UsaUndubDisc2, JpnDisc1, JpnDisc2 };

/// Also the name of the release's asset folder. Empty for a value that is no release.
constexpr std::string_view releaseName(DiscRelease release)
{
    switch (release) {
    case DiscRelease::UsaDisc1: return "usa.disc1";
    case DiscRelease::UsaDisc2: return "usa.disc2";
    case DiscRelease::UsaUndubDisc1: return "usa.undub.disc1";
    case DiscRelease::UsaUndubDisc2: return "usa.undub.disc2";
    case DiscRelease::JpnDisc1: return "jpn.disc1";
    case DiscRelease::JpnDisc2: return "jpn.disc2";
    }
    return {};
}

constexpr u8 discNumberOf(DiscRelease release)
{
    using enum DiscRelease;
    return release == UsaDisc2 || release == UsaUndubDisc2 || release == JpnDisc2 ? 2 : 1;
}

/// The releases that play: the USA discs and their undub copies.
constexpr bool isUsaRelease(DiscRelease release)
{
    return release < DiscRelease::JpnDisc1;
}

/// The release whose addresses hold for the tables inside this one's programs.
constexpr DiscRelease tableReleaseOf(DiscRelease release)
{
    if (!isUsaRelease(release))
        return release;
    return discNumberOf(release) == 1 ? DiscRelease::UsaDisc1 : DiscRelease::UsaDisc2;
}

} // namespace corvath
