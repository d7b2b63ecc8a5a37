// What a gear scene reads of the sprite that stands for a gear: how tall its frames are, and which motion its
// animation asks for.
#include "gears/scene/GearScene.h"
#include "graphics/sprite/SpriteObject.h"

#include <algorithm>

namespace corvath {

namespace {

/// The frame that each view of animation 0 first shows, calling `visit` with each frame's height.
template <typename Visit>
u32 visitFirstFrames(const SpriteObject& sprite, Visit visit)
{
    const SpriteScriptFile& view = sprite.view();
    const SpriteAnimationTable animations = view.animationTable();
    const SpriteAnimationHeader header{animations.bytes, animations.header(0)};
    const SpriteFrameTable frames = view.frameTable();
    // The number of directions also comes back to the caller, which divides by it.
    const u32 count = directionListCount(header.directionMode());
    for (u32 n = 0; n < count; ++n) {
        // A direction's list opens with a word that holds more than the frame number, so the mask
        // must come off before the word can index the frame table.
        const u32 frame = animations.bytes.word(header.directionList(n)) & kSpriteFrameNumberMask;
        visit(frames.frame(frame).heightA());
    }
    return count;
}

// Looks at the first direction only, so two animations count as alike here when that direction
// opens on the same frame. The caller must have checked `animation` against the table's count.
u32 firstFrameOf(const SpriteAnimationTable& animations, u32 animation)
{
    const SpriteAnimationHeader header{animations.bytes, animations.header(animation)};
    return animations.bytes.word(header.directionList(0)) & kSpriteFrameNumberMask;
}

} // namespace

// The mean height, truncated: heights 40, 41, 41 and 43 sum to 165, and 165 / 4 gives 41. A sprite
// without a file measures 0.
s32 spriteFrameSizeAverage(const SpriteObject& sprite)
{
    if (!sprite.view().file)
        return 0;
    s32 sum = 0;
    const u32 count = visitFirstFrames(sprite, [&](u8 height) { sum += height; });
    return sum / static_cast<s32>(count);
}

s32 spriteFrameSizeMinimum(const SpriteObject& sprite)
{
    if (!sprite.view().file)
        return 0;
    // No u8 height exceeds 255, so the first frame visited sets the real minimum.
    s32 least = 255;
    visitFirstFrames(sprite, [&](u8 height) { least = std::min<s32>(least, height); });
    return least;
}

GearMotionKind motionKindOfActor(const SpriteObject& sprite, const GearDescription* description)
{
    // The sign is tested before the cast below, where -1 would become a huge index.
    if (!sprite.view().file || sprite.animation < 0)
        return GearMotionKind::None;
    const u32 animation = static_cast<u32>(sprite.animation);
    // A description decides alone, and the sprite's own table is then not consulted. An animation
    // past its kinds reads as 0, and a kind above `Second` becomes `None`.
    if (description) {
        const u8 kind = animation < GearDescription::kMotionKindCount ? description->motionKinds[animation] : 0;
        return kind <= static_cast<u8>(GearMotionKind::Second) ? static_cast<GearMotionKind>(kind)
                                                               : GearMotionKind::None;
    }
    // Animations 0 to 3 are the kinds 1 to 4 by number alone, without a look at the file.
    if (animation <= 3)
        return static_cast<GearMotionKind>(animation + 1);
    const SpriteAnimationTable animations = sprite.view().animationTable();
    // Passes only counts with one of bits 2 to 5 set: 4 and 40 pass, 3 and 64 do not. A count that
    // passes is at least 4, so animations 0 to 3, read below, exist.
    if ((animations.count() & 0x3C) == 0 || animation >= animations.count())
        return GearMotionKind::None;
    const SpriteAnimationHeader asked{animations.bytes, animations.header(animation)};
    const SpriteAnimationHeader first{animations.bytes, animations.header(0)};
    // The same list offset means the same frames, which settles it without reading any.
    if (asked.directionList(0) == first.directionList(0))
        return GearMotionKind::Base;
    const u32 shown = firstFrameOf(animations, animation);
    // The order decides ties: if animations 1 and 2 open on the same frame, a match with it gives
    // `Run`, since 2 is tried first.
    for (const auto& [other, kind] : {std::pair(2u, GearMotionKind::Run),
                                      {3u, GearMotionKind::Stance},
                                      {1u, GearMotionKind::Walk},
                                      {0u, GearMotionKind::Base}})
        if (shown == firstFrameOf(animations, other))
            return kind;
    // With bit 7 dropped, both 4 and 132 land here as `Base`.
    return (animation & 0x7F) == 4 ? GearMotionKind::Base : GearMotionKind::None;
}

} // namespace corvath
