// Finds the open edges of different objects that run along each other, and picks a target for each of their ends.
#include "fielddraw/scenery/MapScenery.h"
#include "fielddraw/scenery/WeldMesh.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace corvath {

namespace {

/// The widest crack that is closed, in world units.
constexpr double kReach = 1.5;

struct PolygonEdge {
    u16 from = 0, to = 0;
    WeldPoint centroid;

    // The same for both directions: 3 to 1 and 1 to 3 both give 1 << 16 | 3, or 65539. This lets
    // polygons that run an edge in opposite ways be matched.
    u32 key() const { return u32{std::min(from, to)} << 16 | std::max(from, to); }
};

/// An edge that only one polygon of its object has.
struct OpenEdge {
    u16 record = 0;
    u16 a = 0, b = 0;
    WeldPoint start, end;
    WeldPoint direction;
    WeldPoint inward; ///< Toward its polygon.
    double length = 0;
    WeldPoint boxMin, boxMax;
};

struct WeldCandidate {
    u16 vertex = 0;
    WeldTarget target;
    double distance = 0;

    // Vertex targets come before edge targets, and nearer ones before farther. The remaining
    // fields only break ties, so that the choice does not depend on the order in which candidates
    // were found.
    auto rank() const { return std::tuple{target.kind, distance, vertex, target.record, target.a, target.b}; }
};

/// A polygon that is there twice, as a two-sided face is, counts once.
std::vector<PolygonEdge> listEdges(const MdlPart& part, const WeldRecord& record)
{
    std::vector<PolygonEdge> edges;
    std::set<std::array<u16, 4>> seen;
    for (const MdlPrimitive& primitive : part.primitives) {
        const size_t corners = polygonKindInfo(primitive.kind).vertices;
        // The 0xFFFF in the fourth place keeps a triangle apart from a quad whose fourth corner is
        // vertex 0.
        std::array<u16, 4> ring{0, 0, 0, 0xFFFF};
        WeldPoint centroid;
        for (size_t i = 0; i < corners; ++i) {
            ring[i] = record.uniqueOf[primitive.indices[i]];
            centroid = centroid + record.world[ring[i]] * (1.0 / static_cast<double>(corners));
        }
        // Sorted, so that the same corners count as the same polygon whatever their winding or
        // starting corner.
        std::array<u16, 4> identity = ring;
        std::ranges::sort(identity);
        if (!seen.insert(identity).second)
            continue;
        // A quad's corners are stored in zigzag order. The swap makes 0, 1, 2, 3 into the ring 0,
        // 1, 3, 2, without which two diagonals would pass for edges.
        if (corners == 4)
            std::swap(ring[2], ring[3]);
        for (size_t i = 0; i < corners; ++i)
            if (const u16 next = ring[(i + 1) % corners]; next != ring[i])
                edges.push_back({ring[i], next, centroid});
    }
    return edges;
}

// Gives nothing for an edge without length or a polygon whose centroid lies on the edge's line, as
// neither has a direction to normalise.
std::optional<OpenEdge> measureEdge(const PolygonEdge& edge, const WeldRecord& record, u16 recordNumber)
{
    const WeldPoint start = record.world[edge.from], end = record.world[edge.to];
    const double length = start.distanceTo(end);
    if (length == 0)
        return std::nullopt;
    const WeldPoint direction = (end - start) / length;
    WeldPoint inward = edge.centroid - (start + end) / 2;
    // Leaves only the part across the edge. For an edge from (0, 0, 0) to (4, 0, 0) and a centroid
    // of (1, 3, 0), (-1, 3, 0) becomes (0, 3, 0), and (0, 1, 0) once normalised.
    inward = inward - direction * inward.dot(direction);
    if (inward.length() == 0)
        return std::nullopt;
    const WeldPoint boxMin{std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z)};
    const WeldPoint boxMax{std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z)};
    return OpenEdge{recordNumber, edge.from, edge.to, start, end, direction, inward / inward.length(),
                    length,       boxMin,    boxMax};
}

std::vector<OpenEdge> listOpenEdges(const MapScenery& scenery, const std::vector<WeldRecord>& records)
{
    std::vector<OpenEdge> open;
    for (size_t number = 0; number < records.size(); ++number) {
        const WeldRecord& record = records[number];
        std::vector<PolygonEdge> edges = listEdges(scenery.partOf(scenery.objects[record.object]), record);
        // Brings equal keys together, so that looking at both neighbours is enough to tell whether
        // another polygon has the edge.
        std::ranges::stable_sort(edges, {}, &PolygonEdge::key);
        for (size_t i = 0; i < edges.size(); ++i) {
            const u32 key = edges[i].key();
            if ((i > 0 && edges[i - 1].key() == key) || (i + 1 < edges.size() && edges[i + 1].key() == key))
                continue;
            if (const auto edge = measureEdge(edges[i], record, static_cast<u16>(number)))
                open.push_back(*edge);
        }
    }
    return open;
}

// The x axis is left to the sweep in chooseWeldTargets.
bool boxesMeetInYAndZ(const OpenEdge& a, const OpenEdge& b)
{
    return b.boxMin.y <= a.boxMax.y + kReach && a.boxMin.y <= b.boxMax.y + kReach &&
           b.boxMin.z <= a.boxMax.z + kReach && a.boxMin.z <= b.boxMax.z + kReach;
}

