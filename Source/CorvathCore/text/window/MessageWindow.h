// The typing of one message window: takes queued texts, types them glyph by glyph, breaks and scrolls lines, and
// waits for the player. It draws nothing; its owner ticks it once a frame and draws its lines.
#pragma once

#include "base/Flags.h"
#include "graphics/colour/Rgb.h"
#include "text/window/MessageLine.h"

#include <array>
#include <deque>

namespace corvath {

enum class ControlCode : u8;
struct GpuPrimitive;
struct TextContext;
struct TextLayoutContext;
struct TextPlacement;

enum class MessageWindowFlag : u16 {
    /// Every line is in use, so a new one scrolls the oldest out.
    Wrapped = 0x0001,
    /// The owner's: no dark rectangle is drawn behind the text.
    Frameless = 0x0002,
    Active = 0x0004,
    /// For the player; the `PauseCode` says why.
    Waiting = 0x0008,
    /// The owner's: nothing is typed.
    Hold = 0x0010,
    StartPage = 0x0020,
    /// Becomes `StartPage` once the player has confirmed.
    PageBreakPending = 0x0040,
    Inserting = 0x0080,
    /// The owner's, for one tick.
    TripleSpeed = 0x0100,
    /// The wait is that of an {auto}, which the player may cut short.
    AutoWait = 0x0200,
};

enum class PauseCode : u8 { None, TextEnd, PageBreak, More };

class MessageWindow {
public:
    static constexpr u8 kNoHighlight = 255;

    /// What happened in the last tick.
    struct Events {
        bool linesRefreshed = false;
        bool typed = false;
        bool textStarted = false;
        bool pageStarted = false;
    };

    Flags<MessageWindowFlag> flags;
    /// Glyphs for each typing step.
    u8 speed = 1;
    /// The visible row of the answer under the cursor, and its colour.
    u8 highlightLine = kNoHighlight;
    Rgb highlightColour{};
    /// The highlighted line's pulse as its caller sets it: a phase of 0 to 63 and a value.
    u8 highlightPhase = 0;
    s16 highlightValue = 0;
    /// What {number}, {digits} and {signed} insert, and the item that {item} names.
    std::array<s32, 4> numbers{};
    u16 itemNumber = 0;

    /// The width is in text units and is made odd. A window has at least one line.
    MessageWindow(s32 width, s32 lineCount);

    /// An idle window of another size. The numbers, the item and the highlight colour stay.
    void reset(s32 width, s32 lineCount);

    /// Copies the text, and gives the length of the queue.
    u32 queueMessage(ByteSpan text);

    void tick(const TextContext& context);

    /// The player's button: ends a wait for it, and cancels an {auto}.
    void confirm();

    /// Ends the text, unless a timed wait runs.
    void clearState();
    /// Ends the text and drops the queue.
    void close();
    /// Drops the queue, unless a timed wait runs.
    void dropQueueIfIdle();

    /// Takes back what was added to the wait of a {close} to keep the original pace.
    void cancelCloseExtra();

    /// Uses fewer lines than the window was made with.
    void setVisibleLines(s32 count);

    /// Types up to `mostGlyphs` of the text's first line in one step.
    const MessageLine& typeLineAtOnce(const TextContext& context, ByteSpan text, u8 mostGlyphs);

    s32 width() const { return width_; }
    s32 lineCount() const { return lineCount_; }
    bool isActive() const { return flags.has(Flag::Active); }
    bool isWaiting() const { return flags.has(Flag::Waiting); }
    bool hasQueuedMessage() const { return !queue_.empty(); }
    PauseCode pauseCode() const { return isWaiting() ? pauseCode_ : PauseCode::None; }
    /// What is left of a timed wait, which falls by 2 each tick.
    u16 wait() const { return wait_; }
    /// The next typing step finishes the text.
    bool endPending() const { return endPending_; }
    /// The argument of the last {mark}.
    u8 mark() const { return mark_; }
    s32 penX() const { return penX_; }

