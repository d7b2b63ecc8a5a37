/*
 * Turns each title into one record of 31 bytes, fifteen two-byte full-width characters and a
 * one-byte newline, so title n, counted from 0, starts at 31 * n; a title that is too long or
 * cannot be converted throws.
 */
#include "Formats/ChapterWriter.h"

#include "text/codec/AsciiGlyphs.h"

namespace sample {

Bytes writeChapterTitles(const std::vector<std::string>& titles)
{
    constexpr size_t kTitleLength = 15;
    Bytes file;
    for (const std::string& title : titles) {
        if (title.size() > kTitleLength)
            refuse("the title \"", title, "\" is too long");
        for (const char character : title + std::string(kTitleLength - title.size(), ' ')) {
            const std::optional<ShiftJisPair> pair = asciiToFullWidth(character);
            if (!pair)
                refuse("a title cannot hold '", character, "'");
            file.insert(file.end(), {pair->lead, pair->trail});
        }
        file.push_back('\n');
    }
    return file;
}

} // namespace sample
