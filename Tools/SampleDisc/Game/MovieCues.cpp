// The sound cues of movies that play inside the field. Only the first set has any, and its effects are those of the
// one cue file on the disc.
#include "field/MovieCues.h"

#include "Formats/DiscBuilder.h"

namespace sample {

void addMovieCues(DiscBuilder& disc)
{
    using namespace corvath;

    std::vector<u32> entries{kEndOfCueSet};
    for (const MovieCue cue : {MovieCue{4, 0, 0}, MovieCue{24, 0, 2}})
        entries.push_back(static_cast<u32>(cue.frame | cue.effect << 16 | cue.slot / 2 << 24));
    entries.insert(entries.end(), kUsaMovieCueTable.setCount, kEndOfCueSet);

    MemoryImage& program = disc.program(kUsaMovieCueTable.file);
    program.place("the movie cues", program.addressOf(kUsaMovieCueTable.offset), entries);
}

} // namespace sample
