// The spinning marker above a selection's targets: a small model that no game file holds, kept in the main
// executable in the console's TMD format, read once into plain vertices and unlit triangles.
#pragma once

#include "base/Result.h"

#include <array>
#include <vector>

namespace corvath {

struct ExeImage;

/// Where the model's TMD data lies in the main executable.
constexpr u32 kMarkerModelAddress = 0x8001C76C;

struct MarkerTriangle {
    std::array<u16, 3> vertices{};
    std::array<std::array<u8, 3>, 3> colours{}; ///< A flat packet's one colour three times.
    u8 mode = 0;                                ///< The packet's mode byte, as it stands.
};

struct MarkerModel {
    std::vector<std::array<s16, 3>> vertices;
    std::vector<MarkerTriangle> triangles;
};

Result<MarkerModel> readMarkerModel(const ExeImage& executable);

} // namespace corvath
