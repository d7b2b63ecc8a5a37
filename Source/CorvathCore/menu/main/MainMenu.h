// The main Menu: the module that the Menu program builds for the Menu opened in play, the game's start screen and the
// two save prompts. It holds the state and the prepared drawing elements of every main Menu screen, all made when the
// module is built, so that no screen allocates a drawing element while it runs. Its top screen is `runMenuMode`; its
// frame step draws every shown element in one fixed order.
//
// A screen of another part of the Menu (saves, equipment, items, options) is a member coroutine declared here and
// defined in its own file; the command dispatcher starts it by the list's entry.
#pragma once

#include "gears/pilots/GearPartTables.h"
#include "menu/base/MenuModule.h"
#include "menu/main/saves/SavesScreenParts.h"
#include "menu/saves/CardLists.h"
#include "menufiles/MainModuleTables.h"

namespace corvath {

/// The main Menu's own shown flags; text sprites use the slots their screens name.
namespace main_shown {
constexpr size_t kMoney = 5;
constexpr size_t kPlayTime = 6;
/// The three party panels, one for each display slot.
constexpr size_t kFirstPanel = 0;
constexpr size_t kCommandLabels = 9;
constexpr size_t kPageLabels = 10;
constexpr size_t kFirstCommandText = 12;
constexpr size_t kCommandTextCount = 8;
constexpr size_t kFirstStatusText = 20;
constexpr size_t kFirstSavesText = 26;
constexpr size_t kCursorLists = 47;
constexpr size_t kFirstCommonText = 52;
constexpr size_t kFirstLabelSprite = 56;
constexpr size_t kFirstEquipmentText = 64;
/// Set when the member cards are built for a target.
constexpr size_t kMemberCardsBuilt = 70;
constexpr size_t kItemsList = 72;
/// The scroll bar is list cursor 2.
constexpr size_t kScrollBar = 73;
constexpr size_t kEtherView = 74;
constexpr size_t kListCursor0 = 80;
constexpr size_t kListCursor1 = 81;
constexpr size_t kDaravuvadTitle = 78;
constexpr size_t kFirstGearText = 84;
constexpr size_t kFirstSettingText = 92;
} // namespace main_shown

/// The commands of the pad table; 8 is none.
namespace main_command {
using namespace direction_command;
constexpr u8 kConfirm = 4;
constexpr u8 kCancel = 5;
constexpr u8 kTriangle = 6;
constexpr u8 kSquare = 7;
constexpr u8 kR1 = 9;
constexpr u8 kL1 = 10;
constexpr u8 kSelect = 12;
} // namespace main_command

/// The main Menu's own modes, the request's mode byte.
namespace main_mode {
constexpr u8 kInPlay = 0;
constexpr u8 kStartScreen = 2;
constexpr u8 kDiscChangePrompt = 6;
constexpr u8 kSavePrompt = 16;
} // namespace main_mode

/// The start screen's outcome, header byte 0 of the game state.
enum class StartOutcome : u8 { NewGame, LeftIdle, SaveLoaded };

/// A party panel's glide from one place to another; offsets in 1/256 pixel.
struct PanelMotion {
    s32 fromX = 0;
    s32 toX = 0;
    s32 fromY = 0;
    s32 toY = 0;
    /// 8.8 fixed point; the major axis has 256.
    s32 stepX = 0;
    s32 stepY = 0;
    s32 accX = 0;
    s32 accY = 0;
    s32 speed = 0;
    u8 xNegative = 0;
    u8 yNegative = 0;
    u8 done = 0;

    s32 x() const { return fromX + accX / 256; }
    s32 y() const { return fromY + accY / 256; }
};

/// What one party panel shows. Its keys follow the character, so the renderer's matching follows him between slots.
struct PartyPanel {
    /// The number fields in the order the table of the panel's layout gives them: A to F.
    static constexpr size_t kFieldCount = 6;

