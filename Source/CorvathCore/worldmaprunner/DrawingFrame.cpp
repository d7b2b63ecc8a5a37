// The drawing object's two steps that need the runner: loading a scene's pictures and drawing a frame.
#include "graphics/scene/RenderFrame.h"
#include "worldmap/drawing/WorldMapDrawing.h"
#include "worldmaprunner/WorldMapRunner.h"

namespace corvath {
namespace {

/// The palette block's two text palettes lie side by side here.
constexpr VramRect kPaletteBlockPlace{304, 480, 32, 1};

void writePaletteBlock(Vram& vram, const std::array<u16, 32>& block)
{
    // The place is 32 by 1, so the block's 32 words fill it exactly; a block of another length
    // would need another rectangle.
    const ScopedSourceKind text(vram, SourceKind::Text);
    vram.writeImage({.rect = kPaletteBlockPlace, .pixels = {block.begin(), block.end()}});
}

void flushSpriteImages(WorldMapState& state, Vram& vram)
{
    const ScopedSourceKind sprites(vram, SourceKind::Sprite);
    state.sprites.flushImages(vram);
}

/// Character 0's alternate sprite, while the party shows it, takes its cells from its own picture in the extra rows.
void writeAlternateSprite(const WorldMapRunner& runner, Vram& vram)
{
    // Both tests are needed: the alternate stays loaded once it was read, while extraRows is 1
    // only if the last loadPartySprites really showed it.
    if (runner.partySprites.extraRows == 1 && runner.partySprites.alternate)
        vram.writeExtraRows(runner.partySprites.alternate->texture);
}

} // namespace

Outcome WorldMapDrawing::loadSceneTextures(WorldMapRunner& runner)
{
    WorldMapState& state = *runner.state;
    const WorldMapScene& loaded = *runner.scene;
    const s32 base = loaded.baseFile;
    unloadGearModels();
    CORVATH_CHECK(
        loadWorldMapTextureFile(vram, disc, fileIndex, base + 3, 496, 1, 16, 496, 15, tables.secondFogColour));
    CORVATH_CHECK(loadWorldMapTextureFile(vram, disc, fileIndex, base + 2, 480, 2, 32, 432, 64, tables.firstFogColour));
    CORVATH_ASSIGN(modelParts, lightPlacedModels(loaded, tables));
    // A negative offset means there is no fifth model to check. The check needs modelParts, so it
    // comes after the models are lit.
    if (state.fifthModelOffset >= 0)
        CORVATH_CHECK(checkFifthModelHide(loaded, state.fifthModelOffset, modelParts));
    if (!runner.playsCutscene())
        writePaletteBlock(vram, paletteBlock);
    nameArea.pixels.clear();
    messageArea.pixels.clear();
    animations.clear();
    // The first two definitions belong to the scene's first animation list and the rest to its
    // second, so the order within the table matters.
    const std::span<const TextureAnimationDef> definitions(tables.textureAnimations);
    CORVATH_CHECK(readTextureAnimations(animations, loaded.firstTextureAnimations, definitions.first(2), true));
    CORVATH_CHECK(readTextureAnimations(animations, loaded.secondTextureAnimations, definitions.subspan(2), false));
    // A shift by 23 turns a focus coordinate into a coarse cell number: 0x01800000 >> 23 is 3. The
    // 25 zeros are 5 times 5 and must change with the 5.
    terrainVisibility = {state.viewFocus[0] >> 23, state.viewFocus[2] >> 23, 5, std::vector<s32>(25, 0)};
    flushSpriteImages(state, vram);
    // The alternate sprite is written just below, so this generation counts as seen and drawFrame
    // does not write it again until the party's sprites are reloaded.
    spriteGenerationSeen = runner.partySprites.generation;
    writeAlternateSprite(runner, vram);
    // Only the address is kept. The runner owns the scene, so this must run again whenever the
    // runner gets another one.
    scene = &loaded;
    frameNumber = 0;
    return {};
}

Outcome WorldMapDrawing::drawFrame(WorldMapRunner& runner, std::span<const PadSample> samples,
                                   WorldMapDrawMode drawMode, RenderFrame& frame)
{
    primitives.reset(frame);
    // The target also serves as a signal: it is null after the step if the step drew, and still
    // set if nothing was drawn.
    target = &frame;
    mode = drawMode;
    gearSlotsPrepared = 0;
    const Outcome stepped = stepWorldMap(runner, samples, this);
    const bool drawn = target == nullptr;
    // The outcome is checked only after this, so a failed step cannot leave a pointer to the
    // caller's frame behind.
    target = nullptr;
    CORVATH_CHECK(stepped);
    // The exchange empties keptFault, so one fault is reported once.
    if (keptFault)
        return failure(*std::exchange(keptFault, std::nullopt));

    WorldMapState& state = *runner.state;
    flushSpriteImages(state, vram);
    if (runner.partySprites.generation != spriteGenerationSeen) {
        spriteGenerationSeen = runner.partySprites.generation;
        writeAlternateSprite(runner, vram);
    }
    // While a pause runs no frame is produced, and the animated textures stand still with it.
    if (runner.frameProduced)
        animateTextures(animations, vram);
    drewFrame = drawn;
    // An undrawn step returns here and uses up no frame number.
    if (!drawn)
        return {};
    primitives.emit();
    frame.frameNumber = frameNumber++;
    frame.lineShifts.clear();
    if (state.waver.setUp)
        frame.lineShifts.assign(state.waver.rowShifts.begin(), state.waver.rowShifts.end());
    drawScreenOverlays(state, frame.overlays);
    drawFadeQuad(state, frame.fades);
    return {};
}

} // namespace corvath
