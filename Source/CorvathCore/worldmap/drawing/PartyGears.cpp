// The party's gears drawn as their models: the gear scene told of each sprite that stands for one, then the posed
// models taken into the frame's list at the depths of the sprites they replace.
#include "graphics/scene/DepthPrimList.h"
#include "graphics/scene/RenderFrame.h"
#include "graphics/sprite/SpriteObject.h"
#include "graphics/sprite/SpriteTransforms.h"
#include "kernel/state/GameState.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/drawing/PartyGearPose.h"
#include "worldmap/drawing/SpriteDrawing.h"
#include "worldmap/drawing/WorldMapDrawing.h"
#include "worldmap/travel/PartyAnimations.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

/// A gear model's records: kind 8, the model number over the part's count within the model, or 255 for its cloths.
constexpr RecordKind kGearRecord = static_cast<RecordKind>(8);
constexpr u8 kGearPolygon = 9;
constexpr u32 kClothInstance = 255;
// The number of the first gear module's first model; each later module starts kSlotCount further
// on.
constexpr s32 kFirstSceneModel = 10;
// Three quarters of a turn, with 4096 to the circle: a facing of 1024 becomes 4096, which masks to
// heading 0.
constexpr s32 kGearHeadingTurn = 3072;
constexpr u8 kRawTextureBit = 1, kSemiTransparentBit = 2;
constexpr u8 kNoGearRecord = 255;
constexpr s32 kPartyGears = 3;

// The length of a matrix column is the scale along that axis, whatever the rotation. The elements
// are fixed point, so the caller divides by kFixedOne.
float columnLength(const Matrix& transform, size_t column)
{
    const float x = transform.m[0][column], y = transform.m[1][column], z = transform.m[2][column];
    return std::sqrt(x * x + y * y + z * z);
}

void fillTexels(DepthPrimEntry& entry, size_t corner, MdlTexel texel)
{
    entry.u[corner] = texel.u;
    entry.v[corner] = texel.v;
    entry.texels[corner] = {static_cast<float>(texel.u), static_cast<float>(texel.v)};
}

// Reads the entry's own texels and vertex count, so both must be filled in before the call.
TexelBounds boundsOf(const DepthPrimEntry& entry)
{
    TexelBounds bounds{255, 255, 0, 0};
    for (size_t i = 0; i < entry.vertexCount; ++i)
        bounds = {std::min(bounds.left, entry.u[i]), std::min(bounds.top, entry.v[i]),
                  std::max(bounds.right, entry.u[i]), std::max(bounds.bottom, entry.v[i])};
    return bounds;
}

// Every polygon of the part gets the same key, so the gear is sorted as one thing against the rest
// of the scene. The vertices are projected once into a shared buffer that the primitives then
// index; the buffer and the GTE's matrix are overwritten by each call. The instance's mesh must
// not be null.
void drawInstance(const GearModelInstance& instance, const GearModelOutput& output, u16 key, GteContext& gte,
                  std::vector<ProjectedVertex>& projected, DepthPrimList& list)
{
    const MdlPart& mesh = *instance.mesh;
    gte.rotation = instance.transform;
    projected.clear();
    for (const ShortVector& vertex : mesh.vertices)
        projected.push_back(projectVertex(gte, vertex));
    for (size_t i = 0; i < mesh.primitives.size(); ++i) {
        // Posed polygons of all instances lie in one array; a mesh's primitive i is found i places
        // after the instance's first.
        const PosedPolygon& posed = output.polygons[instance.firstPolygon + i];
        const MdlPrimitive& primitive = mesh.primitives[i];
        const PolygonKindInfo info = polygonKindInfo(primitive.kind);
        // The index test covers the corners this kind uses, and it comes before the entry is
        // added, so a bad polygon leaves nothing behind.
        if (!posed.drawn || info.vertices == 0 ||
            std::any_of(primitive.indices.begin(), primitive.indices.begin() + info.vertices,
                        [&](u16 index) { return index >= mesh.vertices.size(); }))
            continue;
        DepthPrimEntry& entry = list.addPrimitive(key);
        entry.kind = kGearPolygon;
        entry.vertexCount = static_cast<u8>(info.vertices);
        entry.gouraud = info.gouraud;
        entry.textured = info.textured;
        entry.polygonFlags = info.textured && (posed.gpuCode & kRawTextureBit) ? 1 : 0;
        entry.semiTransparent = (posed.gpuCode & kSemiTransparentBit) != 0;
        for (size_t corner = 0; corner < info.vertices; ++corner) {
            const u16 index = primitive.indices[corner];
            entry.positions[corner] = instance.floatTransform.apply(toFloatVector(mesh.vertices[index]));
            entry.extraA[corner] = projected[index].x;
            entry.extraB[corner] = projected[index].y;
            entry.colours[corner] = posed.colours[info.gouraud ? corner : 0];
            if (info.textured)
                fillTexels(entry, corner, primitive.texels[corner]);
        }
        if (info.textured) {
            // The gear scene's banks lie in the extra rows.
            entry.extendedTexture = true;
            entry.texturePage = posed.textureWords.page;
            entry.clut = posed.textureWords.clut;
            entry.texelBounds = boundsOf(entry);
        }
    }
}

