// The message lines of a patch: the whole map's messages that the disc's map lacks or holds otherwise, each
// written as a reference to a disc message where one says the same.
#include "fieldscript/text/ScriptWords.h"
#include "mapmods/MapMod.h"
#include "mapmods/MapPatchParts.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/MessageTable.h"

#include <climits>

namespace corvath {

namespace {

/// The disc's number that a message named "msgK" keeps, when K is one of the disc's and written in decimal.
std::optional<s32> keptNumber(std::string_view name, const MessageTable& disc)
{
    const std::optional<s64> k = name.starts_with("msg") ? parseScriptNumber(name.substr(3), 0, INT_MAX) : std::nullopt;
    if (!k || *k >= disc.count() || name != concat("msg", *k))
        return std::nullopt;
    return static_cast<s32>(*k);
}

/// " from map N message S", with " page P" when only a page of S says the same.
std::optional<std::string> discReference(u32 map, const TableMessage& message, const MessageTable& disc)
{
    for (s32 s = 0; s < disc.count(); ++s) {
        const ByteSpan text = cutGameText(disc.message(s));
        const std::optional<Bytes> whole = extractTextPages(text, 1, INT_MAX);
        if (whole && *whole == message.bytes && disc.windowWidth(s) == message.windowWidth &&
            disc.windowLines(s) == message.windowLines)
            return concat(" from map ", map, " message ", s);
        for (s32 page = 1; const std::optional<Bytes> bytes = extractTextPages(text, page, page); ++page) {
            const TextSize size = measureGameText(*bytes);
            if (*bytes == message.bytes && size.width == message.windowWidth && size.lines == message.windowLines)
                return concat(" from map ", map, " message ", s, " page ", page);
        }
    }
    return std::nullopt;
}

std::string messageLine(const MapMod& whole, size_t k, const TableMessage& message, const MessageTable& disc)
{
    if (const std::optional<DiscMessageRef>& ref = whole.messages[k].disc) {
        return concat(ref->fromMap ? " from map " : " from event ", ref->source, " message ", ref->message,
                      ref->page ? concat(" page ", ref->page) : std::string(), "\n");
    }
    if (!message.noText) {
        if (std::optional<std::string> reference = discReference(whole.number, message, disc))
            return *reference + "\n";
    }
    return concat(" size ", s32{message.windowWidth}, " ", s32{message.windowLines}, "\n{\n",
                  decodeGameText(message.bytes), "\n}\n");
}

} // namespace

TableMessage tableMessage(const MessageTable& table, s32 index)
{
    const ByteSpan text = cutGameText(table.message(index));
    return {Bytes(text.begin(), text.end()), table.windowWidth(index), table.windowLines(index),
            table.startsPastEnd(index)};
}

std::string MessagePlan::nameOf(u16 message) const
{
    if (message >= numbers.size())
        return concat("msg", message);
    return names[message].empty() ? concat("msg", numbers[message]) : names[message];
}

MessagePlan writeMessageLines(const MapMod& whole, const MessageTable& wholeTable, const MessageTable& discTable)
{
    MessagePlan plan;
    s32 added = 0;
    for (s32 k = 0; k < wholeTable.count() && static_cast<size_t>(k) < whole.messages.size(); ++k) {
        const std::string& name = whole.messages[static_cast<size_t>(k)].name;
        const TableMessage message = tableMessage(wholeTable, k);
        const std::optional<s32> kept = keptNumber(name, discTable);
        plan.numbers.push_back(kept ? *kept : discTable.count() + added++);
        plan.names.push_back(kept ? std::string() : name);
        if (kept && message == tableMessage(discTable, *kept))
            continue;
        plan.text += concat("message ", name, kept ? " anew" : "",
                            messageLine(whole, static_cast<size_t>(k), message, discTable));
    }
    return plan;
}

} // namespace corvath
