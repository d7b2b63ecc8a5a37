/*
 * Cuts a battle frame's draw order into layers and builds a draw list for each. SplitBattleLayers
 * finds the cuts and calls BuildBattleDrawList once per layer. That call empties its list, sets
 * the projection, sends each entry through AddEntry to the walk function for its kind, and then
 * turns the collected records into passes. The three calls share one record list, so each layer
 * has to be finished before the next begins.
 */
#include "Rendering/Battle/BattleDrawList.h"

#include "Rendering/Battle/BattleDrawWalk.h"
#include "battleview/frame/BattleFrameCapture.h"
#include "graphics/screen/PictureSize.h"
#include "kernel/settings/PictureSettings.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

// The entry's index counts within the list of its own kind, and an index past that list's end
// draws nothing. Fade and Hud entries reach the default case: a fade's quad comes from
// AddFlashQuads, and a HUD entry only marks a cut.
void AddEntry(const FBattleWalk& walk, const BattleDrawEntry& entry)
{
    const BattleFrameData& frame = walk.Frame;
    const auto index = static_cast<size_t>(entry.index);
    const auto in = [&](const auto& list) { return index < list.size(); };
    switch (entry.kind) {
    case BattleDrawKind::Quad:
        if (in(frame.quads))
            AddQuad(walk, frame.quads[index]);
        break;
    case BattleDrawKind::Triangle:
        if (in(frame.triangles))
            AddTriangle(walk, frame.triangles[index]);
        break;
    case BattleDrawKind::ObjectRecord:
        if (in(frame.objectPackets.order))
            AddBattleModelPart(walk, frame.objectPackets.order[index]);
        break;
    case BattleDrawKind::Stage: AddBackdrop(walk); break;
    case BattleDrawKind::Point:
        if (in(frame.points))
            AddPoint(walk, frame.points[index]);
        break;
    case BattleDrawKind::Line:
        if (in(frame.lines))
            AddLine(walk, frame.lines[index]);
        break;
    case BattleDrawKind::Trail:
        if (in(frame.trails))
            AddRectangle(walk, frame.trails[index]);
        break;
    case BattleDrawKind::ModelPrimitive:
        if (in(frame.modelPrims))
            AddModelPrimitive(walk, frame.modelPrims[index]);
        break;
    default: break;
    }
}

// Whatever the walks append to or accumulate has to be reset here, or the last frame's content
// stays in the list. The filter, sample and projection settings are missing because
// BuildBattleDrawList overwrites them on every call.
void EmptyDrawList(FScreenDrawListData& data)
{
    data.Objects.clear();
    data.Colors.clear();
    data.DynamicCorners.clear();
    data.DynamicPolygons.clear();
    data.TextureRefs.clear();
    data.MovingPolygonCorners.clear();
    data.BackdropPrimitives.clear();
    data.StaticPolygonReplacements.clear();
    data.Order.clear();
    data.Passes.clear();
    data.WaveGrid.clear();
    data.FirstObjectCorner = data.FirstBackdropCorner = data.BackdropCornerCount = 0;
    data.WaveSplit = false;
    data.PassesBeforeWave = 0;
    data.AreaIsPartial = false;
}

// Opaque black unless the background mode is 1. A blend's colour is already on the 0 to 255 scale
// and is used as it stands.
platform::Colour BackgroundColour(const BattleFrameData& frame, const BattleFrameBlend* blend)
{
    if (frame.backgroundMode != 1)
        return {0, 0, 0, 1};
    std::array<float, 3> colour{};
    for (size_t c = 0; c < 3; ++c) {
        // Keeps the top five bits and repeats the highest three below them, so full brightness
        // stays full: 0xFF gives 255, 0x80 gives 132 and 0x07 gives 0.
        const u8 byte = frame.backgroundColour[c];
        colour[c] = blend ? blend->firstColour[c] : static_cast<float>((byte & 0xF8) | (byte >> 5));
    }
    return {colour[0] / 255, colour[1] / 255, colour[2] / 255, 1};
}

bool IsMarker(const BattleDrawEntry& entry)
{
    return entry.kind == BattleDrawKind::Fade || entry.kind == BattleDrawKind::Hud;
}

/// The fade's colour over the whole screen, however wide, for each fade entry of the order.
void AddFlashQuads(const BattleFrameData& frame, const BattleFrameBlend* blend, BattleFlashes flashes,
                   std::vector<ScreenQuad>& quads)
{
    quads.clear();
    const u8 mode = frame.fade.kind;
    // Softer turns a channel of 200 into 50. Off still appends the quad, but in black, which adds
    // nothing to the picture. Other fade modes keep factor 1 whatever the setting.
    float factor = 1;
    // Only the additive fades are flashes.
    if (frame.fade.shown && (mode == 1 || mode == 3))
        factor = flashes == BattleFlashes::Softer ? 0.25f : flashes == BattleFlashes::Off ? 0.0f : 1.0f;
    std::array<u8, 3> colour{};
    for (size_t c = 0; c < 3; ++c) {
        const float channel = blend ? blend->secondColour[c] : static_cast<float>(frame.fade.colour[c]);
        // Rounds to the nearest whole number, so 101 at a quarter is 25.25 and becomes 25. The
        // clamp keeps the conversion to a byte defined for blended colours out of range.
        colour[c] = static_cast<u8>(std::clamp(std::floor(channel * factor + 0.5f), 0.0f, 255.0f));
    }
    const Rgb rgb{colour[0], colour[1], colour[2]};
    for (const BattleDrawEntry& entry : frame.order) {
        if (entry.kind != BattleDrawKind::Fade)
            continue;
        ScreenQuad& quad =
            quads.emplace_back(ScreenQuad::fromRect(VramRect::of(-32, -32, 352, 272), {rgb, rgb, rgb, rgb}));
        quad.gouraud = false;
        quad.semiTransparent = SemiTransparency::Whole;
        quad.blendMode = static_cast<BlendMode>(mode & 3);
        quad.clip = kUnboundedClip;
    }
}

} // namespace

