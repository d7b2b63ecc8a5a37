// The camera's tick: it finds its goals, eases toward them, shakes, and builds the view.
#pragma once

namespace corvath {

struct FieldState;

/// False when it should follow an actor that does not exist, or the map has no camera layer.
bool updateCamera(FieldState& state);

} // namespace corvath
