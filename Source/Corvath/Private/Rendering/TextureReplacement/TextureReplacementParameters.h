// The shader parameters through which a pass reads a mirror's texture replacements (`TextureReplacement.glsl`).
#pragma once

#include "Platform/Gpu/Pass.h"
#include "Rendering/TextureReplacement/TextureReplacementTables.h"

namespace corvath {

// Appends the replacement tables to a pass's parameters under the names the shader reads. Five of
// them are passed by address, so `tables` must outlive every use of `out`; the mask and the count
// are fetched during the call.
inline void AddReplacementParameters(const FTextureReplacementTables& tables, std::vector<platform::Parameter>& out)
{
    out.insert(out.end(), {{"ReplacementViews", &tables.Views()},
                           {"ReplacementRegionMaps", &tables.RegionMaps()},
                           {"ReplacementRegions", &tables.Regions()},
                           {"ReplacementPalettes", &tables.Palettes()},
                           {"ReplacementAtlas", &tables.Atlas()},
                           {"ReplacementMask", tables.ReplacementMask()},
                           {"ReplacementCount", tables.ReplacementCount()}});
}

} // namespace corvath
