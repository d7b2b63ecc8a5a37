// Tells which release a disc holds from the name and the digest of its boot executable. Only known executables are
// played, since their tables are read at fixed addresses.
#pragma once

#include "base/Result.h"
#include "disc/identity/DiscRelease.h"

namespace corvath {

class KnownDigests;
struct DiscImage;

constexpr std::string_view kUsaDisc1Executable = "SLUS_081.52";
constexpr std::string_view kUsaDisc2Executable = "SLUS_081.57";
constexpr std::string_view kJpnDisc1Executable = "SLPS_093.40";
constexpr std::string_view kJpnDisc2Executable = "SLPS_093.41";

struct DiscIdentity {
    DiscRelease release = DiscRelease::UsaDisc1;
    u8 discNumber = 1;
    std::string_view label;

    /// A fan translation or another changed executable.
    bool patchedCopy = false;
    bool japaneseCommands = false;

    /// Whether the translation packs apply to it.
    bool takesTranslation = false;
};

/// By the disc's own `knownDigests`.
Result<DiscIdentity> identifyDisc(const DiscImage& disc);

Result<DiscIdentity> checkKnownExecutable(std::string_view name, const Bytes& executable, const KnownDigests& digests);

} // namespace corvath
