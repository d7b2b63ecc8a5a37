#include "base/Sha1.h"

#include "base/ByteReader.h"
#include "base/Strings.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr size_t kKeyDigits = 16;

/// The round's mixing function plus its constant.
u32 mix(size_t round, u32 b, u32 c, u32 d)
{
    switch (round / 20) {
    case 0: return (d ^ (b & (c ^ d))) + 0x5A827999;
    case 1: return (b ^ c ^ d) + 0x6ED9EBA1;
    case 2: return ((b & c) | (d & (b | c))) + 0x8F1BBCDC;
    default: return (b ^ c ^ d) + 0xCA62C1D6;
    }
}

} // namespace

void Sha1::update(ByteSpan bytes)
{
    total_ += bytes.size();
    while (!bytes.empty()) {
        const size_t taken = std::min(bytes.size(), kBlockSize - waiting_);
        std::copy_n(bytes.begin(), taken, block_.begin() + waiting_);
        bytes = bytes.subspan(taken);
        waiting_ = (waiting_ + taken) % kBlockSize;
        if (waiting_ == 0)
            processBlock(block_.data());
    }
}

void Sha1::processBlock(const u8* block)
{
    // The schedule's last sixteen words, as a ring.
    std::array<u32, 16> words;
    for (size_t i = 0; i < words.size(); ++i, block += 4)
        words[i] = u32{block[0]} << 24 | u32{block[1]} << 16 | u32{block[2]} << 8 | block[3];

    auto [a, b, c, d, e] = chain_;
#pragma GCC unroll 80
    for (size_t round = 0; round < 80; ++round) {
        u32& word = words[round % 16];
        if (round >= 16)
            word = std::rotl(words[(round + 13) % 16] ^ words[(round + 8) % 16] ^ words[(round + 2) % 16] ^ word, 1);
        const u32 next = std::rotl(a, 5) + mix(round, b, c, d) + e + word;
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    chain_ = {chain_[0] + a, chain_[1] + b, chain_[2] + c, chain_[3] + d, chain_[4] + e};
}

Sha1Digest Sha1::finish()
{
    constexpr size_t kLengthSize = 8;
    const u64 bitLength = total_ * 8;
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
    if (start > 0 && hexDigitValue(name[start - 1]))
        return std::nullopt;
    return parseUnsigned(name.substr(start), 16);
}

} // namespace corvath