// Unlike the parts, a cloth brings its own corners for each triangle, so there is no shared vertex
// buffer. All of a model's cloths use instance 255: model 12 gives 12 << 8 | 255 = 3327.
void drawCloths(const GearClothGroup& group, std::span<const ClothPolygon> triangles, u16 key, GteContext& gte,
                DepthPrimList& list)
{
    list.addFloatTransform(kGearRecord, static_cast<u32>(group.modelNumber) << 8 | kClothInstance, kIdentityMatrix,
                           FloatMatrix{});
    gte.rotation = group.transform;
    for (const ClothPolygon& triangle : triangles.subspan(group.firstTriangle, group.triangleCount)) {
        DepthPrimEntry& entry = list.addPrimitive(key);
        entry.kind = kGearPolygon;
        entry.vertexCount = 3;
        entry.gouraud = true;
        entry.textured = true;
        entry.extendedTexture = true;
        entry.texturePage = triangle.textureWord.page;
        entry.clut = triangle.textureWord.clut;
        for (size_t corner = 0; corner < 3; ++corner) {
            const ProjectedVertex projected = projectVertex(gte, triangle.positions[corner]);
            entry.positions[corner] = group.floatTransform.apply(toFloatVector(triangle.positions[corner]));
            entry.extraA[corner] = projected.x;
            entry.extraB[corner] = projected.y;
            entry.colours[corner] = triangle.colours[corner];
            fillTexels(entry, corner, triangle.texels[corner]);
        }
        entry.texelBounds = boundsOf(entry);
    }
}

} // namespace

std::optional<s32> partyGearShownBy(const WorldMapState& state, const SpriteObject& sprite)
{
    // Party sprite files 3 to 5 belong to gear slots 0 to 2. The file is matched by address, not
    // by content, so two slots with equal files are still told apart.
    for (s32 k = kPartyGears - 1; k >= 0; --k) {
        const std::optional<SpriteFile>& file = state.partySprites[static_cast<size_t>(3 + k)];
        if (file && sprite.primaryFile == &*file && state.gearShown[static_cast<size_t>(k)] != kNoGearRecord)
            return k;
    }
    return std::nullopt;
}

WorldMapGear worldMapGearPose(const WorldMapState& state, const WorldMapTask& task, const SpriteObject& sprite,
                              s32 model, const Matrix& transform, const std::array<s32, 4>* last)
{
    WorldMapGear gear{.modelId = model,
                      .running = sprite.animation == party::kWalking,
                      .position = sprite.position(),
                      .floorHeight = sprite.ground,
                      .heading = static_cast<u16>((task.facing + kGearHeadingTurn) & 4095),
                      .scale = columnLength(transform, 1) / kFixedOne,
                      .forms = state.gameState ? state.gameState->characterForms : CharacterForms{}};
    // The velocity is the way gone since the last drawing, not a speed held by the task. The
    // difference is wrapped so that crossing the world's edge does not look like a leap, and z is
    // negated for the gear scene. Without a last place the velocity keeps its default.
    if (last) {
        s32 dx = task.x() - (*last)[0], dz = task.z() - (*last)[2];
        state.terrain.wrapDelta(dx, dz);
        gear.velocity = {static_cast<float>(dx) / kFixedOne, -static_cast<float>(dz) / kFixedOne};
    }
    return gear;
}

void WorldMapDrawing::setGearMode(WorldMapGearMode gearMode)
{
    // Mode 0 may leave the slot records as they are: drawSpriteAsGear does nothing without a gear
    // scene, and turning gears on again clears them.
    if (gearMode == 0) {
        gearModels.reset();
    } else {
        if (!gearModels)
            gearModels = std::make_unique<GearScene>(disc, fileIndex);
        gearSlots.fill(GearSlotRecord{});
    }
    // Mode 2 keeps the gears in cutscenes, where mode 1 falls back to the sprites.
    alwaysGears = gearMode == 2;
}

// The gear scene itself stays for later use. The records are cleared with the models, so no old
// place yields a velocity and no old mark asks for a model that is gone.
void WorldMapDrawing::unloadGearModels()
{
    if (!gearModels)
        return;
    gearModels->unloadModels();
    gearSlots.fill(GearSlotRecord{});
}

void WorldMapDrawing::prepareGearSlots()
{
    // The exchange makes the body run once until the flag is cleared, however many sprites ask.
    // Both drawSpriteAsGear and drawGearModels call this, because either may come first. The drawn
    // marks go, but the places stay, since the next velocity needs them. A gear scene must exist.
    if (std::exchange(gearSlotsPrepared, 1))
        return;
    gearModels->shiftSlotFlags();
    for (GearSlotRecord& record : gearSlots)
        record.drawn = 0;
}

