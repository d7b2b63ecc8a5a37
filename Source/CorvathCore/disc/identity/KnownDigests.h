// The SHA-1 digests by which discs, versions of the game's programs and mod files are recognised. They are data:
// Content/KnownDigests.txt names every key, and a file of the same name in the games folder is laid over it.
#pragma once

#include "base/Sha1.h"

#include <map>

namespace corvath {

constexpr std::string_view kKnownDigestsFileName = "KnownDigests.txt";

class KnownDigests {
public:
    /// A key without a value matches nothing.
    bool matches(std::string_view key, const Sha1Digest& digest) const;

    /// Whether the digest of `bytes` is the key's.
    bool recognises(std::string_view key, ByteSpan bytes) const;

    void set(std::string_view key, const Sha1Digest& digest);

    /// Lays lines of "key = 40 hex digits" over what is known; '#' starts a comment, and a key left without a value
    /// changes nothing. Gives a sentence for each malformed line, which is skipped.
    std::vector<std::string> addLines(std::string_view text);

    /// The lines that `addLines` reads, in the order of their keys.
    std::string text() const;

private:
    std::map<std::string, Sha1Digest, std::less<>> digests_;
};

} // namespace corvath
