/*
 * Hashes bytes in 64-byte blocks and converts digests to and from hexadecimal text and 64-bit
 * keys. Sha1::update hands whole blocks to takeBlocks, which tries the processor's SHA
 * instructions and otherwise runs the portable code; both advance the same five-word chain and
 * must agree. Bytes short of a block wait in the object for the next call. Sha1::finish sends its
 * padding through update, so an object serves for one message.
 */
#include "base/Sha1.h"

#include "base/ByteReader.h"
#include "base/Strings.h"

#include <algorithm>
#include <utility>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace corvath {

namespace {

constexpr size_t kKeyDigits = 16;

/// The round's mixing function plus its constant.
u32 mix(size_t round, u32 b, u32 c, u32 d)
{
    switch (round / 20) {
    // Takes the bit of c where b is set and that of d where it is clear.
    case 0: return (d ^ (b & (c ^ d))) + 0x5A827999;
    case 1: return (b ^ c ^ d) + 0x6ED9EBA1;
    // The majority of the three bits.
    case 2: return ((b & c) | (d & (b | c))) + 0x8F1BBCDC;
    default: return (b ^ c ^ d) + 0xCA62C1D6;
    }
}

void processBlock(std::array<u32, 5>& chain, const u8* block)
{
    // The schedule's last sixteen words, as a ring.
    std::array<u32, 16> words;
    for (size_t i = 0; i < words.size(); ++i, block += 4)
        words[i] = u32{block[0]} << 24 | u32{block[1]} << 16 | u32{block[2]} << 8 | block[3];

    auto [a, b, c, d, e] = chain;
#pragma GCC unroll 80
    for (size_t round = 0; round < 80; ++round) {
        u32& word = words[round % 16];
        // The slot still holds the word of 16 rounds ago; the others are those of 3, 8 and 14
        // rounds ago. Round 16 thus mixes slots 13, 8, 2 and 0 into slot 0.
        if (round >= 16)
            word = std::rotl(words[(round + 13) % 16] ^ words[(round + 8) % 16] ^ words[(round + 2) % 16] ^ word, 1);
        // Needs all five old values, so it is computed before they shift along.
        const u32 next = std::rotl(a, 5) + mix(round, b, c, d) + e + word;
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    chain = {chain[0] + a, chain[1] + b, chain[2] + c, chain[3] + d, chain[4] + e};
}

void takeBlocks(std::array<u32, 5>& chain, const u8* blocks, size_t count)
{
    // The instruction path leaves the chain untouched when it gives false, so the portable code
    // starts from the same state.
    if (count > 0 && !detail::sha1BlocksWithInstructions(chain, blocks, count))
        detail::sha1BlocksPortable(chain, blocks, count);
}

} // namespace

void Sha1::update(ByteSpan bytes)
{
    total_ += bytes.size();
    // Between calls waiting_ stays below 64. With 50 bytes waiting and 30 arriving, 14 complete
    // the block and 16 wait in turn.
    if (waiting_ > 0) {
        const size_t taken = std::min(bytes.size(), kBlockSize - waiting_);
        std::copy_n(bytes.begin(), taken, block_.begin() + waiting_);
        bytes = bytes.subspan(taken);
        waiting_ += taken;
        if (waiting_ < kBlockSize)
            return;
        takeBlocks(chain_, block_.data(), 1);
        waiting_ = 0;
    }
    // Whole blocks are read where they lie.
    const size_t whole = bytes.size() / kBlockSize;
    takeBlocks(chain_, bytes.data(), whole);
    bytes = bytes.subspan(whole * kBlockSize);
    std::ranges::copy(bytes, block_.begin());
    waiting_ = bytes.size();
}

namespace detail {

void sha1BlocksPortable(std::array<u32, 5>& chain, const u8* blocks, size_t count)
{
    for (; count > 0; --count)
        processBlock(chain, std::exchange(blocks, blocks + 64));
}

#if defined(__x86_64__)
/// Four rounds at a time, and the schedule four words at a time: each group of rounds takes its words with the fifth
/// chaining value, and from the fourth group on each builds words for the groups to come.
[[gnu::target("sha,sse4.1")]] bool sha1BlocksWithInstructions(std::array<u32, 5>& chain, const u8* blocks, size_t count)
{
    // Asked of the processor once. Besides SHA, the byte shuffle needs SSSE3 and the extraction of
    // the last word SSE4.1.
    static const bool supported = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        const bool sha = __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b >> 29 & 1);
        return sha && __get_cpuid(1, &a, &b, &c, &d) && (c >> 9 & 1) && (c >> 19 & 1);
    }();
    if (!supported)
        return false;

