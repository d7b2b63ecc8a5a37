// Gathers what goes on one disc, in any order, and lays it out. The sample game and the tests' small discs are both
// made with it:
//
//     DiscBuilder disc;
//     disc.addFile(4, 167, picture);
//     disc.executable().place("the arctangent table", address, table);
//     disc.program(14).place("the drawing tables", otherAddress, tables);
//     const OpenedDisc opened = disc.open();
//
// A file or table that collides with another throws a `BuildError` that names both.
#pragma once

#include "Formats/MemoryImage.h"
#include "Formats/OpenedDisc.h"
#include "Formats/SectorWriter.h"
#include "disc/identity/KnownDigests.h"
#include "disc/identity/KnownGearSprites.h"

#include <map>

namespace sample {

struct BuiltDisc {
    Bytes image; ///< Raw sectors.
    Bytes executable;
    KnownDigests digests;
    KnownGearSprites gearSprites;
};

class DiscBuilder {
public:
    /// A disc that its digests make the USA release's disc 1 or 2.
    explicit DiscBuilder(int discNumber = 1);

    int discNumber() const { return discNumber_; }

    /// File numbers count from 1, and may leave gaps.
    void addFile(u32 directory, u32 file, Bytes bytes);

    /// A record that holds no file but a count, as a negative size.
    void addCount(u32 directory, u32 file, u32 count);

    /// A file of whole Mode 2 sectors, such as a CD-XA stream. Its record counts 2,336 bytes for each.
    void addSectors(u32 directory, u32 file, std::vector<XaSector> sectors);

    /// Movies count from 0, up to 20 on disc 1 and 15 on disc 2. The record that holds their number is made here.
    /// The asset folder lists them only up to the first gap in their numbers.
    void addMovie(u32 number, std::vector<XaSector> sectors);

    /// A file in the root of the ISO 9660 tree.
    void addNamedFile(std::string name, Bytes bytes);

    /// The boot executable's text.
    MemoryImage& executable() { return executable_; }

    /// The program that is this file of directory 1. It is on the disc, packed, once it has been asked for.
    MemoryImage& program(u32 file);

    /// Makes `key` recognise these bytes.
    void addDigest(std::string_view key, ByteSpan bytes);
    /// A sprite of the disc's that stands for a gear, known as a real disc's would be, beside the digests.
    void addKnownGearSprite(const KnownGearSprite& sprite) { gearSprites_.add(sprite); }

    /// The same for things that are not finished until the disc is: an unpacked program, the executable's text.
    void addProgramDigest(std::string key, u32 file);
    void addTextDigest(std::string key);

    /// Makes it another release: the boot executable's name, and the key that its digest goes under.
    void setExecutable(std::string name, std::string digestKey);

    BuiltDisc build() const;

    /// Builds it in memory and opens it.
    OpenedDisc open() const;

private:
    /// Only one of the three is given.
    struct Content {
        Bytes bytes;
        std::vector<XaSector> sectors;
        u32 count = 0;

        DiscFileRecord recordAt(u32 sector) const;
        u32 sectorCount() const;
    };

    void add(u32 directory, u32 file, Content content);
    void packPrograms();
    void countMovies();
    BuiltDisc layOut();

    int discNumber_;
    std::string executableName_;
    std::string executableKey_;
    MemoryImage executable_{kExecutableAddress};
    std::map<u32, MemoryImage> programs_;
    std::map<u32, std::map<u32, Content>> directories_;
    std::map<std::string, Bytes> namedFiles_;
    KnownDigests digests_;
    KnownGearSprites gearSprites_;
    std::map<std::string, u32> programKeys_;
    std::vector<std::string> textKeys_;
};

} // namespace sample
