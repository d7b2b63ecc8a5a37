// Writes a field map's archive from its sections' bytes.
#pragma once

#include "field/map/FieldArchive.h"
#include "graphics/vram/VramImage.h"

namespace sample {

using namespace corvath;

/// An archive that loads: no models, images or actors, and one walkmesh layer without triangles.
FieldArchive makeEmptyFieldArchive();

/// One slot's entry of the sprite image section. That section, like the TIM section, is a
/// `writeSectionedFile` of its entries.
Bytes writeSpriteImageSet(const std::vector<VramImage>& images);

Bytes writeMapZones(const std::vector<MapZone>& zones);

Bytes writeFieldArchive(const FieldArchive& archive);

} // namespace sample
