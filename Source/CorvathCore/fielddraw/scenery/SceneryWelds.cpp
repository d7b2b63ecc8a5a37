// Turns the welds' targets into final places: a target may itself have moved, and a corner that shared its place
// with a moved one goes along.
#include "fielddraw/scenery/MapScenery.h"
#include "fielddraw/scenery/WeldMesh.h"

#include <map>

namespace corvath {

namespace {

// Distance in model space below which a weld would not change anything.
constexpr double kSamePlace = 0.001;
// Must not exceed 1, since findMovedTwin searches only the neighbouring cells of a grid with a
// spacing of 1.
constexpr double kSharedCorner = 0.0625;

// Merges the vertices that have the same model coordinates. For model vertices A, B, A uniqueOf
// becomes 0, 1, 0, while local, world and targets have two entries each.
WeldRecord makeRecord(const MapScenery& scenery, u16 number)
{
    const SceneryObject& object = scenery.objects[number];
    WeldRecord record;
    record.object = number;
    record.primitiveCount = object.primitiveCount;
    std::map<std::array<s16, 3>, u16> numberOf;
    for (const ShortVector& vertex : scenery.partOf(object).vertices) {
        const auto [entry, isNew] =
            numberOf.try_emplace({vertex.x, vertex.y, vertex.z}, static_cast<u16>(record.local.size()));
        record.uniqueOf.push_back(entry->second);
        if (!isNew)
            continue;
        // Computed in double rather than fixed point, so that the fraction of a unit is kept for
        // the distance tests.
        const auto placed = [&](size_t axis) {
            return static_cast<double>(rowTimes(object.transform.m[axis], vertex)) / kFixedOne +
                   object.transform.t[axis];
        };
        record.local.push_back({double(vertex.x), double(vertex.y), double(vertex.z)});
        record.world.push_back({placed(0), placed(1), placed(2)});
    }
    record.targets.resize(record.local.size());
    return record;
}

// The constructor does all the work: it resolves each vertex's target and then takes unmoved
// corners along with moved ones. listEntries only reads the result. Both arguments are kept by
// reference and must outlive the resolver.
class WeldResolver {
public:
    WeldResolver(const MapScenery& scenery, const std::vector<WeldRecord>& records)
        : scenery_(scenery), records_(records)
    {
        // All vertices are created before any is resolved, because resolveWeldedVertex holds a
        // reference into vertices_ while it recurses.
        for (size_t record = 0; record < records.size(); ++record) {
            vertices_.emplace_back(records[record].local.size());
            for (size_t vertex = 0; vertex < records[record].local.size(); ++vertex)
                all_.push_back({static_cast<u16>(record), static_cast<u16>(vertex)});
        }
        for (const VertexName name : all_)
            resolveWeldedVertex(name);
        // Must come last, since it starts from the vertices that the loop above has moved.
        snapSharedCorners();
    }

    // Goes back from distinct vertices to those of the model: with uniqueOf 0, 1, 0 and distinct
    // vertex 0 moved, entries are made for vertices 0 and 2. The position is in the model space of
    // the target object, not in the world.
    std::vector<SceneryVertexEntry> listEntries() const
    {
        std::vector<SceneryVertexEntry> entries;
        for (size_t number = 0; number < records_.size(); ++number) {
            const WeldRecord& record = records_[number];
            for (size_t vertex = 0; vertex < record.uniqueOf.size(); ++vertex) {
                const auto& [target, at] = vertices_[number][record.uniqueOf[vertex]].resolved;
                if (target != number)
                    entries.push_back({record.object,
                                       static_cast<u16>(vertex),
                                       records_[target].object,
                                       {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)}});
            }
        }
        return entries;
    }

private:
    struct VertexName {
        u16 record, vertex;
    };

    /// A place in a record's model space. A vertex has moved when that record is not its own.
    struct ResolvedVertex {
        u16 record = 0;
        WeldPoint position;
    };

    // isTarget marks a vertex that another one is aimed at, whether or not that weld is taken in
    // the end.
    struct Vertex {
        ResolvedVertex resolved;
        bool visited = false;
        bool isTarget = false;
    };

    using Cell = std::array<s64, 3>;
    using Grid = std::multimap<Cell, VertexName>;

    Vertex& at(VertexName name) { return vertices_[name.record][name.vertex]; }
    bool hasMoved(VertexName name) { return at(name).resolved.record != name.record; }
    const WeldPoint& worldOf(VertexName name) const { return records_[name.record].world[name.vertex]; }

    Cell cellOf(VertexName name) const
    {
        const WeldPoint& point = worldOf(name);
        // Rounding down rather than toward zero keeps the cells equally wide around the origin:
        // -0.5 falls into cell -1, not 0.
        return {s64(std::floor(point.x)), s64(std::floor(point.y)), s64(std::floor(point.z))};
    }

