/*
 * Gathers the arrays for one draw of the scene: the static ones are uploaded once and cached in
 * the scene, the others are made anew or go through kept buffers that rewrite what changed. Before
 * the upload, transforms and corners are moved outward if the target is wider than the console's
 * picture. The result also keeps the rows and corners on the CPU, where later steps read them to
 * see where triangles fall.
 */
#include "Rendering/Field/FieldSceneBuffers.h"

#include "Platform/Gpu/StorageBuffer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace corvath {
namespace {

// The console's picture is 320 x 224, and nothing is laid out for more than 21:9.
constexpr float kConsoleAspect = 1.4285714f;
constexpr float kWidestAspect = 2.3333333f;

/// A shader cannot read an empty array, so one of a single `empty` element stands in for it.
template <class Element>
std::unique_ptr<platform::StorageBuffer> MakeBuffer(const std::string& name, const std::vector<Element>& elements,
                                                    const Element& empty = {})
{
    if (elements.empty())
        return std::make_unique<platform::StorageBuffer>(name, std::array{empty});
    return std::make_unique<platform::StorageBuffer>(name, elements);
}

// The cache is filled once and `elements` is not looked at again, so a scene's arrays must not
// change after its first draw unless the cached pointers are cleared.
template <class Element>
std::shared_ptr<const platform::StorageBuffer> CachedBuffer(std::shared_ptr<const platform::StorageBuffer>& cache,
                                                            const std::string& name,
                                                            const std::vector<Element>& elements)
{
    if (!cache)
        cache = MakeBuffer(name, elements);
    return cache;
}

/// Elements are compared and written in runs of this many.
constexpr size_t kCompareRun = 256;

} // namespace

// Keeps a copy of what the GPU buffer holds and compares new elements with it run by run.
// Neighbouring runs that differ are joined into one update.
template <class Element>
std::shared_ptr<const platform::StorageBuffer> FKeptBuffer<Element>::Upload(const std::string& name,
                                                                            const std::vector<Element>& elements)
{
    // Compared as bytes, which at worst writes again what did not change.
    static_assert(std::is_trivially_copyable_v<Element>);
    bChanged = true;
    // A different count needs a new buffer, since an update writes within the old size. Empty
    // input also lands here each time and so counts as changed.
    if (!Buffer || elements.size() != Held.size() || elements.empty()) {
        Held = elements;
        Buffer = elements.empty() ? std::make_shared<platform::StorageBuffer>(name, std::array{Element{}})
                                  : std::make_shared<platform::StorageBuffer>(name, elements,
                                                                              platform::StorageBuffer::Use::Updatable);
        return Buffer;
    }
    bChanged = false;
    // The last run may be short, so its length is cut to what remains.
    const auto differs = [&](size_t first) {
        const size_t count = std::min(kCompareRun, elements.size() - first);
        return std::memcmp(&elements[first], &Held[first], count * sizeof(Element)) != 0;
    };
    for (size_t first = 0; first < elements.size(); first += kCompareRun) {
        if (!differs(first))
            continue;
        // With 1000 elements and a change at 300, run 256 differs and run 512 does not, so
        // elements 256 to 511 are written.
        size_t end = first + kCompareRun;
        while (end < elements.size() && differs(end))
            end += kCompareRun;
        end = std::min(end, elements.size());
        const std::span changed = std::span(elements).subspan(first, end - first);
        // The held copy must follow the buffer exactly, or a later upload would miss a difference.
        std::ranges::copy(changed, Held.begin() + static_cast<std::ptrdiff_t>(first));
        Buffer->update(first, changed);
        bChanged = true;
        // The loop's own step then passes over the run at `end`, which was just found equal or
        // lies past the last element.
        first = end;
    }
    return Buffer;
}

// The template's body is in this source file, so each element type that is used elsewhere needs
// its line here to link.
template class FKeptBuffer<FFieldCorner>;
template class FKeptBuffer<FFieldPolygon>;
template class FKeptBuffer<u32>;
template class FKeptBuffer<FFieldColors>;

float FieldSceneWidening(platform::Size target)
{
    if (target.height < 1)
        return 1;
    const float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
    // A 1920 x 1080 target has the aspect 1.778 and gives about 1.244; from 21:9 upward the result
    // stays at about 1.633, and a narrower target gives 1.
    return std::max(1.0f, std::min(aspect, kWidestAspect) / kConsoleAspect);
}

