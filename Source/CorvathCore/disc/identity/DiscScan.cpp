/*
 * Walks the games folder and tries each file with an image's extension as a disc. A candidate is
 * opened, indexed, identified, compared with the discs found so far and checked for its full
 * length, and the first step that turns it down ends its turn. Cue sheets go before the other
 * images, because they claim the track files they name, and a claimed file is not tried by itself.
 * `Scanner` keeps the claims and the growing `DiscScan` for one pass. Files are taken in sorted
 * order, so which of two equal copies wins does not hang on the file system.
 */
#include "disc/identity/DiscScan.h"

#include "base/Arithmetic.h"
#include "base/Folders.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/files/Iso9660.h"
#include "disc/identity/DiscIdentity.h"
#include "disc/identity/KnownDigests.h"
#include "disc/image/CueSheet.h"
#include "disc/image/ImageFile.h"

#include <algorithm>
#include <set>

namespace corvath {

namespace {

namespace fs = std::filesystem;

// Lower case and with the dot, as they are compared with what `lowerExtension` gives.
constexpr std::string_view kImageExtensions[] = {".cue", ".bin", ".iso", ".img", ".chd"};

struct UnsupportedKind {
    std::string_view extensions[3];
    std::string_view advice;
};

constexpr UnsupportedKind kUnsupportedKinds[] = {
    {{".pbp"}, "A PSP eboot, which the game cannot read: convert it to BIN/CUE."},
    {{".ecm"}, "An ECM-packed image: unpack it to its .bin first (unecm)."},
    {{".zip", ".7z", ".rar"}, "An archive: take the disc image out of it."},
    {{".mds", ".mdf"}, "An Alcohol 120% image, which the game cannot read: convert it to BIN/CUE."},
    {{".nrg"}, "A Nero image, which the game cannot read: convert it to BIN/CUE."},
    {{".cdi"}, "A DiscJuggler image, which the game cannot read: convert it to BIN/CUE."},
};

constexpr char kPatchedCopyPlaysInstead[] =
    "Not played: a patched copy of this disc is in the folder and plays instead.";

bool isSheet(const fs::path& path)
{
    return lowerExtension(path) == ".cue";
}

struct UnknownDisc {
    std::string message;
    /// Whether the identifier's sentence adds to it: for a disc of the game it holds the digest to give a key. For
    /// any other disc it says the message again in other words.
    bool keepsDetail = false;
};

// Called once `identifyDisc` has failed, so one of the game's own boot names here means that its
// executable is unknown or could not be read.
UnknownDisc describeUnknownDisc(const DiscImage& disc)
{
    const Result<std::string> name = readBootExecutableName(disc);
    if (name.failed())
        return {"Not a PlayStation disc."};
    if (*name == kUsaDisc1Executable || *name == kUsaDisc2Executable)
        return {"A USA disc of Tessarine, but changed (patched, or damaged in the rip).", true};
    if (*name == kJpnDisc1Executable || *name == kJpnDisc2Executable)
        return {"A Japanese disc of Tessarine: the game plays the USA release.", true};
    return {concat("Not a disc of Tessarine' USA release (its program is ", *name, ").")};
}

/// Whether the image reaches the end of the last file that the disc lists.
bool isWhole(const DiscImage& disc)
{
    const Result<DiscFileIndex> index = loadDiscFileIndex(disc);
    if (index.failed())
        return false;
    // One past the last sector in use: a file at sector 100 that is a byte longer than two
    // sectors' data fills 100 to 102 and gives 103. The ISO 9660 list and the game's own index
    // both count, and the furthest end wins.
    u64 extent = 0;
    for (const IsoFileEntry& file : disc.isoFiles)
        extent = std::max(extent, file.firstSector + divideRoundingUp(file.size, kSectorDataSize));
    for (const DiscFileRecord& record : index->records) {
        if (record.holdsFile())
            extent = std::max(extent, record.firstSector + divideRoundingUp(record.size, kSectorDataSize));
    }
    if (extent > disc.sectorCount)
        return false;
    // An image without raw sectors has no sector header to look at, so its length decides. With an
    // extent of 0, `extent - 1` would wrap round to a huge sector number.
    if (!disc.hasRawSectors() || extent == 0)
        return true;

    // A file that is still being copied may have its full length already, in zeros.
    const Result<SectorHeader> last = disc.sectorHeader(extent - 1);
    return last.ok() && last->mode != 0;
}

class Scanner {
public:
    // Copies both tables once; the discs of this scan then share them and keep them alive after
    // the scanner is gone.
    Scanner(const KnownDigests& digests, const KnownGearSprites& gearSprites)
        : digests_(std::make_shared<const KnownDigests>(digests)),
          gearSprites_(std::make_shared<const KnownGearSprites>(gearSprites))
    {
    }

    // Good for one call per scanner: the result is moved out at the end and the claims are not
    // cleared.
    DiscScan scan(const fs::path& folder)
    {
        std::vector<fs::path> candidates;
        for (const fs::path& path : listFilesBelow(folder)) {
            if (std::ranges::count(kImageExtensions, lowerExtension(path)) > 0)
                candidates.push_back(path);
            else
                adviseOnUnsupportedKind(path);
        }

        // Sheets go first, to claim their files.
        std::stable_partition(candidates.begin(), candidates.end(), isSheet);
        for (const fs::path& path : candidates) {
            // Claims are tested for files that are not sheets. Both sides are normalised, so that
            // `rip/./a.bin` in a sheet matches `rip/a.bin` from the walk.
            if (isSheet(path) ? claimFilesOfSheet(path) : !claimed_.contains(path.lexically_normal()))
                examine(path);
        }
        // The move is needed: `scan_` is a member, and a `DiscSet` cannot be copied.
        return std::move(scan_);
    }

private:
    void refuse(const fs::path& path, std::string message, std::string detail = {})
    {
        scan_.report.push_back({path, std::move(message), false, std::move(detail)});
    }

