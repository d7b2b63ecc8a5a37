/*
 * Keeps digests in a map by key and reads and writes them as lines of text, a later value
 * replacing an earlier one.
 */
#include "disc/identity/KnownDigests.h"

#include "base/Strings.h"

namespace corvath {

bool KnownDigests::matches(std::string_view key, const Sha1Digest& digest) const
{
    const auto known = digests_.find(key);
    return known != digests_.end() && known->second == digest;
}

bool KnownDigests::recognises(std::string_view key, ByteSpan bytes) const
{
    // The key is looked up first to spare hashing the bytes when it has no digest.
    return digests_.contains(key) && matches(key, sha1(bytes));
}

void KnownDigests::set(std::string_view key, const Sha1Digest& digest)
{
    // The map owns its keys, as the view may point into file text that is soon gone.
    digests_[std::string(key)] = digest;
}

std::vector<std::string> KnownDigests::addLines(std::string_view text)
{
    std::vector<std::string> problems;
    for (const auto& [number, key, value, wellFormed] : keyValueLines(text)) {
        const std::optional<Sha1Digest> digest = parseSha1Hex(value);
        // An empty value in a well-formed line is no problem and sets nothing, so an earlier
        // digest for that key stays.
        if (!wellFormed || (!value.empty() && !digest))
            problems.push_back(concat("line ", number, " is not a key, '=' and 40 hexadecimal digits"));
        else if (digest)
            set(key, *digest);
    }
    return problems;
}

std::string KnownDigests::text() const
{
    std::string lines;
    for (const auto& [key, digest] : digests_)
        lines += concat(key, " = ", sha1Hex(digest), '\n');
    return lines;
}

} // namespace corvath