// Returns true when a gear takes the sprite's place. Nothing is put into the list here: the depth
// and the drawn mark are kept in the gear's record, and drawGearModels uses them afterwards.
bool WorldMapDrawing::drawSpriteAsGear(WorldMapState& state, s32 slot, const SpriteObject& sprite,
                                       const DrawCamera& camera, s32 depth)
{
    if (!gearModels || slot < 0 || slot >= kWorldMapTaskSlots || (state.inCutscene && !alwaysGears))
        return false;
    const std::optional<s32> gear = partyGearShownBy(state, sprite);
    if (!gear)
        return false;
    prepareGearSlots();
    const WorldMapTask& task = state.tasks[static_cast<size_t>(slot)];
    GearSlotRecord& record = gearSlots[static_cast<size_t>(*gear)];
    const Matrix transform = spriteScreenTransform(sprite, spriteModelRotation(sprite), camera.view);
    // The last place counts only when it was this task's: the gear may have been drawn for another slot before.
    const bool sameTask = record.valid && record.taskSlot == slot;
    // The pose reads the old place through a pointer into the record, so it must be made before
    // the record is overwritten below.
    const WorldMapGear pose = worldMapGearPose(state, task, sprite, state.gearShown[static_cast<size_t>(*gear)],
                                               transform, sameTask ? &record.position : nullptr);
    record = {.valid = 1, .position = task.position, .taskSlot = slot, .depth = depth};
    record.drawn = gearModels->updateWorldMapGear(slot, sprite, pose, state.arctangent, vram);
    // Any nonzero result counts as taken here, while drawGearModels looks for exactly 1.
    return record.drawn != 0;
}

// Has to run after the sprites of the frame have been through drawSpriteAsGear, whose marks and
// depths it reads. The steps depend on each other: the slots are animated, the modules posed into
// gearOutput, and only then are parts and cloths drawn from it.
Outcome WorldMapDrawing::drawGearModels(WorldMapState& state)
{
    // If no sprite stood for a gear this time, this is the call that removes the earlier drawn
    // marks; without it those gears would be drawn again.
    prepareGearSlots();
    CORVATH_CHECK(gearModels->animateSlots(true));
    gearOutput.clear();
    const DrawCamera camera = cameraSnapshot(state);
    const std::deque<GearSceneModule>& modules = gearModels->modules();
    for (size_t n = 0; n < modules.size(); ++n)
        poseGearModule(modules[n].module, kFirstSceneModel + static_cast<s32>(GearModule::kSlotCount * n), camera, mode,
                       defaultGearLighting(), gearOutput);

    // Taken before any gear polygon is added, so that sortFrom knows where the new entries begin.
    const size_t first = primitives.entries.size();
    GteContext gte = initTerrainView(camera, 1);
    // Finds the depth of the sprite that the model replaces, or none when no gear drawn this frame
    // has that model number. The clamp keeps the key in 16 bits: -5 becomes 0 and 70000 becomes
    // 65535.
    const auto depthOfModel = [&](s32 model) -> std::optional<u16> {
        for (const GearSlotRecord& record : gearSlots)
            if (record.drawn == 1 && gearModels->modelNumberOf(record.taskSlot) == model)
                return static_cast<u16>(std::clamp(record.depth, 0, 0xFFFF));
        return std::nullopt;
    };
    u32 count = 0;
    for (size_t i = 0; i < gearOutput.instances.size(); ++i) {
        const GearModelInstance& instance = gearOutput.instances[i];
        // Counts the parts within a run of equal model numbers: 10, 10, 10, 11 gives 0, 1, 2, 0.
        // The count is taken before the visibility test, so a hidden part does not renumber those
        // after it.
        count = i > 0 && gearOutput.instances[i - 1].modelNumber == instance.modelNumber ? count + 1 : 0;
        if (!instance.mesh || instance.partVisible != 1 || instance.modelVisible != 1)
            continue;
        const std::optional<u16> key = depthOfModel(instance.modelNumber);
        if (!key)
            continue;
        // Part 2 of model 10 is recorded as 10 << 8 | 2 = 2562.
        primitives.addFloatTransform(kGearRecord, static_cast<u32>(instance.modelNumber) << 8 | (count & 0xFF),
                                     instance.transform, instance.floatTransform);
        drawInstance(instance, gearOutput, *key, gte, gearOutput.projected, primitives);
    }
    // Cloths use the same depth as their model's parts, and a model that was not drawn loses its
    // cloths too.
    for (const GearClothGroup& group : gearOutput.clothGroups)
        if (const std::optional<u16> key = depthOfModel(group.modelNumber))
            drawCloths(group, gearOutput.clothTriangles, *key, gte, primitives);
    primitives.sortFrom(first);
    return {};
}

} // namespace corvath
