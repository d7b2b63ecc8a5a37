// The story's chapters. The disc has a line for each step of the story, which opens with its chapter's title in
// full-width characters.
#pragma once

#include "base/Result.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct TextOverrides;

constexpr s32 kChaptersFile = 1;

struct ChapterEntry {
    s32 chapter = 0; ///< From 1.
    u16 firstStep = 0;
    std::string title;

    bool operator==(const ChapterEntry&) const = default;
};

struct ChapterTable {
    /// The chapter that a story step lies in; null before the first.
    const ChapterEntry* findByProgress(u16 step) const;
    /// Its number, or 0.
    s32 chapterAt(u16 step) const;

    std::vector<ChapterEntry> entries;
    s32 stepCount = 0;
};

ChapterTable parseChapterTitles(ByteSpan file);

/// Writes the player's titles over the file's. One that does not fit is reported and left out.
void overrideChapterTitles(std::span<u8> file, const TextOverrides& overrides);

/// With the disc's text overrides applied.
Result<ChapterTable> readChapterTitles(const DiscImage& image, const DiscFileIndex& fileIndex);

} // namespace corvath
