// The two caption bars under the arena's menus: the description of the item under the cursor above, and in the
// practice pause the partner's behaviour below it. Each is one message of the arena's caption messages, typed in the
// game's own font into a shared 4-bit picture in the frame that asks for it, and shown from then on.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

#include <vector>

namespace corvath {

class SkirrowArena;
struct SkirrowRenderer;
struct TextGlyphRequest;
struct VramImage;

/// Which bars show, upper first: the upper one while a menu is open, the lower one in the practice pause.
std::array<bool, 2> skirrowCaptionsShown(const SkirrowArena& arena);

/// The bars centred at y 180 and 195; with `uses`, the button marks of their texts, each naming its bar.
void emitSkirrowCaptions(const SkirrowRenderer& renderer, std::array<bool, 2> shown, std::vector<GpuPrimitive>& list,
                         std::vector<TextGlyphRequest>* uses);

/// Types the captions that the frame asks for and the message windows that changed, and gives the pictures they
/// were drawn into for the host to write. Nothing without the arena's text context.
void prepareSkirrowCaptions(SkirrowRenderer& renderer, const SkirrowArena& arena, std::vector<VramImage>& pictures);

} // namespace corvath