    std::vector<GpuPrimitive> slotFrame;
    GpuPrimitive nameQuad{};
    std::vector<GpuPrimitive> decorations;
    std::array<std::vector<GpuPrimitive>, kFieldCount> fields;
};

/// An animated cursor of a screen's list: frames 347 to 351 of the sheet, a phase a step every sixth draw.
struct ListCursor {
    GpuPrimitive quad{};
    s32 phase = 4;
    u8 frameCounter = 0;
};

/// Dims or restores one primitive: 0 plain, 1 dimmed and see-through, 2 full colour, 3 dim colour.
void tintPrimitive(GpuPrimitive& primitive, s32 mode);

/// What the ether list lists: a member's ethers, his gear's ethers or his gear's abilities.
enum class EtherListKind : s32 { Ethers, GearEthers, GearAbilities };

/// The items screen's sixteen cells, two columns of the inventory's items, and the highlighted one's details.
struct ItemsView {
    static constexpr s32 kCellCount = 16;

    std::array<TextSprite, kCellCount> names{};
    std::array<TextSprite, kCellCount> counts{};
    std::array<u8, kCellCount> cellShown{};
    /// The name and the count again, and the help line.
    std::array<TextSprite, 3> details{};
    u8 detailsShown = 0;
    s32 largestScroll = 0;
    s32 thumbHeight = 0;
    u16 scrollStep = 0;
};

/// The ether list's rows: twelve entries in two columns, then the resource and its maximum.
struct EtherView {
    static constexpr s32 kRowCount = 14;
    static constexpr s32 kEntryRows = 12;
    /// Bit 0 the row is shown, bit 7 it can be cast now.
    static constexpr u8 kShownRow = 0x01;
    static constexpr u8 kUsableRow = 0x80;

    std::array<TextSprite, kRowCount> names{};
    std::array<TextSprite, kRowCount> numbers{};
    std::array<u8, kRowCount + 2> rowFlags{};
    TextSprite selectedName{};
    std::array<TextSprite, 2> helpLines{};
    u8 detailsShown = 0;
    GpuPrimitive namePlate{};
};

/// How the saves actions' block choice ended.
enum class BlockChoice : u8 { Confirmed, Cancelled, NoneUsable };

/// The rows of the command pages' table in the main module.
constexpr size_t kCommandPageRows = 15;

/// A text that the application draws itself, filled by the Options pages.
struct MenuLabelList {
    bool on = false;
    std::vector<MenuLabel> labels;
};

/// The Options' page elements, which their screen fills and the frame step draws while `on` is set: the title, the
/// page arrows beside it, seven rows of a label and a value, and the three help lines.
struct OptionsQuadLayer {
    static constexpr size_t kRowCount = 7;
    static constexpr size_t kHelpLineCount = 3;

    struct RowPair {
        TextSprite label{};
        TextSprite value{};
        u8 shown = 0;
    };

    bool on = false;
    TextSprite title{};
    std::array<std::vector<GpuPrimitive>, 2> arrows;
    std::array<RowPair, kRowCount> rows{};
    std::array<TextSprite, kHelpLineCount> help{};
    /// The cells of the keys bound on the rows in view, each tagged with its place in `glyphNames`.
    std::vector<GpuPrimitive> bindingGlyphs;
    std::vector<NamedGlyph> glyphNames;
};

class MainMenu final : public MenuModule {
public:
    static constexpr s32 kSlotCount = 3;
    static constexpr u8 kEmptySlot = 255;
    static constexpr s32 kCharacterCount = 11;

    MainMenu(const MenuServices& services, const MenuRequest& request);

    MenuScreen start() override;
    void finishFrame() override;

    // Building.

    void buildCommandLists();
    void setUpParty();
    void prepare();

    // Modes and closing.

    MenuScreen runMenuMode();
    MenuScreen closeMainMenu();

    // The command lists and their dispatcher.

    MenuScreen runMainCommandList();
    MenuScreen runStartCommandList();
    /// `stays` is false when the Menu is to leave.
    MenuScreen runMenuCommand(s32 base, bool& stays);
    MenuScreen finishMenuCommand(s32 command);
    MenuScreen runSoundSetting();
    /// Command 9: a new game, a New Game+ or back to the list (`stays`).
    MenuScreen runNewGameCommand(bool& stays);
    /// The disc's new game, keeping the current state's start outcome, header word and, unless the clock is to start
    /// from zero, its frame counter.
    Result<GameState> newGameStateFromDisc() const;

