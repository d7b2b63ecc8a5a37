/*
 * Copies each table from the program at the offset fixed in its type, after one size check that
 * covers the last table's end.
 */
#include "menufiles/MainModuleTables.h"

namespace corvath {

Result<MainModuleTables> readMainModuleTables(ByteSpan program)
{
    if (program.size() < MainModuleTables::kMinimumSize)
        return failure("the Menu's main module is too short to hold its tables");
    MainModuleTables tables;
    tables.forEachBlock([&](auto&... blocks) { copyModuleBlocks(program, blocks...); });
    return tables;
}

} // namespace corvath
