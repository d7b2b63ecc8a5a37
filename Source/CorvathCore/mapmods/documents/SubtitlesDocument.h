// The subtitles document of a Disc 2 expansion: a short line of words for stretches of the story, which the chapter
// card shows behind the chapter's number while the game plays the expansion.
#pragma once

#include "base/Result.h"

#include <optional>

namespace corvath {

struct SubtitleRow {
    u16 story = 0;     ///< Game variable 0 from which the row holds, 1 to 32,767.
    std::string words; ///< At most 24 of the message font's plain characters.
};

/// The rows in the order of the text, their story values strictly rising; none is no error.
Result<std::vector<SubtitleRow>> parseSubtitlesDocument(std::string_view text);

/// The row with the greatest story value not above `story`.
const SubtitleRow* subtitleRowAt(std::span<const SubtitleRow> rows, u16 story);

/// The place, from 1, of the row with exactly the value `story` among the rows from `chapterStart` on; 0 when no
/// row has that value or it lies before the chapter.
s32 subtitleOrdinal(std::span<const SubtitleRow> rows, u16 story, u16 chapterStart);

} // namespace corvath
