// The world map's drawing object: it runs each world map frame with itself as the drawer, gathers the frame's
// primitives in a depth-sorted list and writes them, the camera and the screen quads into the frame record that
// the program hands it. It owns the world map's own VRAM with the scene's textures, their animations and the
// message windows' text pictures, and the gear scene that shows the party's gears as their models.
#pragma once

#include "graphics/scene/DepthPrimList.h"
#include "graphics/sprite/SpriteTransforms.h"
#include "graphics/vram/Vram.h"
#include "kernel/pad/PadSample.h"
#include "worldmap/camera/WorldMapCamera.h"
#include "worldmap/drawing/GearModelPosing.h"
#include "worldmap/drawing/ModelDrawing.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/drawing/WorldMapTextures.h"

#include <memory>
#include <span>

namespace corvath {

class GearScene;
class MessageFont;
class MessageWindow;
struct RenderFrame;
struct ScreenQuad;
struct SpriteObject;
struct WorldMapRunner;
struct WorldMapScene;
struct WorldMapState;

/// One of the two areas of VRAM rows that a message window's line pictures lie in, at x 960.
struct TextPictureArea {
    u16 baseRow = 0;
    std::vector<u16> pixels;
    std::vector<VramImage> uploads;
};

/// 0 draws the party as sprites, 1 as gears outside cutscenes, 2 always as gears.
using WorldMapGearMode = u8;

struct WorldMapDrawing {
    WorldMapDrawing(const WorldMapDrawingTables& tables, const DiscImage& disc, const DiscFileIndex& index,
                    const std::array<u16, 32>& paletteBlock);
    virtual ~WorldMapDrawing();
    WorldMapDrawing(const WorldMapDrawing&) = delete;
    WorldMapDrawing& operator=(const WorldMapDrawing&) = delete;

    // The hooks of the scene frame. Without a frame being drawn they do nothing.
    virtual void drawEffects(WorldMapState& state);
    /// `slot` is 0 to 63; `depth` is the sprite's screen depth / 16.
    virtual void drawSprite(WorldMapState& state, s32 slot, const SpriteObject& sprite, s32 depth);
    virtual void drawScene(WorldMapState& state);

    /// What the drawing keeps of each of the party's gears as it last drew it as a model.
    struct GearSlotRecord {
        u8 valid = 0;
        /// The task's x, y, z in 20.12 and its fourth word.
        std::array<s32, 4> position{};
        s32 taskSlot = -1;
        s32 depth = 0;
        u8 drawn = 0;
    };

    /// Makes the gear scene, or drops it in mode 0, and forgets the gears drawn.
    void setGearMode(WorldMapGearMode mode);
    /// Frees every model of the gear scene and forgets the gears drawn, as a scene's pictures are loaded.
    void unloadGearModels();
    /// The scene's textures, fog palettes, model colours, texture animations and the party's pictures.
    Outcome loadSceneTextures(WorldMapRunner& runner);
    /// One world map frame; when it drew a scene, the frame record receives it and `drewFrame` is 1.
    Outcome drawFrame(WorldMapRunner& runner, std::span<const PadSample> samples, WorldMapDrawMode mode,
                      RenderFrame& frame);

    /// The camera as the drawers of this frame see it, with the player's view laid over it.
    DrawCamera cameraSnapshot(const WorldMapState& state) const;

    /// False leaves the sprite to be drawn as itself.
    bool drawSpriteAsGear(WorldMapState& state, s32 slot, const SpriteObject& sprite, const DrawCamera& camera,
                          s32 depth);
    /// The models of the gears that sprites stood for this frame.
    Outcome drawGearModels(WorldMapState& state);

    void drawScreenOverlays(const WorldMapState& state, std::vector<ScreenQuad>& list);
    void drawMessageWindow(const MessageWindow& window, TextPictureArea& area, std::vector<ScreenQuad>& list);

    WorldMapDrawingTables tables;
    const DiscImage& disc;
    const DiscFileIndex& fileIndex;
    /// The font the message windows' lines are drawn in; none draws no glyph.
    const MessageFont* font = nullptr;
    Vram vram;
    const WorldMapScene* scene = nullptr;
    PlacedModelParts modelParts;
    TerrainVisibility terrainVisibility;
    RenderFrame* target = nullptr;
    WorldMapDrawMode mode = 0;
    ViewPose viewPose;
    DepthPrimList primitives;
    std::vector<TextureAnimation> animations;
    std::array<u16, 32> paletteBlock{};
    TextPictureArea nameArea{384, {}, {}};
    TextPictureArea messageArea{397, {}, {}};
    s32 frameNumber = 0;
    u8 drewFrame = 0;
    u32 spriteGenerationSeen = 0;
    /// None in gear mode 0.
    std::unique_ptr<GearScene> gearModels;
    /// Gear mode 2: the gears are shown as models in cutscenes too.
    u8 alwaysGears = 0;
    /// The gear scene's frame has begun.
    u8 gearSlotsPrepared = 0;
    std::array<GearSlotRecord, 3> gearSlots{};
    GearModelOutput gearOutput;
    std::optional<std::string> keptFault;

private:
    void prepareGearSlots();

    std::vector<SpritePartQuad> spriteParts_;
};

/// The quad that fades the whole 320 x 216 screen, when the state's fade level is 0 or more.
void drawFadeQuad(const WorldMapState& state, std::vector<ScreenQuad>& list);

} // namespace corvath
