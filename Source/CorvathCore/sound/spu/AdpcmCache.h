// Blocks that the voices have decoded lately, shared by all of them. Voices that play one instrument walk the same
// blocks from the same histories, a chord's notes at their own pitches, so each block is decoded once for them all.
#pragma once

#include "sound/spu/Adpcm.h"

#include <algorithm>

namespace corvath {

class AdpcmCache {
public:
    using Block = std::array<u8, kAdpcmBlockSize>;

    /// As `decodeAdpcmBlock` would decode `block` from `history`. `place` is where the block lies; it only spreads
    /// the blocks over the cache.
    void decode(u32 place, const Block& block, AdpcmHistory& history, std::span<s16, kAdpcmBlockSamples> samples)
    {
        Entry& entry = entries_[slotOf(place, history)];
        // An entry is the whole of its inputs and its outputs. One never written holds the block of sixteen zeros
        // decoded from silence, which is silence.
        if (entry.block != block || entry.before != history) {
            entry.block = block;
            entry.before = history;
            decodeAdpcmBlock(block, history, entry.samples);
            entry.after = history;
        } else {
            history = entry.after;
        }
        std::copy(entry.samples.begin(), entry.samples.end(), samples.begin());
    }

private:
    /// A sample walked again after its loop comes from other histories, so its blocks take a few slots each. With
    /// fewer, the voices of a chord push each other's blocks out before the slower ones reach them.
    static constexpr size_t kSlots = 4096;

    struct Entry {
        Block block{};
        AdpcmHistory before;
        AdpcmHistory after;
        std::array<s16, kAdpcmBlockSamples> samples{};
    };

    /// The slots of the blocks that lie one after another in sound RAM lie one after another too, so that a voice
    /// walking on finds its next blocks beside the last. Each block has its own few slots, which the history picks:
    /// a block played again after its sample loops starts from another.
    static constexpr u32 kSlotsOfABlock = 4;
    static size_t slotOf(u32 place, const AdpcmHistory& history)
    {
        const u32 mixed = static_cast<u32>(history.s1) * 0x85EBCA77u ^ static_cast<u32>(history.s2) * 0xC2B2AE3Du;
        // A place counts sound RAM's units of 8 bytes, two to a block.
        return (place / 2 * kSlotsOfABlock + (mixed ^ mixed >> 16) % kSlotsOfABlock) % kSlots;
    }

    std::array<Entry, kSlots> entries_{};
};

} // namespace corvath
