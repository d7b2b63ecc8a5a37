/*
 * Reads a file of tables reached through a list of offsets, and converts names between glyph
 * indices and game text by way of the glyph map in one of them. Parsing checks each offset once,
 * and the lookups rely on that. They return spans into the bytes the object owns, so a span must
 * not outlive it.
 */
#include "text/tables/KernelNameTables.h"

#include "base/ByteReader.h"
#include "text/codec/TextCodes.h"
#include "text/tables/MessageTable.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr size_t kGlyphMapEntrySize = 2;

// The first match wins, so a glyph that the map holds twice gets its lower index. Entries the map
// lacks are empty and match nothing.
u16 findGlyphIndex(u8 lead, u8 code, const KernelNameTables& tables)
{
    for (u16 index = 0; index < kGlyphMapSize; ++index) {
        if (std::ranges::equal(tables.glyphMapEntry(index), std::array{lead, code}))
            return index;
    }
    return kUnmappedNameGlyph;
}

} // namespace

Result<KernelNameTables> parseKernelNameTables(Bytes file)
{
    ByteReader in(file);
    const u32 count = in.read<u32>();
    if (in.overran())
        return failure("the kernel's name tables are too short");
    KernelNameTables tables;
    tables.offsets_ = in.array<u32>(count);
    if (in.overran())
        return failure("the kernel's name table list runs past its file");
    // An offset equal to the file's size is refused too, so `tableBytes` has at least one byte for
    // every table listed.
    if (std::ranges::any_of(tables.offsets_, [&](u32 offset) { return offset >= file.size(); }))
        return failure("a kernel name table lies outside its file");
    // Moved last, since the reader and the check above both work on `file`.
    tables.bytes_ = std::move(file);
    return tables;
}

ByteSpan KernelNameTables::tableBytes(s32 table) const
{
    return table >= 0 && table < tableCount() ? ByteSpan(bytes_).subspan(offsets_[table]) : ByteSpan();
}

ByteSpan KernelNameTables::message(s32 table, s32 index) const
{
    const Result<MessageTable> parsed = parseMessageTable(tableBytes(table));
    return parsed.ok() ? parsed->message(index) : ByteSpan();
}

ByteSpan KernelNameTables::glyphMapEntry(s32 index) const
{
    // Multiplied by a size_t, a negative index would turn into a huge position. Index 10 reads
    // bytes 20 and 21.
    if (index < 0)
        return {};
    return ByteReader(tableBytes(kGlyphMapTable), kGlyphMapEntrySize * index).bytes(kGlyphMapEntrySize);
}

bool KernelNameTables::appendMappedGlyph(Bytes& text, s32 index) const
{
    const ByteSpan entry = glyphMapEntry(index);
    if (!entry.empty())
        appendGlyph(text, makeGlyphCode(entry[0], entry[1]));
    return !entry.empty();
}

Result<NameText> nameToGameText(const NameIndices& name, u16 terminator, const KernelNameTables& tables)
{
    Bytes text;
    for (const u16 index : name) {
        if (index == terminator)
            break;
        if (!tables.appendMappedGlyph(text, index))
            return failure("a name uses glyph ", index, ", which the glyph map lacks");
    }
    // Ten glyphs of at most two bytes fill the 20 bytes exactly, so the copy cannot run over.
    NameText padded{};
    std::ranges::copy(text, padded.begin());
    return padded;
}

NameIndices gameTextToName(ByteSpan text, u8 firstLeadByte, const KernelNameTables& tables)
{
    NameIndices name{};
    ByteReader in(text);
    for (u16& index : name) {
        const u8 first = in.read<u8>();
        const bool isLead = first >= firstLeadByte;
        const u8 code = isLead ? in.read<u8>() : first;
        // Stops before anything is stored, so the rest of the name keeps the index 0. A two-byte
        // glyph cut off after its lead byte is dropped here as well.
        if (first == kTextEnd || in.overran())
            break;
        // Stored before the test, so that the marker stays in the name for the caller to find.
        // What follows it remains 0.
        index = findGlyphIndex(isLead ? first : 0, code, tables);
        if (index == kUnmappedNameGlyph)
            break;
    }
    return name;
}

} // namespace corvath
