// The glyph map, in whose indices the sample game spells its characters' names.
#pragma once

#include "text/codec/GlyphCode.h"

namespace sample {

/// The narrow and the wide digits with their signs, and then every glyph that a name may use. Index 15 stays 0,
/// since it ends a name.
std::vector<corvath::GlyphCode> makeGlyphMap();

} // namespace sample
