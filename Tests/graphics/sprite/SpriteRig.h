// An engine with one object of the owner's own, playing a small file.
#pragma once

#include "Formats/SpriteWriter.h"
#include "Support/Results.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"

namespace corvath::test {

using namespace sample;

/// Twelve frames, each an 8 x 2 picture with a pixel of its own number at the left, and two palette sets.
inline SpriteArt numberedFrames(std::vector<SpriteAnimationArt> animations)
{
    SpriteArt art{std::move(animations), {}, {{0, 0x11}, {0, 0x22}}, {9, 7}};
    for (int number = 1; number <= 12; ++number) {
        IndexedPicture picture(8, 2);
        picture.set(0, 0, number);
        art.frames.push_back(SpriteFrameArt::standing(picture));
    }
    return art;
}

struct SpriteRig {
    explicit SpriteRig(const SpriteArt& art) : file(readSpriteFile(writeSpriteFile(art)).value())
    {
        engine.setupObject(object, file, 256, 480, 640, 256, 1);
        object.chainedAnimation = -1;
        object.gravityScale = 4096;
    }

    static SpriteRig playing(Bytes script) { return SpriteRig(numberedFrames({{{std::move(script)}}})); }

    void step(int frames = 1)
    {
        while (frames-- > 0)
            engine.stepScriptDelay(object);
    }

    void show(u32 frame)
    {
        engine.setFrame(object, frame);
        engine.flushFrameChanges();
    }

    std::string fault() const { return describeSpriteFault(engine).value_or(""); }

    SpriteFile file;
    SpriteEngine engine;
    SpriteObject object;
};

} // namespace corvath::test
