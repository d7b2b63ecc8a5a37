// What the window says while the games folder holds no disc to play.
#pragma once

#include "disc/identity/DiscScan.h"

namespace corvath {

std::string DiscSearchText(const std::string& gamesFolder, const DiscSet& discs,
                           std::span<const DiscReportLine> problems);

} // namespace corvath
