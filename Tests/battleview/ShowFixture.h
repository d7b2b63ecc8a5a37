// An objects world with a kernel and fighters in battle slots, each a sprite of a file whose animations either
// loop (the resting ones) or end after a few frames, for the show's routines to play with.
#pragma once

#include "Formats/ArctangentMaker.h"
#include "Formats/SpriteWriter.h"
#include "battle/session/BattleKernel.h"
#include "battleview/BattleMachine.h"
#include "battleview/show/PartySpriteLoader.h"

#include "BridgeRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace corvath::test {

/// Animations that loop: the stances and the walks. The form change (22) ends; lying down (21) stops and holds.
inline bool loops(u32 animation)
{
    constexpr std::array<u32, 11> kLooping{0, 1, 2, 3, 4, 5, 7, 14, 15, 20, 24};
    return std::ranges::find(kLooping, animation) != kLooping.end();
}

/// 32 animations of one frame; the ones that do not loop end after two steps of two units.
inline SpriteFile fighterFile()
{
    using namespace sample;
    SpriteArt art;
    for (u32 animation = 0; animation < 32; ++animation) {
        SpriteScript script;
        script.step(SpriteStep::NextInList, 2);
        if (loops(animation))
            script.op(SpriteOp::Restart);
        else if (animation == 21)
            script.op(SpriteOp::Stop);
        else
            script.step(SpriteStep::NextInList, 2).op(SpriteOp::End);
        art.animations.push_back({script, {{1}}});
    }
    IndexedPicture picture(8, 8);
    picture.set(0, 0, 1);
    art.frames.push_back(SpriteFrameArt::standing(picture));
    art.paletteSets = {std::vector<Colour15>(16)};
    return readSpriteFile(writeSpriteFile(art)).value();
}

struct ShowRig {
    std::unique_ptr<BattleKernel> kernel = std::make_unique<BattleKernel>();
    u32 seed = 1;
    ArctangentTable arctangents = sample::makeArctangentTable();
    SoundRecorder sound;
    SpriteFile file = fighterFile();
    BattleMachine machine;
    BattleShow& show = machine.show;

    ShowRig()
    {
        kernel->links.randomSeed = &seed;
        kernel->places = {};
        for (auto& entry : kernel->enemyScripts.path.entries)
            entry.position = PathRecord::kNoStep;
        for (PerformanceRecord& record : kernel->queue)
            record.performance = record.further = 255;
        machine.beginBattle(
            {.kernel = kernel.get(), .arctangents = &arctangents, .keepScreen = 1, .soundBridge = &sound});
        // The fighters are the test's own: the loader of their sprites leaves before its first frame.
        machine.sprites.removeTask(*machine.spriteLoader);
    }

    /// A fighter at home (x, z), idling in animation 1.
    SpriteObject& fighter(u32 slot, s16 x, s16 z, u8 facesLeft = 0)
    {
        kernel->places[slot].placement = static_cast<u16>(x) | static_cast<u32>(static_cast<u16>(z)) << 16;
        kernel->places[slot].facing = facesLeft;
        kernel->present[slot] = 1;
        kernel->combatants[slot].hp = kernel->combatants[slot].maxHp = 100;
        machine.slots.spawnSlotObject(slot, file, {0, 0, 0, 0, 0, 1, facesLeft});
        return *machine.slots.slotObject(slot);
    }

    PerformanceRecord& record(u32 number, u8 actor, u16 targets, u8 code, u16 argument = 0)
    {
        PerformanceRecord& made = kernel->queue[number];
        made.actor = actor;
        made.targetMask = targets;
        made.performance = code;
        made.parameter = argument;
        return made;
    }

    void waypoint(u32 index, s16 x, s16 z, bool run = false)
    {
        kernel->enemyScripts.path.entries[index] = {static_cast<u16>(x) | static_cast<u32>(static_cast<u16>(z)) << 16,
                                                    static_cast<u8>(run ? 0x80 : 0), 0};
    }

    /// The sprites step once, then the show's main routines and its requests run once, the machine latching a
    /// fault of its objects as it does after the show; true when both ran empty.
    bool frame()
    {
        machine.sprites.runTasks();
        const bool main = show.runMainRoutines();
        return machine.runShow() && main;
    }

    /// The party member's attack file is in: the fighter's own animations, as its alternative file plays them.
    void giveAttackFile(u32 slot)
    {
        show.attackFile = std::make_unique<BattleSpriteFile>();
        show.attackFile->sprite = fighterFile();
        show.attackFileSlot = static_cast<s32>(slot);
    }

    /// Frames until `done` holds; false when it did not within `limit`.
    template <typename Done>
    bool framesUntil(Done done, int limit = 400)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }

    StopCode stop() const { return machine.stopCode(); }
    std::string message() const { return machine.stopMessage() ? machine.stopMessage() : ""; }
};

} // namespace corvath::test