    // Party panels, money and play time.

    void startPanelMotion(s32 fromX, s32 fromY, s32 toX, s32 toY, s32 speed, s32 slot);
    void stepPanelMotion(s32 slot);
    void buildPartyPanel(s32 slot, u8 character);
    MenuScreen slidePartyPanels(bool in, bool keepWindows);
    void loadPartyNameImages();
    void loadNameImageRow(u8 nameIndex, s32 row);
    void showMoneyWindow();
    void drawMoney(s32 x, s32 y);
    void drawPlayTime(s32 x, s32 y);
    MenuScreen runMenuOpening();

    // The message window and the question box. The answers: 1 the left one; 0 the right one, cancel or a timed end.

    MenuScreen showMessage(u8 text);
    MenuScreen hideMessage();
    MenuScreen awaitAnswer(u8 mode, u8& answer);
    MenuScreen askQuestion(u8 text, u8 followUp, u8 mode, u8& answer);

    // The disc check, the start screen's load and the corner markers.

    MenuScreen runDiscCheck(u8 disc, bool forced);
    MenuScreen runWantedDiscCheck();
    void placeCornerMarkers(s32 kind);
    void drawCornerMarker(s32 n, s32 x, s32 y);

    // The screens' list cursors (the third is the scroll bar) and the tints.

    static constexpr s32 kListCursorCount = 3;
    static size_t listCursorSlot(s32 n);
    void resetListCursor(s32 n);
    /// Layout 0 two columns, 1 two scrolling columns, 2 two columns near the top, 3 one centred column.
    void drawListCursor(s32 index, s32 scroll, s32 layout, s32 n);
    void drawListCursorAt(s32 x, s32 y, s32 n);
    void drawScrollBar(s32 x, s32 y, s32 height);
    /// Cursors 0 and 1, each while shown, to the sprite layer.
    void submitListCursors();
    void submitScrollBar();
    void tintWindowFrame(s32 window, bool dim);

    // The items screen and item use. A screen's `result` is 1 when the dispatcher is to take its return path.

    MenuScreen runItemsScreen(u8& result);
    void closeItemsScreen();
    void resetItemsView();
    void drawItemCells(s32 scroll);
    void drawItemDetails(s32 cell, s32 scroll);
    void dimItemsView(bool dim);
    void queueItemsView();
    /// The item's 16 bytes of the item table, or empty.
    ByteSpan itemRecord(u8 id) const;
    /// `result` is 0 when the item cannot be used here.
    MenuScreen startItemUse(s32 scroll, s32 cell, u8& result);

    // The ether list and its targets.

    MenuScreen startEtherList(s32 slot, bool fromList, EtherListKind kind);
    MenuScreen startEtherListClose();
    void resetEtherView(EtherListKind kind);
    void buildEtherList(s32 slot, EtherListKind kind);
    void showEtherDetails(s32 slot, s32 row, EtherListKind kind);
    void dimEtherList(bool on);
    void queueEtherList();
    /// The entry's 40 bytes, or empty.
    ByteSpan commandEntry(s32 slot, s32 index, EtherListKind kind) const;
    u16 commandCost(s32 slot, s32 index, EtherListKind kind) const;
    u16 gearAbilityCost(s32 slot, s32 ability) const;
    MenuScreen startEtherTargets(s32 slot, s32 row, EtherListKind kind);
    void castOnTarget(u8 caster, u8 target, s32 row, EtherListKind kind);

    // The party order.

    bool partyOrderAllowed() const;
    MenuScreen runPartyOrder();
    MenuScreen swapPartySlots(s32 a, s32 b);
    MenuScreen restorePartyOrder();
    MenuScreen applyPartyOrder(std::array<u8, kSlotCount> order);
    void dimOtherPanels(u8 mask);

