/*
 * Tells whether a field map is missing, treating a number out of range, a record without a file
 * and a dummy file alike.
 */
#include "expansions/DiscMaps.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "field/map/FieldArchive.h"

namespace corvath {

bool discLacksFieldMap(const DiscImage& disc, const DiscFileIndex& index, u32 map)
{
    if (map >= kFieldMapCount)
        return true;
    const DiscFileRecord* record = index.find(kFieldDirectory, fieldArchiveFile(map));
    return !record || !record->holdsFile() || !isRealFieldMap(disc, index, map);
}

} // namespace corvath
