#include "sound/movie/MovieBitstream.h"

#include "base/ByteReader.h"
#include "sound/movie/CoefficientCodes.h"
#include "sound/movie/Mdec.h"

namespace corvath {

namespace {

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
        used_ += count;
    }

    u32 read(u32 count)
    {
        const u32 bits = peek(count);
        drop(count);
        return bits;
    }

    bool overran() const { return used_ > 8 * bytes_.size(); }

private:
    static constexpr size_t kRefillWords = 3;

    /// Three more words behind those held.
    void refill()
    {
        u64 words = 0;
        for (size_t word = 0; word < kRefillWords; ++word)
            words = words << 16 | wordAt(offset_ + 2 * word);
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
    u64 used_ = 0;
};

/// Up to and with the block's end. False at bits that are no code.
bool readCoefficients(WordBits& bits, std::vector<u16>& codes)
{
    for (;;) {
        CodeEntry entry = kCodeTables.shortCodes[bits.peek(kShortBits)];
        if (entry.kind == CodeKind::Invalid && bits.read(kLongZeros) == 0)
            entry = kCodeTables.longCodes[bits.peek(kLongBits)];
        if (entry.kind == CodeKind::Invalid)
            return false;
        bits.drop(entry.length);
        codes.push_back(entry.kind == CodeKind::Escape ? bits.read(16) : entry.mdecCode);
        if (entry.kind == CodeKind::EndOfBlock)
            return true;
    }
}

} // namespace

Result<std::vector<u16>> decodeMovieBitstream(ByteSpan frame, s32 width, s32 height)
{
    ByteReader in(frame);
    const auto header = in.read<MovieBitstreamHeader>();
    if (header.magic != MovieBitstreamHeader::kMagic)
        return failure("not a movie frame bitstream");
    if (header.version != MovieBitstreamHeader::kVersion)
        return failure("unsupported movie bitstream version ", header.version);
    if (!isWholeMacroblocks(width, height))
        return failure("a movie picture is made of whole 16x16 macroblocks");

    const u64 blockCount = kBlocksPerMacroblock * (width / kMacroblockSide) * (height / kMacroblockSide);
    WordBits bits(in.rest());
    std::vector<u16> codes;
    codes.reserve(2 * frame.size());
    for (u64 block = 0; block < blockCount; ++block) {
        const u32 level = bits.read(kDcLevelBits);
        if (level == kEndOfFrameLevel)
            return failure("the frame's data ends after ", block, " blocks");
        codes.push_back(makeMdecCode(header.scale, level));
        if (!readCoefficients(bits, codes))
            return failure("invalid coefficient code in block ", block);
        if (bits.overran())
            return failure("the frame's data ends inside block ", block);
    }
    return codes;
}

} // namespace corvath