    // A place in the vertex's own record is no move. Nor is one that coincides with the vertex
    // already, but model coordinates can be compared only if both objects have the same transform.
    bool wouldMove(VertexName name, const ResolvedVertex& place) const
    {
        const WeldRecord& own = records_[name.record];
        const bool sameSpace =
            scenery_.objects[own.object].transform == scenery_.objects[records_[place.record].object].transform;
        return place.record != name.record &&
               !(sameSpace && place.position.distanceTo(own.local[name.vertex]) < kSamePlace);
    }

    /// A vertex that is met again on the way to its own target still counts as unmoved, which ends a cycle.
    ResolvedVertex resolveWeldedVertex(VertexName name)
    {
        Vertex& vertex = at(name);
        if (std::exchange(vertex.visited, true))
            return vertex.resolved;
        // Set before the recursion, so that a cycle that comes back here finds a valid place.
        vertex.resolved = {name.record, records_[name.record].local[name.vertex]};
        const std::optional<WeldTarget>& target = records_[name.record].targets[name.vertex];
        if (!target)
            return vertex.resolved;

        at({target->record, target->a}).isTarget = true;
        // Following the target's own weld means that a chain from A to B to C puts A at C's place,
        // not where B used to be.
        ResolvedVertex place = resolveWeldedVertex({target->record, target->a});
        if (target->kind == WeldTarget::Kind::Edge) {
            at({target->record, target->b}).isTarget = true;
            const ResolvedVertex end = resolveWeldedVertex({target->record, target->b});
            // Ends that went to different records have no common model space to interpolate in, so
            // the vertex stays where it is.
            if (end.record != place.record)
                return vertex.resolved;
            // The ends' final positions are used, so a t of 0.25 is a quarter of the way along the
            // edge as it lies after welding.
            place.position = place.position.toward(end.position, target->t);
        }
        if (wouldMove(name, place))
            vertex.resolved = place;
        return vertex.resolved;
    }

    // Finds the nearest moved vertex of another record that stood closer than kSharedCorner, and
    // returns where that one went. Original world positions are compared, since the two shared a
    // corner before the move.
    std::optional<ResolvedVertex> findMovedTwin(VertexName name, const Grid& moved)
    {
        std::optional<ResolvedVertex> twin;
        double nearest = kSharedCorner;
        const Cell centre = cellOf(name);
        for (s64 x = centre[0] - 1; x <= centre[0] + 1; ++x) {
            for (s64 y = centre[1] - 1; y <= centre[1] + 1; ++y) {
                const Cell last{x, y, centre[2] + 1};
                // The cells are ordered by x, then y, then z, so one range covers the three
                // neighbours in z.
                for (auto entry = moved.lower_bound({x, y, centre[2] - 1});
                     entry != moved.end() && entry->first <= last; ++entry) {
                    const VertexName other = entry->second;
                    const double distance = worldOf(name).distanceTo(worldOf(other));
                    // The strict comparison keeps the first of two equally near twins. A twin that
                    // moved into this vertex's own record is passed over by wouldMove.
                    if (other.record != name.record && distance < nearest && wouldMove(name, at(other).resolved)) {
                        nearest = distance;
                        twin = at(other).resolved;
                    }
                }
            }
        }
        return twin;
    }

    void snapSharedCorners()
    {
        Grid moved;
        // The grid is complete before the next loop changes anything, so a corner taken along does
        // not take others with it, and the order of the vertices does not matter.
        for (const VertexName name : all_)
            if (hasMoved(name))
                moved.emplace(cellOf(name), name);
        for (const VertexName name : all_)
            if (!hasMoved(name) && !at(name).isTarget)
                at(name).resolved = findMovedTwin(name, moved).value_or(at(name).resolved);
    }

    const MapScenery& scenery_;
    const std::vector<WeldRecord>& records_;
    std::vector<std::vector<Vertex>> vertices_;
    std::vector<VertexName> all_;
};

} // namespace

std::vector<SceneryVertexEntry> buildSceneryWelds(const MapScenery& scenery)
{
    std::vector<WeldRecord> records;
    for (size_t number = 0; number < scenery.objects.size(); ++number) {
        const SceneryObject& object = scenery.objects[number];
        // Objects in matrix mode one, without polygons or with a mime part take no part, neither
        // moving nor as targets.
        if (!object.matrixModeOne && object.primitiveCount != 0 && !scenery.partOf(object).mime)
            records.push_back(makeRecord(scenery, static_cast<u16>(number)));
    }
    if (records.size() < 2)
        return {};
    // Targets name records by their index in this vector, not by object number, so it must not be
    // reordered before the resolver has run.
    chooseWeldTargets(scenery, records);
    return WeldResolver(scenery, records).listEntries();
}

} // namespace corvath
