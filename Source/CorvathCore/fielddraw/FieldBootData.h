// What the boot gathers for the Field program, and the kernel keeps.
#pragma once

#include "fielddraw/FieldDrawingTables.h"
#include "fielddraw/MovieCues.h"

namespace corvath {

struct FieldBootData {
    FieldDrawingTables drawingTables;
    MovieCueSets movieCues;
};

} // namespace corvath
