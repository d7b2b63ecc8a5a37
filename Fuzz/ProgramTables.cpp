// Any bytes as a program of the game's, read for the tables that the world map, its cutscenes, the arena,
// the field's cockpit, the battle and its HUD take from it, as each release lays them out. The last byte
// chooses the release.
#include "FuzzInput.h"
#include "arena/data/SkirrowDrawingTables.h"
#include "battle/data/BattleProgramTables.h"
#include "battlehud/resources/HudProgramTables.h"
#include "disc/identity/KnownDigests.h"
#include "field/overlay/Cockpit.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/program/WorldMapProgramTables.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size == 0)
        return 0;
    const DiscRelease release = static_cast<DiscRelease>(data[size - 1] % (u8(DiscRelease::JpnDisc2) + 1));
    const ByteSpan program = fuzz::bytesOf(data, size - 1);
    (void)parseWorldMapProgramTables(program, release);
    (void)readCutsceneScripts(program, release);
    (void)parseWorldMapDrawingTables(program, release);
    (void)readCutsceneTables(program, release);
    (void)readCutsceneDirectorScripts(program, release);
    (void)parseSkirrowDrawingTables(program, release);
    (void)readCockpitLayout(program, release);
    const KnownDigests digests;
    (void)readCommandTables(program, digests);
    (void)readHudProgramTables(program, digests);
    return 0;
}