bool runsAlong(const OpenEdge& moving, const OpenEdge& target)
{
    // Polygons that lie on much the same side of their edges, less than 60 degrees apart, overlap
    // rather than continue each other.
    if (moving.inward.dot(target.inward) > 0.5)
        return false;
    // Both ends of the target are measured along the moving edge, and the overlap is clipped to
    // that edge's length.
    const double from = moving.direction.dot(target.start - moving.start);
    const double to = moving.direction.dot(target.end - moving.start);
    const double low = std::max(std::min(from, to), 0.0), high = std::min(std::max(from, to), moving.length);
    // The overlap must be at least 1 unit and a third of the shorter edge: 2 for lengths 12 and 6,
    // but 1 for lengths 12 and 1.5. It also ensures that from and to differ, which the division
    // below needs.
    if (high - low < std::max(1.0, std::min(moving.length, target.length) / 3))
        return false;
    const auto isNear = [&](double along) {
        const WeldPoint onTarget = target.start.toward(target.end, (along - from) / (to - from));
        return onTarget.distanceTo(moving.start + moving.direction * along) <= kReach;
    };
    // Between two straight lines the gap is never wider inside the overlap than at its wider end,
    // so testing both ends is enough.
    return isNear(low) && isNear(high);
}

void proposeEdgeWeld(u16 vertex, const WeldPoint& point, const OpenEdge& target, std::vector<WeldCandidate>& candidates)
{
    const double toStart = point.distanceTo(target.start), toEnd = point.distanceTo(target.end);
    // An end of the target within reach is preferred to a point on the edge, and if both ends are
    // equally near the start is taken.
    if (const double nearest = std::min(toStart, toEnd); nearest <= kReach) {
        candidates.push_back(
            {vertex, {WeldTarget::Kind::Vertex, target.record, toStart <= toEnd ? target.a : target.b}, nearest});
        return;
    }
    // The share of the way along the target. For a target from x = 0 to x = 10 and a point at x =
    // 4, one unit beside it, t is 0.4 and the distance 1.
    const double t = (point - target.start).dot(target.direction) / target.length;
    const double distance = point.distanceTo(target.start.toward(target.end, t));
    if (t > 0 && t < 1 && distance <= kReach)
        candidates.push_back({vertex, {WeldTarget::Kind::Edge, target.record, target.a, target.b, t}, distance});
}

/// No two vertices of a record are welded onto the same vertex, which would collapse the edge between them.
void chooseAmong(std::vector<WeldCandidate>& candidates, WeldRecord& record)
{
    std::ranges::sort(candidates, {}, &WeldCandidate::rank);
    std::set<std::pair<u16, u16>> taken;
    // The best candidates choose first. A vertex whose target is taken falls back to its next
    // candidate, or stays without a target if it has none. Vertices that already have a target
    // reserve nothing more, and points on an edge are not reserved at all.
    for (const auto& [vertex, target, distance] : candidates)
        if (!record.targets[vertex] &&
            (target.kind == WeldTarget::Kind::Edge || taken.emplace(target.record, target.a).second))
            record.targets[vertex] = target;
}

} // namespace

void chooseWeldTargets(const MapScenery& scenery, std::vector<WeldRecord>& records)
{
    std::vector<OpenEdge> edges = listOpenEdges(scenery, records);
    // Sorted by the lowest x, so that the inner loop can stop at the first edge that begins more
    // than kReach beyond the current one; all later ones begin at least as far away.
    std::ranges::stable_sort(edges, {}, [](const OpenEdge& edge) { return edge.boxMin.x; });

    // The smaller object gives way, and of two alike the later one.
    const auto givesWay = [&](const OpenEdge& a, const OpenEdge& b) {
        // With 4 polygons against 9 the object with 4 moves; with 4 each, in records 2 and 5,
        // record 5 moves.
        return std::pair{records[a.record].primitiveCount, b.record} <
               std::pair{records[b.record].primitiveCount, a.record};
    };
    std::vector<std::vector<WeldCandidate>> candidates(records.size());
    for (auto first = edges.begin(); first != edges.end(); ++first) {
        for (auto second = first + 1; second != edges.end() && second->boxMin.x <= first->boxMax.x + kReach; ++second) {
            if (first->record == second->record || !boxesMeetInYAndZ(*first, *second))
                continue;
            const auto [moving, target] =
                givesWay(*first, *second) ? std::pair{first, second} : std::pair{second, first};
            if (runsAlong(*moving, *target)) {
                // Only the ends of the moving edge get candidates, so a pair of edges is never
                // welded both ways.
                proposeEdgeWeld(moving->a, moving->start, *target, candidates[moving->record]);
                proposeEdgeWeld(moving->b, moving->end, *target, candidates[moving->record]);
            }
        }
    }
    // Choosing waits until all pairs have been seen, because chooseAmong ranks a record's
    // candidates against each other.
    for (size_t number = 0; number < records.size(); ++number)
        chooseAmong(candidates[number], records[number]);
}

} // namespace corvath
