// Writes what the battle's objects run: their sequences, an instruction at a time, in a motion pack, and a battle
// scene's graphics file of model and sprite entries with their motion packs and image sets.
#pragma once

#include "Formats/GearPackWriter.h"

namespace sample {

/// A sequence, an instruction at a time: `BattleSequence().add(17, 0, {0x0100}).add(0)` plays animation 0 and
/// parks. Opcodes and operands are the machine's numbers.
class BattleSequence {
public:
    BattleSequence& add(u8 opcode, u8 operand = 0, std::initializer_list<s32> halves = {});
    /// Bytes taken as they stand, for key events that follow an instruction.
    BattleSequence& raw(const Bytes& bytes);

    /// The place of the next instruction.
    s32 here() const { return static_cast<s32>(2 * halves_.size()); }
    static constexpr s32 pair(u8 low, u8 high) { return low | high << 8; }

    Bytes bytes() const;

private:
    std::vector<u16> halves_;
};

/// A battle object's motion pack: its animations, its sequences (sequence 0 runs when the object is made) and
/// the sound effect set that the objects register for it, when there is one.
Bytes writeBattleMotionPack(const std::vector<GearAnimation>& animations, const std::vector<BattleSequence>& sequences,
                            const Bytes& sounds = {});

/// A sequence extension (directory 42): a battle motion pack whose sound container's six entries bound, in
/// order, its sprite file, its sound effect set, two empty sections, its image list and one more empty section.
struct ExtensionSections {
    Bytes sprites, sounds, images;
};
Bytes writeSequenceExtension(const std::vector<GearAnimation>& animations, const std::vector<BattleSequence>& sequences,
                             const ExtensionSections& sections);

/// A sound effect set as the packs carry it, with no effects: only its id, 20 bytes in.
Bytes writeEmptyEffectSet(u16 id, size_t size = 24);

/// One entry of a battle scene's graphics: a model with its motion pack, or a sprite file with its image set.
/// Sharing names an earlier entry whose packs or images this one uses.
struct SceneGraphicsEntryBytes {
    bool isModel = true;
    Bytes first;  ///< The model pack or the sprite file; empty for none.
    Bytes second; ///< The motion pack or the image set, unless it shares.
    s32 sharesEntry = -1;
    u8 spriteByte = 0;
};

/// Image sets start at VRAM x 320 + 64 x `firstColumn`.
Bytes writeSceneGraphics(const std::vector<SceneGraphicsEntryBytes>& entries, u8 firstColumn = 0);

/// An image set of whole images, each its width and height in 16-bit pixels, then the pixels.
struct ImageSetPicture {
    u16 width = 0, height = 0;
    std::vector<u16> pixels;
};
Bytes writeImageSet(const std::vector<ImageSetPicture>& images);

} // namespace sample
