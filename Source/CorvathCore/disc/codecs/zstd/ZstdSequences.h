// The sequences section of a Zstandard block: how many literals to take, and which match follows them.
#pragma once

#include "disc/codecs/DecodeOutput.h"
#include "disc/codecs/zstd/FseTable.h"

namespace corvath {

class ZstdSequences {
public:
    ZstdSequences();

    /// Tables and repeat offsets carry over from block to block, but only within a frame.
    void resetFrame();

    /// Takes the rest of the block and writes the block's bytes. `out` is the frame's output alone.
    bool decodeZstdSequences(ByteReader& block, ByteSpan literals, DecodeOutput& out);

private:
    enum Field { LiteralLength, Offset, MatchLength, FieldCount };

    bool chooseTable(Field field, u32 mode, ByteReader& block);
    bool execute(ByteSpan stream, size_t count, ByteReader& literals, DecodeOutput& out);
    u32 resolveOffset(u32 offsetValue, bool withoutLiterals);

    std::array<FseTable, FieldCount> predefined_;
    std::array<FseTable, FieldCount> active_;
    std::array<bool, FieldCount> repeatable_{};
    /// The latest first.
    std::array<u32, 3> repeatOffsets_{};
};

} // namespace corvath
