// What the boot gathers for the Field program, and the kernel keeps.
#pragma once

#include "field/MovieCues.h"
#include "fielddraw/FieldDrawingTables.h"

namespace corvath {

struct FieldBootData {
    FieldDrawingTables drawingTables;
    MovieCueSets movieCues;
};

} // namespace corvath
