// What the welding of scenery works on: each object's distinct vertices, and where each of them should go.
#pragma once

#include "base/Types.h"

#include <cmath>
#include <optional>
#include <vector>

namespace corvath {

struct MapScenery;

struct WeldPoint {
    double x = 0, y = 0, z = 0;

    WeldPoint operator+(const WeldPoint& other) const { return {x + other.x, y + other.y, z + other.z}; }
    WeldPoint operator-(const WeldPoint& other) const { return {x - other.x, y - other.y, z - other.z}; }
    WeldPoint operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    WeldPoint operator/(double divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    double dot(const WeldPoint& other) const { return x * other.x + y * other.y + z * other.z; }
    double length() const { return std::sqrt(dot(*this)); }
    double distanceTo(const WeldPoint& other) const { return (*this - other).length(); }
    WeldPoint toward(const WeldPoint& other, double t) const { return *this + (other - *this) * t; }
};

/// Vertex `a` of a record, or the point `t` of the way from it to vertex `b`.
struct WeldTarget {
    enum class Kind : u8 { Vertex, Edge };

    Kind kind = Kind::Vertex;
    u16 record = 0;
    u16 a = 0, b = 0;
    double t = 0;
};

/// An object that can be welded. Its vertices here are the distinct ones.
struct WeldRecord {
    u16 object = 0;
    u32 primitiveCount = 0;
    std::vector<u16> uniqueOf; ///< For each vertex of the model.
    std::vector<WeldPoint> local;
    std::vector<WeldPoint> world;
    std::vector<std::optional<WeldTarget>> targets;
};

/// Fills in the targets of the vertices whose open edge runs along an open edge of another record.
void chooseWeldTargets(const MapScenery& scenery, std::vector<WeldRecord>& records);

} // namespace corvath
