// Plays any bytes as a battle effect file, the way the battle's show plays one: its sprite from a performer at one
// target, through the battle's slot codes, until it ends, faults or ten seconds of frames have passed.
#include "FuzzInput.h"
#include "battleview/SlotRig.h"
#include "battleview/files/BattleSpriteFile.h"
#include "battleview/show/BattleNumbers.h"

using namespace corvath;
using namespace corvath::test;

namespace {

constexpr int kFramesPlayed = 600;

void play(SpriteFile file)
{
    SlotRig rig;
    rig.file = std::move(file);
    rig.slots.writableFiles = {&rig.file};
    BattleNumbers numbers;
    numbers.engine = &rig.engine;
    rig.slots.numbers = &numbers;
    rig.slots.actionNumber = 1;
    SpriteObject& object = rig.object();
    object.variables.setDelay(1);
    object.chainedAnimation = -1;
    SpriteObject& target = rig.object();
    object.target = &target;
    rig.slots.targets = {&target};
    rig.slots.targetCount = 1;
    for (int frame = 0;
         frame < kFramesPlayed && object.state.endState == SpriteEndState::Running && !rig.engine.faulted(); ++frame)
        rig.engine.runTasks();
    (void)rig.fault();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    Result<BattleSpriteFile> file = parseBattleSpriteFile(fuzz::bytesOf(data, size));
    if (file.ok())
        play(std::move(file->sprite));
    return 0;
}