    /// The next slot on (or back) that holds a member, and with `gearsOnly` one who has a gear.
    s32 nextPartySlot(s32 slot, bool backwards, bool gearsOnly) const;
    /// The disc's mod-files flag, which the rules of items and attributes take.
    bool modFilesFlag() const { return gearParts.modFlag != 0; }
    /// Copies the target marks into the shown bytes of corner markers 0 to 2.
    void showTargetMarks();
    /// Marks the occupied slots (or the one target among them) and answers them as bits.
    u8 markTargets(bool wholeParty, s32 target);

    // Frame drawing.

    void queueMenuTexts();
    void queueCornerMarkers();
    void queueMainMenuFrame();
    void drawStartMenuFrame();
    void queuePartyPanels();
    void queueMoneyAndPlayTime();
    void splitPlayTime();
    void drawMenuQuadLayer();

    // The member cards and name plates.

    void buildMemberCards(s32 mode);
    void buildMemberCard(s32 card, u8 character, s32 slot, bool isGear);
    void queueMemberCards();
    void buildNameQuad(GpuPrimitive& quad, s32 slot, s32 position, bool isGear);
    /// A name of the party's name image rows (row 0 to 2 a member's, 3 to 5 his gear's) as a textured quad.
    void setNameQuad(GpuPrimitive& quad, s32 row, u32 nameIndex, s32 x, s32 y, s32 width);
    /// The name slot of the member in a display slot, or of his gear: 11 + the gear's record.
    u32 nameIndexOf(s32 slot, bool isGear) const;

    // The character page.

    MenuScreen revealCharacterPage(s32 slot, bool isGear);
    void drawPageStats(s32 slot, bool isGear);
    void drawRidingMarker(s32 slot, bool isGear);
    void drawAttributeBars(bool equipmentLayout, bool showCandidate, bool isGear);
    void drawEquipmentNames(s32 slot, s32 layout, bool useCandidates, bool isGear);
    void showMemberArrows(s32 row, s32 kind);
    void hideMemberArrows();
    void resetCharacterPage();
    void queuePageStats();
    void queueAttributeBars();
    void queueEquipmentNames();
    void queueMemberArrows();
    /// The gear record of the member in a display slot, or none.
    std::optional<u8> gearOfSlot(s32 slot) const;
    void computeMemberAttributes(s32 slot);

    // The equipment screen and its rules.

    MenuScreen runEquipmentCommand(s32 slot, u8& result);
    MenuScreen runEquipmentScreen(s32 slot, bool opening, bool isGear);
    MenuScreen closeEquipmentScreen();
    void drawEquipmentSlotLabels(s32 page);
    void queueEquipmentView();
    u8* equipmentByte(s32 slot, bool isGear, size_t offset);
    /// The byte of the record that the snapshot took when the list opened.
    u8 equipmentSnapshotByte(bool isGear, size_t offset) const;
    void snapshotEquipment(s32 slot, bool isGear);
    void restoreEquipment(s32 slot, bool isGear);
    void previewCandidate(s32 slot, s32 equipSlot, s32 row, s32 scroll, s32 page, bool isGear);
    u8 equipCandidate(s32 slot, s32 equipSlot, s32 page, bool isGear);
    void exchangeAmmunition(s32 slot, bool isGear, s32 equipSlot, u8 newItem, u8 oldItem);
    bool isInOtherAmmoSlot(s32 slot, bool isGear, s32 equipSlot, u8 item);
    void unloadFirstAmmoSlot(s32 slot, bool isGear);
    s32 buildEquipmentCandidates(s32 slot, s32 scroll, s32 equipSlot, s32 page, bool isGear);
    void drawItemDescription(s32 equipSlot, s32 row, s32 scroll, s32 page, bool isGear, bool equipped, s32 slot);
    void recomputeGearView(s32 slot);

    // The gear screen and the status screen.

