// Mends the event scripts of six maps. A script that differs from the released one at a mend is left alone there.
#pragma once

#include "base/Types.h"

namespace corvath {

class EventScriptImage;
struct FieldFixes;

void applyMapScriptFixes(u32 map, EventScriptImage& image, const FieldFixes& fixes);

} // namespace corvath
