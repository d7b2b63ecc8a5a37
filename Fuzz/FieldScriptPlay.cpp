// Plays any bytes as a field script: a small map of the sample's, booted once, whose actor 2 runs the bytes as its
// talk script, stepped frame by frame for a few seconds or until the field fails. Each input enters the map afresh
// from the new game's state.
#include "FuzzInput.h"
#include "field/map/EventScriptImage.h"
#include "field/support/RunningField.h"

using namespace corvath;
using namespace corvath::test;

namespace {

constexpr int kFramesPlayed = 120;

class Stage : public RunningField {
public:
    Stage() : RunningField(TestMap{.script = kLeaderScript + "actors 4\nactor 2 script 0:\nSetModel #0\nEnd"}) {}

    /// The code follows an `End`, as every other script does.
    Outcome load(ByteSpan code)
    {
        kernel.gameState = newGame_;
        CORVATH_CHECK(start());
        image_ = {};
        image_.entries.resize(4);
        image_.appendBytecode(Bytes{0});
        image_.appendBytecode(code);
        state().map.scriptImage = &image_;
        for (FieldActor& each : state().actors)
            each.threads = {};
        FieldActor& player = actor(2);
        player.threads[0] = {.savedPc = 1, .entry = kTalkEntry, .priority = kTalkPriority};
        player.currentThread = 0;
        player.pc = 1;
        return {};
    }

private:
    EventScriptImage image_;
    const GameState newGame_ = kernel.gameState;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static Stage stage;
    if (stage.load(fuzz::bytesOf(data, size)).failed())
        return 0;
    for (int frame = 0; frame < kFramesPlayed; ++frame)
        if (stage.step().failed())
            break;
    return 0;
}
