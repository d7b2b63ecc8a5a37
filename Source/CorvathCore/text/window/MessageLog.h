// What the message windows have typed lately, for the player to read again.
#pragma once

#include "graphics/colour/Rgb.h"
#include "text/window/MessageLine.h"

#include <deque>

namespace corvath {

class MessageWindow;

/// One message, with the lines of all its pages.
struct MessageLogEntry {
    std::vector<std::vector<GlyphPlacement>> lines;
    /// The answer that the player chose, or -1, and the colour that the window gave it.
    s32 chosenLine = -1;
    Rgb chosenColour{};
};

class MessageLog {
public:
    static constexpr size_t kMostEntries = 200;

    // The keys that tell the windows apart.
    static constexpr u16 kBattleWindow = 1;
    static constexpr u16 kArenaWindow = 2;
    static constexpr u16 fieldWindow(s32 slot) { return static_cast<u16>(slot << 8); }

    /// Takes the glyphs of the window's last tick.
    void record(u16 key, const MessageWindow& window);

    /// Marks a line of the page that the window shows as the answer.
    void recordChoice(u16 key, const MessageWindow& window, s32 windowLine);

    /// Oldest first.
    const std::deque<MessageLogEntry>& entries() const { return entries_; }
    u64 dropped() const { return dropped_; }

private:
    struct MessageLogWindow {
        u16 key = 0;
        /// Whether the message in the window has an entry, and its number, which counts the dropped ones too.
        bool active = false;
        u64 entry = 0;
        /// From a line of the window's page to a line of the entry.
        s32 lineOffset = 0;
    };

    MessageLogWindow& windowState(u16 key);
    MessageLogEntry* entryOf(const MessageLogWindow& state);
    MessageLogEntry& startEntry(MessageLogWindow& state, s32 firstLine);

    std::deque<MessageLogEntry> entries_;
    u64 dropped_ = 0;
    std::vector<MessageLogWindow> windows_;
};

} // namespace corvath