    /// The lines from the top down as they stood before the last tick's typing. A row it lacks is empty.
    const MessageLine& line(s32 row) const;
    s32 visibleCount() const { return visibleCount_; }
    /// The glyphs of those lines.
    s32 glyphCount() const;
    /// The row of the line being typed, and that line's `MessageLine::number`.
    s32 cursorRow() const;
    u8 currentLineNumber() const { return ring_[currentLine_].number; }

    const Events& events() const { return events_; }
    const std::vector<GlyphRun>& tickRuns() const { return tickRuns_; }
    std::span<const GlyphPlacement> glyphsOf(const GlyphRun& run) const;

    /// The glyphs that the visible lines do not show yet: this tick's, then those up to the next code, `most` in
    /// all. The one line break that may be allowed comes as `kLineBreakGlyph`.
    void pendingGlyphs(u8 firstLeadByte, size_t most, std::vector<GlyphCode>& out, bool allowNewLine) const;

    /// Appends the dark rectangle and the lines, cut from the texture that `renderWindowTextPixels` fills.
    void emitPrimitives(const TextPlacement& place, std::vector<GpuPrimitive>& list,
                        const TextLayoutContext& context) const;

private:
    using Flag = MessageWindowFlag;

    /// A text and how far it has been typed. It reads as zeros past its end.
    struct Cursor {
        Bytes text;
        size_t position = 0;

        u8 peek(size_t ahead = 0) const { return position + ahead < text.size() ? text[position + ahead] : 0; }
    };

    /// When things happen at the original text speed, which cutscenes are timed to. A page here ends at every wait
    /// for the player.
    struct BasePace {
        /// The ticks of each page; kept only for a text that ends in {close}.
        std::vector<s32> pageFrames;
        /// For each page, the frames at which it scrolled.
        std::vector<std::vector<s32>> scrollFrames;

        // How far the real typing has come.
        size_t pageIndex = 0;
        size_t scrollCount = 0;
        s32 frameCounter = 0;
        s16 closeExtra = 0;
    };

    void startText(const TextContext& context);
    void startPage();
    void refreshVisibleLines();
    void runTimersAndType(const TextContext& context);
    void typeInstantly(const TextContext& context);
    void clearTickGlyphs();

    void typeStep(const TextContext& context);
    bool penIsPastLine(const TextContext& context) const;
    void startLine();
    void waitForPlayer(PauseCode why);
    void changeSpeed(u8 glyphsPerStep);
    void insertText(const TextContext& context, ControlCode code, u8 first, u8 second);

    // Each types one code and says whether the step goes on.
    bool typeCode(const TextContext& context);
    bool typeTextEnd();
    bool typeGlyph(const TextContext& context);
    bool typeControlCode(const TextContext& context);

    void measureBasePace(const TextContext& context);
    bool holdForBasePace(const TextContext& context) const;
    s16 measureCloseExtra() const;

    s16 width_ = 1;
    s16 lineCount_ = 1;
    s16 penX_ = 0;
    /// Indices into `ring_`.
    s16 currentLine_ = 0;
    s16 topLine_ = 0;
    u16 lineSerial_ = 0;
    std::vector<MessageLine> ring_;
    std::vector<MessageLine> visibleLines_;
    s16 visibleCount_ = 0;

    u8 currentSpeed_ = 1;
    /// From before a {speed} or {delay}; 0 when there is none.
    u8 savedSpeed_ = 0;
    /// What the running step may still type.
    s32 budget_ = 0;
    PauseCode pauseCode_ = PauseCode::None;
    bool endPending_ = false;
    u8 mark_ = 0;
    u16 wait_ = 0;
    u16 delayCount_ = 0;
    u16 delayReload_ = 0;
    bool delayMode_ = false;

    std::deque<Bytes> queue_;
    Cursor cursor_;
    /// Where typing goes on after an inserted text.
    Cursor saved_;
    s32 nestedInsertions_ = 0;

    Events events_;
    std::vector<GlyphPlacement> tickGlyphs_;
    std::vector<GlyphRun> tickRuns_;
    BasePace pace_;
};

} // namespace corvath
