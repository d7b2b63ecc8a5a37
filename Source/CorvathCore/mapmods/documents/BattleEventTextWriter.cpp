/*
 * Turns an event's message table into the whole form that parseBattleEventText reads: a head with
 * the event's number and the table's digest, then the messages in index order, each with its
 * window size and its decoded text between braces. An unreadable table gives a failure.
 */
#include "mapmods/documents/BattleEventTextWriter.h"

#include "base/Sha1.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/MessageTable.h"
#include "text/tables/TextFingerprints.h"

namespace corvath {

Result<std::string> writeBattleEventText(s32 event, ByteSpan table)
{
    const Result<MessageTable> parsed = parseMessageTable(table);
    const std::optional<Sha1Digest> digest = hashMessageTable(table);
    if (parsed.failed() || !digest)
        return failure("the event's messages cannot be read");
    const std::string head = concat("battle event ", event, " whole\ndisc ", sha1Hex(*digest), "\n");
    std::string body;
    for (s32 index = 0; index < parsed->count(); ++index)
        body += concat("\nmessage ", index, " size ", u32{parsed->windowWidth(index)}, " ",
                       u32{parsed->windowLines(index)}, "\n{\n", decodeGameText(parsed->message(index)), "\n}\n");
    return markExportedText(head, body);
}

} // namespace corvath
