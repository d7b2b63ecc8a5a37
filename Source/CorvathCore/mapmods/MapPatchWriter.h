// Turns a whole map back into a patch of the disc's map that holds only what the whole map changes, and proves
// that the patch plays as the whole map does before handing it out.
#pragma once

#include "base/Result.h"

namespace corvath {

class DiscTextSource;
class EventScriptImage;
struct MapMod;

/// The empty string when the whole map changes nothing. `played` is the disc map's image as the game plays it,
/// with its fixes and the expansion's other patches on.
Result<std::string> writeMapPatch(const MapMod& whole, ByteSpan discScripts, ByteSpan discMessages,
                                  DiscTextSource* source, const EventScriptImage& played);

} // namespace corvath
