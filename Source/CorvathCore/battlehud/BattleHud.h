// The battle's head-up display: every element it can show, built ahead of time as pairs of primitives by the HUD
// commands and kept from frame to frame; once a frame it runs the builders of the kernel's HUD mode and copies what
// is shown into the frame's primitive list. It also writes the HUD's pictures into the battle's VRAM.
#pragma once

#include "battle/session/HudKernelBytes.h"
#include "battlehud/ComboRow.h"
#include "battlehud/CommandRing.h"
#include "battlehud/EventTextBox.h"
#include "battlehud/HudMenus.h"
#include "battlehud/HudMessageLine.h"
#include "battlehud/HudOptions.h"
#include "battlehud/HudWindow.h"
#include "battlehud/MemberPanel.h"
#include "battlehud/ResultScreen.h"
#include "battlehud/TargetDisplay.h"
#include "graphics/sheet/SpriteSheet.h"
#include "graphics/vram/VramImage.h"
#include "text/window/MessageWindow.h"

#include <optional>

namespace corvath {

class BattleKernel;
class Vram;
struct GpuPrimitiveList;
struct HudResources;
struct Tim;
struct TextContext;
struct CommandRingEntry;
struct CharacterListReading;

/// Why the HUD stopped. A failing operation writes its own code, so the byte holds the latest.
enum class HudFault : u8 {
    None = 0,
    PairsFull = 1, ///< A run of pairs, a frame's parts or a list outgrew its room.
    FlightWithoutSteps = 2,
    OutOfRange = 3, ///< A slot, window, line, row, face or table entry past its end.
    WindowNotPrepared = 4,
    TextMissing = 5,
    TurnPanelsNotReady = 6,
    NoMenuOpen = 7,
    NoPictureDescription = 8,
    ResultNotBuilt = 10,
    StatsAllZero = 11,
    SpoilsKindPastEnd = 12,
};

/// How a sheet frame's button picture is replaced by the player's own glyph.
struct ButtonGlyphTag {
    u8 kind = 0;
    u16 buttons = 0;

    friend bool operator==(const ButtonGlyphTag&, const ButtonGlyphTag&) = default;
};

/// The pad button that a sheet frame pictures; `layout` not 0 exchanges the face buttons.
ButtonGlyphTag buttonGlyphTag(int frame, u8 layout);

/// Where a sheet frame's first part takes its texture from.
struct TextureRecord {
    s32 depth = 0;
    s32 clutX = 0, clutY = 0;
    s32 textureX = 0, textureY = 0;
};

TextureRecord textureRecordOf(const SpriteSheet& sheet, int frame);

/// The three panels' figures and the fourth bar.
inline constexpr u8 kHudPanelCount = 3;
inline constexpr size_t kPaletteRowCount = 4;
inline constexpr size_t kPaletteRowColours = 198;
inline constexpr size_t kLineImageCount = 4;
inline constexpr size_t kDigitCount = 10;

class BattleHud {
public:
    BattleHud(const HudResources& resources, const TextContext* textContext, Vram& vram);
    ~BattleHud();
    BattleHud(const BattleHud&) = delete;
    BattleHud& operator=(const BattleHud&) = delete;

    void init(BattleKernel& kernel, const HudOptions& options);
    /// Empties `list` and fills it with this frame's primitives.
    void update(GpuPrimitiveList& list);

    /// One of the rules' 56 commands; a number past them does nothing.
    void runCommand(u8 command, u8 a, u8 b);
    /// Hides the target display and the combo row until command 0 prepares the turn panels again.
    void hideTurnPanels();
    /// Empties the combo row and the target display for a new turn, and lets their commands build them.
    void resetTurnPanels();

    // The target display of a turn in a gear.
    void prepareTurnDisplay(u8 slot);
    void buildTargetDisplay();
    /// Lays `value` out in group `group` from decimal place `firstPlace` (0 hundred millions, 8 units) on; packed,
    /// the digits are left-aligned from `x`, else each place has its column. Gives the digits laid out.
    s32 layoutNumber(s32 group, u32 value, s32 firstPlace, s16 x, s16 y, u16 step, bool packed);
    void showFighterValues(u8 slot);
    void stepTargetDisplay();
    void emitTargetDisplay();

    // The combo row: of a combo step with its Daravuvad hints, or of a whole button sequence.
    void showComboRow(u8 slot, u8 step);
    bool isComboEntryLearned(u8 slot, s32 index);
    s32 layoutComboHint(u8 slot, s32 row, s32 column, s32 index, std::span<VramImage, 2> images);
    void showSequenceRow(u8 slot);
    bool isSequenceMoveLearned(u8 slot, u8 move);
    s32 layoutSequenceName(u8 slot, s32 row, s32 column, u8 move, s32 hint, std::span<VramImage, 2> images);
    void emitComboRow();

