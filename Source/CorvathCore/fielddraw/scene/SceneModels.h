// The items that the renderer adds to a map's static scene after its scenery: a model part for each actor drawn as
// one, or else a round shadow. Each frame then places item i by the record's actor i.
#pragma once

#include "base/Types.h"

#include <vector>

namespace corvath {

struct FieldState;
struct MdlPart;

/// A soft disc among the system images, 16 texels square from row 224, laid on the ground and subtracted from it.
struct RoundShadowTexture {
    static constexpr u16 kPage = 90;    ///< At (640, 256), 4-bit, subtracted.
    static constexpr u16 kClut = 15568; ///< At (256, 243).
    static constexpr u8 kLeft = 0, kTop = 224, kRight = 15, kBottom = 239;
};

struct SceneryModelItem {
    /// The round shadow's size on the ground, before the actor's transform scales it.
    s16 halfWidth = 0;
    s16 halfDepth = 0;
    /// None for a round shadow. Lent by the field, which keeps it while the map lasts.
    const MdlPart* part = nullptr;
    u16 texturePage = 0, clut = 0;
    bool extendedWords = false; ///< The page and palette words may name the extra rows of VRAM.

    bool operator==(const SceneryModelItem&) const = default;
};

/// The field's model items, of which it has none: its actors' models are scenery objects of the map, its gears are
/// drawn by their own drawing, and each sprite actor's shadow is a quad of the frame's own (`drawActorShadows`), which
/// a round shadow here would darken a second time.
std::vector<SceneryModelItem> collectSceneryModels(const FieldState& state);

} // namespace corvath