    void note(const fs::path& path, std::string message) { scan_.report.push_back({path, std::move(message), true}); }

    void adviseOnUnsupportedKind(const fs::path& path)
    {
        const std::string extension = lowerExtension(path);
        for (const UnsupportedKind& kind : kUnsupportedKinds) {
            // Kinds with fewer than three extensions leave empty ones in the array. Without the
            // first test, a file with no extension would match five of the six kinds and get a
            // line for each.
            if (!extension.empty() && std::ranges::count(kind.extensions, extension) > 0)
                refuse(path, std::string(kind.advice));
        }
    }

    /// Whether to open the sheet. One that does not parse is opened too, and gets its line from that.
    bool claimFilesOfSheet(const fs::path& sheet)
    {
        const auto tracks = readCueSheet(sheet);
        if (tracks.failed())
            return true;
        // All tracks are claimed before any is looked for. If a sheet names a.bin and b.bin and
        // b.bin is missing, a.bin is not tried as a disc of its own, and the sheet's line is the
        // one the player sees.
        for (const CueTrack& track : *tracks)
            claimed_.insert(track.file.lexically_normal());
        for (const CueTrack& track : *tracks) {
            if (std::error_code ignored; !fs::is_regular_file(track.file, ignored)) {
                refuse(sheet, concat("The file it names, ", track.file.filename(), ", is not beside it."));
                return false;
            }
        }
        return true;
    }

    void examine(const fs::path& path)
    {
        Result<DiscImage> image = openDiscImage(path);
        if (image.failed())
            return refuse(path, concat("Cannot be read: ", image.error(), "."));
        Result<DiscImage> disc = readIso9660Index(std::move(*image));
        if (disc.failed())
            return refuse(path, "Not a CD's image the game can read.", disc.error());
        // Set before `identifyDisc`, which takes the digests from the disc itself.
        disc->digests = digests_;
        disc->gearSprites = gearSprites_;
        const Result<DiscIdentity> identity = identifyDisc(*disc);
        if (identity.failed()) {
            UnknownDisc unknown = describeUnknownDisc(*disc);
            return refuse(path, std::move(unknown.message), unknown.keepsDetail ? identity.error() : "");
        }

        // For a release already found, a copy of the same kind is passed over without a line, and
        // an original gives way to a patched copy. What goes on from here is a patched copy where
        // an original was found first.
        if (const DiscSetEntry* earlier = scan_.discs.entry(identity->release)) {
            if (earlier->patchedCopy == identity->patchedCopy)
                return;
            if (earlier->patchedCopy)
                return refuse(path, kPatchedCopyPlaysInstead);
        }
        // Must come before `accept`, which drops the original: a patched copy cut short would
        // otherwise push out a disc that plays.
        if (!isWhole(*disc))
            return refuse(path, "Ends too soon: still being copied, or a rip cut short.");
        accept(path, std::move(*disc), *identity);
    }

    void accept(const fs::path& path, DiscImage disc, const DiscIdentity& identity)
    {
        // After the tests in `examine`, an entry here is an original that a patched copy replaces.
        // The line is written before the erase, as `replaced` points into the entry, and the erase
        // is needed because `add` leaves a release that is present as it is.
        if (const DiscSetEntry* replaced = scan_.discs.entry(identity.release)) {
            refuse(replaced->path, kPatchedCopyPlaysInstead);
            scan_.discs.erase(identity.release);
        }
        if (identity.patchedCopy)
            note(path, concat("A patched copy of disc ", identity.discNumber,
                              " (a fan translation, for example). It plays in place of the original."));
        // The line says that the disc does not play, yet it still joins the set below, where it
        // can be found by release; `findForDiscNumber` passes over it.
        if (!isUsaRelease(identity.release))
            refuse(path, "A Japanese disc: available for asset extraction. Playing requires a USA or supported undub "
                         "disc.");
        else if (!disc.hasRawSectors())
            note(path, "Plays, but the movies are silent: an image of the data alone keeps no sound for them. A whole "
                       "rip (BIN/CUE, or a CHD made from one) has it.");
        scan_.discs.add(identity.release, {std::move(disc), path, identity.patchedCopy});
    }

    std::shared_ptr<const KnownDigests> digests_;
    std::shared_ptr<const KnownGearSprites> gearSprites_;
    std::set<fs::path> claimed_;
    DiscScan scan_;
};

} // namespace

std::vector<fs::path> listFilesBelow(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    // An error ends the walk, and the files found until then are still returned; a folder that
    // cannot be opened gives an empty list.
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code ignored;
        // A hidden folder is not entered. A hidden file takes this branch too, where stopping the
        // descent has no effect and the file is just left out.
        if (isHiddenEntry(walk->path()))
            walk.disable_recursion_pending();
        else if (walk->is_regular_file(ignored))
            files.push_back(walk->path());
    }
    std::ranges::sort(files);
    return files;
}

void DiscScan::merge(DiscScan later)
{
    // Releases already present win, so a patched copy that turns up in a later scan does not
    // replace an original that is in use.
    discs.addMissingReleases(std::move(later.discs));
    report = std::move(later.report);
}

DiscScan scanDiscFolder(const fs::path& folder, const KnownDigests& digests, const KnownGearSprites& gearSprites)
{
    return Scanner(digests, gearSprites).scan(folder);
}

} // namespace corvath
