/*
 * Parses a disc map's two sections and writes the messages in table order, followed by the
 * disassembled scripts. The whole-map form adds a header with the digest of the same bytes, which
 * ties the text to that disc map; a section that cannot be read gives one shared failure in both
 * forms.
 */
#include "mapmods/MapTextWriter.h"

#include "field/map/EventScriptImage.h"
#include "fieldscript/text/Disassembler.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/MessageTable.h"
#include "text/tables/TextFingerprints.h"

namespace corvath {

namespace {

constexpr std::string_view kUnreadable = "the map's scripts or messages cannot be read";

} // namespace

Result<std::string> writeMapText(ByteSpan scripts, ByteSpan messages)
{
    const Result<EventScriptImage> image = parseEventScriptSection(scripts);
    const Result<MessageTable> table = parseMessageTable(messages);
    if (image.failed() || table.failed())
        return failure(kUnreadable);
    std::string text;
    // The name carries the table index, so message 3 becomes "msg3", the form by which the patch
    // writer later recognises a kept disc number.
    for (s32 k = 0; k < table->count(); ++k)
        text += concat("\nmessage msg", k, " size ", s32{table->windowWidth(k)}, " ", s32{table->windowLines(k)},
                       "\n{\n", decodeGameText(cutGameText(table->message(k))), "\n}\n");
    return concat(text, "\n", disassembleFieldScript(*image));
}

Result<std::string> writeWholeMapText(u32 map, ByteSpan scripts, ByteSpan messages)
{
    const Result<std::string> body = writeMapText(scripts, messages);
    const std::optional<Sha1Digest> digest = hashMapContent(scripts, messages);
    if (body.failed() || !digest)
        return failure(kUnreadable);
    return markExportedText(concat("map ", map, " whole\ndisc ", sha1Hex(*digest), "\n"), *body);
}

} // namespace corvath
