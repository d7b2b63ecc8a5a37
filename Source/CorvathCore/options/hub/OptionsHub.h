// The Options' rules apart from their drawing: which page and rows are shown, how the cursor, left and right,
// Confirm, Cancel, L1 and R1 act on them, and how every change reaches the Menu's host at once. The Options keep no
// files: closing asks the host to store and save the settings.
//
// The pages are Display, Sound, Camera, Fixes, Controls (while the application can capture keys), the saves manager
// (when the Menu has a save folder) and Modding, the last always the Modding page, whose Balance rows the Mods page's
// rows follow. The Mods page's "Assets" row opens the Export page in place of the rows.
#pragma once

#include "options/OptionsState.h"

namespace corvath {

class GameState;
class KeyCaptureSource;
class MenuPortHost;
enum class ModsAction : u8;
class SaveFolder;
struct MenuFiles;
struct WayBackRow;

/// What the Menu that opened the Options tells of itself.
struct OptionsOpener {
    /// Null when the Menu has no game.
    GameState* game = nullptr;
    /// The Disc 2 expansion in play changes anything.
    bool expansionChangesAnything = false;
    /// Where that expansion rejoins the disc's own story; null when it does not say.
    const std::vector<WayBackRow>* expansionWayBack = nullptr;
    /// Opened from the field or the world map, not the start screen or a save prompt.
    bool openedFromPlay = false;
    /// The saves manager is offered only with both.
    const SaveFolder* saveFolder = nullptr;
    /// Names the saves of an exported card.
    const MenuFiles* saveTitles = nullptr;
    /// Null when the application cannot capture keys: there is no Controls page then.
    KeyCaptureSource* keys = nullptr;
    /// The pad's face buttons are exchanged for the programs.
    bool faceSwap = false;
};

/// The main Menu's commands as the Options read them; 8 is none.
enum class OptionsCommand : u8 { Right, Down, Left, Up, Confirm, Cancel, Clear, Swap, None, R1, L1 };

/// What a frame's command did.
struct OptionsStep {
    /// The Options are to close.
    bool close = false;
    /// 0 for none: the Menu plays the command's own sound.
    u16 soundCue = 0;
};

class OptionsHub {
public:
    static constexpr s32 kVisibleRows = 7;
    /// The Modding page's Balance rows come first; the Mods page's rows follow them.
    static constexpr s32 kBalanceRowCount = 6;

    OptionsHub(MenuPortHost& host, const OptionsOpener& opener) : host_(host), opener_(opener) {}

    /// Copies the settings and what the host offers, and shows the first page, or with `startOnLastPage` the last.
    void open(bool startOnLastPage);
    /// Stores and saves the settings through the host, then forgets the state.
    void close();
    void resetOptionsState() { state = OptionsState{}; }

    /// Once a frame before the command: takes what changed outside the Options. True when the page must be drawn again.
    bool followHost();
    /// `heldButtons` are the pad's, which must all be let go after a key capture before commands count again.
    OptionsStep handleCommand(OptionsCommand command, u16 heldButtons = 0);

    s32 optionPageCount() const;
    bool isOnLastOptionPage() const { return state.pageNumber + 1 == optionPageCount(); }
    /// The Export page stands in for the rows.
    bool isOptionSubpageOpen() const { return state.exportPageOpen; }
    bool isOnControlsPage() const;
    OptionPageKind shownKind() const;
    /// The saves manager stands just before the Modding page.
    bool isOnSavesPage() const;

    void rebuildOptionRows();
    /// The Disc 2 switch has put the game at the expansion's way back: the Options close, and the Menu with them.
    bool leavesForWayBack() const { return leavesForWayBack_; }

    /// Rises with every rebuild of the rows.
    u32 rowsGeneration() const { return rowsGeneration_; }
    /// With `home` the list goes to its top and the cursor to its first selectable row. Either way the cursor stays
    /// within the rows.
    void rebuildAndHomeOptionCursor(bool home);
    bool changeOptionValue(s32 direction);
    bool confirmOption();
    bool turnOptionPage(s32 direction);
    /// False when there is nothing left to go back from, and the Options close.
    bool backOutOfOptions();
    /// The Controls page's swap (with `swap`) or clear of the cursor row's binding.
    bool editOptionBinding(bool swap);
    /// Hands the captured keys to the Controls page until one counts; the sound cue of what it did, 0 for none.
    u16 captureOptionKey();
    /// Down is +1, up -1; the cursor passes over rows that cannot be selected and stays at the list's ends.
    void moveCursor(s32 direction);
    /// Keeps the cursor, and a group header just above it, among the seven rows in view.
    void scrollToCursor();

    OptionsState state;

private:
    bool isOnDisc2Row() const;
    bool isOnModsRows() const;
    bool actOnMods(ModsAction action);
    void applySettings();
    void openSubpage(OptionPageKind kind);
    void followCursorMove(s32 before);
    bool pollSavesPage();
    void rebuildAfterSavesPage(s32 changeCounterBefore);
    /// Runs a Controls page operation on the edited controls and hands a change on.
    template <typename Operation>
    bool editControls(Operation operation);
    OptionsStep stepCapture();

    MenuPortHost& host_;
    OptionsOpener opener_;
    u32 rowsGeneration_ = 0;
    bool leavesForWayBack_ = false;
};

} // namespace corvath
