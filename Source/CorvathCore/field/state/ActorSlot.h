// Where an actor's model or sprite stands in the scene. Slot i belongs to actor i; a map has more
// slots than actors when some of its scenery has no scripts.
#pragma once

#include "base/Flags.h"
#include "kernel/geometry/Matrix.h"

#include <vector>

namespace corvath {

/// The flags of an actor's definition, which become its slot's status word.
enum class SlotFlag : u16 {
    MatrixMode = 0x0003, ///< Two bits; mode 1 faces the camera.
    LightMode = 0x000C,  ///< Two bits; not 0 is lit by the camera's lights.
    FarthestDepth = 0x0010,
    Hidden = 0x0020,
    Sprite = 0x0040,       ///< No model: the body bit of a sprite actor.
    KeepsHeight = 0x0080,  ///< In a definition: starts at its own y rather than on the floor.
    Present = 0x0200,      ///< What `Presence` holds once a script has given the actor a body.
    Scripted = 0x0F00,     ///< Bits 8-11; the scheduler runs the actor while any is set.
    Presence = 0x0F80,     ///< Bits 7-11.
    PartAnimated = 0x2000, ///< Its model morphs by the actor's part values.
    AlternateDraw = 0x4000,
    BackLayer = 0x8000,
};

using SlotFlags = Flags<SlotFlag>;

enum class ModelDrawKind : u8 { Plain, CameraLit, Farthest, Alternate, Fogged, FoggedFarthest };

struct ActorSlot {
    SlotFlags status;
    ModelDrawKind drawKind = ModelDrawKind::Plain;
    u16 modelNumber = 0;
    ShortVector rotation{}; ///< Three angles; y is the slot's yaw.

    /// The scaled rotation matrix, and the position (the first copy) in whole units.
    Matrix base{};
    /// What is drawn and projected: `base` after any attachment. Its translation is the second
    /// position copy.
    Matrix current{};
    Matrix attachment{};   ///< The second matrix: the carrier's or the gear joint's.
    bool attached = false; ///< `attachment` placed it this tick.
    std::vector<ShortVector> animatedVertices;

    LongVector& position() { return base.t; }
    const LongVector& position() const { return base.t; }
    void setBothPositions(const LongVector& units) { base.t = current.t = units; }

    bool isHidden() const { return status.has(SlotFlag::Hidden); }
    bool isSprite() const { return status.has(SlotFlag::Sprite); }
    bool isPresent() const { return (status & SlotFlag::Presence) == SlotFlag::Present; }
    void markPresent() { status = status.without(SlotFlag::Presence) | SlotFlag::Present; }
};

} // namespace corvath
