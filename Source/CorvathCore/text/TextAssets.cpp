/*
 * Unpacks the font and the name tables from a disc and adds the pieces that lie in the executable.
 * Overrides are laid over the name tables while these are still raw bytes, since the parser then
 * takes the buffer over. The font gets pixel widths only from an executable whose code matches a
 * known digest, and the player's font sheet goes on after them.
 */
#include "text/TextAssets.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Lzss.h"
#include "base/Sha1.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "text/font/FontOverride.h"
#include "text/overrides/OverriddenTable.h"

#include <algorithm>

namespace corvath {
namespace {

/// The code by which the executable with proportional text is known.
constexpr u32 kPixelModeCodeAddress = 0x80034F98;
constexpr u32 kPixelModeCodeSize = 1796;
constexpr std::string_view kPixelModeCodeDigest = "dfa6e69621c222f6fb2ff7a6b85496da41e32745";

/// Of the entries of `firstCode`. For the codes below it, that executable draws with widths from 64 KiB further on.
constexpr u32 kAdvanceWidthsAddress = 0x800355CC;
constexpr u32 kLowDrawnWidthsAddress = 0x800455CC;

// One changed byte in that code gives false, and buildTextAssets then leaves the widths out.
bool setsTextProportionally(const ExeImage& executable)
{
    return sha1Hex(sha1(executable.bytesAt(kPixelModeCodeAddress, kPixelModeCodeSize))) == kPixelModeCodeDigest;
}

/// A table with replacements is appended, and its offset turned to the copy.
void overrideNameTables(Bytes& file, const DiscImage& disc)
{
    const u32 count = loadAt<u32>(file, 0);
    for (u32 table = 0; table < count; ++table) {
        const size_t position = KernelNameTables::offsetPosition(table);
        // A count that promises more offsets than the file holds ends the whole pass here.
        if (!spanHolds(file, position, sizeof(u32)))
            return;
        const u32 offset = loadAt<u32>(file, position);
        if (table == kGlyphMapTable || offset >= file.size())
            continue;
        const std::optional<AppliedTable> applied =
            overrideMessageTable(disc, concat("names/", table), ByteSpan(file).subspan(offset), OverrideMode::Fixed);
        if (applied) {
            // The size must be read before the insertion, while it is still the place where the
            // copy will start: in a file of 0x1000 bytes the offset becomes 0x1000. Nothing
            // already in the file moves, so the other tables' offsets stay right.
            storeAt<u32>(file, position, file.size());
            file.insert(file.end(), applied->bytes.begin(), applied->bytes.end());
        }
    }
}

} // namespace

void readPixelWidths(MessageFont& font, const ExeImage& executable)
{
    MessageFont::PixelWidths advance;
    const u32 firstCode = font.firstCode();
    // Stepping back by firstCode lets a code index the array directly. Were firstCode 0x20, the
    // read would start at 0x800355AC and entry 0x20 would come from 0x800355CC.
    const ByteSpan advanceBytes = executable.bytesAt(kAdvanceWidthsAddress - firstCode, advance.size());
    const ByteSpan lowDrawnBytes = executable.bytesAt(kLowDrawnWidthsAddress - firstCode, firstCode);
    // Both reads are checked before the font is touched, so it never gets half its widths. The
    // second is compared by size because an empty span is right when firstCode is 0.
    if (advanceBytes.empty() || lowDrawnBytes.size() != firstCode)
        return;
    std::ranges::copy(advanceBytes, advance.begin());
    // Advance and drawn widths differ only for codes below firstCode.
    MessageFont::PixelWidths drawn = advance;
    std::ranges::copy(lowDrawnBytes, drawn.begin());
    font.setPixelWidths(advance, drawn);
}

Result<Bytes> readPackedDirectory1File(const DiscImage& disc, const DiscFileIndex& index, s32 file)
{
    CORVATH_TRY(packed, readDiscFileOrFail(disc, index, kProgramDirectory, file));
    return decodeLzss(packed);
}

Result<TextAssets> buildTextAssets(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable)
{
    CORVATH_TRY(fontFile, readPackedDirectory1File(disc, index, kFontFile));
    CORVATH_TRY(namesFile, readPackedDirectory1File(disc, index, kNameTablesFile));
    overrideNameTables(namesFile, disc);

    TextAssets assets;
    CORVATH_ASSIGN(assets.font, parseMessageFont(fontFile, executable.bytesAt(kExtraGlyphAddress, kGlyphSize)));
    if (setsTextProportionally(executable))
        readPixelWidths(assets.font, executable);
    if (const std::shared_ptr<const FontOverride> sheet = disc.fontOverride())
        sheet->applyTo(assets.font);

    CORVATH_ASSIGN(assets.nameTables, parseKernelNameTables(std::move(namesFile)));

    const ByteSpan cluts = executable.bytesAt(kTextClutsAddress, sizeof(TextCluts));
    if (cluts.empty())
        return failure("the executable lacks the text's CLUTs");
    assets.textCluts = loadAt<TextCluts>(cluts, 0);
    return assets;
}

} // namespace corvath
