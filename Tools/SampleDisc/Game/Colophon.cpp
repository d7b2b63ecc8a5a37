// A note for whoever opens the disc with other tools.
#include "Formats/DiscBuilder.h"

namespace sample {

void addColophon(DiscBuilder& disc)
{
    const std::string text = concat("Disc ", disc.discNumber(), " of Corvath's sample game.\r\n",
                                    "Everything on it is original and was made by Tools/SampleDisc.\r\n");
    disc.addNamedFile("README.TXT", Bytes(text.begin(), text.end()));
}

} // namespace sample