    MenuScreen runGearScreen(u8& result);
    s32 resetGearPage();
    MenuScreen runStatusScreen(u8& result);
    MenuScreen runDaravuvadList(s32 slot);
    MenuScreen closeDaravuvadList();
    void openDaravuvadList();
    void buildDaravuvadList(s32 slot);
    void drawDaravuvadRowValue(s32 row, bool learned, u16 value);
    void queueDaravuvadList();

    bool occupied(s32 slot) const { return partySlots[static_cast<size_t>(slot)] != kEmptySlot; }
    std::span<const CommandEntry> mainEntries() const { return {mainList.data(), mainCount}; }
    std::span<const CommandEntry> startEntries() const { return {startList.data(), startCount}; }

    // The module's state that the main Menu gives a meaning.

    s32 listCursor = 0;
    s32 lastDrawnCursor = kEmptySlot;
    s32 commandPageBase = 7;
    std::array<u8, kSlotCount> partySlots{kEmptySlot, kEmptySlot, kEmptySlot};
    std::array<u8, kSlotCount> hasGear{};

    u32 idleFrameCounter = 0;
    std::array<s32, 7> playTimeDigits{};
    std::array<u8, 16> characterPresent{};
    s32 memberCount = 0;
    s32 gearMemberCount = 0;
    s32 selectedSlot = 0;
    std::array<u8, kSlotCount> homeOrder{0, 1, 2};

    std::array<std::vector<GpuPrimitive>, 4> cornerMarkers;
    /// Each marker's own shown byte; markers 2 and 3 are the question's left and right answers.
    std::array<u8, 4> cornerMarkerShown{};
    std::array<u8, kSlotCount> targetMarks{};

    std::array<PanelMotion, kSlotCount> panelMotion{};
    std::array<PartyPanel, kSlotCount> partyPanels;
    std::vector<GpuPrimitive> moneyDigits;
    std::vector<GpuPrimitive> moneySign;
    std::array<std::vector<GpuPrimitive>, 7> playTimeDigitSprites;
    std::array<std::vector<GpuPrimitive>, 2> playTimeSeparators;

    GearPartTables gearParts;

    // Text sprites by the slots they show in.
    std::array<TextSprite, 6> statusTexts{};
    std::array<TextSprite, 8> labelSprites{};
    std::array<TextSprite, 6> equipmentTexts{};
    std::array<TextSprite, 6> gearTexts{};
    std::array<u8, 6> gearTextOn{};
    std::array<TextSprite, 2> daravuvadTitles{};
    std::array<TextSprite, 4> commonTexts{};
    std::array<TextSprite, main_shown::kCommandTextCount> commandTexts{};
    std::array<TextSprite, 4> settingTexts{};
    std::array<TextSprite, 3> messageTexts{};
    std::array<TextSprite, 6> twoChoiceTexts{};
    u8 twoChoiceShown = 0;

    u8 messageShown = 0;
    u8 questionCancelled = 0;
    u8 commandRunning = 0;
    u8 commandListHidden = 0;
    u8 commandListReady = 0;

    // The command lists and their geometry.
    std::array<CommandEntry, 8> mainList{};
    size_t mainCount = 0;
    std::array<CommandEntry, 4> startList{};
    size_t startCount = 0;
    std::array<s32, 12> listCursorX{};
    std::array<s32, 12> listCursorY{};
    std::array<LabelPlacement, 12> labelPlacements{};

    MenuLabelList labelList;
    OptionsQuadLayer optionsLayer;
    VramImage optionsTextImage;
    MessageWindow optionsTextLine{61, 1};

    // What the saves screens keep here.
    u8 cardListState = 0;
    u8 cardListsShown = 0;
    u8 savesPanelState = 0;
    s32 cardPage = 0;
    u8 gridCursorLive = 0;
    u8 saveStaysOpen = 0;
    u8 saveForNextDisc = 0;
    u8 loadStartKindOneOnly = 0;
    u8 saveWritten = 0;
    u8 saveLoaded = 0;
    MessageWindow placeNameLine{60, 1};

    // The saves screens (saves/): the saves page, its four actions, the card lists' grid, the details band, the save
    // prompts of modes 6 and 16, the two-choice panel with the Disc 2 version prompt, and the disc import.

