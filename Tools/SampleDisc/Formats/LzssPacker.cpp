/*
 * Packs bytes as LZSS by planning the whole stream before writing it. `packLzss` has `findMatches`
 * look for the longest earlier match at each position, then `planRoutes` work back from the end to
 * the cheapest item for each place in a group, and `writeStream` follow that plan forwards. All
 * three must see the same padded data, and when no plan ends on a full group they start again with
 * one more zero. `writeSectionedFile` stands apart and joins sections that are already finished.
 */
#include "Formats/LzssPacker.h"

#include "base/ByteWriter.h"
#include "base/Lzss.h"

#include <algorithm>
#include <array>
#include <limits>

namespace sample {

namespace {

struct Match {
    size_t distance = 0;
    size_t length = 0;
};

/// The longest earlier match at each position, found through chains of positions that begin alike.
std::vector<Match> findMatches(ByteSpan data)
{
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    constexpr int kMaxCandidates = 64;
    std::vector<Match> matches(data.size());
    std::vector<size_t> latest(1 << 16, kNone);
    std::vector<size_t> earlier(data.size(), kNone);
    for (size_t at = 0; at + kLzssMinLength <= data.size(); ++at) {
        // Different triples can share a hash, so a chain merely suggests candidates;
        // `std::mismatch` below measures how much really agrees.
        const u16 hash = static_cast<u16>(data[at] * 2531 + data[at + 1] * 251 + data[at + 2]);
        earlier[at] = std::exchange(latest[hash], at);
        const ByteSpan ahead = data.subspan(at, std::min(kLzssMaxLength, data.size() - at));
        size_t from = earlier[at];
        for (int tried = 0; tried < kMaxCandidates && from != kNone && at - from <= kLzssMaxDistance; ++tried) {
            // The earlier bytes may run on into `ahead` itself: in a run of equal bytes, the
            // second position matches the first at distance 1.
            const size_t length = std::mismatch(ahead.begin(), ahead.end(), &data[from]).first - ahead.begin();
            if (length > matches[at].length)
                matches[at] = {at - from, length};
            if (length == ahead.size())
                break;
            from = earlier[from];
        }
    }
    return matches;
}

/// The cheapest way from a position to the end that finishes a group, for each place in the current group.
struct Route {
    // An item's bits added to this still fit in 32 bits and do not compare as less, so a dead end
    // stays a dead end.
    static constexpr u32 kImpossible = 1u << 30;
    std::array<u32, kLzssGroupItems> cost;
    std::array<u8, kLzssGroupItems> firstLength;
};

std::vector<Route> planRoutes(const std::vector<Match>& matches)
{
    constexpr u32 kLiteralBits = 9;
    constexpr u32 kReferenceBits = 17;
    Route none{};
    none.cost.fill(Route::kImpossible);
    std::vector<Route> routes(matches.size() + 1, none);
    // Only place 0 may meet the end of the data, because there the last group has just been
    // filled.
    routes.back().cost[0] = 0;
    for (size_t at = matches.size(); at-- > 0;) {
        const auto consider = [&route = routes[at], after = &routes[at]](size_t length, u32 bits) {
            for (size_t item = 0; item < kLzssGroupItems; ++item) {
                // The rest is paid for from the next place, and the last place of a group leads to
                // place 0 of a new one.
                const u32 cost = bits + after[length].cost[(item + 1) % kLzssGroupItems];
                if (cost < route.cost[item]) {
                    route.cost[item] = cost;
                    route.firstLength[item] = static_cast<u8>(length);
                }
            }
        };
        consider(1, kLiteralBits);
        // Any shorter piece of a match works at the same distance, and may be what makes the
        // groups come out even.
        for (size_t length = kLzssMinLength; length <= matches[at].length; ++length)
            consider(length, kReferenceBits);
    }
    return routes;
}

Bytes writeStream(ByteSpan data, const std::vector<Match>& matches, const std::vector<Route>& routes)
{
    ByteWriter out;
    out.write<u32>(static_cast<u32>(data.size()));
    for (size_t at = 0; at < data.size();) {
        const size_t flagsOffset = out.size();
        u8 flags = 0;
        out.write<u8>(0);
        // The end needs no check inside a group, since a possible route from place 0 reaches it
        // just as a group is full.
        for (size_t item = 0; item < kLzssGroupItems; ++item) {
            const size_t length = routes[at].firstLength[item];
            if (length == 1) {
                out.write<u8>(data[at]);
            } else {
                flags |= 1 << item;
                // A length of `kLzssMinLength` + 2 at distance 5 becomes 0x2005.
                out.write<u16>(static_cast<u16>((length - kLzssMinLength) << 12 | matches[at].distance));
            }
            at += length;
        }
        out.writeAt<u8>(flagsOffset, flags);
    }
    return out.take();
}

} // namespace

Bytes packLzss(ByteSpan data)
{
    // Eight items cover at least eight bytes, so three bytes of data get five zeros. Empty data
    // passes at once and yields just its size.
    for (Bytes padded(data.begin(), data.end());; padded.push_back(0)) {
        const std::vector<Match> matches = findMatches(padded);
        const std::vector<Route> routes = planRoutes(matches);
        if (routes.front().cost[0] < Route::kImpossible)
            return writeStream(padded, matches, routes);
    }
}

Bytes writeSectionedFile(const std::vector<Bytes>& sections)
{
    ByteWriter out;
    out.write<u32>(static_cast<u32>(sections.size()));
    out.fill(sections.size() * sizeof(u32));
    for (size_t i = 0; i < sections.size(); ++i) {
        // Offsets count from the start of the file: with two sections, the first lies at 4 + 2 * 4
        // = 12.
        out.writeAt<u32>((i + 1) * sizeof(u32), static_cast<u32>(out.size()));
        out.bytes(sections[i]);
        out.alignTo(4);
    }
    return out.take();
}

} // namespace sample
