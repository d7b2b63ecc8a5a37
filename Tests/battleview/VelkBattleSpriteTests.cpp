/*
 * Builds a battle sprite and the scene graphics around it, then checks how checkSpecialSprites
 * completes the animation table. velkSprite writes an ordinary sprite file and patches the first
 * steps of two animations; velkScene wraps it with an image set as entry 0. On success the result
 * holds the rewritten sprite and its images, and a scene that does not fit gives an error text
 * instead. A last test covers the choice of animation by action code.
 */
#include "battleview/files/VelkBattleSprite.h"

#include "BattleFileFixtures.h"
#include "Support/Results.h"
#include "base/ByteReader.h"
#include "gears/packs/SceneGraphicsFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace corvath {
namespace {

/// A sprite of `animations` standing animations whose seventh starts with a crouch and whose fifteenth with a fall.
Bytes velkSprite(size_t animations, u8 crouchMark = 0x80)
{
    sample::SpriteArt art;
    art.frames = {{.parts = {{.cell = sample::SpriteTexels{0, 0, 16, 24, 0}, .prefixes = {}}}}};
    art.animations.assign(animations, sample::SpriteAnimationArt::cycle({{1}}, 4));
    art.paletteSets = {std::vector<Colour15>(16)};
    Bytes file = sample::writeBattleSpriteFile(sample::writeSpriteFile(art));
    const SpriteFile sprite = readSpriteFileLenient(file).value();
    const u32 table = sprite.animationSection;
    // Finds an animation's first step from its place in the table. The table holds offsets from
    // its own start, and the animation's second halfword is an offset counted from that halfword,
    // hence the + 2 on both sides.
    auto first = [&](u32 word) {
        const u32 animation = table + loadAt<u16>(file, table + word);
        return animation + 2 + loadAt<u16>(file, animation + 2);
    };
    // Entry n lies at byte 2n of the table, so 14 is the seventh animation and 30 the fifteenth.
    const u32 crouch = first(14), fall = first(30);
    // The fall's middle bytes 0xFE, 0xFF are the little-endian word -2, an operand relative to its
    // own place.
    const std::array<u8, 4> crouchStep{0xBE, 0x11, 0x22, crouchMark}, fallStep{0xE2, 0xFE, 0xFF, 0x80};
    std::memcpy(file.data() + crouch, crouchStep.data(), 4);
    std::memcpy(file.data() + fall, fallStep.data(), 4);
    file[sprite.frameSection + 1] |= 0x80;
    return file;
}

/// Scene graphics whose entry 0 is the sprite, followed by an image set of one 2 x 1 image.
SceneGraphics velkScene(const Bytes& sprite, u8 flag = 0)
{
    SceneGraphics scene;
    // Eight bytes in front keep the sprite from starting at 0, so a reader that ignores the
    // entry's offset fails.
    scene.bytes.assign(8, 0);
    scene.bytes.insert(scene.bytes.end(), sprite.begin(), sprite.end());
    const u32 set = static_cast<u32>(scene.bytes.size());
    // The words 1 and 8 head the set, low byte first, and the image begins right behind them, 8
    // bytes in.
    for (const u32 word : {1u, 8u})
        for (int b = 0; b < 4; ++b)
            scene.bytes.push_back(static_cast<u8>(word >> (8 * b)));
    for (const u16 half : {u16{2}, u16{1}, u16{0x1234}, u16{0x5678}}) {
        scene.bytes.push_back(static_cast<u8>(half));
        scene.bytes.push_back(static_cast<u8>(half >> 8));
    }
    scene.entries = {{.first = 8, .second = set, .kind = flag}, {.first = set, .second = 0, .kind = 1}};
    return scene;
}

TEST(VelkBattleSprite, CompletesHisAnimationsAndBuildsTheCrouchAndFall)
{
    const Bytes original = velkSprite(33);
    const auto velk = checkSpecialSprites(velkScene(original));
    ASSERT_OK(velk);
    const SpriteFile& sprite = velk->sprite.sprite;
    const u32 table = sprite.animationSection;
    const Bytes& bytes = sprite.bytes;
    // Missing entries borrow the offsets of existing ones: 19 and 20 take that of 18, 3 that of 4,
    // and 28 that of 13.
    EXPECT_EQ(loadAt<u16>(bytes, table + 40), loadAt<u16>(original, table + 36));
    EXPECT_EQ(loadAt<u16>(bytes, table + 38), loadAt<u16>(original, table + 36));
    EXPECT_EQ(loadAt<u16>(bytes, table + 6), loadAt<u16>(original, table + 8));
    EXPECT_EQ(loadAt<u16>(bytes, table + 56), loadAt<u16>(original, table + 26));

    const u32 crouch = table + loadAt<u16>(bytes, table + 42);
    const u32 fall = table + loadAt<u16>(bytes, table + 44);
    EXPECT_EQ(crouch % 2, 0u);
    EXPECT_EQ(fall, crouch + 14); // the fall follows the crouch's 14 bytes
    // Counted from its own place at 2, the offset 8 leads to byte 10, where the step copied from
    // the old crouch begins. Its last byte changes from 0x80 to 0x81.
    EXPECT_EQ(loadAt<u16>(bytes, crouch + 2), 8);
    EXPECT_EQ(loadAt<u16>(bytes, crouch + 4), 2);
    EXPECT_EQ((std::array<u8, 4>{bytes[crouch + 10], bytes[crouch + 11], bytes[crouch + 12], bytes[crouch + 13]}),
              (std::array<u8, 4>{0xBE, 0x11, 0x22, 0x81}));
    // The new fall's operand reaches where the old one's did: its own place plus the signed word behind it, -2.
    const u32 oldFall = table + loadAt<u16>(original, table + 30);
    // The operand is relative, so a plain copy of -2 would point elsewhere from the new place. It
    // has to be worked out again to reach the same target.
    const u32 oldStep = oldFall + 2 + loadAt<u16>(original, oldFall + 2);
    EXPECT_EQ(bytes[fall + 10], 0xE2);
    EXPECT_EQ(fall + 10 + loadAt<s16>(bytes, fall + 11), oldStep - 2);
    EXPECT_EQ(bytes[fall + 13], 0x81);

    ASSERT_EQ(velk->images.size(), 1u);
    // Row 512 is the first one below the console's own 512 rows.
    EXPECT_EQ(velk->images[0].rect, (VramRect{0, 512, 2, 1}));
    EXPECT_EQ(velk->images[0].pixels, (std::vector<u16>{0x1234, 0x5678}));
}

TEST(VelkBattleSprite, RefusesAnySpriteButHis)
{
    EXPECT_EQ(checkSpecialSprites(velkScene(velkSprite(33), 1)).error(),
              "scene 51's first entry is not a sprite with images of its own");
    // One animation fewer than the 33 that are accepted above.
    EXPECT_EQ(checkSpecialSprites(velkScene(velkSprite(32))).error(),
              "Velk's battle sprite lacks the animations of his fight");
    EXPECT_EQ(checkSpecialSprites(velkScene(velkSprite(33, 0x81))).error(),
              "Velk's battle sprite's crouch and fall are not the ones Corvath knows");
    SceneGraphics empty;
    EXPECT_EQ(checkSpecialSprites(empty).error(), "scene 51's first entry is not a sprite with images of its own");
}

TEST(VelkBattleSprite, TheSecondSetsAnimationFollowsTheActionCode)
{
    struct Case {
        u8 code, animation;
    };
    // The cases sit at the edges of the ranges: 7 to 9 give 29, 10 to 12 give 30, 13 alone gives
    // 31, and the codes tried on either side give 32.
    for (const Case c : {Case{0, 32}, {6, 32}, {7, 29}, {9, 29}, {10, 30}, {12, 30}, {13, 31}, {14, 32}, {255, 32}})
        EXPECT_EQ(secondSetAnimation(c.code), c.animation) << int(c.code);
}

} // namespace
} // namespace corvath
