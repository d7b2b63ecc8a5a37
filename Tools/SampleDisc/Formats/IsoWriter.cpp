/*
 * Writes the front of an ISO 9660 image: the volume descriptors, the path tables in both byte
 * orders and a root directory of one sector. The sector numbers are fixed beforehand, so the
 * descriptor can point at tables that are written after it, and each part is padded to its place.
 * The parts must therefore be written in rising order. The contents of the files are not written
 * here; their records only name sectors and sizes.
 */
#include "Formats/IsoWriter.h"

#include "base/ByteWriter.h"
#include "disc/files/Iso9660.h"

#include <algorithm>

namespace sample {

namespace {

// The primary descriptor and the closing one take the two sectors before it.
constexpr u32 kLittlePathTableSector = kVolumeDescriptorSector + 2;
constexpr u32 kBigPathTableSector = kLittlePathTableSector + 1;
constexpr u32 kRootSector = kBigPathTableSector + 1;
// The root is the only entry: 8 bytes of fields, its one-byte name and a byte to make the length
// even.
constexpr u32 kPathTableSize = 10;

constexpr u8 kPrimaryDescriptor = 1;
constexpr u8 kLastDescriptor = 255;
constexpr size_t kXaMarkOffset = 1024;

// The length has to be given, since a view made from the literal alone would end at the zero byte
// and be empty.
constexpr std::string_view kSelfName{"\0", 1};
constexpr std::string_view kParentName = "\1";

/// One fixed moment, so that a disc is the same bytes every time: 1 January 2000.
constexpr std::array<u8, 7> kRecordingTime{100, 1, 1, 0, 0, 0, 0};

template <typename T>
void writeBothEndian(ByteWriter& out, T value)
{
    // ISO 9660 stores such numbers twice, little-endian first: a 16-bit 1 becomes 01 00 00 01.
    out.write<T>(value);
    out.writeBigEndian(value, sizeof(T));
}

void writePadded(ByteWriter& out, std::string_view text, size_t width)
{
    out.text(text);
    // The text must not be longer than `width`, as the unsigned difference would wrap to a huge
    // fill.
    out.fill(width - text.size(), ' ');
}

void writeRecord(ByteWriter& out, std::string_view name, const IsoFileEntry& entry)
{
    const size_t start = out.size();
    // The first byte is the record's length, filled in at the end, and the second says that there
    // is no extended attribute record.
    out.write<u16>(0);
    writeBothEndian<u32>(out, entry.firstSector);
    writeBothEndian<u32>(out, entry.size);
    out.bytes(kRecordingTime);
    out.write<u8>(entry.isDirectory ? 2 : 0);
    out.write<u16>(0);            // Not interleaved.
    writeBothEndian<u16>(out, 1); // The volume it lies on.
    out.write<u8>(name.size());
    out.text(name);
    // The fields before the name take 33 bytes, so a name of 8 gives 41 and is padded to 42. The
    // length includes this padding.
    out.alignTo(2);
    out.writeAt<u8>(start, out.size() - start);
}

IsoFileEntry rootEntry()
{
    return {.firstSector = kRootSector, .size = kSectorDataSize, .isDirectory = true};
}

void beginDescriptor(ByteWriter& out, u8 type)
{
    out.alignTo(kSectorDataSize);
    out.write<u8>(type);
    out.text("CD001");
    out.write<u16>(1);
}

void writePrimaryDescriptor(ByteWriter& out, std::string_view volumeName, u32 volumeSectors)
{
    // This is taken before `beginDescriptor` aligns, so `out` must already stand at the start of a
    // sector, or the XA mark would be misplaced.
    const size_t start = out.size();
    beginDescriptor(out, kPrimaryDescriptor);
    writePadded(out, "", 32);
    writePadded(out, volumeName, 32);
    out.fill(8);
    writeBothEndian<u32>(out, volumeSectors);
    out.fill(32);
    writeBothEndian<u16>(out, 1); // Volume 1
    writeBothEndian<u16>(out, 1); // of 1.
    writeBothEndian<u16>(out, kSectorDataSize);
    writeBothEndian<u32>(out, kPathTableSize);
    out.write<u32>(kLittlePathTableSector);
    out.fill(4);
    out.writeBigEndian(kBigPathTableSector, 4);
    out.fill(4);
    writeRecord(out, kSelfName, rootEntry());
    writePadded(out, "", 4 * 128 + 3 * 37); // No set, publisher, preparer, application or descriptive files.
    for (int date = 0; date < 4; ++date) {
        // Sixteen zero digits and a zero byte are the standard's way to leave a date unspecified.
        out.fill(16, '0');
        out.fill(1);
    }
    out.write<u8>(1); // The version of the file structure.
    out.padTo(start + kXaMarkOffset);
    out.text("CD-XA001");
}

void writePathTables(ByteWriter& out)
{
    out.padTo(kLittlePathTableSector * kSectorDataSize);
    // As a little-endian word this fills two byte fields: the name's length, 1, and an extended
    // attribute length of 0. The name itself is a zero byte and is left to the padding.
    out.write<u16>(kSelfName.size());
    out.write<u32>(kRootSector);
    out.write<u16>(1);

    out.padTo(kBigPathTableSector * kSectorDataSize);
    out.write<u16>(kSelfName.size());
    out.writeBigEndian(kRootSector, 4);
    out.writeBigEndian(1, 2);
}

} // namespace

Bytes writeIsoFront(std::string_view volumeName, std::vector<IsoFileEntry> files, u32 volumeSectors)
{
    ByteWriter out;
    out.padTo(kVolumeDescriptorSector * kSectorDataSize);
    writePrimaryDescriptor(out, volumeName, volumeSectors);
    beginDescriptor(out, kLastDescriptor);
    writePathTables(out);

    out.padTo(kRootSector * kSectorDataSize);
    writeRecord(out, kSelfName, rootEntry());
    // The root has no directory above it, so its parent record points back at itself.
    writeRecord(out, kParentName, rootEntry());
    // The standard wants directory records in order of name. `files` is a copy, so the caller's
    // order is untouched.
    std::ranges::sort(files, {}, &IsoFileEntry::path);
    for (const IsoFileEntry& file : files)
        writeRecord(out, file.path + ";1", file);
    out.alignTo(kSectorDataSize);
    // `rootEntry` promises a directory of one sector. Records that run past it make the front a
    // sector longer, which shows here.
    if (out.size() != kIsoFrontSectors * kSectorDataSize)
        refuse("the named files do not fit in one sector of the root directory");
    return out.take();
}

} // namespace sample
