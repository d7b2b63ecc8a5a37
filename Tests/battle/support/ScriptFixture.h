// A kernel that runs battle-event scripts written in the tests, with a game state, a notice set and a stage that
// records what the scripts asked of it.
#pragma once

#include "base/NoticeSet.h"
#include "battle/events/ScriptMachine.h"
#include "battle/support/KernelFixture.h"
#include "battle/support/ScriptImage.h"
#include "kernel/state/GameState.h"

#include <vector>

namespace corvath::testing {

/// A script's code, spelled instruction by instruction.
struct Code {
    Bytes bytes;

    Code& op(u8 opcode) { return byte(opcode); }
    Code& byte(u8 value)
    {
        bytes.push_back(value);
        return *this;
    }
    Code& word(u16 value) { return byte(static_cast<u8>(value)).byte(static_cast<u8>(value >> 8)); }
    /// An operand of the value itself.
    Code& imm(u16 value) { return word(static_cast<u16>(value | 0x8000)); }
    /// An operand naming variable `n`.
    Code& var(u16 n) { return word(static_cast<u16>(2 * n)); }
    /// Ends the run after this pass, and the level.
    Code& endPass() { return op(34).op(0); }
    operator const Bytes&() const { return bytes; }
};

struct ScriptFixture : KernelFixture {
    ScriptFixture()
    {
        kernel.links.game = &game;
        kernel.links.warnings = &warnings;
        kernel.party.characters = {0, 9, 127};
    }

    /// Loads the contexts' image with the messages and the text mode the fixture holds.
    void load(const Bytes& code, const std::vector<EntryRecord>& contexts = {{}})
    {
        loadImage(scriptImage(contexts, code));
    }
    void loadImage(Bytes bytes)
    {
        image = std::move(bytes);
        kernel.startEventScripts(image, messages, textMode, nullptr);
        while (runBattleScripts(kernel)) {
        }
    }

    /// Starts a run and calls the machine until it ends; the calls it took, or `limit` + 1.
    u32 run(u32 limit = 64)
    {
        kernel.startScriptRun();
        return more(limit);
    }
    u32 more(u32 limit = 64)
    {
        for (u32 n = 1; n <= limit; ++n)
            if (!runBattleScripts(kernel))
                return n;
        return limit + 1;
    }

    s16& var(u32 n) { return kernel.script.variables[n]; }

    /// The event operations sent so far, each with its arguments.
    std::vector<std::vector<u16>> ops() const
    {
        std::vector<std::vector<u16>> list;
        for (const EventOpRecord& op : stage.eventOps) {
            std::vector<u16> entry{op.operation};
            entry.insert(entry.end(), op.operands.begin(), op.operands.end());
            list.push_back(entry);
        }
        return list;
    }

    GameState game;
    NoticeSet warnings;
    Bytes image;
    Bytes messages;
    u8 textMode = 0;
};

} // namespace corvath::testing
