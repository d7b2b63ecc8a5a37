// The codes of a movie frame's bitstream, a code at a time, in the order the picture decoder takes them.
#pragma once

#include "sound/movie/CoefficientCodes.h"
#include "sound/movie/Mdec.h"
#include "sound/movie/MovieBitstream.h"

#include <bit>
#include <cstring>
#include <optional>
#include <string>

namespace corvath {

namespace bitstream {

enum class CodeKind : u8 { Invalid, Coefficient, EndOfBlock, Escape };

struct CodeEntry {
    CodeKind kind = CodeKind::Invalid;
    u8 length = 0;
    u16 mdecCode = 0;
};

/// One look-up finds a code of up to 13 bits with its sign. The longer ones all open with eight zeros, and are
/// looked up by the nine bits behind those.
constexpr u32 kShortBits = 13;
constexpr u32 kLongZeros = 8;
constexpr u32 kLongBits = 9;

struct CodeTables {
    std::array<CodeEntry, 1 << kShortBits> shortCodes{};
    std::array<CodeEntry, 1 << kLongBits> longCodes{};

    constexpr void add(CodeKind kind, u32 bits, u32 length, u16 mdecCode)
    {
        const bool isShort = length <= kShortBits;
        const u8 used = static_cast<u8>(isShort ? length : length - kLongZeros);
        const u32 spare = (isShort ? kShortBits : kLongBits) - used;
        for (u32 index = bits << spare; index < (bits + 1) << spare; ++index)
            (isShort ? shortCodes[index] : longCodes[index]) = {kind, used, mdecCode};
    }
};

constexpr CodeTables kCodeTables = [] {
    CodeTables tables;
    for (const CoefficientCode& code : kCoefficientCodes) {
        tables.add(CodeKind::Coefficient, code.bits << 1, code.length + 1, makeMdecCode(code.run, code.level));
        tables.add(CodeKind::Coefficient, code.bits << 1 | 1, code.length + 1, makeMdecCode(code.run, -code.level));
    }
    tables.add(CodeKind::EndOfBlock, kEndOfBlockCode.bits, kEndOfBlockCode.length, kMdecEndCode);
    tables.add(CodeKind::Escape, kEscapeCode.bits, kEscapeCode.length, 0);
    return tables;
}();

/// Past the end it gives zeros. The next bit is the window's highest, and at least 16 are held after a look.
class WordBits {
public:
    explicit WordBits(ByteSpan bytes) : bytes_(bytes) {}

    /// At most 16 bits.
    u32 peek(u32 count)
    {
        if (held_ < 16)
            refill();
        return static_cast<u32>(window_ >> (64 - count));
    }

    /// No more than were last peeked at.
    void drop(u32 count)
    {
        window_ <<= count;
        held_ -= count;
    }

    u32 read(u32 count)
    {
        const u32 bits = peek(count);
        drop(count);
        return bits;
    }

    /// The bits taken are those of the words read but for those still held.
    bool overran() const { return 8 * offset_ - held_ > 8 * bytes_.size(); }

private:
    static constexpr size_t kRefillWords = 3;

    /// Three more words behind those held.
    void refill()
    {
        u64 words = 0;
        if (offset_ + sizeof words <= bytes_.size()) [[likely]] {
            // Four words at once, the first of them in the lowest bits, turned round so that it is in the highest.
            std::memcpy(&words, &bytes_[offset_], sizeof words);
            words = std::rotl(words, 32);
            words = (words & 0x0000'FFFF'0000'FFFFu) << 16 | (words >> 16 & 0x0000'FFFF'0000'FFFFu);
            words >>= 16;
        } else {
            for (size_t word = 0; word < kRefillWords; ++word)
                words = words << 16 | wordAt(offset_ + 2 * word);
        }
        window_ |= words << (16 - held_);
        held_ += 16 * kRefillWords;
        offset_ += 2 * kRefillWords;
    }

    u16 wordAt(size_t offset) const
    {
        if (offset + 2 > bytes_.size())
            return 0;
        return static_cast<u16>(bytes_[offset] | bytes_[offset + 1] << 8);
    }

    ByteSpan bytes_;
    size_t offset_ = 0;
    u64 window_ = 0;
    u32 held_ = 0;
};

} // namespace bitstream

/// Gives each block's mean level and then its coefficient codes up to and with its end, block after block. Once it
/// meets bits that are no code, or the blocks are done, it gives no more; `error()` then says which it was.
class MovieBitstreamCodes {
public:
    MovieBitstreamCodes(ByteSpan bits, u8 scale, u64 blockCount) : bits_(bits), scale_(scale), blockCount_(blockCount)
    {
    }

    bool next(u16& code)
    {
        if (inBlock_) [[likely]]
            return nextCoefficient(code);
        return startBlock(code);
    }

    /// Why the codes stopped before the last block's end, if they did.
    const std::optional<std::string>& error() const { return error_; }

private:
    bool startBlock(u16& code)
    {
        if (block_ == blockCount_ || error_)
            return false;
        const u32 level = bits_.read(kDcLevelBits);
        if (level == kEndOfFrameLevel)
            return stop(failure("the frame's data ends after ", block_, " blocks"));
        code = makeMdecCode(scale_, level);
        inBlock_ = true;
        return true;
    }

    bool nextCoefficient(u16& code)
    {
        using namespace bitstream;
        CodeEntry entry = kCodeTables.shortCodes[bits_.peek(kShortBits)];
        if (entry.kind == CodeKind::Invalid && bits_.read(kLongZeros) == 0)
            entry = kCodeTables.longCodes[bits_.peek(kLongBits)];
        if (entry.kind == CodeKind::Invalid)
            return stop(failure("invalid coefficient code in block ", block_));
        bits_.drop(entry.length);
        code = entry.kind == CodeKind::Escape ? static_cast<u16>(bits_.read(16)) : entry.mdecCode;
        if (entry.kind == CodeKind::EndOfBlock) {
            if (bits_.overran())
                return stop(failure("the frame's data ends inside block ", block_));
            inBlock_ = false;
            ++block_;
        }
        return true;
    }

    [[gnu::cold]] bool stop(Failure failed)
    {
        error_ = std::move(failed.sentence);
        inBlock_ = false;
        return false;
    }

    bitstream::WordBits bits_;
    u8 scale_;
    u64 blockCount_;
    u64 block_ = 0;
    bool inBlock_ = false;
    std::optional<std::string> error_;
};

} // namespace corvath
