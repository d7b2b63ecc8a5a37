/*
 * Keeps pointers to tables and a scene that must outlive the state, and hands a stored fault
 * sentence on as a failure, leaving it set.
 */
#include "worldmap/WorldMapState.h"

#include "graphics/sprite/SpriteObject.h"
#include "worldmap/program/WorldMapProgramTables.h"

namespace corvath {

WorldMapState::WorldMapState(const WorldMapProgramTables& tables, WorldMapScene& scene)
    : programTables(&tables), scene(&scene), terrain(scene.terrain, tables)
{
    spriteDepths.fill(-1);
}

WorldMapState::~WorldMapState() = default;

Outcome WorldMapState::takeFault() const
{
    if (fault)
        return failure(*fault);
    return {};
}

} // namespace corvath
