// What scripts have asked of the frame driver: battles, other maps and programs, menus and movies.
// Instructions only note these; the driver acts once the tick is over.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

/// Random battles fall on marks within a window of steered frames.
struct EncounterSchedule {
    static constexpr s32 kMaxCount = 32;
    static constexpr s16 kNoMark = -1;

    s32 period = 0; ///< The window that the script asked for; 0 turns encounters off.
    s32 count = 0;
    s32 countdown = 0;
    std::array<s16, kMaxCount> marks{};
    std::array<u8, 16> groupWeights{};
    u8 drawnGroup = 0; ///< Also the setup of a battle that a script asks for.
    bool encounterDrawn = false;
};

/// A script can store any number.
enum class MapTransition : s32 {
    FadeToBlack,
    FadeToWhite,
    ZoomOut,
    Cut,
    ZoomOutLastCapture,
    CutCopyingPicture,
    FadeWithoutCapture,
};

enum class DissolveKind : u32 { None, Dissolve1, Dissolve2, Dissolve3 };

struct FieldDepartures {
    /// After the map's init, any of these ends the tick's scripts.
    bool stopsScripts() const { return stopPending0 || worldMapExitPending || mapChangePending; }

    bool battlePending = false;
    bool stopPending0 = false; ///< A script has asked for a battle, which stops the tick's scripts.
    bool battleThenMap = false;
    u8 encounterBattleKind = 0;
    u8 scriptBattleKind = 5;
    u8 pendingBattleKind = 0;
    bool transitionPending = false; ///< What WaitTransition waits on.

    bool mapChangePending = false;
    s32 mapChangeCheckMap = -1;
    MapTransition transitionA = MapTransition::ZoomOut;
    s32 transitionB = 32;           ///< Its length in frames.
    bool mapSettled = false;        ///< No entry or change of map is under way.
    bool transitionPicture = false; ///< A held picture fades; no message window opens.
    DissolveKind dissolveKind = DissolveKind::None;
    s32 dissolveValue = 0; ///< Its length in frames.

    bool worldMapExitPending = false;
    bool programPending = false;
    u32 exitProgram = 0; ///< Bits 0-6 the program; bit 7 starts a new game.
    bool arenaPending = false;
    std::array<u8, 6> arenaSetup{};
    u8 skirrowResult = 0;

    bool holdGameState = false; ///< The stored place stays as it is.
    bool returnFade = false;    ///< The screen stays dark after a movie or the Menu.
};

/// Which Menu a script or the player's button has asked the field for; bit 7 marks the button.
enum class RequestedMenu : u32 {
    Main,
    MemberChange,
    LoadGame,
    NameEntry,
    Shop,
    GearShop,
    DiscChange,
    MainByButton = 0x80,
    MemberChangeByButton = 0x81,
    None = 255,
};

struct FieldMenuState {
    bool requested() const { return menuRequest != RequestedMenu::None; }
    /// Both are of a request other than None.
    u8 mode() const { return static_cast<u32>(menuRequest) & 0x7F; }
    bool byPlayersButton() const { return static_cast<u32>(menuRequest) & 0x80; }

    RequestedMenu menuRequest = RequestedMenu::None;
    u8 menuArg = 0;
    u8 mainMenuArg = 0;
    s32 menuPending = 0; ///< Requests of scripts not yet served.
    bool menuDisabled = false;
};

struct FieldMovieRequest {
    static constexpr u16 kNoCueSet = 255;
    static constexpr u8 kSkippable = 0x80; ///< A bit of `options`.

    u16 movie = 0;
    /// Where in the movie's sectors its pictures start.
    u16 skippedSectors = 0;
    u16 firstFrame = 0;
    /// The frame the field waits for.
    u16 lastFrame = 0;
    u16 kind = 0;
    std::array<u16, 4> placement{};
    u16 width = 0, height = 0;
    bool flag = false;
    /// The sound effects that play in place of the movie's own sound.
    u16 cueSet = kNoCueSet;
    bool loops = false;
    u8 options = 0;
};

/// How much of the field runs during a movie: nothing, actor 0's scripts alone, or all of it.
enum class MovieMode : u8 { None, FullScreen, InScene };

struct FieldMovieState {
    bool moviePending = false;
    FieldMovieRequest movieRequest;
    MovieMode onlyFirstActor = MovieMode::None;
    bool movieEnded = false; ///< Set as the movie is handed to the host; WaitMovie clears it.
    u32 movieStops = 0;
    u16 movieFrame = 0;
};

} // namespace corvath
