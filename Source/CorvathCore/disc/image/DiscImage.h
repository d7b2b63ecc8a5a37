// An opened disc: numbered sectors over a `ByteSource`, and the overlays that may replace what they hold.
// A copy shares the source and the overlays.
#pragma once

#include "base/Result.h"
#include "disc/files/DiscFileRecord.h"
#include "disc/image/CdSector.h"

#include <atomic>
#include <memory>

namespace corvath {

class ByteSource;
class ExternalAssets;
class KnownDigests;
class KnownGearSprites;
class MoviePatch;
struct FontOverride;
struct ModFiles;
struct TextOverrides;

/// A file or folder of the disc's ISO 9660 tree.
struct IsoFileEntry {
    std::string path; ///< From the root, joined with '/', without the version suffix.
    u32 firstSector = 0;
    u32 size = 0;
    bool isDirectory = false;
    u16 xaAttributes = 0;
};

/// The sectors read whose data is not what their error detection code says: a rip damaged since it was made, or made
/// badly. Only an image of raw sectors has the codes.
struct DamagedSectorsRead {
    std::atomic<u32> count = 0;
    std::atomic<u32> first = UINT32_MAX;

    void note(u32 sector);
};

struct DiscImage {
    std::shared_ptr<const ByteSource> source;
    u32 sectorSize = kSectorDataSize; ///< 2048 (user data alone) or 2352.
    u64 dataOffset = 0;               ///< Where sector 0 lies in the source.
    u32 sectorCount = 0;

    std::shared_ptr<ExternalAssets> externalAssets;
    std::shared_ptr<const ModFiles> modFiles;
    std::shared_ptr<const MoviePatch> moviePatch;
    u32 moviePatchFirst = 0;
    u32 moviePatchEnd = 0;

    /// Filled by `readIso9660Index`.
    std::vector<IsoFileEntry> isoFiles;

    /// The digests that the disc was recognised by, kept so that its loaders can tell their files' versions apart.
    std::shared_ptr<const KnownDigests> digests;
    /// The gear sprites known beside the digests; the gear scenes show them as models.
    std::shared_ptr<const KnownGearSprites> gearSprites;

    /// Kept by the reads of files and streams, any copy's; the reads give the sectors as they are all the same.
    std::shared_ptr<DamagedSectorsRead> damagedSectors = std::make_shared<DamagedSectorsRead>();

    /// `digests`, or none at all; `gearSprites` likewise.
    const KnownDigests& knownDigests() const;
    const KnownGearSprites& knownGearSprites() const;

    bool hasRawSectors() const { return sectorSize == kRawSectorSize; }

    /// A game file in whole sectors, at least the record's size. Overlays answer first.
    Result<Bytes> readFile(const DiscFileRecord& record) const;

    /// A game file without the rest of its last sector. Overlays answer first.
    Result<Bytes> readFileExact(const DiscFileRecord& record) const;

    /// The user data of consecutive Form 1 sectors, in one read and past every overlay.
    Result<Bytes> readSectors(u32 first, size_t length) const;

    /// As `readSectors`, into the caller's buffer, which holds the sectors as stored (`storedBytes` of them) and
    /// gets the user data gathered at its front: a reader of many runs takes no memory of its own for each.
    Result<std::span<const u8>> readSectorsInto(u32 first, size_t length, std::span<u8> buffer) const;
    u64 storedBytes(size_t length) const;

    /// The sector as the image stores it, under the movie patch.
    Result<Bytes> readRawSector(u32 sector) const;

    /// For streaming: these two see movie replacements as well as the movie patch.
    Result<SectorHeader> sectorHeader(u32 sector) const;
    Result<Bytes> sectorData(u32 sector) const;

    /// The external assets' copy of the file, or else the mods'.
    Result<std::optional<FileReplacement>> overlayFile(const DiscFileRecord& record) const;
    Result<std::optional<FileReplacement>> modFileAtSector(u32 sector) const;

    /// The WAVE file that the player has put in the place of a song.
    Result<std::optional<Bytes>> musicReplacement(u64 songKey) const;
    std::shared_ptr<const TextOverrides> textOverrides() const;
    std::shared_ptr<const FontOverride> fontOverride() const;

    void setModFiles(std::shared_ptr<const ModFiles> files);

    /// The patch applies to the sectors from `first` up to, not including, `end`.
    void setMoviePatch(std::shared_ptr<const MoviePatch> patch, u32 first, u32 end);

    /// Exports call this on their own copy, to read the plain disc.
    void dropOverlays();
};

DiscImage makeDiscImage(std::shared_ptr<const ByteSource> source, u32 sectorSize, u64 dataOffset);

} // namespace corvath