    // The animation step, and the palette cycle that every second call moves.
    void animate();
    void paletteCycle();

    // The windows.
    void openWindow(u8 window, s16 x, s16 y, u16 width, u16 height, bool grow);
    void closeWindow(u8 window);
    /// A window 7 or more is fault 3.
    void setWindowShown(u8 window, bool shown);
    void stepWindows();
    void emitFramePass();

    // The message lines.
    void resetPanels();
    void setLineText(u8 line, ByteSpan text);
    void showLine(u8 line);
    void hideLine(u8 line);
    void hideLines();
    void showLabel(ByteSpan text);
    void emitLines();

    // The member panels' fixed pieces and figures.
    void preparePanelPieces();
    void buildPanelLabels();
    void prepareHighlightBox();
    void refreshPanelNumbers();
    PanelDigits hitPointDigits(u8 slot) const;

    // The panels' gauges, state frames, highlight box and the marker's flight to the lower left.
    void stepPanelGauges();
    void placeShadeBars();
    void stepPanelStates();
    void stepMarkerFlight(u8 slot);
    /// As `composeSheetFrame`, each part turned by `angle` (4096 to a turn) about (x, y), without button tags.
    s32 composeSheetFrameTurned(int frame, std::span<HudPrimPair> pairs, s32 capacity, s32 start, s16 x, s16 y,
                                s32 scale, u16 angle);
    void stepHighlightBox();
    void emitPartyPanels();
    void buildPipColumn(u8 total, u8 current);
    void buildFractionLabel(u8 current, u8 total);
    void showHighlightBox(u8 slot);
    void setGearPanel(u8 slot);
    void hidePanelBars();

    // The command ring, the frame substitutions it draws through, and the direction arrows.
    void prepareFrameSubstitutions();
    /// Lays out the ring of the kernel's page for `slot`, or dims the ring built last when the kernel asks.
    void buildCommandRing(u8 slot);
    void layoutRingEntry(u8 slot, u8 run, const CommandRingEntry& entry, u16 tag);
    void emitCommandRing();
    void buildArrows();
    /// Bit k shows arrow k: right, down, left and up.
    void setArrowFlags(u8 mask);
    void stepArrows();

    // The result screen: its record, the party's rows and the two pages.
    void openResultScreen();
    void rebuildResultScreen();
    /// `value` in nine decimal places from `firstPlace` on, right-aligned or, `packed`, from `x` on.
    void layoutResultNumber(std::span<HudPrimPair> pairs, s32 capacity, s32& count, u32 value, s32 firstPlace, s16 x,
                            s16 y, bool packed);
    void layoutResultFaces();
    void layoutResultLabels();
    void layoutResultFigures();
    void layoutResultLevels(bool fromRecord);
    void layoutResultLongValues();
    void layoutResultRewards();
    void emitResultScreen();
    void layoutCharacterPage(u8 slot);
    void prepareLearnedName(u8 slot);
    void showLearnedName(u8 slot, u8 entry, bool fromCommonTable);
    void layoutSpoilsPage();

    // The menus' captions and the names they type.
    /// Types the 22 menu labels into their cells and writes the digits beside them.
    void writeMenuLabels();
    /// Entry `entry` of kernel name table `table`; a missing or empty one is fault 5 and no text.
    ByteSpan nameText(s32 table, s32 entry);

    // The parts every menu is built from, and the commands that only show or hide them.
    /// Opens a menu: its quads cleared, 0 to 17 on their pages and CLUTs.
    void resetMenuQuads();
    /// Opens the menu of a party slot's list: a fresh menu with its labels typed and the help cell blank. False, with
    /// fault 3 and nothing opened, for a slot past the party's.
    bool openSlotMenu(u8 slot);
    void clearMenuQuads();
    void layoutMenuFrame(s16 x, s16 top, s16 bottom, s16 firstSide, s32 sides);
    /// Digit `digit`'s picture at (x, y), or `blank` when not `shown`; a digit of 10 or more is fault 3.
    void writeDigitCell(const VramImage& blank, bool shown, u8 digit, s16 x, s16 y);
    void layoutScrollMarker16(s32 offset);
    void layoutScrollMarker13(s32 offset);
    /// The hand at (x, y); its phase steps every third call.
    void placePointer(s16 x, s16 y);
    void showListQuads();
    void showEtherListQuads();
    void hideMenuParts();
    void showPointerAt();
    /// Caption `label` as `quad`, 13 pixels high; only that primitive is written.
    void placeLabel(GpuPrimitive& quad, s16 x, s16 y, u8 label);
    void showItemKindLabels(u8 item);
    void hideMenuGroup(u8 group);
    void showMenuGroup(u8 group);
    void emitMenuParts();
    void emitMenuQuads();

