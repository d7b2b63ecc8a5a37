/*
 * Fills the table with the angles whose tangents rise evenly from 0 to 1, so the last entry is an
 * eighth of a turn.
 */
#include "Formats/ArctangentMaker.h"

#include <cmath>
#include <numbers>

namespace sample {

corvath::ArctangentTable makeArctangentTable()
{
    corvath::ArctangentTable table{};
    for (size_t entry = 0; entry < table.size(); ++entry) {
        const double radians = std::atan2(entry, table.size() - 1);
        table[entry] = static_cast<corvath::s16>(std::lround(radians / std::numbers::pi * corvath::kHalfTurn));
    }
    return table;
}

} // namespace sample
