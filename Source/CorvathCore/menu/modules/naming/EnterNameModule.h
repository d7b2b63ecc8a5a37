// Enter Name, the Menu module in which the player types a name. Byte 1 of the request is the name slot: which of the
// game state's names is edited, whose portrait shows and which names the result is written to. Window 2 holds a grid
// of characters, window 3 three lines of help; confirm enters the character under the grid cursor, cancel erases,
// L1 and R1 move the text cursor, and Start or the grid's end cell writes the name and leaves.
#pragma once

#include "kernel/state/StateBlock.h"
#include "menu/base/MenuModule.h"
#include "menu/modules/naming/EnterNameData.h"

namespace corvath {

/// Enter Name's pad commands; 8 is none.
namespace name_command {
using namespace direction_command;
constexpr u8 kEnter = 4;
constexpr u8 kErase = 5;
constexpr u8 kCursorRight = 9;
constexpr u8 kCursorLeft = 10;
constexpr u8 kFinish = 11;
} // namespace name_command

std::span<const PadCommandRow> enterNamePadTable();

class EnterNameModule final : public MenuModule {
public:
    static constexpr size_t kNameCodes = 10;
    static constexpr size_t kBufferSize = 24;
    /// A name keeps at most this many bytes of game text.
    static constexpr size_t kStoredBytes = 18;
    static constexpr size_t kRecordsWritten = 3;
    static constexpr size_t kGridRows = 36;
    /// Where the grid cursor starts: the end cell of the game's own grid.
    static constexpr s32 kStartRow = 4;
    static constexpr s32 kStartColumn = 22;
    static constexpr u8 kBlinkPeriod = 60;
    static constexpr u8 kBlinkShown = 30;
    static constexpr u8 kNoRecord = 255;

    EnterNameModule(const MenuServices& services, const MenuRequest& request);
    /// The grid cursor goes first, then the three sprite lists and the grid, as their order below gives.
    ~EnterNameModule() override = default;

    MenuScreen start() override { return runMain(); }
    void finishFrame() override;

    u8 nameSlot() const { return request.parameter; }
    bool glyphMode() const { return data.glyphCodes == 1; }

    // The name.

    void prepareName();
    void setUpName();
    /// Acts on one pad command of the entry loop; true when it finishes the name.
    bool actOnCommand(u8 command);
    /// The buffer from the codes up to the first end mark.
    void rebuildBuffer();
    bool nameFull() const;
    void writeName();

    // Drawing.

    void buildGrid();
    void renderName();
    void drawGridCursor(s32 column, s32 row);
    void queueLabels();
    /// A glyph-mode text cursor stands after the widths of the glyphs before it, turned from font units into pixels.
    void queueEntry();

    // Screens.

    MenuScreen runMain();
    MenuScreen runEntry();
    MenuScreen runOpening();
    MenuScreen hideHelp();

    EnterNameData data{};
    std::array<u8, EnterNameData::kGridBytes> grid{};
    std::array<u16, kNameCodes> nameCodes{};
    std::array<u8, kBufferSize> nameBuffer{};
    s32 textCursor = 0;
    s32 maxLength = 9;
    u8 blink = 0;
    /// `kNoRecord` where the name-slot table names none that the game state has.
    std::array<u8, kRecordsWritten> nameRecords{kNoRecord, kNoRecord, kNoRecord};
    PartySlots displaySlots{255, 255, 255};
    s32 gridRow = kStartRow;
    s32 gridColumn = kStartColumn;
    bool nameChanged = false;
    bool cursorMoved = false;

    GpuPrimitive nameBox{};
    GpuPrimitive nameQuad{};
    /// Frames 249, 252 and 240.
    std::array<std::vector<GpuPrimitive>, 3> entryFrames;
    std::array<GpuPrimitive, 2> cursorBox{};
    GpuPrimitive textCursorLine{};
    std::array<GpuPrimitive, kGridRows> rowQuads{};
    std::vector<GpuPrimitive> gridCursor;

    u8 gridCursorShown = 0;
    u8 nameAreaShown = 0;
    u8 nameShown = 0;
    u8 entryShown = 0;
    u8 helpShown = 0;
    std::array<TextSprite, 3> helpTexts{};
    std::array<TextSprite, 4> labels{};
    std::array<u8, 4> labelShown{};
};

} // namespace corvath