FloatVector FBattleWalk::Place(u32 object, const FloatVector& point) const
{
    // An object number beyond the corrections counts as uncorrected, so callers may pass it
    // unchecked.
    if (!Blend || object >= Blend->corrections.size())
        return point;
    return Blend->corrections[object].apply(point);
}

void BuildBattleDrawList(const BattleFrameData& frame, const BattleFrameBlend* blend, const FieldSettings& settings,
                         std::span<const BattleDrawEntry> span, bool twoPass, TexelClassCache* texels,
                         FScreenDrawListData& data, std::vector<PolygonRecord>& records)
{
    // Both lists have to start empty together, because the records hold positions in this list's
    // corners.
    EmptyDrawList(data);
    records.clear();
    data.BackdropColor = BackgroundColour(frame, blend);
    data.FilterMode = settings.sceneryFilter;
    data.SpriteFilterMode = settings.spriteFilter;
    data.SampleMode = settings.antiAliasing;
    data.TwoPassSprites = twoPass;
    // The frame names no floor of its own, so nothing is drawn as floor.
    data.FloorUp = {};

    const float distance = blend ? blend->offsets[2] : static_cast<float>(frame.projectionDistance);
    // At least 1, since the walks and the matrix below divide by it.
    const float h = std::max(distance, 1.0f);
    data.ProjectionDistance = h;
    // The offset from the centre is divided by the distance and scaled by depth in the matrix
    // below. With h at 512 and ofx 10 right of the centre, x gains z * 10 / 512, which projects to
    // 10 pixels at any depth.
    const float ofx = blend ? blend->offsets[0] : static_cast<float>(frame.screenOffset[0]);
    const float ofy = blend ? blend->offsets[1] : static_cast<float>(frame.screenOffset[1]);
    // Corners are made in view space about the screen's centre; this moves them to the frame's own screen offset.
    data.Objects.push_back(
        {{{{1, 0, (ofx - kPictureCentreX) / h, 0}, {0, 1, (ofy - kPictureCentreY) / h, 0}, {0, 0, 1, 0}}}});

    const FBattleWalk walk{.Frame = frame,
                           .Blend = blend,
                           .Data = data,
                           .Records = records,
                           .H = h,
                           .OFX = ofx,
                           .OFY = ofy,
                           .SceneryInDepth = twoPass && settings.sorting == FieldSorting::SceneryToo};
    for (const BattleDrawEntry& entry : span)
        AddEntry(walk, entry);

    // Needs the complete record list, so it waits until every entry has been walked.
    if (texels)
        ClassifyRecordTexels(data, records, *texels);
    if (twoPass) {
        AddTwoPassRecords(data, records);
        return;
    }
    // Stands in for the blend mode left in force by earlier drawing. A textured record or one with
    // its own mode sets it, and the others inherit it: a plain triangle after a quad of mode 1 is
    // drawn with mode 1. Each list starts again at Average.
    BlendMode current = BlendMode::Average;
    for (const PolygonRecord& record : records) {
        if (record.Textured || record.OwnBlendMode)
            current = record.BlendMode;
        AddRecordPasses(data, record, current, DrawDepthMode::Off, false, DrawGroup::Other);
    }
}

void SplitBattleLayers(const BattleFrameData& frame, const BattleFrameBlend* blend, const FieldSettings& settings,
                       TexelClassCache* texels, FBattleLayers& layers)
{
    // In the order Stage, Quad, Fade, Line, Hud, Point, the back gets Stage and Quad, the middle
    // Fade and Line, and the front Point. A HUD entry is itself a marker, so the first marker
    // never lies after the first HUD. Without markers everything goes to the back.
    const std::span<const BattleDrawEntry> order = frame.order;
    const auto firstMarker = std::ranges::find_if(order, IsMarker);
    const auto firstHud = std::ranges::find(order, BattleDrawKind::Hud, &BattleDrawEntry::kind);
    const auto back = order.first(static_cast<size_t>(firstMarker - order.begin()));
    const auto middle = std::span(firstMarker, firstHud);
    const auto front =
        firstHud == order.end() ? std::span<const BattleDrawEntry>{} : std::span(firstHud + 1, order.end());

    std::vector<PolygonRecord>& records = layers.Records;
    // Only the back layer can use two passes; the middle and front always keep the painter's
    // order.
    BuildBattleDrawList(frame, blend, settings, back, settings.sorting != FieldSorting::PaintersOrder, texels,
                        layers.Back, records);
    AddFlashQuads(frame, blend, settings.battleFlashes, layers.FlashQuads);
    BuildBattleDrawList(frame, blend, settings, middle, false, texels, layers.Middle, records);
    BuildBattleDrawList(frame, blend, settings, front, false, texels, layers.Front, records);
}

} // namespace corvath
