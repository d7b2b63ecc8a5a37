// The arena's drawing state, owned by the program host for the whole visit: the boot's drawing tables, pictures and
// heightfield that it reads, the frame's depth-sorted list with the two gears' draw lists, the lights of the last
// gear drawn, the stage's ambient colour, and the HUD's gauge blocks and the effects' sprite strips built once.
#pragma once

#include "arena/data/SkirrowPictures.h"
#include "arena/drawing/SkirrowGauges.h"
#include "arena/gears/SkirrowGearDrawLists.h"
#include "arena/state/SkirrowEffectPools.h"
#include "graphics/glyphs/GlyphRequests.h"
#include "graphics/model/FlatLights.h"
#include "graphics/scene/DepthPrimList.h"
#include "graphics/vram/VramImage.h"
#include "kernel/geometry/GteContext.h"
#include "text/drawing/GlyphRunLayout.h"
#include "text/window/MessageWindow.h"

namespace corvath {

struct ArctangentTable;
struct SkirrowHeightfield;

/// A corner of the floor's cells as this frame projects it; `frame` says which frame that was.
struct SkirrowFloorCorner {
    ShortVector point{};
    ProjectedVertex projected{};
    u32 frame = 0;
};

/// Where an effect was last drawn: its point and the two corners of its ribbon, on the screen and in view space,
/// for the next effect of its chain to join.
struct SkirrowEffectCorners {
    std::array<s16, 2> point{};
    std::array<std::array<s16, 2>, 2> screen{};
    std::array<FloatVector, 2> view{};
};

struct SkirrowRenderer {
    /// Keeps the four for as long as it lives.
    SkirrowRenderer(const SkirrowDrawingTables& tables, const SkirrowPictures& pictures,
                    const SkirrowHeightfield& heightfield, const ArctangentTable& arctangents);

    /// Nothing is drawn while it is not 1.
    u8 loaded = 1;
    /// 1 when `field.culling` is `in_range`: the picture may be wider than the console's, so whatever faces the
    /// camera is drawn. Set by the host each frame.
    u8 inRangeCulling = 0;

    const SkirrowDrawingTables* tables = nullptr;
    const SkirrowPictures* pictures = nullptr;
    const SkirrowHeightfield* heightfield = nullptr;
    const ArctangentTable* arctangents = nullptr;

    DepthPrimList primitives;
    SkirrowGearDrawLists gearDraws;
    /// Reused by every part drawn.
    std::vector<ProjectedVertex> projected;
    /// Of side 1 after both gears are drawn; the match winner page lights its gear with them.
    FlatLights lastLights;
    std::array<u8, 3> ambient{};
    /// How far the opponent's light is dimmed: the stage colour set's flag.
    u8 lightShift = 0;
    Matrix lastLightMatrix{};

    /// 129 x 129, each projected once in a frame however many cells share it.
    std::vector<SkirrowFloorCorner> floorCorners;
    u32 floorFrame = 0;

    /// One for each effect slot.
    std::array<SkirrowEffectCorners, kSkirrowEffectSlots> effectCorners{};

    SkirrowGaugeTemplates gauges;
    SkirrowSpriteStrips sprites{};

    /// One line, 63 units wide: the captions are typed in it.
    MessageWindow lineWindow{63, 1};
    /// The two caption bars share one 4-bit picture of 264 x 13 pixels at (320, 48): the upper caption in plane 0,
    /// the lower in plane 1. Empty until a caption is first drawn.
    VramImage captionPicture;
    /// In pixels; 0 while nothing was drawn. Upper first.
    std::array<s32, 2> captionWidths{};
    /// Where the button marks of each caption lie, upper first; their quads are set when a bar is emitted.
    std::array<std::vector<TextGlyphRequest>, 2> captionUses;
    /// The text pictures of the lesson window and of the lesson list, kept between frames.
    std::array<std::vector<u16>, 2> windowPictures;
    GlyphRunLayout layout;
};

} // namespace corvath
