// Reads a map from the disc and builds a fresh state around it, up to the point where its scripts can run.
#include "base/Crc32.h"
#include "base/Random.h"
#include "field/FieldDiscFiles.h"
#include "field/actors/ActorPlacement.h"
#include "field/actors/AttachedModels.h"
#include "field/camera/CameraGeometry.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "field/map/MapScripts.h"
#include "field/party/PartySpriteFiles.h"
#include "field/party/StoredPlace.h"
#include "field/sprites/FieldSpriteSystem.h"
#include "field/sprites/SpriteSection.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldrunner/Departure.h"
#include "fieldrunner/FieldBattleSnapshot.h"
#include "fieldrunner/FieldRunner.h"
#include "kernel/Kernel.h"
#include "mapmods/MapModLoad.h"

#include <algorithm>

namespace corvath {

namespace {

/// Frames in which a new map takes no input and shows no picture.
constexpr s32 kSettleFrames = 4;

// Has to follow the reset of the state in loadMap, which would otherwise clear these values again.
void takeReturnRecord(FieldState& state, const FieldReturnRecord& record)
{
    state.encounter.groupWeights = record.groupWeights;
    state.encounter.drawnGroup = record.drawnGroup;
    state.clock.timerMode = record.timerMode;
    state.clock.timerCounter = record.timerCounter;
    state.menu.menuArg = record.menuArg;
    state.menu.menuPending = record.menuPending;
    state.party.leaderGearForm = record.leaderGearForm;
    state.departures.skirrowResult = record.skirrowResult;
}

void startEncounters(EncounterSchedule& encounter, ByteSpan battleBlock)
{
    encounter.marks.fill(EncounterSchedule::kNoMark);
    // A block that is too short leaves the weights as they are; the marks are cleared either way.
    if (battleBlock.size() >= kBattleBlockSize)
        std::copy_n(&battleBlock[kBattleSetupsSize], encounter.groupWeights.size(), encounter.groupWeights.begin());
}

} // namespace

// Builds the state in an order the steps depend on: the files are read first, the state is emptied
// and linked to them, then the actors and party sprites are made, and last the sprite system that
// uses both. An old state means a map change, a record means a return from battle, and neither
// means a fresh entry.
Outcome FieldRunner::loadMap(s32 map, FieldState* oldState, const FieldReturnRecord* record)
{
    // Must be read before readMapFiles, which destroys the sprite system these values come from.
    const std::array<u32, 2> keptValues = record ? record->spriteKeptValues : spriteKeptValues();
    CORVATH_CHECK(readMapFiles(map));

    state = {};
    if (oldState)
        carryOverTo(*oldState, state);
    else
        state.vramRequests.saveAreaOnce();
    if (record)
        takeReturnRecord(state, *record);

    linkState(map);
    startEncounters(state.encounter, mapArchive->battleBlock);
    loadFieldVariables(state.variables, kernel.gameState);
    CORVATH_CHECK(createActors().withContext(mapName(map)));
    CORVATH_CHECK(loadPartySprites(record).withContext(mapName(map)));
    state.camera.view.camera = state.projection.cameraGte = makeLookAtTransform({}, {});
    // Takes the actors and the party's sprite files, so both have to be complete by this point.
    makeFieldSpriteSystem(keptValues);
    applyOptions();
    lights.enterMap(mapArchive->lightVectors);
    // Counts only loads that got through every step above.
    ++mapLoadSerial;
    return {};
}

// Everything is read and parsed into locals first, so a failure leaves the runner's current
// archive, scripts and sprite files in place.
Outcome FieldRunner::readMapFiles(s32 map)
{
    // The bits outside the mask play no part in finding the files, but linkState keeps them in
    // mapNumber.
    const u32 number = map & FieldMap::kNumberMask;
    const MapModContext context{.expansion = kernel.activeExpansion(),
                                .fixes = &options.fixes,
                                .include = kernel.gameState.expansionMode == ExpansionMode::Expansion};
    CORVATH_TRY(archive, readFieldMap(disc, fileIndex, discMapNumberFor(number, context)));
    MapModsNotOn notOn;
    CORVATH_TRY(scripts, applyMapMods(number, archive, disc, fileIndex, context, notOn).withContext(mapName(map)));
    for (const MapModEntry* entry : notOn) {
        // A mod that could not be applied is passed over, unless it supplies the map itself, in
        // which case there is nothing to fall back on.
        if (entry->mod.isOwnMap())
            return failure(mapName(map), ": ", entry->name, ": field map ", entry->mod.baseMap,
                           " or the disc's text is not what it expects");
    }
    Result<std::vector<SpriteFile>> sprites = parseSpriteSection(archive.spriteSection);
    // The message table is parsed here only to prove that it can be; linkState parses it again and
    // dereferences the result unchecked.
    if (sprites.failed() || parseMessageTable(archive.messageBytes).failed())
        return failure(mapName(map), ": ", kUnreadableMap);

    // The old sprite system was built from the files replaced below, so it goes before they do.
    spriteSystem.reset();
    mapArchive = std::make_unique<MapArchive>(std::move(archive));
    scriptImage = std::make_unique<EventScriptImage>(std::move(scripts));
    spriteFiles = std::move(*sprites);
    return {};
}

// Fills the state with pointers into the runner's own members and the kernel. They are good only
// for the files now loaded, so each load has to link again before anything follows them.
void FieldRunner::linkState(s32 map)
{
    state.map = {.mapNumber = map,
                 .mapNumber12 = map & FieldMap::kNumberMask,
                 .scriptImage = scriptImage.get(),
                 .scriptCrc = crc32(mapArchive->scriptBytes),
                 .walkmesh = &mapArchive->walkmesh,
                 .zones = mapArchive->records8,
                 .models = &mapArchive->models};
    state.links = {.gameState = &kernel.gameState,
                   .atanTable = &kernel.arctangentTable,
                   .randomSeed = &kernel.randomSeed,
                   .notices = &kernel.notices,
                   .music = sound.music,
                   .soundService = sound.soundService,
                   .partySpriteFiles = &partySpriteFiles,
                   .fileSource = fileReader.get(),
                   .gearFileSource = fileReader.get()};
    state.input.viewTurn = viewAngle;
    // endFrame counts this down, so input stays blocked for the first four finished frames.
    state.input.inputBlocked = kSettleFrames;

    // A map change carries the windows over, but this puts their opening frames back to 8 as well: the frame
    // length that SetFrameRate paired them with is not carried either.
    FieldMessageWindows& windows = *state.messageWindows;
    windows.reset();
    windows.messageTable = *parseMessageTable(mapArchive->messageBytes);
    windows.textOverride = &mapArchive->textOverride;
}

// Actor and slot share an index. There may be more slots than scripts: 12 slots and 10 scripts
// give 10 actors and leave two slots without one. The reverse is refused, since the loop would
// read past the slots.
Outcome FieldRunner::createActors()
{
    state.actorSlots = buildActorSlots(mapArchive->actorDefinitions);
    if (scriptImage->actorCount() > state.actorSlots.size())
        return failure("it has scripts for ", scriptImage->actorCount(), " actors, but defines only ",
                       state.actorSlots.size());

    state.actors.resize(scriptImage->actorCount());
    for (size_t index = 0; index < state.actors.size(); ++index) {
        // Each actor draws one number from the shared seed, so the number of actors affects every
        // later draw. Only the low 16 bits are kept.
        state.actors[index].reset(static_cast<u16>(nextRandom(kernel.randomSeed)));
        if (!state.actors[index].placeOnStart(state.actorSlots[index], mapArchive->walkmesh))
            return failure("actor ", index, " stands on no floor of its layer");
    }
    return prepareActorModelVertices(state);
}

Outcome FieldRunner::loadPartySprites(const FieldReturnRecord* record)
{
    // After a battle the files are chosen by the numbers in the snapshot, not by the current
    // party, so they match the sprites that are about to be restored.
    if (record)
        return reloadPartySpriteFiles(partySpriteFiles, record->battleSnapshot->block.partySpriteNumbers);
    return preparePartySpriteFiles(partySpriteFiles, state.map.isGearMap(), kernel.gameState,
                                   state.party.partyCharacters);
}

void FieldRunner::makeFieldSpriteSystem(const std::array<u32, 2>& keptValues)
{
    spriteSystem = std::make_unique<FieldSpriteSystem>(spriteFiles, mapArchive->spriteSlots, partySpriteFiles, disc,
                                                       state.actors, fileIndex);
    SpriteEngine& engine = spriteSystem->engine();
    // The engine points at the kernel's seed, so its draws and those of the field come from one
    // sequence.
    engine.seed = &kernel.randomSeed;
    engine.arctangent = &kernel.arctangentTable;
    // Carries the cursor over from the previous engine, so it goes on from there instead of
    // starting again with each map.
    engine.setSharedCellCursor(keptValues);
    // linkState ran before this object existed and left the link empty, so it is filled in here.
    state.links.spriteSystem = spriteSystem.get();
}

// Before the first map there is no sprite system, and both values are then zero.
std::array<u32, 2> FieldRunner::spriteKeptValues() const
{
    return spriteSystem ? spriteSystem->engine().sharedCellCursor() : std::array<u32, 2>{};
}

} // namespace corvath
