// What the field asks of the program that hosts it: another program, the Menu, a movie or a restart.
#pragma once

#include "field/state/FieldDepartures.h"
#include "kernel/MenuFactory.h"
#include "kernel/state/ProgramId.h"

namespace corvath {

enum class FieldRequestKind : u8 { None, Battle, WorldMap, Arena, Program, Menu, Movie, RestartConsole };

struct BattleOrder {
    bool comesBack = false; ///< The field resumes from its snapshot afterwards.
    u8 setupIndex = 0;
    u8 battleByte = 0; ///< The kind of transition that the battle opens with.
    bool ownSong = false;
    u16 song = 0;
};

/// Only the members of its kind are filled in.
struct FieldRequest {
    /// The kinds that end the Field program.
    bool isDeparture() const { return kind >= FieldRequestKind::Battle && kind <= FieldRequestKind::Program; }

    FieldRequestKind kind = FieldRequestKind::None;
    ProgramId nextProgram = ProgramId::DebugMenu;
    bool newGame = false;
    BattleOrder battle{};
    std::array<u8, 6> arenaSetup{};
    MenuOrder menu{};
    FieldMovieRequest movie{};
    MovieMode movieMode = MovieMode::None;
};

} // namespace corvath
