// A kernel with one party member facing one enemy, the Battle program's tables and a game state, whose
// command input the tests press through as the pad would.
#pragma once

#include "battle/data/BattleProgramTables.h"
#include "battle/session/CommandInput.h"
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

namespace corvath::testing {

struct CommandFixture : KernelFixture {
    static constexpr u8 kCharacter = 1;
    static constexpr u32 kEnemy = 4;

    CommandFixture()
    {
        kernel.links.game = &game;
        kernel.links.tables = &tables;
        for (u32 j = 0; j < tables.commandMasks.size(); ++j)
            tables.commandMasks[j] = static_cast<u16>(1u << j);
        Combatant& member = standing(0, 321, 500);
        member.character = kCharacter;
        kernel.party.characters = {kCharacter, 127, 127};
        kernel.places[0].id = kCharacter;
        standing(kEnemy, 80);
        kernel.places[kEnemy].id = 2;
        kernel.states[0].attackPointsPerTurn = 5;
        game.character(kCharacter).stat(CharacterStat::MaxHp) = 500;
        game.character(kCharacter).stat(CharacterStat::MaxEp) = 99;
    }

    /// Locks the command word: the member's flags gain its bit.
    void lock(u32 word) { kernel.combatants[0].commandFlags |= static_cast<u16>(1u << word); }

    /// Opens the ring of member 0 and waits on it, with its sounds on after an idle frame.
    void openRing()
    {
        startCommandInput(kernel, 0);
        kernel.input.hudReadiness[0] = 1; // What the HUD does once the panel stands.
        stepCommandInput(kernel, MenuInput::None);
        stepCommandInput(kernel, MenuInput::None);
    }

    /// One frame with a press, through the pad's filter; whether the input goes on.
    bool press(u8 code) { return stepCommandInput(kernel, filterMenuInput(kernel, code)); }

    /// The ring waits with an attack's input open: the next frame's press goes to that input.
    bool attackInputOpen() const
    {
        const CommandInputState& input = kernel.input;
        const u8 kind = input.menuKind;
        return input.taskCount == 1 && input.tasks[0].kind == static_cast<u8>(TaskKind::CommandFlow) &&
               input.tasks[0].state == 4 && (kind == 5 || kind == 25 || kind == 100 || kind == 101);
    }

    GameState game;
    BattleProgramTables tables{};
};

} // namespace corvath::testing
