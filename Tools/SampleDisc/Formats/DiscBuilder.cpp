/*
 * Collects files, programs and digest requests, then turns them into one image of raw sectors.
 * Adding a file only stores it and refuses a duplicate; `build` does the rest on a copy, first
 * packing the programs and counting the movies, since both add files, then laying everything out.
 * `layOut` goes over the files twice, once to give each its sector and once to write them, and
 * both passes must keep the same order. The executable is made twice, because the index inside it
 * depends on where the files land.
 */
#include "Formats/DiscBuilder.h"

#include "Formats/FileIndexWriter.h"
#include "Formats/IsoWriter.h"
#include "Formats/LzssPacker.h"
#include "base/Arithmetic.h"
#include "disc/files/GameDirectories.h"
#include "disc/identity/DiscIdentity.h"

#include <algorithm>

namespace sample {

namespace {

u32 sectorsFor(size_t bytes)
{
    return static_cast<u32>(divideRoundingUp(bytes, kSectorDataSize));
}

Bytes writeSystemCnf(std::string_view executableName)
{
    const std::string text = concat("BOOT = cdrom:\\", executableName, ";1\r\n");
    return Bytes(text.begin(), text.end());
}

/// Packing a program takes longer than making the rest of a small disc, and tests make the same one many times.
Bytes packProgram(ByteSpan program)
{
    // The list lives as long as its thread and is searched by content, so a program changed by one
    // byte is packed anew.
    thread_local std::vector<std::pair<Bytes, Bytes>> packed;
    for (const auto& [plain, stream] : packed) {
        if (std::ranges::equal(plain, program))
            return stream;
    }
    return packed.emplace_back(Bytes(program.begin(), program.end()), packLzss(program)).second;
}

} // namespace

DiscFileRecord DiscBuilder::Content::recordAt(u32 sector) const
{
    // A count comes with no bytes and no sectors, so the unsigned sum wraps and the cast makes it
    // negative: a count of 5 becomes -5. Three streamed sectors give 3 * 2,336 = 7,008.
    return {sector, static_cast<s32>(bytes.size() + sectors.size() * kMode2SectorSize - count)};
}

u32 DiscBuilder::Content::sectorCount() const
{
    return sectorsFor(bytes.size()) + static_cast<u32>(sectors.size());
}

DiscBuilder::DiscBuilder(int discNumber)
    : discNumber_(discNumber), executableName_(discNumber == 1 ? kUsaDisc1Executable : kUsaDisc2Executable),
      executableKey_(concat("executable.usa.disc", discNumber))
{
    // Reserves room up to the end of the directory table, so that an executable with little placed
    // in it is already long enough when its sectors are counted.
    executable_.padTo(kDirectoryTableAddress + kDirectoryCount * sizeof(u16) - kExecutableAddress);
}

void DiscBuilder::add(u32 directory, u32 file, Content content)
{
    if (directory >= kDirectoryCount || file < 1)
        refuse("the index has no place for file ", file, " of directory ", directory);
    if (!directories_[directory].try_emplace(file, std::move(content)).second)
        refuse("file ", file, " of directory ", directory, " is added twice");
}

void DiscBuilder::addFile(u32 directory, u32 file, Bytes bytes)
{
    add(directory, file, {.bytes = std::move(bytes)});
}

void DiscBuilder::addCount(u32 directory, u32 file, u32 count)
{
    add(directory, file, {.count = count});
}

void DiscBuilder::addSectors(u32 directory, u32 file, std::vector<XaSector> sectors)
{
    add(directory, file, {.sectors = std::move(sectors)});
}

void DiscBuilder::addMovie(u32 number, std::vector<XaSector> sectors)
{
    addSectors(kMovieDirectory, number + 2, std::move(sectors));
}

void DiscBuilder::addNamedFile(std::string name, Bytes bytes)
{
    // `layOut` adds SYSTEM.CNF and the executable through here too, so a caller's file of either
    // name is refused, but not before the build.
    if (!namedFiles_.try_emplace(name, std::move(bytes)).second)
        refuse(name, " is added twice");
}

MemoryImage& DiscBuilder::program(u32 file)
{
    return programs_.try_emplace(file, kProgramAddress).first->second;
}

void DiscBuilder::addDigest(std::string_view key, ByteSpan bytes)
{
    digests_.set(key, sha1(bytes));
}

void DiscBuilder::addProgramDigest(std::string key, u32 file)
{
    program(file);
    programKeys_[std::move(key)] = file;
}

void DiscBuilder::addTextDigest(std::string key)
{
    textKeys_.push_back(std::move(key));
}

void DiscBuilder::setExecutable(std::string name, std::string digestKey)
{
    executableName_ = std::move(name);
    executableKey_ = std::move(digestKey);
}

void DiscBuilder::packPrograms()
{
    for (auto& [file, image] : programs_) {
        // At this length the packer adds nothing, so the digest is that of what the game unpacks.
        image.padTo(roundUp(image.bytes().size(), 8));
        addFile(kProgramDirectory, file, packProgram(image.bytes()));
    }
    for (const auto& [key, file] : programKeys_)
        addDigest(key, programs_.at(file).bytes());
}

void DiscBuilder::countMovies()
{
    // File 1 is the count, so movies start at file 2: a last movie in file 6 gives 5, gaps
    // included. This must run before the layout, which sizes the directory's records.
    if (const auto movies = directories_.find(kMovieDirectory); movies != directories_.end())
        addCount(kMovieDirectory, 1, movies->second.rbegin()->first - 1);
}

BuiltDisc DiscBuilder::layOut()
{
    // The executable's size is final already, but its bytes are not until the index is in it.
    addNamedFile("SYSTEM.CNF", writeSystemCnf(executableName_));
    addNamedFile(executableName_, writeExecutable(executable_));

    u32 next = kIsoFrontSectors;
    std::vector<IsoFileEntry> isoFiles;
    DiscFileRecord executableRecord;
    for (const auto& [name, bytes] : namedFiles_) {
        isoFiles.push_back({name, next, static_cast<u32>(bytes.size())});
        if (name == executableName_)
            executableRecord = {next, static_cast<s32>(bytes.size())};
        next += sectorsFor(bytes.size());
    }

    // The scan measures every record in 2,048-byte sectors, so it expects the disc to run on behind a last movie.
    u32 end = next;
    DirectoryRecords records;
    for (const auto& [directory, files] : directories_) {
        records[directory].resize(files.rbegin()->first);
        for (const auto& [file, content] : files) {
            const DiscFileRecord record = records[directory][file - 1] = content.recordAt(next);
            // A hundred streamed sectors measure 233,600 bytes, or 115 sectors of 2,048, so the
            // disc must reach 15 past their real end. Negative sizes count as zero here, or they
            // would turn into huge unsigned ones.
            end = std::max(end, next + sectorsFor(std::max(record.size, 0)));
            next += content.sectorCount();
        }
    }

    placeFileIndex(executable_, std::move(records), executableRecord, discNumber_);
    // Replaces the first draft under the same name. The length must match the draft's, because the
    // sectors behind it are already handed out. Digests are taken only now, from the final bytes.
    const Bytes& executable = namedFiles_[executableName_] = writeExecutable(executable_);
    addDigest(executableKey_, executable);
    for (const std::string& key : textKeys_)
        addDigest(key, ByteSpan(executable).subspan(kExeHeaderSize));

    SectorWriter track;
    track.addFile(writeIsoFront(concat("CORVATH_SAMPLE_", discNumber_), std::move(isoFiles), end));
    for (const auto& [name, bytes] : namedFiles_)
        track.addFile(bytes);
    for (const auto& [directory, files] : directories_) {
        for (const auto& [file, content] : files) {
            track.addFile(content.bytes);
            for (const XaSector& sector : content.sectors)
                track.addSector(sector);
        }
    }
    while (track.sectorCount() < end)
        track.addSector({});
    return {track.take(), executable, digests_, gearSprites_};
}

BuiltDisc DiscBuilder::build() const
{
    // Packing and counting add files, which a second build of the same object would refuse as
    // duplicates; the copy lets one builder be built repeatedly.
    DiscBuilder finished = *this;
    finished.packPrograms();
    finished.countMovies();
    return finished.layOut();
}

OpenedDisc DiscBuilder::open() const
{
    BuiltDisc disc = build();
    return openDiscInMemory(std::move(disc.image), disc.digests);
}

} // namespace sample