    /// `result` 1 when the page ends normally, 0 when the start screen's page is cancelled or the field's ends early.
    MenuScreen startSavesPage(u8 kind, u8 stay, u8& result);
    MenuScreen runSavesPage(u8 kind, u8 stay, u8& result);
    /// `result` 1 when the action loaded no save.
    MenuScreen runSavesAction(u8 stay, u8& result);
    MenuScreen runDeleteSave(u8& result);
    MenuScreen runCopySave(u8& result);
    /// `result` 1 when a save was loaded.
    MenuScreen runLoadSave(u8& result);
    MenuScreen runWriteSave(u8 stay, u8& result);
    /// The saves grid's positions and the command pages, from the module's tables.
    void loadSavesTables();
    /// One pass of the actions' block choice after another, until the player confirms or cancels a block.
    MenuScreen chooseBlock(GridMode mode, bool starting, BlockChoice& choice);
    MenuScreen showNotice(u8 text);
    /// A result notice, with the cue of a done action when it is notice 92.
    MenuScreen showOutcome(u16 notice);
    MenuScreen prepareCardLists();
    MenuScreen refreshCardLists(bool wait);
    MenuScreen runStartScreenLoad(u8& result);
    void drawSavesCommandTexts();
    void turnCardPage(s32 delta);
    void preselectLastSaved();
    bool isCursorUsable(GridMode mode);
    s32 firstUsableSavePosition(GridMode mode);
    s32 cursorEntry() const;
    /// The save row of the cursor's block; 255 for an empty block.
    u8 blockOfCursor() const;
    /// 0 moved or nothing, 1 confirm, 2 cancel.
    u8 handleGridCommand(GridMode mode);
    /// After an action changed the folder: both sides are read and built again at once, and the cursor goes on.
    void forgetCardRows();
    void buildBlockPrimitives();
    void drawSavesGrid();
    void clearSavesScreen();

    void showSaveDetails(u8 row);
    void clearSaveDetails();
    void initDetailsBand();
    void queueSaveDetails();
    void drawDetailDigits(std::vector<GpuPrimitive>& list, u32 number, s32 count, bool packed, s32 x, s32 y);
    void drawHeaderTitle(const SaveRow& save);
    void drawPlaceTitle(const SaveRow& save);

    /// Starts the spin-in and waits until it has finished.
    MenuScreen spinInForPrompt();
    /// The saves page through the dispatcher, with the dispatcher's cursor for a command list hidden after it.
    MenuScreen runPromptsSavesPage();
    /// Spins in and asks whether to save; `skipped` when the player declined twice.
    MenuScreen openSavePrompt(u8& skipped);
    MenuScreen runDiscChangeSavePrompt();
    MenuScreen runSavePrompt();
    void drawSavePromptFrame();

    /// Texts: the title, the left and right labels, then three description lines for each. `result` 0 left, 1 right,
    /// 2 cancelled, 3 the square command.
    MenuScreen runTwoChoicePanel(std::span<const std::string, 9> texts, u8 cancelAllowed, u8 squareAllowed, u8& result);
    void drawTwoChoicePanel(std::span<const std::string, 9> texts, u8 choice);
    void renderOptionsTextPair(s32 row, std::string_view first, std::string_view second, TextSprite& firstSprite,
                               TextSprite& secondSprite);
    bool wantsDisc2VersionPrompt() const;
    MenuScreen runDisc2VersionPrompt();
    /// `available` is true when disc `disc` can be played at the end.
    MenuScreen importDisc(u8 disc, u8 text, bool& available);
    /// The message `text` again, with `line` as its second line.
    void drawMessageWithLine(u8 text, std::string_view line);

