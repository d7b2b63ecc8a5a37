/*
 * Computes SHA-1 digests of message tables and of exported texts. Both table digests run through
 * one routine and differ only in the bytes hashed before the table. An export is hashed as head
 * and body without the mark line between them, so that writing the mark and checking it later work
 * from the same bytes.
 */
#include "text/tables/TextFingerprints.h"

#include "base/ByteWriter.h"
#include "text/tables/MessageTable.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr std::string_view kExportWord = "exported";
constexpr std::string_view kBlanks = " \t\r";

/// Stops at the first 0 even where that is a control code's argument, unlike `cutGameText`. Stored digests
/// depend on it.
ByteSpan throughFirstZero(ByteSpan text)
{
    const auto zero = std::ranges::find(text, 0);
    return zero == text.end() ? text : ByteSpan(text.begin(), zero + 1);
}

// The count and the length of each text are hashed ahead of the bytes they describe. Without them,
// a byte that moved from the end of one message to the start of the next could go unnoticed.
std::optional<Sha1Digest> hashWithTable(ByteSpan front, ByteSpan tableBytes)
{
    const Result<MessageTable> table = parseMessageTable(tableBytes);
    if (table.failed())
        return std::nullopt;
    Sha1 hash;
    hash.update(front);
    ByteWriter out;
    out.write<u32>(table->count());
    hash.update(out.take());
    for (s32 index = 0; index < table->count(); ++index) {
        const ByteSpan text = throughFirstZero(table->message(index));
        out.write<u8>(table->windowWidth(index));
        out.write<u8>(table->windowLines(index));
        out.write<u8>(table->startsPastEnd(index));
        out.write<u32>(text.size());
        hash.update(out.take());
        hash.update(text);
    }
    return hash.finish();
}

Sha1Digest hashExportedText(std::string_view head, std::string_view body)
{
    // Without carriage returns, a text saved with CRLF line ends still matches the digest of its
    // LF form.
    std::string text = concat(head, body);
    std::erase(text, '\r');
    return sha1(asBytes(text));
}

} // namespace

std::optional<Sha1Digest> hashMessageTable(ByteSpan table)
{
    return hashWithTable({}, table);
}

std::optional<Sha1Digest> hashMapContent(ByteSpan scriptData, ByteSpan table)
{
    ByteWriter scripts;
    scripts.write<u32>(scriptData.size());
    scripts.bytes(scriptData);
    return hashWithTable(scripts.data(), table);
}

std::string markExportedText(std::string_view head, std::string_view body)
{
    return concat(head, kExportWord, ' ', sha1Hex(hashExportedText(head, body)), '\n', body);
}

bool isUneditedExport(std::string_view text)
{
    text = withoutByteOrderMark(text);
    size_t start = 0;
    for (const std::string_view line : split(text, '\n')) {
        // The last line has no line break behind it, so the step is capped. In "ab\nc" the first
        // line gives 0 + 2 + 1 = 3, the second min(3 + 1 + 1, 4) = 4.
        const size_t next = std::min(start + line.size() + 1, text.size());
        if (const std::optional<Sha1Digest> digest = parseExportMark(line))
            return *digest == hashExportedText(text.substr(0, start), text.substr(next));
        start = next;
    }
    return false;
}

std::optional<Sha1Digest> parseExportMark(std::string_view line)
{
    line = trim(line, kBlanks);
    if (!line.starts_with(kExportWord))
        return std::nullopt;
    line.remove_prefix(kExportWord.size());
    // A blank must follow the word, so a line that begins with "exportedText" is no mark.
    if (!line.starts_with(' ') && !line.starts_with('\t'))
        return std::nullopt;
    return parseSha1Hex(trim(line, kBlanks));
}

bool isExportMarkLine(std::string_view line)
{
    return parseExportMark(line).has_value();
}

} // namespace corvath
