// Writes MDL parts, models and model lists. `MeshBuilder` is the easy way to come by a part.
#pragma once

#include "graphics/model/MdlModel.h"

namespace sample {

using namespace corvath;

/// Primitives keep their order, and the bounding box is worked out from the vertices.
Bytes writeMdlModel(const MdlModel& model);
Bytes writeMdlModelList(const std::vector<MdlModel>& models);

/// A part that stands alone, as in a sprite file.
Bytes writeMdlPart(const MdlPart& part);

} // namespace sample
