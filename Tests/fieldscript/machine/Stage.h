// A running field whose bytecode a test exchanges, so that many short scripts share one boot. Actor 1 is the
// leader, at (50, 50); actor 2 runs the scripts, at the origin; actor 3 stands at (300, 400). There is one zone.
#pragma once

#include "field/map/EventScriptImage.h"
#include "field/support/RunningField.h"
#include "fieldscript/run/Interpreter.h"
#include "fieldscript/text/Assembler.h"

#include <gmock/gmock.h>

namespace corvath::test {

class Stage : public RunningField {
public:
    Stage()
        : RunningField(TestMap{.script = kLeaderScript + "actors 4\nactor 2 script 0:\nSetModel #0\nEnd",
                               .places = {{1, {50, 0, 50}}, {3, {300, 0, 400}}},
                               .zones = {{{{0, -10, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}}}})
    {
    }

    /// Enters the map afresh. The code follows an `End`, which is every other script; it is actor 2's thread 0.
    void load(ByteSpan code)
    {
        kernel.gameState = newGame_;
        sample::require(start());
        image = {};
        image.entries.resize(4);
        image.markUnsignedVariable(0x7FE);
        image.appendBytecode(Bytes{0});
        image.appendBytecode(code);
        state().map.scriptImage = &image;
        for (FieldActor& each : state().actors)
            each.threads = {};
        player().threads[0] = {.savedPc = 1, .entry = kTalkEntry, .priority = kTalkPriority};
        player().currentThread = 0;
        player().pc = 1;
    }

    void load(const std::string& lines) { load(assembleFieldScript(lines + "\nEnd", {.base = 1}).value().bytecode); }

    /// Actor 2 alone, until it yields or has run so many instructions.
    Outcome run(s32 budget = 100)
    {
        makeActorCurrent(state(), 2);
        return runActorScript(state(), budget);
    }

    /// Whole frames, until the lines have ended.
    int play()
    {
        int frames = 0;
        for (; player().threads[0].entry == kTalkEntry && frames < 500; ++frames)
            EXPECT_OK(step());
        return frames;
    }

    FieldActor& player() { return actor(2); }

    /// From var[400] on.
    std::vector<s16> results(size_t count)
    {
        const auto first = state().variables.words.begin() + 0x200;
        return {first, first + count};
    }

    EventScriptImage image;

private:
    const GameState newGame_ = kernel.gameState;
};

/// Lines, and what they leave in the variables from var[400] on.
struct ScriptCase {
    std::string lines;
    std::vector<s16> results;
};

inline void expectResults(std::initializer_list<ScriptCase> cases)
{
    Stage stage;
    for (const auto& [lines, results] : cases) {
        stage.load(lines);
        stage.play();
        EXPECT_EQ(stage.results(results.size()), results) << lines;
    }
}

/// Lines that leave 1 in var[400] when the conditional instruction goes on, and 0 when it jumps.
inline std::string asking(const std::string& condition)
{
    return condition + " no\nSetVarTrue var[400]\nno:";
}

} // namespace corvath::test
