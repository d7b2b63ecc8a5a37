// One sprite actor: where it is, how it moves, what it shows and how far its script has come. Positions and
// speeds are 16.16 with y downwards, angles 4,096 to the turn, scales 4.12. `SpriteObject{}` is a fresh one.
#pragma once

#include "graphics/sprite/SpriteFlags.h"
#include "graphics/sprite/SpriteLayout.h"
#include "graphics/sprite/SpritePartRecord.h"
#include "graphics/sprite/SpriteVariables.h"

namespace corvath {

class SpriteScriptCallback;
struct SpriteNode;

constexpr s32 kMaxSpriteParts = 63;
constexpr size_t kSpritePartGroups = 8;
constexpr s32 kSpriteNormalPace = 256;
constexpr s16 kSpriteUnitScale = 4096;

/// A place in VRAM: x in 16-bit units, and a row.
struct SpriteTexturePlace {
    u16 x = 0, y = 0;
};

/// A sprite file as an object shows it: the file, and where its cells and its palette set go in VRAM.
struct SpriteScriptFile {
    const SpriteFile* file = nullptr;
    u32 animations = 0, frames = 0, palettes = 0;
    u16 cellAtX = 0, cellAtY = 0;
    u16 paletteX = 0, paletteY = 0;

    SpriteAnimationTable animationTable() const { return {file, animations}; }
    SpriteFrameTable frameTable() const { return {file, frames}; }
    SpritePaletteTable paletteTable() const { return {file, palettes}; }
};

/// A limb: the parts of a group are moved and turned together.
struct SpritePartGroup {
    s8 dx = 0, dy = 0;
    ShortVector angles{};
};

struct SpriteOffset {
    s32 x = 0, y = 0;
};

struct SpriteScriptState {
    bool withoutHost = false;
    u16 bounce = 0;   ///< 256 is a full rebound.
    u8 listEntry = 0; ///< The entry of the direction list, modulo 64.
    u8 direction = 0; ///< Which direction list the facing chose.
    SpriteDirectionMode directionMode{};
    u8 stepCount = 0; ///< Steps since the animation began; it stops at 63.
    SpriteEndState endState{};
};

struct SpriteObject {
    s32 x = 0, y = 0, z = 0;
    s32 stepX = 0, fallSpeed = 0, stepZ = 0;
    s32 moveSpeed = 0;
    s32 gravity = 0;
    s16 moveAngle = 0;
    s16 facing = 0;
    s16 gravityScale = 0;
    s16 ground = 0;    ///< In whole units.
    u16 stepScale = 0; ///< Steps are multiplied by this / 1,024; 0 leaves them.

    SpriteType type{};
    SpriteKind kind{};
    Flags<SpriteFlag> flags;
    Flags<SpriteMode> mode;
    Flags<SpritePaceFlag> paceFlags;
    Flags<SpriteLink> links;

    std::array<u8, 3> colour{};
    u8 command = gpu::kTexturedQuad | gpu::kRawTexture;
    Flags<SpriteDisplay> display;
    u8 blend = 0;        ///< The blend mode plus 1; 0 is opaque.
    u8 hiddenGroups = 0; ///< One bit for each part group.
    u8 paletteSet = 0;
    u8 coordinateShift = 0; ///< Part offsets and sizes count shifted left by this.
    s16 scale = kSpriteUnitScale;
    bool transformable = true;
    ShortVector angles{};
    ShortVector scales{kSpriteUnitScale, kSpriteUnitScale, kSpriteUnitScale};
    std::array<s16, 3> modelColour{};

    const SpriteFile* currentFile = nullptr;
    const SpriteFile* primaryFile = nullptr;
    const SpriteFile* alternativeFile = nullptr; ///< Animation ~n is animation n of this file.

    /// Someone else's view, or none for `ownScriptFile`. Read it through `view`.
    SpriteScriptFile* scriptFile = nullptr;
    SpriteScriptFile ownScriptFile;

    const SpriteFile* animFile = nullptr; ///< The file that the script is read from.
    u32 animHeader = 0;
    u32 directionList = 0;
    u32 directionBase = 0;
    const SpriteFile* frameTableFile = nullptr;
    u32 frameTable = 0;
    u32 pc = 0; ///< 0 ends the object at its next step.
    bool hasData = false;
    u32 dataBase = 0;
    SpriteVariables variables;
    SpriteScriptState state;
    u16 pace = kSpriteNormalPace; ///< Waits are multiplied by this / 256; twelve bits.
    s8 animation = 0;
    s8 chainedAnimation = 0; ///< Played when the script ends and nobody listens; negative for none.
    s32 animationStarts = 0;
    s16 counter = 0; ///< Scripts add to it for the owner to read.
    SpriteScriptCallback* scriptCallback = nullptr;