    // The item list.
    void buildItemList(bool rebuild);
    void followItemCursor();
    void selectItemEntry(u8 cursor, u8 firstRow);
    void showItemHelp(u8 id);
    void scrollItemList(u32 offset);

    // The Vidiz list.
    void buildEtherList(u8 slot);
    void finishEtherList(u8 slot);
    void followEtherCursor(u8 slot);
    void selectEtherEntry(u8 slot, u8 cursor, u8 firstRow);
    void showChosenEther(u8 slot, u8 entry);
    void showEtherLabels(u8 slot, u8 entry);
    void showEtherHelp(u8 slot, u8 entry);
    /// Messages `message` and `message` + 1 of `helpTable` into the help cell's two planes.
    HelpWidths renderEtherHelp(ByteSpan helpTable, s32 message);
    void scrollEtherList(u32 offset);

    // The specials list.
    void buildSpecialsList(u8 slot);
    void followSpecialsCursor(u8 slot);
    void showSpecialDetail(u8 slot, u8 row);

    // The pair box, the placed windows and a battle event's portrait.
    void showPairBox(u8 slot);
    /// Opens window `row` at row `row` of place table `kind`; table 3's windows open at once, the others grow.
    void openPlacedWindow(u8 kind, u8 row);
    void showEventPortrait(const Tim& picture, bool mirrored, s16 x, s16 y, s16 width);

    // The character list.
    void buildCharacterList(u8 slot);
    void prepareCharacterListFrame(const CharacterListReading& reading);
    void followCharacterCursor();
    void showCharacterDetail(const CharacterListReading& reading);

    // The event text box.
    /// Takes the kernel's picture description; fault 8 without an open box.
    void prepareEventText();
    void stepEventText();
    void layoutEventTextLines(s32 half, s32 texelFactor, size_t firstSprite);

    // The pictures.
    void loadPartyFaces(ByteSpan faceBlock, int frameBase);
    void renderDigitImages();
    void buildPaletteRows();

    // The drawing kit of every builder.
    void emitPrimitive(const GpuPrimitive& primitive, u32 key);
    void emitPrimitiveRun(std::span<const HudPrimPair> pairs, s32 capacity, s32 count, u8 parity, u32 keyBase);
    /// Writes the frame's parts into the current-parity halves from `start` on; gives the frame's part count.
    s32 composeSheetFrame(int frame, std::span<HudPrimPair> pairs, s32 capacity, s32 start, s16 x, s16 y, s32 scale);
    void uploadImage(const VramImage& image, SourceKind kind);

    void setFault(HudFault code) { fault = code; }
    bool sheetIsHudSheet() const;
    HudMode mode() const;

