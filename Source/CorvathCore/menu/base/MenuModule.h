// The base of the main Menu and of every Menu module. It owns what they share: the services and the request it was
// built with, the screens' arena and the point at which a screen waits for the next frame, the pad commands, sound
// cues, the spinning transition, the fade, the module's own VRAM and layer lists, seven windows, text images and
// command lists, and the frame output that the application shows.
//
// A module starts its top screen in `start`; every screen waits for the next frame with
// `co_await suspendUntilNextFrame()`, which runs the module's frame step (`finishFrame`). A screen that meets bad
// data calls `stopWithError`, and the Menu program stops the game with the sentence.
#pragma once

#include "graphics/primitives/LayerLists.h"
#include "graphics/vram/Vram.h"
#include "kernel/geometry/GteContext.h"
#include "menu/base/MenuFrameOutput.h"
#include "menu/base/MenuRequest.h"
#include "menu/base/MenuScreen.h"
#include "menu/base/MenuServices.h"
#include "menu/base/MenuWindow.h"
#include "menu/base/TextSprite.h"
#include "text/window/MessageWindow.h"

namespace corvath {

class GearShopModel;

/// A command list's entry: a label frame of the Menu's sheet and the frame of its shadow.
struct CommandEntry {
    static constexpr u32 kEndOfRow = 0xFFFF;
    /// The sheet keeps each label's highlighted form this many frames further on.
    static constexpr u32 kHighlightStep = 13;

    u32 labelFrame = kEndOfRow;
    u32 shadowFrame = 0;
};

/// One row of a module's pad table: the first row whose buttons are in the chosen word of a pad entry wins.
struct PadCommandRow {
    enum Word : u8 { Pressed, PressedOrRepeating, Stick };

    u16 buttons = 0;
    u8 word = Pressed;
    u8 command = 0;
    /// 0 for none.
    u8 soundCue = 0;
    u8 spare = 0;
};

enum class TransitionState : u8 { Idle, SpinningIn, SpinningOut, SpinInAsked, SpinOutAsked };

/// The resident sound effects that the Menu plays.
namespace menu_cue {
constexpr u16 kMove = 1;
constexpr u16 kConfirm = 2;
constexpr u16 kCancel = 3;
constexpr u16 kRefused = 4;
constexpr u16 kTakesEffect = 55;
constexpr u16 kSpinIn = 91;
constexpr u16 kSpinOut = 92;
} // namespace menu_cue

/// `padCommand` when no row matched.
constexpr u8 kNoPadCommand = 8;

/// The commands that every module's pad table gives the four directions; each module names its others.
namespace direction_command {
constexpr u8 kRight = 0;
constexpr u8 kDown = 1;
constexpr u8 kLeft = 2;
constexpr u8 kUp = 3;
} // namespace direction_command
/// L1, R1, Select and Start and nothing else, in the programs' bit order.
constexpr u16 kMenuResetButtons = 0x090C;
constexpr s32 kWindowCount = 7;
constexpr size_t kShownSlotCount = 128;
constexpr u8 kBlankDigit = 255;

class MenuModule {
public:
    MenuModule(const MenuServices& services, const MenuRequest& request);
    MenuModule(const MenuModule&) = delete;
    MenuModule& operator=(const MenuModule&) = delete;
    virtual ~MenuModule();

    /// Makes the top screen, which the host resumes.
    virtual MenuScreen start() = 0;
    /// The models for the application to draw in 3-D: only the gear shop has them.
    virtual const GearShopModel* modelView() const { return nullptr; }
    /// The frame step, which every wait runs.
    virtual void finishFrame() = 0;

    MenuArena& arena() { return arena_; }

    // Waiting for frames.

    struct NextFrame {
        MenuModule& module;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> screen) noexcept;
        void await_resume() const noexcept {}
    };
    /// The only way a screen waits. While the controller is away nothing runs and the game clock stands.
    NextFrame suspendUntilNextFrame() { return NextFrame{*this}; }
    /// For the host, before it resumes: true while the controller is away, and on the frame it comes back.
    bool checkPadPause();

