// A disc with two files and a movie, for the tests of discs and of what is laid over them.
#pragma once

#include "Formats/DiscBuilder.h"

namespace corvath::test {

/// Bytes in which a shift by any number of sectors shows.
inline Bytes patternedBytes(size_t size, u8 first = 0)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<u8>(first + i % 251);
    return bytes;
}

/// Directory 4 has 3,000 bytes as its file 1 and 20,000 as its file 3. Movie 0 is nine pairs of a picture sector
/// and a sound sector, and is the last thing on the disc.
inline sample::DiscBuilder smallDisc(int discNumber = 1)
{
    sample::DiscBuilder disc(discNumber);
    disc.addFile(4, 1, patternedBytes(3000));
    disc.addFile(4, 3, patternedBytes(20000, 7));
    std::vector<sample::XaSector> movie;
    for (u8 i = 0; i < 9; ++i) {
        movie.push_back({1, 0, Submode::Video, 0, patternedBytes(2048, i)});
        movie.push_back({1, 2, {Submode::Audio, Submode::Form2}, 5, patternedBytes(2324, i)});
    }
    disc.addMovie(0, movie);
    return disc;
}

} // namespace corvath::test
