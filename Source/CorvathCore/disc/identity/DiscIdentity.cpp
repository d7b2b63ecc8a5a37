/*
 * Recognises a disc by hashing its boot executable and seeking the digest in two tables. The first
 * holds digests of whole files; the second holds digests taken after the parts that vary between
 * copies of one patch are set to zero. `identifyDisc` reads the name and the bytes from the disc
 * and hands them to `checkKnownExecutable`. The name is checked before the program is read, so a
 * disc with another name fails early. The tables hold keys, and the digests behind them come from
 * the caller's `KnownDigests`.
 */
#include "disc/identity/DiscIdentity.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/files/Iso9660.h"
#include "disc/identity/KnownDigests.h"

#include <algorithm>

namespace corvath {

namespace {

enum class Trait : u8 { Patched = 1, JapaneseCommands = 2, TakesTranslation = 4 };

struct KnownExecutable {
    // A key into `KnownDigests`, not a digest; while no digest is set for it there, the row
    // matches nothing.
    std::string_view digestKey;
    DiscRelease release;
    std::string_view label;
    Flags<Trait> traits;
};

using enum DiscRelease;
using enum Trait;

// Rows can share a boot name: the USA, undub and French executables of disc 1 all go by
// `kUsaDisc1Executable`, and the digest alone tells them apart.
constexpr KnownExecutable kWholeExecutables[] = {
    {"executable.usa.disc1", UsaDisc1, "Tessarine (USA) Disc 1", TakesTranslation},
    {"executable.usa.disc2", UsaDisc2, "Tessarine (USA) Disc 2", TakesTranslation},
    {"executable.usa.undub.disc1", UsaUndubDisc1, "Tessarine (USA undub) Disc 1", {}},
    {"executable.usa.undub.disc2", UsaUndubDisc2, "Tessarine (USA undub) Disc 2", {}},
    {"executable.jpn.disc1", JpnDisc1, "Tessarine (Japan) Disc 1", {}},
    {"executable.jpn.disc2", JpnDisc2, "Tessarine (Japan) Disc 2", {}},
    {"executable.french.disc1", UsaDisc1, "Tessarine (French translation) Disc 1", Patched},
    {"executable.french.disc2", UsaDisc2, "Tessarine (French translation) Disc 2", Patched},
    {"executable.french.undub.disc1", UsaUndubDisc1, "Tessarine (French translation, Japanese voices) Disc 1", Patched},
    {"executable.french.undub.disc2", UsaUndubDisc2, "Tessarine (French translation, Japanese voices) Disc 2", Patched},
};

// The digests for these keys are those of `normalisedDigestOf`; the SHA-1 of the file as it stands
// on the disc would not match.
constexpr KnownExecutable kNormalisedExecutables[] = {
    {"normalised.patched.disc1", UsaDisc1, "Tessarine (USA, patched) Disc 1", {Patched, TakesTranslation}},
    {"normalised.patched.disc2", UsaDisc2, "Tessarine (USA, patched) Disc 2", {Patched, TakesTranslation}},
    {"normalised.japanese_commands.disc1",
     UsaDisc1,
     "Tessarine (USA, patched, Japanese commands) Disc 1",
     {Patched, JapaneseCommands, TakesTranslation}},
    {"normalised.japanese_commands.disc2",
     UsaDisc2,
     "Tessarine (USA, patched, Japanese commands) Disc 2",
     {Patched, JapaneseCommands, TakesTranslation}},
};

/// Copies of one patch differ from here to the end of the text, and in their file index.
constexpr u32 kVariableTailAddress = 0x8004EABC;
constexpr u32 kFileIndexAreaSize = kDirectoryTableAddress - kFileRecordsAddress;

// An undub disc boots under the USA name, because `isUsaRelease` holds for it too: UsaUndubDisc2
// gives `kUsaDisc2Executable`.
std::string_view executableNameOf(const KnownExecutable& known)
{
    const bool first = discNumberOf(known.release) == 1;
    if (isUsaRelease(known.release))
        return first ? kUsaDisc1Executable : kUsaDisc2Executable;
    return first ? kJpnDisc1Executable : kJpnDisc2Executable;
}

Outcome checkExecutableName(std::string_view name)
{
    // The first table is enough here, since the normalised rows are USA releases, whose names it
    // already has.
    if (std::ranges::count(kWholeExecutables, name, executableNameOf) == 0)
        return failure("not a supported disc (boot executable ", name, ")");
    return {};
}

std::optional<DiscIdentity> lookUp(std::span<const KnownExecutable> table, std::string_view name,
                                   const Sha1Digest& digest, const KnownDigests& digests)
{
    for (const KnownExecutable& known : table) {
        // Both must agree, so a known program under the other disc's name is not recognised.
        if (executableNameOf(known) == name && digests.matches(known.digestKey, digest))
            return DiscIdentity{.release = known.release,
                                .discNumber = discNumberOf(known.release),
                                .label = known.label,
                                .patchedCopy = known.traits.has(Patched),
                                .japaneseCommands = known.traits.has(JapaneseCommands),
                                .takesTranslation = known.traits.has(TakesTranslation)};
    }
    return std::nullopt;
}

std::optional<Sha1Digest> normalisedDigestOf(const Bytes& file)
{
    Result<ExeImage> copy = makeExeImage(file);
    // Both addresses must lie in the image before they are turned into file offsets to write at.
    if (copy.failed() || !copy->contains(kFileRecordsAddress, kFileIndexAreaSize) ||
        !copy->contains(kVariableTailAddress, sizeof(u32)))
        return std::nullopt;
    u8* bytes = copy->bytes.data();
    std::fill_n(bytes + copy->fileOffsetOf(kFileRecordsAddress), kFileIndexAreaSize, 0);
    // The fill ends at the header plus the text size, so bytes of the file after the text still
    // count in the digest.
    std::fill(bytes + copy->fileOffsetOf(kVariableTailAddress), bytes + kExeHeaderSize + copy->textSize, 0);
    return sha1(copy->bytes);
}

} // namespace

Result<DiscIdentity> identifyDisc(const DiscImage& disc)
{
    CORVATH_TRY(name, readBootExecutableName(disc));
    CORVATH_CHECK(checkExecutableName(name));
    CORVATH_TRY(executable, readDiscFileByName(disc, name));
    return checkKnownExecutable(name, executable, disc.knownDigests());
}

Result<DiscIdentity> checkKnownExecutable(std::string_view name, const Bytes& executable, const KnownDigests& digests)
{
    CORVATH_CHECK(checkExecutableName(name));
    const Sha1Digest digest = sha1(executable);
    if (const auto identity = lookUp(kWholeExecutables, name, digest, digests))
        return *identity;
    // An exact match has returned by now, so the copy and the second hash are spent on unknown
    // files alone.
    if (const auto normalised = normalisedDigestOf(executable)) {
        if (const auto identity = lookUp(kNormalisedExecutables, name, *normalised, digests))
            return *identity;
    }
    // The digest reported is that of the whole file, so it suits a key of the first table, not a
    // normalised one.
    return failure(name, " is a supported disc, but this release of it is not (executable ", sha1Hex(digest), ")");
}

} // namespace corvath