    /// Records the sentence for the host; only the first counts.
    void stopWithError(std::string sentence);

    // The frame step's pieces.

    /// Takes pad entries until one matches a row; the entries behind it stay queued.
    void readPadCommand(std::span<const PadCommandRow> table);
    void playSoundCue(u16 cue);
    /// True when the reset combination is held, which ends the Menu with a console restart.
    bool checkResetButtons();
    void startSpinIn();
    void startSpinOut();
    void stepTransition();
    /// From `transition`.
    void rebuildTransitionContext();
    void initFadeOverlay();
    void queueFadeOverlay();
    /// Sets `drawModePacket` for the text pages, as each module does when it starts its screens.
    void buildTextPagesDrawMode();
    /// Flushes the layers into the frame output and counts the frame.
    void publishFrame();
    /// A module's frame step begins here: the pad command from `table`, then the reset check, then the frame's
    /// parity. False when the reset combination is held, and the step goes no further.
    bool beginFrameStep(std::span<const PadCommandRow> table);
    /// And ends here: while the windows are on, their growth, what `queueOwn` queues of the module's own and the
    /// windows drawn over it; then the fade and the frame's output.
    template <typename QueueOwn>
    void endFrameStep(QueueOwn&& queueOwn)
    {
        if (windowsOn) {
            growOpeningWindows();
            queueOwn();
            drawWindows();
        }
        queueFadeOverlay();
        publishFrame();
    }

    /// Nine digits, most significant first, leading zeros blank; the last always stays.
    void setNumberDigits(u32 number);
    /// Digits `first` to `first + count - 1` of `number`'s nine as sheet frames 0 to 9, 8 pixels apart from (x, y).
    /// A blank digit leaves its gap, or none when `packed`.
    void drawDigits(std::vector<GpuPrimitive>& list, u32 number, s32 first, s32 count, s32 x, s32 y, bool packed);

    // Drawing into layers.

    /// Projects the corners into the vertices, and queues it when it is not empty.
    void transformEntry(GpuPrimitive& primitive, bool followsTransition, size_t layer);
    void transformEntries(std::span<GpuPrimitive> list);
    void queueLayerEntries(std::span<const GpuPrimitive> list);

    // Images into the module's VRAM.

    void loadImage(const VramImage& image, SourceKind kind);
    void loadMenuImages();
    void loadPortrait(s32 slot, u8 character);
    void loadCharacterPicture(u8 which);
    /// From the first image of the Menu's archive that holds the whole rectangle; empty when none does.
    VramImage copyImageRegion(const VramRect& rect) const;
    u8 baseCharacterOf(u8 character) const;
    /// The name's game text, 20 bytes.
    ByteSpan characterName(u8 character) const;

    // Windows.

    void openWindow(s32 n, s32 x, s32 y, s32 width, s32 height, bool animate, bool followsTransition, s32 layer,
                    bool hasSideBar);
    void closeWindow(s32 n);
    void resetWindow(s32 n);
    void buildWindow(s32 n, s32 x, s32 y, s32 width, s32 height, bool followsTransition, s32 layer, bool hasSideBar);
    void growOpeningWindows();
    void drawWindows();

    // Text images and text sprites.

    s32 renderTextImage(MessageWindow& line, VramImage& image, ByteSpan text, s32 plane);
    s32 renderPlainTextImage(MessageWindow& line, VramImage& image, std::string_view ascii, s32 plane);
    void hideTextSlots(s32 first, s32 count);
    void drawTableTexts(std::span<TextSprite> sprites, std::span<const u8> indices, s32 row);
    void drawTextColumn(std::span<TextSprite> sprites, s32 count, s32 firstText, s32 x, s32 y, ByteSpan text);
    void placeEntryLabel(std::span<TextSprite> sprites, std::span<const s32> offsets, s32 first, s32 count, s32 i,
                         s32 row);

    // Command lists.

