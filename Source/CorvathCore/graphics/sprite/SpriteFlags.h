// The switches and small states of a sprite object. Each mask is the bit that the game keeps it in.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

namespace corvath {

/// The GPU command bytes of objects that are not textured quads.
constexpr u8 kSpriteRectangle = gpu::kRectangle;
constexpr u8 kSpritePoint = gpu::kRectangle | 0x08;

enum class SpriteType : u8 { NoParts, Parts, Model };

/// What a script spawns. From `HostSprite` on, a kind needs a host.
enum class SpriteKind : u8 {
    Sprite,
    Controller,
    Model,
    SameAsParent,
    SecondController,
    HostSprite,
    SecondHostSprite,
    CountedModel,
    Point,
    Rectangle,
    FirstGuide = 10, ///< 10 to 13 lead the battle's camera, and the host finishes their setup.
    LastGuide = 13,
    SharedCells, ///< Its cells go into the engine's shared area.
    ColouredModel,
};

enum class SpriteFlag : u32 {
    CastsShadow = 1u << 2,
    Mirrored = 1u << 3, ///< `MirroredByDirection` or `FrameMirrored`, but not both.
    UpsideDown = 1u << 4,
    ThroughCamera = 1u << 24, ///< It lives in screen space: the points it is placed at pass through the camera.
    AtTheBack = 1u << 25,
    FreeVertical = 1u << 26,     ///< No ground stops it.
    KeyByGroup = 1u << 27,       ///< A part's sort key is lowered by its group.
    TransformChanged = 1u << 28, ///< Cleared whenever the object is drawn.
    TakesParentDepth = 1u << 29, ///< In a 3-D scene it sorts at its parent's depth key.
    PalettePending = 1u << 30,
};

enum class SpriteMode : u32 {
    ScaleBeforeRotation = 1u << 0,
    KeepsModelColour = 1u << 1,
    FrameChangeListed = 1u << 17,
    Fogged = 1u << 18,
    NoGroupReplay = 1u << 19, ///< A frame that is replaced before it is built leaves no group settings.
    ClearGroupsAtNextFrame = 1u << 20,
};

enum class SpritePaceFlag : u8 {
    MirroredByDirection = 1 << 2,
    FrameMirrored = 1 << 3,
    ChildrenDieWithIt = 1 << 5,
    StepsTwice = 1 << 6,
};

enum class SpriteLink : u16 {
    ChildrenUnmarked = 1 << 8,
    ChildrenCopyStepScale = 1 << 9,
    AlternativeFileShown = 1 << 10,
    HasSpawned = 1 << 11,
};

/// How an object is shown where a gear's model may stand in for it.
enum class SpriteDisplay : u8 {
    NeutralColour = 1 << 0, ///< A model in its place takes the neutral colour 128, not the object's colour.
    NoGear = 1 << 1,        ///< No gear's model is shown in its place.
};

enum class SpriteEndState : u8 { Ended, Stopped, Running };

} // namespace corvath
