// The dialogue so far, laid over the darkened picture for the player to scroll through. The game is paused
// meanwhile, so the log does not change under it.
#pragma once

#include "graphics/glyphs/GlyphRequests.h"
#include "graphics/screen/ScreenQuad.h"
#include "graphics/vram/Vram.h"
#include "kernel/pad/PadButtons.h"
#include "text/TextAssets.h"
#include "text/drawing/GlyphRunLayout.h"
#include "text/window/MessageLog.h"

namespace corvath {

class MessageLogOverlay {
public:
    /// The log and the assets must outlive it. `colour` is taken off the picture twice.
    MessageLogOverlay(const MessageLog& log, const TextAssets& assets, Rgb colour);

    /// One frame of the application. False when the player closes the overlay.
    bool step(PadButtons buttons, double elapsedSeconds);

    /// Up for a positive count.
    void scrollRows(s32 count);

    /// Replaces the list with quads that sample `vram`, and `marks` with the buttons that their text shows or names.
    void draw(std::vector<ScreenQuad>& list, std::vector<TextGlyphRequest>& marks);

    const Vram& vram() const { return vram_; }
    s32 totalHeight() const { return totalHeight_; }
    /// The pixels of text that lie below the view once it has come to rest.
    s32 scroll() const { return scroll_; }

private:
    /// One line. The gaps between messages have no row.
    struct LogRow {
        size_t entry;
        size_t line;
        s32 top;

        bool operator==(const LogRow&) const = default;
    };

    const MessageLogEntry& entryOf(const LogRow& row) const;
    s32 largestScroll() const;
    void scrollRowUp();
    void scrollRowDown();
    void followHeldDirection(PadButtons buttons, PadButtons presses, double elapsedSeconds);

    void renderRows(std::span<const LogRow> rows);
    void drawRow(const LogRow& row, s32 slot, float y, std::vector<ScreenQuad>& list,
                 std::vector<TextGlyphRequest>& marks);
    void drawScrollBar(std::vector<ScreenQuad>& list) const;

    const MessageLog& log_;
    const MessageFont& font_;
    /// Stands in while the log is empty.
    MessageLogEntry placeholder_;
    Rgb colour_;
    std::vector<LogRow> rows_;
    s32 totalHeight_ = 0;

    s32 scroll_ = 0;
    /// Where the view is on its way to `scroll_`.
    float shown_ = 0;
    /// All at first, so that what was held when it opened is no press.
    PadButtons lastButtons_ = kEveryPadButton;
    /// In rows, as `scrollRows` takes them.
    s32 heldDirection_ = 0;
    double repeatTimer_ = 0;

    Vram vram_;
    std::vector<LogRow> renderedRows_;
    GlyphRunLayout layout_;
};

} // namespace corvath
