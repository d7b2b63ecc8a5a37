// The executable's arctangent table, through which every program turns a direction into an angle.
#include "Formats/ArctangentMaker.h"
#include "Formats/DiscBuilder.h"
#include "kernel/geometry/ArctangentReader.h"

namespace sample {

void addArctangentTable(DiscBuilder& disc)
{
    disc.executable().place("the arctangent table", kArctangentTableAddress, makeArctangentTable());
}

} // namespace sample