bool WidenFieldScene(const FScreenDrawListData& data, float factor, std::vector<FObjectRow>& objects,
                     std::vector<FFieldCorner>& corners)
{
    objects.clear();
    for (const FloatTransform& transform : data.Objects)
        objects.insert(objects.end(), transform.rows.begin(), transform.rows.end());
    corners.clear();
    // The loops below index these arrays side by side, so the scene is left unwidened when their
    // lengths disagree.
    const bool matches = data.Objects.size() == data.TransformSlots.size() &&
                         data.CornerHasPosition.size() == data.DynamicCorners.size() &&
                         data.CornerPositions.size() == data.DynamicCorners.size();
    if (!(factor > 1) || !data.WideScene || !matches)
        return false;
    corners = data.DynamicCorners;

    const auto firstRow = [&](size_t transform) -> const FObjectRow& { return data.Objects[transform].rows[0]; };
    // Row 0 yields the view's x. Scaling all four of its values, the translation included,
    // stretches the object itself as well as its distance from the middle.
    for (const s32 transform : data.MovingSceneryObjects)
        for (float& value : objects[transform * FScreenDrawListData::kRowsPerTransform])
            value *= factor;
    // Only the translation changes here, so the object keeps its shape and moves as far as its
    // slot's origin does: an origin at x 400 with factor 1.25 moves it by 100. The slot is read
    // from the draw list, not from the rows scaled above.
    for (size_t transform = 0; transform < data.TransformSlots.size(); ++transform)
        if (const s32 slot = data.TransformSlots[transform]; slot != FScreenDrawListData::kNone)
            objects[transform * FScreenDrawListData::kRowsPerTransform][3] += (factor - 1) * firstRow(slot)[3];
    for (size_t corner = 0; corner < corners.size(); ++corner) {
        if (!data.CornerHasPosition[corner])
            continue;
        FFieldCorner& moved = corners[corner];
        const auto& [r0, r1, r2, t] = firstRow(moved.Object);
        const float length = r0 * r0 + r1 * r1 + r2 * r2;
        // A row of zeros has no direction to move along, and dividing by its length would give no
        // usable number.
        if (!(length > 0))
            continue;
        const FloatVector& place = data.CornerPositions[corner];
        // Moving the corner by row 0 times `outward` raises its view x by the squared length times
        // `outward`, hence the division. With row (2, 0, 0), translation 10 and place x 15, the
        // view x is 40; factor 1.25 gives 10 / 4 = 2.5, a move of 5 in the object's space and of
        // 10 in the view.
        const float outward = (factor - 1) * (r0 * place.x + r1 * place.y + r2 * place.z + t) / length;
        moved.Position = moved.Position + FloatVector{r0, r1, r2} * outward;
    }
    return true;
}

FFieldSceneBuffers CreateFieldSceneBuffers(const FFieldStaticScene& scene, const FScreenDrawListData& data,
                                           platform::Size target, FKeptSceneBuffers* kept)
{
    std::vector<FObjectRow> objects;
    FFieldSceneBuffers buffers;
    // Takes over the last draw's storage to spare an allocation; its old contents are cleared
    // before use.
    if (kept)
        buffers.MovedCorners = std::move(kept->SpareCorners);
    const bool moved = WidenFieldScene(data, FieldSceneWidening(target), objects, buffers.MovedCorners);
    const std::vector<FFieldCorner>& corners = moved ? buffers.MovedCorners : data.DynamicCorners;

    buffers.Corners = CachedBuffer(scene.CornerBuffer, "FieldSceneCorners", scene.Corners);
    buffers.Polygons = CachedBuffer(scene.PolygonBuffer, "FieldScenePolygons", scene.Polygons);
    if (kept) {
        buffers.DynamicCorners = kept->DynamicCorners.Upload("FieldSceneDynamicCorners", corners);
        buffers.DynamicPolygons = kept->DynamicPolygons.Upload("FieldSceneDynamicPolygons", data.DynamicPolygons);
        buffers.Order = kept->Order.Upload("FieldSceneOrder", data.Order);
        buffers.Colors = kept->Colors.Upload("FieldSceneColors", data.Colors);
        // The texel list depends on the dynamic polygons alone, so it stays valid while their
        // upload reports no change.
        if (kept->DynamicPolygons.Changed() || !kept->DynamicTexelUses)
            kept->DynamicTexelUses = std::make_shared<std::vector<FTexelUse>>(TexelUsesOf(data.DynamicPolygons));
        buffers.DynamicTexelUses = kept->DynamicTexelUses;
    } else {
        buffers.DynamicCorners = MakeBuffer("FieldSceneDynamicCorners", corners);
        buffers.DynamicPolygons = MakeBuffer("FieldSceneDynamicPolygons", data.DynamicPolygons);
        buffers.Order = MakeBuffer("FieldSceneOrder", data.Order);
        buffers.Colors = MakeBuffer("FieldSceneColors", data.Colors);
    }
    buffers.Objects = MakeBuffer("FieldSceneObjects", objects, FObjectRow{0, 0, 0, 1});
    buffers.ObjectRows = std::move(objects);
    // This is a view into either the draw list or `MovedCorners`, so the draw list must outlive
    // the buffers and `MovedCorners` must stay unchanged while they are in use.
    buffers.DynamicCornerPlaces = corners;
    return buffers;
}

} // namespace corvath
