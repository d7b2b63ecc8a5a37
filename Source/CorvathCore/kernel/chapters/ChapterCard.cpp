/*
 * Steps the chapter card by elapsed vertical blanks, and works out its opacity and text. The
 * highest chapter and subtitle shown so far are kept, so neither gets a second card.
 */
#include "kernel/chapters/ChapterCard.h"

#include "kernel/chapters/ChapterTable.h"

#include <algorithm>

namespace corvath {
namespace {

// In vertical blanks.
constexpr s32 kCardLength = 300;
constexpr s32 kFadeInLength = 40;
constexpr s32 kFadeOutLength = 60;

} // namespace

void ChapterCard::update(s32 chapter, s32 subtitleStep, bool allowed, s32 vblanks)
{
    // A card that is up runs to its end first; the highest values stay as they are meanwhile, so a
    // later update can still find a new chapter.
    if (showingChapter != 0) {
        shownFor += vblanks;
        if (shownFor >= kCardLength)
            showingChapter = showingSubtitle = 0;
        return;
    }

    const s32 target = pendingChapter > highestChapter ? pendingChapter : allowed ? chapter : 0;
    if (target > highestChapter) {
        highestChapter = showingChapter = target;
        showingSubtitle = 0;
        shownFor = 0;
    } else if (allowed && chapter != 0 && subtitleStep > highestSubtitle) {
        highestSubtitle = showingSubtitle = subtitleStep;
        showingChapter = chapter;
        shownFor = 0;
    }
}

s32 ChapterCard::alpha() const
{
    if (showingChapter == 0)
        return 0;
    if (shownFor < kFadeInLength)
        return shownFor * kOpaque / kFadeInLength;
    // With 30 blanks left this gives 30 * 128 / 60 = 64; the clamp holds 128 until the last 60.
    return std::clamp(kCardLength - shownFor, 0, kFadeOutLength) * kOpaque / kFadeOutLength;
}

std::string chapterCardText(const ChapterEntry& entry)
{
    return concat("Chapter ", entry.chapter, ": ", entry.title);
}

std::string chapterCardTextWithSubtitle(const ChapterEntry& entry, s32 number, std::string_view subtitle)
{
    // Subtitle 2 of chapter 3 reads "Chapter 3b: ".
    return concat("Chapter ", entry.chapter, static_cast<char>('a' + number - 1), ": ", subtitle);
}

} // namespace corvath
