/*
 * Builds a ready kernel from a disc, and lists the function that creates each program. bootKernel
 * reads all its tables before it makes the kernel, so a failed read returns its error with no
 * half-filled kernel left behind.
 */
#include "boot/BootLoader.h"

#include "arena/data/SkirrowData.h"
#include "arena/host/SkirrowProgram.h"
#include "battleprogram/BattleData.h"
#include "battleprogram/GamePresentation.h"
#include "disc/identity/DiscIdentity.h"
#include "fielddraw/FieldBootData.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/Kernel.h"
#include "kernel/geometry/ArctangentReader.h"
#include "movieprogram/MovieProgram.h"
#include "worldmaprunner/WorldMapProgram.h"

namespace corvath {

Result<std::unique_ptr<Kernel>> bootKernel(const DiscImage& image, const DiscFileIndex& fileIndex,
                                           const ExeImage& executable, const DiscIdentity& identity, GameSound* sound)
{
    // Tested before any read, because the table places used below hold only for these releases.
    if (!isUsaRelease(identity.release))
        return failure("playing requires a USA or supported undub disc");

    // An undub disc's programs are the USA release's, and so are the places of their tables.
    const DiscRelease tables = tableReleaseOf(identity.release);
    CORVATH_TRY(arctangents, readArctangentTable(executable));
    CORVATH_TRY(textAssets, buildTextAssets(image, fileIndex, executable));
    CORVATH_TRY(drawingTables, readFieldDrawingTables(image, fileIndex, executable, tables));
    CORVATH_TRY(movieCues, readFieldMovieCues(image, fileIndex, tables));
    CORVATH_TRY(battleData, loadBattleData(image, fileIndex, executable));
    CORVATH_TRY(skirrowData, loadSkirrowData(image, fileIndex, executable, tables));
    CORVATH_TRY(chapters, readChapterTitles(image, fileIndex));

    auto kernel = std::make_unique<Kernel>(GameDisc{&image, &fileIndex}, identity.release, sound, std::move(textAssets),
                                           arctangents);
    // The request counts discs from 0, so disc 1 gives 0.
    kernel->request = ProgramRequest(discNumberOf(identity.release) - 1u);
    kernel->pad.exchangeFaceButtons = identity.japaneseCommands;
    kernel->fieldData = std::make_shared<FieldBootData>(FieldBootData{std::move(drawingTables), std::move(movieCues)});
    // The lambda keeps a plain pointer, so it must be made before the next line moves battleData
    // away. The move hands over the same object, and the pointer holds for as long as the kernel
    // keeps it.
    kernel->followBattleStreamSource([data = battleData.get()](GameDisc disc) { data->streamFrom(disc); });
    kernel->battleData = std::move(battleData);
    kernel->skirrowData = std::move(skirrowData);
    kernel->chapters = std::move(chapters);
    // Comes last, so that a new game starts with all the data in place.
    CORVATH_CHECK(kernel->startNewGame());
    return kernel;
}

ProgramFactories gameProgramFactories()
{
    ProgramFactories factories;
    factories[ProgramId::Field] = createFieldProgram;
    factories[ProgramId::Battle] = createBattleProgram;
    factories[ProgramId::Movie] = createMovieProgram;
    factories[ProgramId::WorldMap] = createWorldMapProgram;
    factories[ProgramId::Arena] = createSkirrowProgram;
    return factories;
}

} // namespace corvath
