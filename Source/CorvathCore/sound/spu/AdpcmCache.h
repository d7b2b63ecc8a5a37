// Blocks that the voices have decoded lately, shared by all of them. Voices that play one instrument walk the same
// blocks from the same histories, a chord's notes at their own pitches, so each block is decoded once for them all.
#pragma once

#include "sound/spu/Adpcm.h"

#include <algorithm>
#include <cstring>

namespace corvath {

class AdpcmCache {
public:
    using Block = std::array<u8, kAdpcmBlockSize>;

    /// As `decodeAdpcmBlock` would decode `block` from `history`. `place` is where the block lies; it only spreads
    /// the blocks over the cache.
    void decode(u32 place, const Block& block, AdpcmHistory& history, std::span<s16, kAdpcmBlockSamples> samples)
    {
        const size_t slot = slotOf(place, history);
        Key& key = keys_[slot];
        std::array<s16, kAdpcmBlockSamples>& decoded = samples_[slot];
        // An entry is the whole of its inputs and its outputs. One never written holds the block of sixteen zeros
        // decoded from silence, which is silence.
        if (key.block != block || key.before != history) {
            key.block = block;
            key.before = history;
            decodeAdpcmBlock(block, history, decoded);
            key.after = history;
        } else {
            history = key.after;
        }
        // Of a fixed size, and never overlapping, so that the compiler copies it in a few moves.
        std::memcpy(samples.data(), decoded.data(), sizeof decoded);
    }

private:
    /// A sample walked again after its loop comes from other histories, so its blocks take a few slots each. With
    /// fewer, the voices of a chord push each other's blocks out before the slower ones reach them.
    static constexpr size_t kSlots = 4096;

    /// What finds an entry, apart from its samples: a voice walking on reads the keys of one block after another,
    /// and each key's history finds the next, so the keys lie close together, two to a cache line.
    struct Key {
        Block block{};
        AdpcmHistory before;
        AdpcmHistory after;
    };

    /// The slots of the blocks that lie one after another in sound RAM lie one after another too, so that a voice
    /// walking on finds its next blocks beside the last. Each block has its own few slots, which the history picks:
    /// a block played again after its sample loops starts from another.
    static constexpr u32 kSlotsOfABlock = 4;
    /// The low bits of the last two samples are the noisiest, and a few steps of mixing them are all that stands
    /// between one block's decoding and the search for the next.
    static size_t slotOf(u32 place, const AdpcmHistory& history)
    {
        const u32 mixed = static_cast<u32>(history.s1 ^ history.s2 >> 2);
        // A place counts sound RAM's units of 8 bytes, two to a block.
        return (place / 2 * kSlotsOfABlock + mixed % kSlotsOfABlock) % kSlots;
    }

    std::array<Key, kSlots> keys_{};
    std::array<std::array<s16, kAdpcmBlockSamples>, kSlots> samples_{};
};

} // namespace corvath
