/*
 * Finds chapters whose place in a map's script has been reached, and records them on the chapter
 * card. A table ties each chapter to a map, a bytecode offset and the bytes expected there; a busy
 * thread must also have its saved position at that offset. Results are merged by maximum, so a
 * pending chapter is raised here but never lowered, and 0 for no match changes nothing that is
 * already pending.
 */
#include "field/ChapterTriggers.h"

#include "base/ByteReader.h"
#include "field/map/EventScriptImage.h"
#include "field/state/FieldState.h"
#include "kernel/chapters/ChapterCard.h"

#include <algorithm>

namespace corvath {
namespace {

struct ChapterTrigger {
    s32 chapter;
    s32 map;
    u16 offset;
    /// What the released script has there; a changed one triggers nothing.
    std::array<u8, 3> bytes;
};

constexpr ChapterTrigger kTriggers[] = {
    {5, 2, 1097, {0x09, 0x01, 0x6A}},   {53, 610, 363, {0x5B, 0x36, 0x04}},  {54, 453, 325, {0x26, 0x78, 0x80}},
    {55, 467, 206, {0x26, 0x50, 0x80}}, {66, 682, 1022, {0x26, 0x5A, 0x80}},
};

// Looked up by binary search, so the numbers must stay in ascending order.
constexpr s32 kChaptersThatNeverWait[] = {57, 61, 62, 63, 65, 67};

bool threadStandsAt(const FieldState& state, u16 offset)
{
    // A savedPc that matches in an idle slot does not count.
    return std::ranges::any_of(state.actors, [&](const FieldActor& actor) {
        return std::ranges::any_of(
            actor.threads, [&](const ThreadSlot& thread) { return !thread.isIdle() && thread.savedPc == offset; });
    });
}

} // namespace

s32 findTriggeredChapter(const FieldState& state)
{
    if (!state.map.scriptImage)
        return 0;
    for (const auto& [chapter, map, offset, bytes] : kTriggers) {
        if (map == state.map.mapNumber12 &&
            loadAt<std::array<u8, 3>>(state.map.scriptImage->bytecode(), offset) == bytes &&
            threadStandsAt(state, offset))
            return chapter;
    }
    return 0;
}

void markPendingChapter(ChapterCard& card, const FieldState& state, s32 currentChapter)
{
    card.pendingChapter = std::max(card.pendingChapter, findTriggeredChapter(state));
    if (std::ranges::binary_search(kChaptersThatNeverWait, currentChapter))
        card.pendingChapter = std::max(card.pendingChapter, currentChapter);
}

} // namespace corvath