    // Reverses all 16 bytes, which reads each word as big-endian and puts the earliest in the top
    // lane, where the SHA instructions expect it. The chain is reversed to match, with its first
    // word on top.
    const __m128i bigEndian = _mm_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chain.data())), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(chain[4]), 0, 0, 0);
    for (; count > 0; --count, blocks += 64) {
        const __m128i abcdBefore = abcd;
        const __m128i eBefore = e0;
        __m128i e1 = _mm_setzero_si128();
        __m128i words[4] = {};
#pragma GCC unroll 20
        for (int group = 0; group < 20; ++group) {
            __m128i& word = words[group % 4];
            if (group < 4)
                word =
                    _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)), bigEndian);
            __m128i& taking = group % 2 == 0 ? e0 : e1;
            __m128i& next = group % 2 == 0 ? e1 : e0;
            // The first group has the fifth value at hand. Later ones derive it from the first
            // chaining value of four rounds before, rotated by 30, which sha1nexte does while
            // adding the words.
            taking = group == 0 ? _mm_add_epi32(taking, word) : _mm_sha1nexte_epu32(taking, word);
            // Saved before the rounds change abcd, since the next group takes its fifth value from
            // here.
            next = abcd;
            // The last of three steps that build a group's words in the slot of the group four
            // before. Those of group 4 get msg1 in group 1, the exclusive or in group 2 and msg2
            // here in group 3. The bounds on all three steps cover groups 4 to 19.
            if (group >= 3 && group <= 18)
                words[(group + 1) % 4] = _mm_sha1msg2_epu32(words[(group + 1) % 4], word);
            // The instruction takes the rounds' function as a constant.
            switch (group / 5) {
            case 0: abcd = _mm_sha1rnds4_epu32(abcd, taking, 0); break;
            case 1: abcd = _mm_sha1rnds4_epu32(abcd, taking, 1); break;
            case 2: abcd = _mm_sha1rnds4_epu32(abcd, taking, 2); break;
            default: abcd = _mm_sha1rnds4_epu32(abcd, taking, 3); break;
            }
            if (group >= 1 && group <= 16)
                words[(group + 3) % 4] = _mm_sha1msg1_epu32(words[(group + 3) % 4], word);
            if (group >= 2 && group <= 17)
                words[(group + 2) % 4] = _mm_xor_si128(words[(group + 2) % 4], word);
        }
        // After group 19, e0 holds abcd from before that group, so this both derives the final
        // fifth value and adds the one the block began with.
        e0 = _mm_sha1nexte_epu32(e0, eBefore);
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chain.data()), _mm_shuffle_epi32(abcd, 0x1B));
    chain[4] = static_cast<u32>(_mm_extract_epi32(e0, 3));
    return true;
}
#else
bool sha1BlocksWithInstructions(std::array<u32, 5>&, const u8*, size_t)
{
    return false;
}
#endif

} // namespace detail

Sha1Digest Sha1::finish()
{
    constexpr size_t kLengthSize = 8;
    // Taken before the padding goes through update, which adds to total_.
    const u64 bitLength = total_ * 8;
    // From 1 to 64 bytes, so the 0x80 always fits and the length ends a block. With nothing
    // waiting it is 56, as 56 + 8 = 64; with 60 waiting it is 60, as 60 + 60 + 8 = 128.
    const size_t padding = kBlockSize - (waiting_ + kLengthSize) % kBlockSize;
    std::array<u8, kBlockSize + kLengthSize> tail{0x80};
    for (size_t i = 0; i < kLengthSize; ++i)
        tail[padding + i] = static_cast<u8>(bitLength >> (56 - 8 * i));
    update(ByteSpan(tail).first(padding + kLengthSize));

    Sha1Digest digest;
    for (size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<u8>(chain_[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

Sha1Digest sha1(ByteSpan bytes)
{
    Sha1 state;
    state.update(bytes);
    return state.finish();
}

std::string sha1Hex(const Sha1Digest& digest)
{
    std::string text;
    for (const u8 byte : digest)
        text += hexLower(byte, 2);
    return text;
}

std::optional<Sha1Digest> parseSha1Hex(std::string_view text)
{
    Sha1Digest digest;
    // The exact length keeps each two-digit slice below inside the text.
    if (text.size() != 2 * digest.size())
        return std::nullopt;
    for (size_t i = 0; i < digest.size(); ++i) {
        const std::optional<u64> byte = parseUnsigned(text.substr(2 * i, 2), 16);
        if (!byte)
            return std::nullopt;
        digest[i] = static_cast<u8>(*byte);
    }
    return digest;
}

u64 readBigEndianU64(ByteSpan bytes)
{
    return ByteReader(bytes).readBigEndian(8);
}

u64 sha1Key(ByteSpan bytes)
{
    // Written by formatHexKey, this gives the first 16 digits of sha1Hex for the same bytes.
    return readBigEndianU64(sha1(bytes));
}

std::string formatHexKey(u64 key)
{
    return hexLower(key, kKeyDigits);
}

std::optional<u64> parseHexKeySuffix(std::string_view name)
{
    if (name.size() < kKeyDigits)
        return std::nullopt;
    const size_t start = name.size() - kKeyDigits;
    // One more digit in front means a longer run. Letters count too: an "e" directly before the 16
    // digits makes the name hold no key, while "_" does not.
    if (start > 0 && hexDigitValue(name[start - 1]))
        return std::nullopt;
    return parseUnsigned(name.substr(start), 16);
}

} // namespace corvath