    const HudResources* resources;
    const SpriteSheet* sheet;
    const TextContext* textContext;
    Vram* vram;
    Rgb windowColour{};
    u8 windowBlend = 0;
    u8 daravuvadNameOption = 0;
    u8 buttonLayout = 0;
    BattleKernel* kernel = nullptr;
    GpuPrimitiveList* frameList = nullptr;
    HudFault fault = HudFault::None;
    u8 parity = 0;
    u8 suspended = 0;
    /// The occupied party slots less one, 255 for none.
    u8 lastPartyIndex = 255;
    std::array<MemberPanel, kHudPanelCount> memberPanels{};
    std::array<u8, 2> labelParities{};
    /// The vertical gauge at the lower left.
    HudPrimPair cornerBar{};
    u8 cornerBarShown = 0;
    /// Up to six marks at the left edge.
    std::array<HudPrimPair, 6> pips{};
    u32 pipCount = 0;
    u8 pipParity = 0;
    /// Current over total in sheet digits at the bottom left.
    std::array<HudPrimPair, 8> fraction{};
    u32 fractionPrimCount = 0;
    u8 fractionParity = 0;
    u8 fractionShown = 0;
    std::array<FrameSubstitution, kHudPanelCount> frameSubstitutions{};
    CommandRing commandRing{};
    DirectionArrows arrows{};
    ComboRow comboRow{};
    TargetDisplay target{};
    /// Types the menus' texts.
    MessageWindow menuTextWindow{27, 1};
    HudMenus menus{};
    /// Types the lists' rows.
    MessageWindow listTextWindow{27, 1};
    HudPairRun<10> memberMarker{};
    MarkerFlight markerFlight{};
    // The highlight box over one panel.
    u8 animPhase = 0;
    u8 animStep = 0;
    HudPrimPair highlightBox{};
    HudPrimPair highlightDrawMode{};
    s32 highlightBrightness = 0;
    u8 highlightFalling = 0;
    u8 highlightPosition = 0;
    u8 highlightParity = 0;
    u8 highlightShown = 0;
    /// The first sets the sheet's page and texture window, the second the page alone.
    std::array<HudPrimPair, 2> drawModePairs{};
    VramRect windowTextureRect{};
    std::array<VramRect, kPaletteRowCount> paletteRowRects{};
    /// Each row's colours four times over, so that every window of them is one straight run.
    std::array<std::vector<u16>, kPaletteRowCount> savedPaletteRows{};
    /// What each move writes, made once so that the cycle allocates nothing.
    std::array<VramImage, kPaletteRowCount> paletteRowImages{};
    u8 paletteCycleCounter = 0;
    s32 paletteCyclePhase = 0;
    TextureRecord frame92Record{};
    /// Top, bottom, left and right.
    std::array<TextureRecord, kWindowEdgeCount> edgeRecords{};
    /// One, zero, three and two VRAM rows above frame 92's palette.
    std::array<u16, kPaletteRowCount> cycledClutWords{};
    /// Plane 0 and plane 1 of the two-bit text pictures.
    std::array<u16, 2> textClutWords{};
    std::array<HudWindow, kHudWindowCount> windows{};
    std::array<HudMessageLine, kHudLineCount> lines{};
    std::array<VramImage, kLineImageCount> lineImages{};
    std::array<VramImage, kDigitCount> digitImages{};
    /// Types the message lines.
    MessageWindow lineTextWindow{57, 1};
    /// Types the digits.
    MessageWindow digitTextWindow{2, 1};
    /// A battle event's picture of 64 x 64 pixels, drawn while the rules ask for it.
    HudPrimPair eventPortrait{};
    u8 eventPortraitParity = 0;
    EventTextBox eventText{};
    ResultScreen result{};

private:
    /// Whether the slot's member knows ether `entry`; none, with fault 3, without his record.
    std::optional<bool> etherLearned(u8 slot, u8 entry);
    void placeHelpLines(s32 x, HelpWidths widths);
    /// This tick's glyphs into the strip, written at the band of each line they went to.
    void drawEventGlyphs(const MessageWindow& window);
    /// The row's cost when the member may use it; fault 3 without his record.
    std::optional<u16> specialCost(u8 slot, u8 row);
    ByteSpan unlockedSpecialName();
    void readPartyModes();
    void writeHudPictures();
    void placeWindow(u8 window, u8 target, s16 x, s16 y, u16 width, u16 height);
    void placeWindowCorners(u8 window, s16 x, s16 y, u16 width, u16 height);
    void placeWindowEdges(u8 window, s16 x, s16 y, u16 width, u16 height);
    void prepareWindow(u8 window);
    void emitWindow(u8 window);
    void emitPanelBars();
    void typeLine(u8 line, ByteSpan text);
    void layoutLowerFigure(u8 slot);
    void layoutHitPoints(u8 slot, const PanelDigits& digits);
    void layoutGearHitPoints(u8 slot, const PanelDigits& digits);
    s16 panelOffset(u8 slot) const;
    void startMarkerFlight(u8 slot, s32 panelX);
    std::span<HudPrimPair> targetGroupPairs(s32 group);
    /// Composes `frame` after the group's pairs in use and stores the parity.
    void addToTargetGroup(s32 group, int frame, s16 x, s16 y);
    /// The group's pairs in use become semi-transparent: `mode` 1 adds, 2 subtracts.
    void blendTargetGroup(s32 group, u8 mode);
    /// Types a name into plane `row` mod 2 of image `row` / 2, writes it to its cell and gives its width.
    s32 typeComboName(s32 row, ByteSpan text, std::span<VramImage, 2> images);
    /// The name quad of `row` at its place on the screen and in the cell.
    void placeComboNameQuad(s32 row, s32 x, s32 width);
    template <size_t N>
    void layoutNumber(HudPairRun<N>& group, u32 value, s32 firstPlace, s16 x, s16 y, bool packed = false)
    {
        layoutResultNumber(group.pairs, group.kCapacity, group.count, value, firstPlace, x, y, packed);
    }
    bool resultStepAllowed(bool checkSlot, u8 slot);
    void emitResultRows();
    void emitCharacterPage();
    void emitSpoilsPage();
    void layoutStat(size_t stat, u8 before, u8 after, u8 largest);
    /// The arrow of a change and its amount, tinted; fault 1 past the group's room.
    template <size_t N>
    void layoutChange(HudPairRun<N>& group, s32 before, s32 after, s32 firstPlace, s16 y, Rgb rise, Rgb fall);
    void placeFace(const Tim& face, int frame, u8 slot);
};

} // namespace corvath
