/*
 * Turns the fourth sprite of map 682 into a sprite file with fifteen animations and a texture of
 * its own. The sprite is first checked against what is known of it, since the later steps index
 * its animations and pages without looking again. Its cells then give the texture's size, a new
 * animation section is appended to a copy of its bytes, and the texels are cut from a temporary
 * VRAM that holds the map's images. The cut keeps the sheet's page layout, so the frames
 * themselves stay as they are.
 */
#include "field/map/VelkFieldSprite.h"

#include "base/ByteWriter.h"
#include "field/map/MapArchive.h"
#include "field/sprites/SpriteSection.h"
#include "graphics/sprite/SpriteLayout.h"
#include "graphics/sprite/SpriteScript.h"
#include "graphics/vram/Vram.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u32 kVelkMap = 682;
constexpr size_t kVelkSpriteSlot = 3;
constexpr u32 kVelkFrameCount = 55;
constexpr u32 kVelkAnimationCount = 5;
constexpr u32 kDirectionCount = 5;
// Row 512 lies just below the console's own 512 rows, clear of what is uploaded to them.
constexpr s16 kTextureX = 192, kTextureY = 512;
constexpr size_t kAnimationSectionOffset = 4;

/// The frames that the new animations are made of: the first of one of the file's own, or a later stride of its walk.
enum Pose : u8 { kStand, kStride, kOtherStride, kOwnThird, kOwnFourth };

// `script` draws on `poses` with NextInList, so it must not take more entries than there are
// poses.
struct NewAnimation {
    std::vector<Pose> poses;
    Bytes script;
};

/// Each pose in turn for `units`, then the last pose held.
Bytes onceThrough(size_t poses, int units)
{
    SpriteScript script;
    for (size_t pose = 0; pose < poses; ++pose)
        script.step(SpriteStep::NextInList, units);
    return script.op(SpriteOp::Stop).bytes;
}

/// The stride and the seven frames after it, `units` each, over and over.
Bytes strideCycle(int units)
{
    // The list gives just the first frame and the rest follow by frame number, so one pose is
    // enough. Eight frames of 6 units make a cycle of 48.
    SpriteScript script;
    script.step(SpriteStep::NextInList, units);
    for (int frame = 0; frame < 7; ++frame)
        script.step(SpriteStep::NextFrame, units);
    return script.op(SpriteOp::Restart).bytes;
}

/// Crouches, leaps and crouches again once he has landed.
Bytes leap()
{
    // The two waits hold the second pose for as long as the jump lasts, so the timing here does
    // not depend on its height.
    return SpriteScript()
        .step(SpriteStep::NextInList, 4)
        .step(SpriteStep::NextInList, 8)
        .op(SpriteOp::WaitWhileRising)
        .op(SpriteOp::WaitUntilLanded)
        .step(SpriteStep::NextInList, 4)
        .op(SpriteOp::End)
        .bytes;
}

// An entry's place in this list is its animation number, so dropping or moving one renumbers those
// after it.
std::vector<NewAnimation> newAnimations()
{
    const NewAnimation stand{{kStand}, onceThrough(1, 4)};
    const NewAnimation jump{{kOwnThird, kOtherStride, kOwnThird}, leap()};
    return {stand,
            {{kStride}, strideCycle(6)},
            {{kStride}, strideCycle(3)},
            jump,
            {{kStand, kOwnThird, kOwnThird, kOwnThird, kStand}, onceThrough(5, 6)},
            stand,
            {{kStride}, strideCycle(7)},
            stand,
            stand,
            jump,
            {{kOwnFourth}, stand.script},
            {{kOwnThird}, stand.script},
            {{kStand, kOwnThird, kOwnThird}, onceThrough(3, 6)},
            stand,
            stand};
}

SpriteAnimationHeader ownAnimation(const SpriteFile& sprite, u32 number)
{
    return {&sprite, SpriteAnimationTable{&sprite, sprite.animationSection}.header(number)};
}

u16 frameOf(const SpriteFile& sprite, Pose pose, u32 direction)
{
    // Both strides come from animation 1, so the poses from kOtherStride on are one ahead of the
    // file's numbers: kOwnThird is 3 and reads animation 2. The other stride lies 4 frames on,
    // half way round the cycle of eight.
    const SpriteAnimationHeader animation = ownAnimation(sprite, pose < kOtherStride ? pose : pose - 1);
    return static_cast<u16>(animation.bytes.word(animation.directionList(direction)) + (pose == kOtherStride ? 4 : 0));
}

