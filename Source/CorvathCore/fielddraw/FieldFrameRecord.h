// One frame of the field as the renderer takes it. The Field program fills two in turn, so that the picture can
// move between them.
#pragma once

#include "field/camera/Backdrop.h"
#include "fielddraw/FieldView.h"
#include "fielddraw/gears/GearFrame.h"
#include "fielddraw/particles/ParticleDraws.h"
#include "fielddraw/scene/VramAreas.h"
#include "fielddraw/scenery/SceneryFrame.h"
#include "fielddraw/screen/ScreenWave.h"
#include "fielddraw/sprites/SpriteModels.h"
#include "graphics/glyphs/GlyphRequests.h"
#include "graphics/screen/ScreenQuad.h"
#include "graphics/sprite/SpriteTransforms.h"

namespace corvath {

/// The anchor of a sprite actor's quads, or of its shadow.
struct FrameTransform {
    static constexpr s32 kKeysPerActor = 8;
    static constexpr s32 kShadowKey = 7;

    s32 key = 0;               ///< `kKeysPerActor` times the actor, plus which of its pieces this is.
    FloatVector translation{}; ///< In view space.
    LongVector position{};     ///< In the world.
    bool clipped = false;      ///< A shadow or a piece of a sprite, which keeps the depth that the game gave it.
};

/// Its `key` is its depth.
struct PartQuad : SpritePartQuad {
    u16 transformIndex = 0;
};

/// An object's run of `FieldFrameRecord::overrideVertices`.
struct VertexOverride {
    u32 object = 0;
    u32 first = 0;
    u32 count = 0;
};

struct TextureScrollOffset {
    u32 object = 0;
    u8 u = 0, v = 0;
};

struct GearPartEntry {
    u8 subKind = 0;
    u32 index = 0;
    u16 depth = 0;
};

/// `SceneModel` names a model polygon or a shadow of the renderer's static scene, which the field itself never lists.
enum class DrawKind : u8 { Scenery, PartQuad, Particle, Backdrop, GearPart, SpriteModel, SceneModel };

/// The sub-kind of a `DrawKind::SceneModel` entry that names a shadow rather than a polygon of the static scene.
inline constexpr u8 kShadowSubKind = 2;

struct DrawOrderEntry {
    u32 index = 0; ///< In the list of its kind; for a gear part, its entry's own `index`.
    DrawKind kind = DrawKind::Scenery;
    u8 subKind = 0;

    bool operator==(const DrawOrderEntry&) const = default;
};

/// What places an actor's models, or its round shadow, in the renderer's static scene.
struct FrameActor {
    Matrix transform{};     ///< Into the view's space.
    LongVector position{};  ///< In the world, to tell a move from a jump.
    bool matchable = false; ///< It may move from where the frame before had it.
    bool hasFloatMatrix = false;
    FloatMatrix floatMatrix{}; ///< Used in place of `transform` when there is one.
};

/// A transform that the renderer's shadows hang on, named from frame to frame by its `id`.
struct AttachedTransform {
    u8 id = 0;
    FloatMatrix matrix{};
};

/// The colours of one polygon of the models in the renderer's static scene, and its place in the draw order.
struct ModelPolygonColours {
    std::array<Rgb, 4> colours{};
    u16 depth = 0;
};

/// A triangle of shadow that hangs on an attached transform. Its corners are named so that each can move from
/// where the frame before had it.
struct FrameShadow {
    std::array<ShortVector, 3> corners{};
    std::array<MdlTexel, 3> texels{};
    std::array<u8, 3> cornerIds{};
    u8 transformId = 0;
    u16 texturePage = 0, clut = 0; ///< In the extended forms, which may name the extra rows.
    std::array<Rgb, 3> colours{};
    u16 depth = 0;
};

/// A captured picture that is laid over the frame.
struct FrameFade {
    bool active = false;
    bool blended = false; ///< Added to the frame rather than covering it.
    bool held = false;    ///< It is the renderer's own capture; otherwise quads draw what VRAM holds in its place.
    u8 level = 128;
    s32 scale = kFixedOne;
    u32 captureSerial = 0; ///< When it changes, the frame before is captured. `VramArea::tag` names these.
    u32 quadsBeneath = 0;  ///< How many of the screen quads lie under it.
};

struct FieldFrameRecord {
    s32 frameNumber = 0; ///< Counts from 0 on each map.
    bool showsField = false;
    Rgb clearColour{};
    FieldView view;

    // The scenery.
    SceneryFrame scenery;
    std::vector<LongVector> objectPositions;
    std::vector<VertexOverride> vertexOverrides;
    std::vector<ShortVector> overrideVertices;
    std::vector<TextureScrollOffset> textureScrollOffsets;

    // The models and round shadows of the renderer's static scene: one actor, and one actor number, for each of the
    // scene's model items, and colours for each of its polygons. They are read only while `sceneNumber` is the one
    // that the scene was built for.
    s32 sceneNumber = 0;
    std::vector<FrameActor> actors;
    std::vector<s32> actorNumbers;
    std::vector<AttachedTransform> attachedTransforms;
    std::vector<ModelPolygonColours> modelPolygonColours;
    std::vector<FrameShadow> shadows;

    // What is sorted into it.
    std::vector<FrameTransform> transforms;
    std::vector<PartQuad> partQuads;
    std::vector<ParticleDraw> particles;
    SpriteModelFrame spriteModels;
    GearFrame gears;
    std::vector<GearPartEntry> gearParts; ///< The gears' polygons that are drawn, by `GearPartKind`.
    Backdrop backdrop;
    s32 backdropDepth = 0;
    std::vector<DrawOrderEntry> drawOrder; ///< From the back to the front.

    // The screen layer.
    VramRect displayRect{};
    bool waveOn = false;
    WaveCells waveCells{};
    std::vector<WaveCell> waveGrid;
    std::vector<ScreenQuad> screenQuads;
    std::vector<TextGlyphRequest> textSprites;
    FrameFade fade;

    std::vector<VramArea> vramAreas;
};

} // namespace corvath
