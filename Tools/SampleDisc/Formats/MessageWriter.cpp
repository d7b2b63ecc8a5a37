/*
 * Encodes texts and gathers them into message tables and the kernel's name tables. `gameText`
 * encodes one text or refuses it, `writeMessageTable` adds a window size to each, and
 * `writeNameTables` writes one such table per number, except for the number that holds the glyph
 * map.
 */
#include "Formats/MessageWriter.h"

#include "base/ByteWriter.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/KernelNameTables.h"
#include "text/tables/MessageTable.h"

namespace sample {
namespace {

/// The game reads tables up to number 52.
constexpr s32 kNameTableCount = 53;
/// A window sized to its text keeps room after the text for the "more" arrow, which is 8 pixels (two units) wide.
constexpr s32 kArrowRoom = 2;

Bytes writeGlyphMap(const std::vector<GlyphCode>& glyphMap)
{
    ByteWriter out;
    for (const GlyphCode glyph : glyphMap)
        out.writeBigEndian(glyph, sizeof(glyph));
    out.padTo(kGlyphMapSize * sizeof(GlyphCode));
    return out.take();
}

} // namespace

Bytes gameText(std::string_view text)
{
    std::optional<Bytes> encoded = encodeGameTextWith(text, fullTextCodec());
    if (!encoded)
        refuse("the game cannot write \"", text, '"');
    return std::move(*encoded);
}

Bytes writeMessageTable(const std::vector<Message>& messages)
{
    std::vector<MessageEntry> entries;
    for (const Message& message : messages) {
        Bytes text = gameText(message.text);
        TextSize size = measureGameText(text);
        size.width += kArrowRoom;
        // The measured size must fit a byte even if the message sets its own: a text 254 units
        // wide is refused, since the arrow brings it to 256.
        if (!std::in_range<u8>(size.width) || !std::in_range<u8>(size.lines))
            refuse("no window holds \"", message.text, '"');
        // Width and lines are chosen separately, so a message may fix one and leave the other to
        // the text.
        entries.push_back({std::move(text), message.width != 0 ? message.width : static_cast<u8>(size.width),
                           message.lines != 0 ? message.lines : static_cast<u8>(size.lines)});
    }
    std::optional<Bytes> table = buildMessageTable(entries);
    if (!table)
        refuse("a message table is larger than 64 KiB");
    return std::move(*table);
}

Bytes writeNameTables(const std::map<s32, std::vector<Message>>& tables, const std::vector<GlyphCode>& glyphMap)
{
    ByteWriter out;
    out.write<u32>(kNameTableCount);
    // The position one past the last offset is where the first table begins.
    out.padTo(KernelNameTables::offsetPosition(kNameTableCount));
    for (s32 table = 0; table < kNameTableCount; ++table) {
        out.writeAt<u32>(KernelNameTables::offsetPosition(table), out.size());
        // Messages given under this number are ignored in favour of the glyph map.
        if (table == kGlyphMapTable)
            out.bytes(writeGlyphMap(glyphMap));
        else
            out.bytes(writeMessageTable(tables.contains(table) ? tables.at(table) : std::vector<Message>()));
    }
    return out.take();
}

} // namespace sample