    void drawCommandList(std::span<const CommandEntry> entries, s32 selected, s32 cursorAt);
    void moveCommandCursor(s32 entry);
    void drawCommandPage(s32 page);
    void hideCommandLists();
    /// Hides the cursor and leaves the labels shown.
    void hideCommandCursor();
    void queueCursorSprites();
    void queueSpriteListPair(SpriteListPair& pair, bool refresh);
    MenuScreen startCommandListReveal(std::span<const CommandEntry> entries);
    MenuScreen startCommandPageReveal(s32 page);

    // The record of Part and module state, which the screens read and write.

    MenuServices services;
    MenuRequest request;
    const MenuFiles* menuFiles = nullptr;

private:
    // Every module is torn down in one order, the reverse of these members': the text lines and images, the command
    // lists, the VRAM, the frame output and the layers go first, then the error sentence, then the screens' arena,
    // and the services last. A derived module's own members go before all of them.
    MenuArena arena_;

public:
    std::coroutine_handle<> resumeHandle{};
    u8 padPaused = 0;
    u32 savedFrameCounter = 0;
    std::string errorText;
    u8 failed = 0;
    u8 restartAsked = 0;
    u32 frameParity = 0;
    u8 padCommand = kNoPadCommand;
    u16 heldButtons = 0;
    u8 windowsOn = 0;
    u8 soundCuesOn = 0;
    u8 resetAllowed = 1;

    LayerLists layers;
    MenuFrameOutput frameOutput;
    Vram vram;

    TransitionState transitionState = TransitionState::Idle;
    MenuTransition transition{.depth = kTransitionFarDepth};
    GteContext transitionContext{};
    GteContext screenContext{};
    GpuPrimitive fadeQuad{};
    GpuPrimitive fadeMode{};
    /// The module's own draw-mode packet: page 5, where the texts are, with no blending.
    GpuPrimitive drawModePacket{};

    // The command lists.
    std::span<const s32> cursorX;
    std::span<const s32> cursorY;
    /// Rows of four entries; a label frame of 0xFFFF ends a row early.
    std::span<const std::array<CommandEntry, 4>> commandTable;
    s32 cursorBase = 0;
    u8 revealOneByOne = 0;
    s32 rowBase = 0;
    s32 selection = 0;
    s32 entryCount = 0;
    SpriteListPair commandLabels;
    SpriteListPair pageLabels;
    std::vector<GpuPrimitive> cursorSprites;
    GpuPrimitive highlight{};

    /// Shown flags of the drawables: slot 3 the command labels, slot 4 the cursor, 9 a list being revealed.
    std::array<u8, kShownSlotCount> shown{};

    std::array<MenuWindow, kWindowCount> windows{};
    std::array<MenuWindowTarget, kWindowCount> windowTargets{};
    std::array<u8, kWindowCount> windowShown{};
    std::array<u8, kWindowCount> windowOpening{};

    std::array<u8, 9> digits{};

    VramImage textImageSmall;
    VramImage textImageMedium;
    MessageWindow textLineSmall{24, 1};
    MessageWindow textLineMedium{36, 1};
    VramImage textImageWide;
    MessageWindow textLineWide{54, 1};
    Bytes codeBuffer;
    std::vector<GpuPrimitive> scratchList;

    /// Where a module stands before its first spin-in, and where a spin-in starts.
    static constexpr s32 kTransitionFarDepth = 2048;
    static constexpr s32 kTransitionRestDepth = 512;

private:
    void runFrameWait();
    void queueWindowPiece(GpuPrimitive& piece, u32 key, const MenuWindow& window);
};

/// The game text of name-glyph codes, two bytes each from the glyph map, a zero lead byte left out. A code that the
/// map lacks adds nothing, so a damaged save's name cannot run past the map.
void encodeTextCodes(const TextContext& text, std::span<const u16> codes, Bytes& output);

/// The slot for pad port bit n, for n from 2 to 7.
template <typename Slot>
Slot* pickPadSlot(std::span<Slot> slots, s32 n)
{
    return n >= 2 && n <= 7 && static_cast<size_t>(n - 2) < slots.size() ? &slots[n - 2] : nullptr;
}

/// For the port bits of L2, R2, L1 and R1: the four bytes that the pad pages show for them; zeros for any other.
std::array<u8, 4> shoulderPair(u16 bit);

} // namespace corvath
