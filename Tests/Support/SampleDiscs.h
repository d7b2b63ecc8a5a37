// The sample discs that the build writes. A test folder that uses them LINKS SampleFormats and NEEDS SampleGames.
#pragma once

#include "Formats/OpenedDisc.h"
#include "Support/TestFiles.h"

namespace corvath::test {

inline std::filesystem::path sampleGamesFolder()
{
    return buildFolder() / "sample" / "Games";
}

inline sample::OpenedDisc openSampleDisc(int discNumber = 1)
{
    return sample::openDiscInFolder(sampleGamesFolder(), discNumber);
}

} // namespace corvath::test
