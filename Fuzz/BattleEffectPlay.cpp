// Plays any bytes as a battle effect file, the way the battle's show plays one: its sprite from a performer at one
// target, through the battle's slot codes, until it ends, faults or ten seconds of frames have passed.
#include "FuzzInput.h"
#include "battleview/SlotRig.h"
#include "battleview/files/BattleSpriteFile.h"

using namespace corvath;
using namespace corvath::test;

namespace {

constexpr int kFramesPlayed = 600;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    Result<BattleSpriteFile> file = parseBattleSpriteFile(fuzz::bytesOf(data, size));
    if (file.ok()) {
        EffectRig effect(std::move(file->sprite));
        effect.play(kFramesPlayed);
        (void)effect.rig.fault();
    }
    return 0;
}
