// Raw LZMA, with no header, into a buffer of known size.
#pragma once

#include "base/Types.h"

#include <array>
#include <vector>

namespace corvath {

/// The chance, in 2048ths, that the next bit in some context is 0.
struct LzmaProbability {
    u16 value = 1024;
};

/// Every probability but those of the literals.
struct LzmaModel {
    template <size_t Count>
    using Probabilities = std::array<LzmaProbability, Count>;

    static constexpr size_t kStates = 12;
    static constexpr size_t kPositionStates = 16;

    struct Lengths {
        LzmaProbability choice;
        LzmaProbability choice2;
        std::array<Probabilities<8>, kPositionStates> low;
        std::array<Probabilities<8>, kPositionStates> mid;
        Probabilities<256> high;
    };

    std::array<Probabilities<kPositionStates>, kStates> isMatch;
    std::array<Probabilities<kPositionStates>, kStates> isRep0Long;
    Probabilities<kStates> isRep;
    Probabilities<kStates> isRep0;
    Probabilities<kStates> isRep1;
    Probabilities<kStates> isRep2;
    std::array<Probabilities<64>, 4> distanceSlots;
    Probabilities<115> specialPositions;
    Probabilities<16> align;
    Lengths matchLengths;
    Lengths repeatLengths;
};

/// The stream's properties, and storage that is kept from one hunk to the next.
struct LzmaDecoder {
    static constexpr size_t kProbabilitiesPerLiteralContext = 0x300;

    LzmaDecoder(u32 lc, u32 lp, u32 pb) : lc(lc), lp(lp), pb(pb), literals(kProbabilitiesPerLiteralContext << (lc + lp))
    {
    }

    /// How many bits of the previous byte, and of the position, choose a literal's context; and how many bits of
    /// the position choose every other.
    u32 lc;
    u32 lp;
    u32 pb;
    LzmaModel model;
    std::vector<LzmaProbability> literals;
    /// The hunk's input with zeros after it, as many as one symbol can read, so that no read inside a symbol is
    /// checked.
    std::vector<u8> paddedInput;
};

/// True only when the stream is sound, is used up and fills the output exactly. The end marker is optional.
bool decodeLzmaHunk(LzmaDecoder& decoder, ByteSpan input, std::span<u8> output);

} // namespace corvath
