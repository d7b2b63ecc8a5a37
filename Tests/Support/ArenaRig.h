// Two of the sample's gears facing each other at their starting places on its heightfield, posed at rest, with the
// arena's renderer made from the sample's drawing tables and pictures and the camera behind the first gear: what a
// bout's first frame draws, for the tests and benchmarks of the arena's pictures. Header only: the user links the
// arena's libraries, SampleFormats, and needs SampleGames.
#pragma once

#include "Formats/ArctangentMaker.h"
#include "Formats/BuildError.h"
#include "Game/Arena.h"
#include "Support/SampleDiscs.h"
#include "arena/data/SkirrowData.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/gears/SkirrowGearSkeleton.h"
#include "arena/state/SkirrowArena.h"
#include "disc/identity/DiscRelease.h"

namespace corvath::test {

struct ArenaRig {
    ArenaRig()
        : disc(openSampleDisc()),
          data(sample::require(loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1))),
          arena(*data, seed), renderer(data->drawingTables, data->pictures, data->heightfield, arctangents)
    {
        const std::array<s32, 2> startX{kSkirrowStartX0, kSkirrowStartX1};
        const std::array<s16, 2> heading{1024, -1024};
        for (size_t side = 0; side < 2; ++side) {
            files[side] = sample::require(readSkirrowGearFile(disc.image, disc.index, static_cast<s32>(side)));
            SkirrowGear& gear = arena.gears[side];
            gear.file = &files[side];
            gear.status.set(SkirrowGearStatus::Side, side == 1);
            const ByteSpan model = ByteSpan(files[side].bytes).subspan(files[side].modelOffset);
            buildSkirrowGearModel(gear.model, files[side], sample::require(readMdlModel(model)).parts);
            gear.model.rotation = {0, heading[side], 0};
            poseSkeleton(gear.model);
            gear.position = {startX[side], 0, kSkirrowRingCentre};
            gear.position.y = data->heightfield.groundAt(gear.position.x, 0, gear.position.z, false).height;
            gear.centrePoint = gear.position;
            gear.bodyPoint = gear.position + LongVector{0, -400, 0};
        }
        arena.camera.target = {kSkirrowRingCentre, arena.gears[0].position.y - 250, kSkirrowRingCentre};
        arena.camera.position = arena.camera.target + LongVector{-300, -350, -1300};
        arena.frameCounter = 1;
        sample::require(buildSkirrowGearDrawLists(renderer.gearDraws, arena, GteContext{}));
    }

    sample::OpenedDisc disc;
    std::unique_ptr<SkirrowData> data;
    u32 seed = 1;
    SkirrowArena arena;
    ArctangentTable arctangents = sample::makeArctangentTable();
    SkirrowRenderer renderer;
    std::array<SkirrowGearFile, 2> files;
};

} // namespace corvath::test