    SaveCardLists cardLists;
    SavePositions savePositions{};
    s32 savesCursor = kNoPosition;
    s32 detailedPosition = kNoPosition;
    u8 skipRefreshWait = 0;
    s32 iconStep = 0;
    s32 iconTimer = 0;
    s32 blinkLevel = 4;
    u8 blinkFalling = 0;
    std::array<SaveBlockPrimitives, kSaveRowCount> blockPrimitives{};
    SaveDetailsPanel details;
    /// The command pages: rows of four entries, from the module's tables.
    std::array<std::array<CommandEntry, 4>, kCommandPageRows> commandPageRows{};
    /// Text slots 26 to 31: the saves page's entry labels.
    std::array<TextSprite, 6> savesCommandTexts{};
    Bytes messageLine;

    VramImage helpImage;
    MessageWindow helpLine{57, 1};

    std::array<ListCursor, kListCursorCount> listCursors{};

    // The items screen, the ether list and the party order.
    ItemsView itemsView;
    EtherView etherView;

    // The member cards, one for each display slot.
    struct MemberCard {
        std::vector<GpuPrimitive> frames;
        GpuPrimitive portrait{};
        GpuPrimitive nameQuad{};
        std::array<std::vector<GpuPrimitive>, 5> numbers;
        u8 built = 0;
    };
    std::array<MemberCard, kSlotCount> memberCards;
    /// The cards as a group are drawn while it is set; shown flag 70 only says that they have been built.
    u8 memberCardsShown = 0;

    // The character page: its stats, its attribute bars and its equipment names, each a layer with a shown byte.
    struct PageStats {
        std::vector<GpuPrimitive> slotFrame;
        GpuPrimitive nameQuad{};
        std::vector<GpuPrimitive> decorations;
        std::array<std::vector<GpuPrimitive>, 9> numbers;
        std::vector<GpuPrimitive> ridingMarkers;
    };
    struct AttributeBars {
        static constexpr size_t kRows = 7;
        std::array<std::vector<GpuPrimitive>, kRows> labels;
        std::array<GpuPrimitive, kRows> bars{};
        std::array<std::vector<GpuPrimitive>, kRows> numbers;
        std::array<GpuPrimitive, kRows> comparisonBars{};
        std::array<std::vector<GpuPrimitive>, kRows> comparisonNumbers;
        std::array<u8, kRows> rowShown{};
        u8 comparisonShown = 0;
    };
    PageStats pageStats;
    AttributeBars attributeBars;
    std::array<TextSprite, 5> equipmentNames{};
    std::array<u8, 5> equipmentNameShown{};
    u8 pageStatsShown = 0;
    u8 attributeBarsShown = 0;
    u8 equipmentNamesShown = 0;
    std::vector<GpuPrimitive> memberArrows;
    u8 memberArrowsActive = 0;
    u8 memberArrowsShown = 0;
    /// The figures the page shows: seven of a member, six of a gear.
    std::array<u16, 7> attributeValues{};

    // The equipment screen: the candidates' list, the description, and what the member wore when the list opened.
    struct EquipmentSnapshot {
        std::array<u8, 5> groupA{};
        std::array<u8, 5> groupB{};
        std::array<u8, 5> groupC{};
    };
    std::array<TextSprite, 8> equipmentRowNames{};
    std::array<TextSprite, 8> equipmentRowCounts{};
    std::array<u8, 8> equipmentRowShown{};
    u8 equipmentListShown = 0;
    std::array<TextSprite, 3> descriptionLines{};
    u8 descriptionShown = 0;
    std::array<u8, 200> candidateIds{};
    std::array<u8, 200> candidateCounts{};
    EquipmentSnapshot equipmentSnapshot;
    std::array<u16, 7> attributeSnapshot{};
    GpuPrimitive equipmentNameQuad{};

    // The status screen's Daravuvad list.
    struct DaravuvadRow {
        TextSprite name{};
        TextSprite value{};
        std::vector<GpuPrimitive> buttons;
        GpuPrimitive bar{};
        u8 barShown = 0;
        u8 shown = 0;
    };
    std::array<DaravuvadRow, 13> daravuvadRows{};
    GpuPrimitive daravuvadNameQuad{};
    u8 daravuvadNameShown = 0;
    s32 daravuvadWantedSlot = 0;
};

} // namespace corvath
