// The block in which the game's programs leave word for one another: who runs next, and with
// which orders.
#pragma once

#include "kernel/geometry/Matrix.h"
#include "kernel/state/ProgramId.h"

#include <array>
#include <memory>
#include <optional>

namespace corvath {

class GameState;
struct FieldBattleSnapshot;

/// The map that a lost battle sends the party to, which the title also stands on.
inline constexpr u16 kGameOverMap = 490;

/// Only the Battle program interprets these bytes.
using BattleSetup = std::array<u8, 32>;
inline constexpr u32 kBattleSetupCount = 16;

/// What the field leaves for itself when it hands over, and for the battle that it asks for.
struct FieldReturnRecord {
    std::array<u8, 16> groupWeights{};
    u8 drawnGroup = 0; ///< The group that was drawn, or the script's battle.
    bool leaderGearForm = false;
    u8 skirrowResult = 0; ///< The arena writes its result here.
    s32 timerCounter = 0;
    u8 timerMode = 255;
    u8 menuArg = 0;
    s32 menuPending = 0;
    std::array<u32, 2> spriteKeptValues{};
    /// Never changed once taken, so copies of the record share it.
    std::shared_ptr<const FieldBattleSnapshot> battleSnapshot;
};

struct ProgramRequest {
    static constexpr u8 kDiscMovie = 1;        ///< `movieKind`: a movie of the disc.
    static constexpr u8 kMovieHasExtra = 0x80; ///< `movieKind`: `movieExtra` applies.
    static constexpr u8 kMovieDebugMenu = 255; ///< `movieKind`: refused.
    static constexpr u8 kNoMovie = 255;

    ProgramRequest() = default;
    /// Asks for that disc's opening movie, and then for the Field.
    explicit ProgramRequest(u32 startDiscIndex);

    void resetForNewGame();
    std::optional<BattleSetup> battleSetupAt(u32 index) const;
    /// Names the program that follows a battle which ended with `outcome`.
    void afterBattle(u8 outcome, bool movieFollows, GameState& game);

    ProgramId nextProgram = ProgramId::DebugMenu;

    u8 movieKind = kDiscMovie;
    u8 movieNumber = kNoMovie;
    ProgramId afterMovie = ProgramId::Field;
    u8 movieFlag = 0;   ///< Not 0: the movie cannot be skipped.
    u16 movieExtra = 0; ///< The movie's last frame.
    u32 discIndex = 0;  ///< 0 on disc 1.

    Matrix battleParameters{}; ///< The field's light record.
    u8 battleByte = 0;         ///< The kind of transition that the battle opens with.
    bool noBattlePrepared = false;
    u8 chainedBattle = 0; ///< 1 + the setup of a battle that follows this one.
    bool battleOneShot = false;
    u8 battleSoundSource = 0; ///< 1: the world map asked for the battle, and its song plays on into it.
    std::array<BattleSetup, kBattleSetupCount> battleSetups{};

    FieldReturnRecord fieldHandOver;
    bool fieldEntered = false; ///< The Field program has run since the boot.
    u32 fieldCounter = 0;      ///< The first return count; not 0 resumes from `fieldHandOver`.
    u32 arenaReturnCount = 0;  ///< The second return count.
    bool fieldFlag = false;    ///< The next map entry fades from the previous picture.
    u8 menuMode = 0;
    bool arenaToField = false;
    std::array<u8, 6> arenaSetup{};
    /// What the Menu's mode is opened for: a shop's number, a name's slot; in the main Menu, not 0 where the party may
    /// save.
    u8 menuParameter = 0;
    std::shared_ptr<void> sharedRecord; ///< What the world map keeps between its runs.
    u32 gameOptions = 0;                ///< Bytes 0 to 2 are the windows' red, green and blue.
};

} // namespace corvath