// Lays out a header word, six offsets, five direction lists and the script. An offset counts from
// its own place, not from the animation's start. With one pose and the animation at byte 0, the
// lists start at 14 and the script at 24, so the script's offset, at byte 2, is 22 and the first
// list's, at byte 4, is 10.
void writeAnimation(ByteWriter& out, const SpriteFile& sprite, const NewAnimation& animation)
{
    const SpriteAnimationHeader walk = ownAnimation(sprite, 1);
    out.write<u16>(walk.bytes.word(walk.position));
    const size_t offsets = out.size();
    out.fill(2 * (1 + kDirectionCount));
    const auto pointHere = [&](size_t word) { out.writeAt<u16>(word, static_cast<u16>(out.size() - word)); };
    for (u32 direction = 0; direction < kDirectionCount; ++direction) {
        pointHere(offsets + 2 * (1 + direction));
        for (const Pose pose : animation.poses)
            out.write<u16>(frameOf(sprite, pose, direction));
    }
    pointHere(offsets);
    out.bytes(animation.script);
    // The next animation starts with a 16-bit word, and a script may end on an odd byte.
    out.alignTo(2);
}

// The animation count is tested before animation 1 is looked into. The sheet has to start at a
// page's corner because cells name a page slot and a place within it, which must still hold once
// the sheet has moved.
bool isKnownSprite(const SpriteFile& sprite, const SpritePlacement& place)
{
    return sprite.hasCompactFrames() && sprite.frameCount() == kVelkFrameCount &&
           sprite.animationCount() == kVelkAnimationCount &&
           ownAnimation(sprite, 1).directionMode() == SpriteDirectionMode::Eight && place.x % kPageAlignment == 0 &&
           place.y % kPageTexels == 0;
}

/// Large enough for every cell of every frame.
Result<VramRect> measureTexture(const SpriteFile& sprite)
{
    const SpriteFrameTable frames{&sprite, sprite.frameSection};
    u32 pages = 1;
    s32 rows = 0;
    for (u32 number = 1; number <= frames.count(); ++number) {
        const SpriteFrameHeader frame = frames.frame(number);
        for (u32 part = 0; part < frame.partCount(); ++part) {
            const SpriteCompactCell cell{&sprite, frame.cell(part)};
            if (cell.pageGiven())
                return failure("Velk's field sprite draws from the kernel's own textures");
            // Slots count from 0, so a cell in slot 2 asks for three pages.
            pages = std::max(pages, cell.slot() + 1);
            rows = std::max(rows, cell.v() + cell.height());
        }
    }
    return VramRect::of(kTextureX, kTextureY, static_cast<s32>(pages) * kPageAlignment, rows);
}

VramImage cutTexture(const MapArchive& map, VramRect rect)
{
    const auto vram = std::make_unique<Vram>();
    map.uploadImages(*vram, false);
    const SpritePlacement& place = map.spriteSlots[kVelkSpriteSlot];
    VramImage texture{.rect = rect};
    // Row by row, wrapping at the edges of the 1024 by 512 area: column 70 of a sheet at x 960 is
    // read from 1030 & 1023 = 6.
    for (s32 row = 0; row < rect.height; ++row)
        for (s32 column = 0; column < rect.width; ++column)
            texture.pixels.push_back(vram->pixel((place.x + column) & 1023, (place.y + row) & 511));
    return texture;
}

} // namespace

Result<VelkFieldSprite> loadVelkFieldSprite(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(map, readFieldMap(disc, index, kVelkMap));
    return takeVelkFieldSprite(map);
}

Result<VelkFieldSprite> takeVelkFieldSprite(const MapArchive& map)
{
    CORVATH_TRY(files, parseSpriteSection(map.spriteSection));
    if (files.size() <= kVelkSpriteSlot)
        return failure("map 682 lacks Velk's field sprite");
    const SpriteFile& own = files[kVelkSpriteSlot];
    if (!isKnownSprite(own, map.spriteSlots[kVelkSpriteSlot]))
        return failure("map 682's fourth sprite is not Velk's field sprite as Corvath knows it");
    CORVATH_TRY(rect, measureTexture(own));
    CORVATH_TRY(sprite, rebuildVelkAnimations(own));
    return VelkFieldSprite{std::move(sprite), cutTexture(map, rect)};
}

// Needs animations 0 to 3 in `sprite`. The old section stays where it is and the new one goes at
// the end, so no other section moves and one offset in the file's header is enough to switch over.
Result<SpriteFile> rebuildVelkAnimations(const SpriteFile& sprite)
{
    const std::vector<NewAnimation> animations = newAnimations();
    ByteWriter out;
    out.bytes(sprite.bytes);
    out.alignTo(2);
    const size_t section = out.size();
    const u16 ownHeader = SpriteBytes(&sprite).word(sprite.animationSection);
    // The count has six bits, so 63 animations at most; the header's other bits are kept.
    out.write<u16>(static_cast<u16>(withBitField(ownHeader, 0, 6, static_cast<u32>(animations.size()))));
    out.fill(2 * animations.size());
    for (size_t number = 0; number < animations.size(); ++number) {
        // Counted from the section's start. The header word and fifteen offsets take 32 bytes, so
        // the first animation's offset is 32.
        out.writeAt<u16>(section + 2 + 2 * number, static_cast<u16>(out.size() - section));
        writeAnimation(out, sprite, animations[number]);
    }
    out.writeAt<u32>(kAnimationSectionOffset, static_cast<u32>(section));
    return readSpriteFile(out.data());
}

} // namespace corvath
