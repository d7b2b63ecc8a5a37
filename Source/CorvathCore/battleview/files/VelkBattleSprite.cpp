/*
 * Builds Velk's battle sprite from the first entry of a scene's graphics, with its animation table
 * patched and its images placed in rows of their own. checkSpecialSprites cuts out the sprite's
 * bytes, parses them to find the sections, patches a copy and parses that again, so that the
 * result describes the patched bytes. secondSetAnimation stands apart and turns a code into an
 * animation number.
 */
#include "battleview/files/VelkBattleSprite.h"

#include "base/ByteReader.h"
#include "battleview/files/SceneGraphics.h"

#include <algorithm>
#include <array>

namespace corvath {

namespace {

/// His fight needs more animations than this.
constexpr u32 kFightAnimations = 32;
constexpr u32 kAnimationCountMask = 0x3F;
/// The animation table's words, by their offsets from the table: the crouch, the fall, and where the two new
/// animations go.
constexpr u32 kCrouchWord = 14, kFallWord = 30, kNewCrouchWord = 42, kNewFallWord = 44;
constexpr u8 kCrouchOpcode = 0xBE, kFallOpcode = 0xE2, kOperandMark = 0x80, kEndMark = 0x81;
/// Each word of the table takes the value another had before the patch.
constexpr std::array<std::pair<u32, u32>, 10> kBorrowedAnimations{
    {{6, 8}, {12, 10}, {22, 18}, {38, 36}, {40, 36}, {46, 8}, {48, 8}, {50, 36}, {56, 26}, {58, 36}}};
constexpr s32 kExtraRowsY = 512;
constexpr s32 kImageColumnWidth = 64;

/// Bytes and words outside the sprite read as 0.
u8 byteAt(const Bytes& bytes, u64 at)
{
    return at < bytes.size() ? bytes[at] : u8{0};
}

u16 wordAt(const Bytes& bytes, u64 at)
{
    return static_cast<u16>(byteAt(bytes, at) | byteAt(bytes, at + 1) << 8);
}

// Unlike wordAt this does not test the range: both bytes must exist, which patchAnimations proves
// for the words it writes.
void putWord(Bytes& bytes, u64 at, u16 value)
{
    bytes[at] = static_cast<u8>(value);
    bytes[at + 1] = static_cast<u8>(value >> 8);
}

/// An animation's first instruction: behind its header, at its script offset.
u64 firstInstruction(const Bytes& bytes, u64 animation)
{
    // The script offset counts from its own word at animation + 2, so a value of 8 leads to
    // animation + 10.
    return animation + 2 + wordAt(bytes, animation + 2);
}

/// Appends a two-frame animation: the source's header and first frame, then one instruction. Answers its start.
u64 appendAnimation(Bytes& bytes, u64 source, const std::array<u8, 4>& instruction)
{
    // Keeps the new animation's start even; patchAnimations repeats this rounding when it works
    // out an address ahead of time.
    if (bytes.size() % 2 != 0)
        bytes.push_back(0);
    const u64 start = bytes.size();
    const u64 frames = source + 4 + wordAt(bytes, source + 4);
    // The 8 puts the script at 2 + 8 = 10, right behind these five words, and the 2 puts the
    // frames at 4 + 2 = 6, where the last two words lie.
    const std::array<u16, 5> words{wordAt(bytes, source), 8, 2, wordAt(bytes, frames), wordAt(bytes, frames + 2)};
    for (u16 word : words) {
        bytes.push_back(static_cast<u8>(word));
        bytes.push_back(static_cast<u8>(word >> 8));
    }
    bytes.insert(bytes.end(), instruction.begin(), instruction.end());
    return start;
}

Result<Bytes> firstSpriteBytes(const SceneGraphics& scene)
{
    if (scene.entries.empty() || scene.entries[0].kind != 0 ||
        scene.entries[0].second < SceneGraphicsEntry::kFirstOffset ||
        scene.entries[0].first < SceneGraphicsEntry::kFirstOffset)
        return failure("scene 51's first entry is not a sprite with images of its own");
    const u64 start = scene.entries[0].first;
    // The entry gives no length, so the sprite ends at the nearest higher first offset, whatever
    // the entries' order, or at the end of the file. With first offsets 1000, 5000 and 3000 it
    // runs from 1000 to 3000.
    u64 end = scene.bytes.size();
    for (const SceneGraphicsEntry& entry : scene.entries)
        if (entry.first > start)
            end = std::min<u64>(end, entry.first);
    if (end <= start || end > scene.bytes.size())
        return failure("scene 51's first sprite runs past its graphics");
    return Bytes(scene.bytes.begin() + static_cast<std::ptrdiff_t>(start),
                 scene.bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

Result<Bytes> patchAnimations(const SpriteFile& sprite)
{
    Bytes bytes = sprite.bytes;
    const u64 table = sprite.animationSection, frames = sprite.frameSection;
    // The last pair holds the highest word written, at 58, so 60 bytes of table keep each putWord
    // below inside the sprite.
    if (frames + 1 >= bytes.size() || (bytes[frames + 1] & 0x80) == 0 || table >= bytes.size() ||
        (bytes[table] & kAnimationCountMask) <= kFightAnimations ||
        table + kBorrowedAnimations.back().first + 2 > bytes.size())
        return failure("Velk's battle sprite lacks the animations of his fight");

    // These offsets are followed without a range test: one that leads outside the sprite reads as
    // 0, which matches neither opcode and is refused below.
    const u64 crouch = table + wordAt(bytes, table + kCrouchWord), fall = table + wordAt(bytes, table + kFallWord);
    const u64 crouchStep = firstInstruction(bytes, crouch), fallStep = firstInstruction(bytes, fall);
    if (byteAt(bytes, crouchStep) != kCrouchOpcode || byteAt(bytes, crouchStep + 3) != kOperandMark ||
        byteAt(bytes, fallStep) != kFallOpcode || byteAt(bytes, fallStep + 3) != kOperandMark)
        return failure("Velk's battle sprite's crouch and fall are not the ones Corvath knows");

    std::array<u16, kBorrowedAnimations.size()> borrowed{};
    // All sources are read before the first write, so a pair could also take its value from a word
    // that another pair replaces; none of these ten does.
    for (size_t i = 0; i < borrowed.size(); ++i)
        borrowed[i] = wordAt(bytes, table + kBorrowedAnimations[i].second);
    for (size_t i = 0; i < borrowed.size(); ++i)
        putWord(bytes, table + kBorrowedAnimations[i].first, borrowed[i]);

    // Opcode and operand bytes are copied as they stand; only the mark behind them changes from
    // 0x80 to 0x81.
    const u64 newCrouch = appendAnimation(
        bytes, crouch,
        {byteAt(bytes, crouchStep), byteAt(bytes, crouchStep + 1), byteAt(bytes, crouchStep + 2), kEndMark});
    putWord(bytes, table + kNewCrouchWord, static_cast<u16>(newCrouch - table));
    // The fall's operand is a signed distance from its own opcode, so the copy needs a new one to
    // reach the same target. A step at 500 with -100 aims at 400; from 1210 that takes -810.
    const u64 fallTarget = fallStep + static_cast<s16>(wordAt(bytes, fallStep + 1));
    // Where the instruction will land once appended: the padded end plus the five words in front
    // of it. It must agree with appendAnimation, or the jump misses its target.
    const u64 newFallStep = (bytes.size() + bytes.size() % 2) + 10;
    const u16 jump = static_cast<u16>(fallTarget - newFallStep);
    const u64 newFall =
        appendAnimation(bytes, fall, {kFallOpcode, static_cast<u8>(jump), static_cast<u8>(jump >> 8), kEndMark});
    putWord(bytes, table + kNewFallWord, static_cast<u16>(newFall - table));
    return bytes;
}

} // namespace

Result<VelkBattleSprite> checkSpecialSprites(const SceneGraphics& scene)
{
    CORVATH_TRY(bytes, firstSpriteBytes(scene));
    CORVATH_TRY(first, parseBattleSpriteFile(bytes));
    CORVATH_TRY(patched, patchAnimations(first.sprite));
    CORVATH_TRY(sprite, parseBattleSpriteFile(patched));
    // The first entry is known to exist here, because firstSpriteBytes has already refused a scene
    // without one.
    CORVATH_TRY(imageSet, readImageSet(scene.bytes, scene.entries[0].second));
    VelkBattleSprite velk{std::move(sprite), {}};
    for (size_t k = 0; k < imageSet.size(); ++k) {
        const ImageSetImage& image = imageSet[k];
        VramImage placed;
        // Each image gets its own column, 64 pixels after the last, from row 512 down: image 2
        // goes to x 128.
        placed.rect = VramRect::of(kImageColumnWidth * s64(k), kExtraRowsY, image.width, image.height);
        placed.pixels.resize(size_t{image.width} * image.height);
        // Pixel offsets count from the start of the scene's file and not from the sprite, hence
        // the read from scene.bytes.
        for (size_t pixel = 0; pixel < placed.pixels.size(); ++pixel)
            placed.pixels[pixel] = loadAt<u16>(scene.bytes, image.pixels + 2 * pixel);
        velk.images.push_back(std::move(placed));
    }
    return velk;
}

Result<VelkBattleSprite> loadVelkBattleSprite(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(scene, loadSceneGraphics(disc, index, kVelkScene));
    return checkSpecialSprites(scene);
}

// The tests run upwards, so each needs only its upper bound: 7 to 9 give 29, 10 to 12 give 30 and
// 13 gives 31. Codes below 7 and above 13 share 32.
u8 secondSetAnimation(u8 code)
{
    if (code < 7)
        return 32;
    if (code <= 9)
        return 29;
    if (code <= 12)
        return 30;
    return code == 13 ? 31 : 32;
}

} // namespace corvath
