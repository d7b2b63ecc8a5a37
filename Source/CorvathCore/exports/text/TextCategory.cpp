/*
 * Parses a table before building a category from it, so one that fails leaves the list as it was.
 */
#include "exports/text/TextCategory.h"

#include "base/Strings.h"
#include "text/codec/GameText.h"
#include "text/tables/MessageTable.h"

namespace corvath {

TextCategory::TextCategory(std::string key, std::string title, const MessageTable& table, bool isFieldMap)
    : key(std::move(key)), title(std::move(title)), isFieldMap(isFieldMap)
{
    for (s32 i = 0; i < table.count(); ++i) {
        // Messages keep the table's order, with none left out, because their position gives the
        // number in their ids.
        const ByteSpan text = cutGameText(table.message(i));
        messages.push_back({{text.begin(), text.end()}, table.windowWidth(i), table.windowLines(i)});
    }
}

Outcome addTextCategory(std::vector<TextCategory>& categories, std::string key, std::string title, ByteSpan table,
                        bool isFieldMap)
{
    const Result<MessageTable> parsed = parseMessageTable(table);
    if (parsed.failed())
        return failure(key, ": ", parsed.error());
    // The key is moved only here, as the failure above still needs it.
    categories.emplace_back(std::move(key), std::move(title), *parsed, isFieldMap);
    return {};
}

} // namespace corvath
