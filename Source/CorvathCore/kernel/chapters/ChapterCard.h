// When the card that names a new chapter is up, and what it says. The Field and the world map step it.
#pragma once

#include "base/Types.h"

#include <string>

namespace corvath {

struct ChapterEntry;

/// A subtitle is known by the story step at which it begins; 0 is none.
struct ChapterCard {
    static constexpr s32 kOpaque = 128;

    /// One frame of `vblanks`. A pending chapter is shown even when a card is not `allowed`.
    void update(s32 chapter, s32 subtitleStep, bool allowed, s32 vblanks);

    /// From 0 to `kOpaque`.
    s32 alpha() const;

    bool operator==(const ChapterCard&) const = default;

    s32 highestChapter = 0;
    s32 highestSubtitle = 0;
    s32 pendingChapter = 0;
    s32 showingChapter = 0; ///< 0 while no card is up.
    s32 showingSubtitle = 0;
    s32 shownFor = 0; ///< In vertical blanks.
};

std::string chapterCardText(const ChapterEntry& entry);

/// `number` counts the chapter's subtitles from 1, and is shown as a letter.
std::string chapterCardTextWithSubtitle(const ChapterEntry& entry, s32 number, std::string_view subtitle);

} // namespace corvath
