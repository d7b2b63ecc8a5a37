// Plays any bytes as a sprite file the way the field plays its figures: each of the first animations for a few
// seconds of frames, or until the engine faults. The objects and tasks its scripts spawn run with it.
#include "FuzzInput.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"

using namespace corvath;

namespace {

constexpr u32 kAnimationsPlayed = 4;
constexpr int kFramesEach = 240;

void play(const SpriteFile& file, u32 animation)
{
    static const ArctangentTable arctangents{};
    u32 seed = 1;
    SpriteObject object;
    SpriteEngine engine;
    engine.seed = &seed;
    engine.arctangent = &arctangents;
    engine.setupObject(object, file, 256, 480, 640, 256, 0);
    engine.playAnimation(object, static_cast<s32>(animation));
    for (int frame = 0; frame < kFramesEach && !engine.faulted(); ++frame) {
        engine.flushFrameChanges();
        engine.runTasks();
        engine.stepScriptDelay(object);
    }
    (void)describeSpriteFault(engine);
    engine.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const Result<SpriteFile> file = readSpriteFileLenient(fuzz::bytesOf(data, size));
    if (file.ok())
        for (u32 animation = 0; animation < std::min(file->animationCount(), kAnimationsPlayed); ++animation)
            play(*file, animation);
    return 0;
}
