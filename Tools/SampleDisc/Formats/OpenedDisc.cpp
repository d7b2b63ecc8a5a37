/*
 * Opens a disc from bytes in memory or from a games folder. Either way ends in
 * withExecutableAndIndex, which loads the boot executable, reads the file index with its help and
 * returns image, executable and index together. Bytes in memory are first wrapped as a ByteSource
 * of raw sectors and given their ISO 9660 index.
 */
#include "Formats/OpenedDisc.h"

#include "disc/files/Iso9660.h"
#include "disc/identity/DiscScan.h"
#include "disc/identity/KnownDigestFiles.h"
#include "disc/image/ByteSource.h"

#include <algorithm>

namespace sample {

namespace {

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(Bytes bytes) : bytes_(std::move(bytes)) {}

    u64 size() const override { return bytes_.size(); }

    bool readAt(u64 offset, std::span<u8> buffer) const override
    {
        if (!holds(offset, buffer.size()))
            return false;
        std::copy_n(bytes_.begin() + offset, buffer.size(), buffer.begin());
        return true;
    }

private:
    Bytes bytes_;
};

OpenedDisc withExecutableAndIndex(DiscImage image)
{
    ExeImage executable = require(loadBootExecutable(image));
    DiscFileIndex index = require(readDiscFileIndex(executable, image.knownDigests()));
    // The image is moved only here, since both reads above still need it.
    return {std::move(image), std::move(executable), std::move(index)};
}

} // namespace

std::shared_ptr<const ByteSource> makeMemorySource(Bytes bytes)
{
    return std::make_shared<MemorySource>(std::move(bytes));
}

OpenedDisc openDiscInMemory(Bytes image, const KnownDigests& digests)
{
    DiscImage disc = require(readIso9660Index(makeDiscImage(makeMemorySource(std::move(image)), kRawSectorSize, 0)));
    // The image gets its own copy of the digests, before withExecutableAndIndex asks it for them.
    disc.digests = std::make_shared<const KnownDigests>(digests);
    return withExecutableAndIndex(std::move(disc));
}

OpenedDisc openDiscInFolder(const std::string& gamesFolder, int discNumber)
{
    const LoadedDigests known = loadKnownDigests(gamesFolder, gamesFolder);
    const DiscScan scan = scanDiscFolder(gamesFolder, known.digests, known.gearSprites);
    const DiscImage* disc = scan.discs.findForDiscNumber(discNumber);
    if (!disc)
        refuse("no disc ", discNumber, " in ", gamesFolder);
    // `disc` points into the local scan; the by-value parameter copies the image before the scan
    // goes.
    return withExecutableAndIndex(*disc);
}

} // namespace sample
