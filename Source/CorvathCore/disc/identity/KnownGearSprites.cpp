/*
 * Holds gear sprite records, at most `kMostRecords` of them, and finds one by a key hashed from a
 * sprite entry's bytes. `addLines` and `text` read and write them as hexadecimal, and
 * `findKnownGearSprite` hashes an entry the way the keys must have been made.
 */
#include "disc/identity/KnownGearSprites.h"

#include "base/Sha1.h"
#include "base/Strings.h"

#include <algorithm>
#include <charconv>

namespace corvath {

namespace {

constexpr size_t kLengthWordAt = 16;
constexpr size_t kShortestKeyed = kLengthWordAt + sizeof(u32);

std::optional<u64> parseKey(std::string_view text)
{
    u64 key = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key, 16);
    // `from_chars` stops without an error at the first character that is no hexadecimal digit, so
    // the end must be checked too. Sixteen digits fill a u64 exactly and cannot overflow.
    if (text.size() != 16 || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return key;
}

std::optional<std::array<u8, KnownGearSprite::kValueSize>> parseValues(std::string_view text)
{
    std::array<u8, KnownGearSprite::kValueSize> values{};
    if (text.size() != 2 * values.size())
        return std::nullopt;
    for (size_t index = 0; index < values.size(); ++index) {
        // Two digits for each byte: index 3 reads characters 6 and 7.
        const char* const first = text.data() + 2 * index;
        const auto [end, error] = std::from_chars(first, first + 2, values[index], 16);
        if (error != std::errc() || end != first + 2)
            return std::nullopt;
    }
    return values;
}

} // namespace

u64 spriteFileDigestKey(ByteSpan entry)
{
    if (entry.size() < kShortestKeyed)
        return 0;
    // Little-endian: the bytes 10 02 00 00 give 0x210, or 528. The top byte is widened to u32
    // before its shift, which could otherwise reach the sign bit of an int.
    const u32 length = static_cast<u32>(entry[kLengthWordAt] | entry[kLengthWordAt + 1] << 8 |
                                        entry[kLengthWordAt + 2] << 16 | u32{entry[kLengthWordAt + 3]} << 24);
    // Bytes past the stated length do not affect the key, and a length beyond the entry is cut to
    // its size.
    return sha1Key(entry.first(std::min<size_t>(length, entry.size())));
}

std::vector<std::string> KnownGearSprites::addLines(std::string_view text)
{
    std::vector<std::string> problems;
    for (const KeyValueLine& line : keyValueLines(text)) {
        const size_t number = line.number;
        const std::optional<u64> key = parseKey(line.key);
        const auto values = parseValues(line.value);
        if (!line.wellFormed || !key || !values) {
            problems.push_back(concat("line ", number, " is not a key of 16 hexadecimal digits, '=' and 80 more"));
            continue;
        }
        // A full table does not end the loop, as later lines may still update keys already known.
        if (!add({*key, *values}))
            problems.push_back(concat("line ", number, " is past the ", kMostRecords, " gear sprites the game knows"));
    }
    return problems;
}

bool KnownGearSprites::add(const KnownGearSprite& sprite)
{
    // Looked up before the count is tested, so a known key takes new values even with 40 records
    // held.
    const auto known = std::ranges::find(records_, sprite.key, &KnownGearSprite::key);
    if (known != records_.end())
        known->values = sprite.values;
    else if (records_.size() == kMostRecords)
        return false;
    else
        records_.push_back(sprite);
    return true;
}

std::string KnownGearSprites::text() const
{
    std::string out;
    for (const KnownGearSprite& record : records_) {
        // The widths matter when the text is read back: `parseKey` and `parseValues` turn down any
        // other number of digits.
        out += hexLower(record.key, 16) + " = ";
        for (const u8 value : record.values)
            out += hexLower(value, 2);
        out += '\n';
    }
    return out;
}

const KnownGearSprite* findKnownGearSprite(const KnownGearSprites& known, ByteSpan entry)
{
    const std::span<const KnownGearSprite> records = known.records();
    const auto found = std::ranges::find(records, spriteFileDigestKey(entry), &KnownGearSprite::key);
    // Points into `known`, so it holds until a record is added there or `known` goes away.
    return found != records.end() ? &*found : nullptr;
}

} // namespace corvath
