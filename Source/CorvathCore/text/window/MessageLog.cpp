/*
 * Gathers the glyphs that windows type, tick by tick, into one entry per message. Each key has a
 * state that holds the number of its entry and the offset from lines of the page to lines of the
 * entry. A window's glyphs and events last only until its next tick, so each tick has to be
 * recorded before the next one.
 */
#include "text/window/MessageLog.h"

#include "text/window/MessageWindow.h"

#include <algorithm>

namespace corvath {

void MessageLog::record(u16 key, const MessageWindow& window)
{
    MessageLogWindow& state = windowState(key);
    if (window.events().textStarted)
        state.active = false;
    if (const MessageLogEntry* entry = entryOf(state); entry && window.events().pageStarted)
        state.lineOffset = static_cast<s32>(entry->lines.size());

    for (const GlyphRun& run : window.tickRuns()) {
        MessageLogEntry* existing = entryOf(state);
        auto& lines = (existing ? *existing : startEntry(state, run.lineSerial)).lines;
        const size_t index = std::max(run.lineSerial + state.lineOffset, 0);
        lines.resize(std::max(lines.size(), index + 1));
        const std::span<const GlyphPlacement> glyphs = window.glyphsOf(run);
        lines[index].insert(lines[index].end(), glyphs.begin(), glyphs.end());
    }
}

void MessageLog::recordChoice(u16 key, const MessageWindow& window, s32 windowLine)
{
    const MessageLogWindow& state = windowState(key);
    MessageLogEntry* entry = entryOf(state);
    const s32 index = windowLine + state.lineOffset;
    if (!entry || index < 0 || index >= std::ssize(entry->lines))
        return;
    entry->chosenLine = index;
    entry->chosenColour = window.highlightColour;
}

MessageLog::MessageLogWindow& MessageLog::windowState(u16 key)
{
    const auto known = std::ranges::find(windows_, key, &MessageLogWindow::key);
    return known != windows_.end() ? *known : windows_.emplace_back(MessageLogWindow{key});
}

MessageLogEntry* MessageLog::entryOf(const MessageLogWindow& state)
{
    // With 100 entries dropped, number 150 stands at index 50. A number below 100 has no entry
    // left, and the window's next run starts a new one.
    return state.active && state.entry >= dropped_ ? &entries_[state.entry - dropped_] : nullptr;
}

MessageLogEntry& MessageLog::startEntry(MessageLogWindow& state, s32 firstLine)
{
    if (entries_.size() == kMostEntries) {
        entries_.pop_front();
        ++dropped_;
    }
    state.active = true;
    state.entry = dropped_ + entries_.size();
    state.lineOffset = -firstLine;
    return entries_.emplace_back();
}

} // namespace corvath