    SpriteNode* node = nullptr; ///< None for an object that its owner keeps outside the pool.
    bool released = false;      ///< It takes no more children, and its task no longer names it.
    SpriteObject* parent = nullptr;
    SpriteObject* target = nullptr;
    SpriteObject* anchorParent = nullptr; ///< The object whose cell area this one shares.

    /// Without a host the owner gives a jump its strength, and the script leaves it a value.
    s32 ownerFallSpeed = 0, ownerGravity = 0;
    s16 ownerValue = 0;
    s16 ownerTag = 0;

    /// The host's own numbers. Children inherit them.
    s32 hostSlot = -1;
    s32 hostGround = 0;

    u16 cellAtX = 0, cellAtY = 0; ///< With a host, where the views of this object put their cells.
    std::array<SpriteTexturePlace, 8> textureSlots{};
    s32 slotCount = 0;

    bool groupsActive = true;
    std::array<SpritePartGroup, kSpritePartGroups> partGroups{};
    SpriteOffset anchorOffset;

    /// A model inside a sprite file, drawn in place of parts and part groups.
    const SpriteFile* anchorModelFile = nullptr;
    u32 anchorModelPosition = 0;
    std::array<s16, 3> anchorModelColour{};
    bool anchorPlacementHeld = false;
    SpriteTexturePlace anchorPlacement;

    u16 frame = 0; ///< Shown, or waiting to be built.
    s16 heightA = 0, heightB = 0;
    s32 partLimit = 0;
    u8 partCount = 0;
    std::array<SpritePartRecord, kMaxSpriteParts> parts{};

    SpriteScriptFile& view() { return scriptFile ? *scriptFile : ownScriptFile; }
    const SpriteScriptFile& view() const { return scriptFile ? *scriptFile : ownScriptFile; }
    std::span<SpritePartRecord> builtParts() { return {parts.data(), partCount}; }
    std::span<const SpritePartRecord> builtParts() const { return {parts.data(), partCount}; }

    LongVector position() const { return {x, y, z}; }
    void setPosition(const LongVector& to) { x = to.x, y = to.y, z = to.z; }
    LongVector velocity() const { return {stepX, fallSpeed, stepZ}; }
    void setVelocity(const LongVector& to) { stepX = to.x, fallSpeed = to.y, stepZ = to.z; }

    /// The position in whole units.
    ShortVector wholePosition() const { return toShortVector(position() >> 16); }
    void setWholePosition(const ShortVector& point) { setPosition(toLongVector(point) << 16); }

    bool mirroredByDirection() const { return paceFlags.has(SpritePaceFlag::MirroredByDirection); }
    void setFrameMirrored(bool mirrored);
    void updateMirror();

    u32 colourWord() const { return colour[0] | colour[1] << 8 | colour[2] << 16 | u32{command} << 24; }
    s32 scaled(s32 length) const { return length * scale / kSpriteUnitScale; }
    s32 stepScaled(s32 length) const { return stepScale ? length * stepScale / 1024 : length; }

    /// The steps that a wait of so many units takes; at least one.
    s32 paced(s32 units) const { return pace * units < 256 ? 1 : pace * units / 256; }

    /// What a pace does to an acceleration, 256 being no change. The pace must not be 0.
    s32 paceSquared() const { return (65536 / pace) * (65536 / pace) / 256; }

    /// The pooled object's id; 0 outside the pool.
    u32 ownerId() const;

    /// Does nothing to an object that is not transformable.
    void setUniformScale(s32 value);
    void setPartLimit(s32 count) { partLimit = count; }
    void setCoordinateShift(s32 shift) { coordinateShift = shift & 31; }

    /// Makes `count` texture slots valid. The first is the view's cell position, the others are cleared.
    void resetImagePlacement(s32 count);

    /// The anchor offset in the parts' plane, and in whole units.
    SpriteOffset anchorOffsetShifted() const;
    SpriteOffset anchorOffsetScaled() const;
};

} // namespace corvath
