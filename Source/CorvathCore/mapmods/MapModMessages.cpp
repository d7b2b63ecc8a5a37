// The messages that a map mod brings: texts of its own, and messages taken from the disc's tables.
#include "mapmods/DiscTextSource.h"
#include "mapmods/MapMod.h"
#include "mapmods/MapModBuild.h"
#include "text/codec/GameText.h"

#include <climits>

namespace corvath {

namespace {

/// False when the disc lacks the message or its page.
Result<bool> gatherDiscMessage(const DiscMessageRef& ref, DiscTextSource& source, std::vector<MessageEntry>& entries)
{
    const s32 origin = static_cast<s32>(ref.source);
    const ByteSpan bytes = ref.fromMap ? source.mapMessages(origin) : source.battleEventMessage(origin);
    const Result<MessageTable> table = parseMessageTable(bytes);
    const s32 k = static_cast<s32>(ref.message);
    // A table that cannot be parsed counts the same as a missing message: the mod does not fit,
    // which is no error.
    if (table.failed() || !table->contains(k) || table->startsPastEnd(k))
        return false;

    // Page 0 asks for the whole message, so the range runs from 1 to INT_MAX; page 3 gives 3 to 3.
    const s32 first = ref.page == 0 ? 1 : static_cast<s32>(ref.page);
    const s32 last = ref.page == 0 ? INT_MAX : first;
    std::optional<Bytes> text = extractTextPages(cutGameText(table->message(k)), first, last);
    if (!text)
        return false;
    // Only a whole message from a map keeps the window size its table gives. A single page, or a
    // battle event's message, is measured instead.
    if (ref.fromMap && ref.page == 0) {
        entries.push_back({std::move(*text), table->windowWidth(k), table->windowLines(k)});
        return true;
    }
    const TextSize size = measureGameText(*text);
    // Width and lines are stored in one byte each, so 256 would wrap to 0.
    if (size.width > UINT8_MAX || size.lines > UINT8_MAX)
        return failure(formatLineError(ref.line, "the disc's message is wider or taller than a window's size can say"));
    entries.push_back({std::move(*text), static_cast<u8>(size.width), static_cast<u8>(size.lines)});
    return true;
}

} // namespace

Result<bool> gatherMapModMessages(const MapMod& mod, DiscTextSource* source, std::vector<MessageEntry>& entries)
{
    for (const MapModMessage& message : mod.messages) {
        if (!message.disc) {
            entries.push_back({message.text, message.windowWidth(), message.windowLines()});
            continue;
        }
        if (!source)
            return failure(
                formatLineError(message.disc->line, "a message of the disc's own, and no disc's text to read it from"));
        CORVATH_TRY(gathered, gatherDiscMessage(*message.disc, *source, entries));
        // Entries appended before this one stay in `entries`; a caller that gets false has a
        // partial list.
        if (!gathered)
            return false;
    }
    return true;
}

MessageLabels messageLabelsOf(const MapMod& mod, s64 first)
{
    MessageLabels labels;
    for (const MapModMessage& message : mod.messages) {
        // Messages given anew use up no number. With `first` 40, the messages A, msg3 anew and B
        // give A as "msg40" and B as "msg41".
        if (!message.anew)
            labels.emplace_back(message.name, concat("msg", first++));
    }
    return labels;
}

bool hasAnewBeyondTable(std::span<const MessageReplacement> anew, const MessageTable& table)
{
    for (const MessageReplacement& replacement : anew) {
        // Indices count from 0: in a table of 10 messages, 9 can be replaced and 10 is beyond it.
        if (replacement.index >= table.count())
            return true;
    }
    return false;
}

} // namespace corvath
