// The geometry that fits an overlay model's legs to where a performer's feet stand, in double precision: the
// rotation that turns one direction into another, and the two-bone reach that bends a leg from its hip towards a
// target.
#pragma once

#include <array>
#include <optional>

namespace corvath {

using Vector3d = std::array<double, 3>;
/// Row by row.
using Rotation3d = std::array<Vector3d, 3>;

/// The shortest turn from `from` to `to`; directions that are opposite give a half turn about an axis across them.
Rotation3d rotationBetween(const Vector3d& from, const Vector3d& to);

Vector3d operator+(const Vector3d& a, const Vector3d& b);
Vector3d operator-(const Vector3d& a, const Vector3d& b);
Vector3d operator*(const Vector3d& v, double factor);
Vector3d operator*(const Rotation3d& rotation, const Vector3d& v);
Rotation3d operator*(const Rotation3d& a, const Rotation3d& b);

double dot(const Vector3d& a, const Vector3d& b);
double length(const Vector3d& v);
Rotation3d transposed(const Rotation3d& rotation);
Rotation3d identityRotation();

struct LegBend {
    Vector3d knee{};
    /// Turns the thigh's bones, and then the shin's and foot's.
    Rotation3d thigh{}, shin{};
};

/// The leg from `hip` through `knee` to `ankle` bent to reach for `target`, no further than `legLength`. None for
/// a target on the hip, which has no direction to reach in.
std::optional<LegBend> bendLeg(const Vector3d& hip, const Vector3d& knee, const Vector3d& ankle, const Vector3d& target,
                               double legLength);

} // namespace corvath
