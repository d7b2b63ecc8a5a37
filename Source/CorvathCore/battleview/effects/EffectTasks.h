// The small per-frame effects that battle scripts start and that outlive the instruction: a watcher that jumps a
// script when its object nears its goal, one that starts an animation on arrival, an attachment that keeps a target
// at an anchor of the object, a trail of an object's anchor points, and the screen's shatter. Each is a task of the
// sprite engine, kept in the battle slots' pools and reused when idle.
#pragma once

#include "battleview/effects/ScreenShatter.h"
#include "graphics/sprite/SpriteTask.h"

#include <array>

namespace corvath {

class BattleSlots;

class EffectTask : public SpriteTaskCallback {
public:
    explicit EffectTask(BattleSlots& slots) : slots_(slots) {}
    bool inUse = false;
    SpriteObject* object = nullptr;

    /// Only frees the task for reuse.
    void removed() override { inUse = false; }

protected:
    /// Off the engine's list, and free.
    void finish();
    BattleSlots& slots_;
};

class ApproachTask : public EffectTask {
public:
    using EffectTask::EffectTask;
    s32 lastDistance = 0, minimumDistance = 0;
    u32 jumpPosition = 0;
    s8 animation = 0;
    void run() override;
};

class ArrivalTask : public EffectTask {
public:
    using EffectTask::EffectTask;
    s32 lastDistance = 0, minimumDistance = 0;
    s8 animation = 0;
    void run() override;
};

class AttachTask : public EffectTask {
public:
    using EffectTask::EffectTask;
    s32 ownAnchor = 0, targetAnchor = 0;
    s8 animation = 0;
    void run() override;
};

using TrailPoints = std::array<ShortVector, 5>;

class TrailTask : public EffectTask {
public:
    using EffectTask::EffectTask;
    u16 frameSeen = 0;
    s8 animation = 0;
    u8 blend = 0;
    s32 count = 0;
    u8 operand = 0;
    TrailPoints current{}, trailing{};
    void run() override;
};

class ShatterTask : public EffectTask {
public:
    using EffectTask::EffectTask;
    ShatterPieces pieces;
    void run() override;
};

/// The trail task that ran last and what it showed, for the drawing.
struct TrailSnapshot {
    s16 scale = 0;
    s32 count = 0;
    u8 blend = 0;
    const TrailTask* task = nullptr;
};

/// What the battle's draw list gets of a trail.
struct TrailDrawRecord {
    const SpriteObject* object = nullptr;
    TrailPoints points{};
    s16 scale = 0;
    s32 count = 0;
    u8 blend = 0;
    u16 colour = 0;
    bool valid = false;
};

/// The integer distance from the object to its goal point.
s32 distanceToGoal(const SpriteObject& object);

/// Anchors 1, 2, 3, 5 and 6 of a 3-D parts object with anchors, turned and scaled as the object shows them.
void trailPoints(const BattleSlots& slots, const SpriteObject& object, TrailPoints& points);

// Starting and ending effect tasks, from the scripts and the show.
void watchApproach(BattleSlots& slots, SpriteObject& object, s32 minimum, u32 jumpPosition);
s32 watchArrival(BattleSlots& slots, SpriteObject& object, s32 minimum);
void startAttach(BattleSlots& slots, SpriteObject& object, s32 ownAnchor, s32 targetAnchor);
void startTrail(BattleSlots& slots, SpriteObject& object, u8 operand);
void startShatter(BattleSlots& slots);
void endTrail(BattleSlots& slots, const SpriteObject& object);
void endAttaches(BattleSlots& slots);
TrailDrawRecord trailDrawRecord(BattleSlots& slots, const SpriteTaskCallback& task);

// The motion helpers of the scripts.
void leapToGoal(BattleSlots& slots, SpriteObject& object);
void jumpToGoal(BattleSlots& slots, SpriteObject& object);
void aimArc(BattleSlots& slots, SpriteObject& object, s32 n);
/// The step of an object that orbits its goal point, steered by its speeds.
void stepOrbit(BattleSlots& slots, SpriteObject& object);

} // namespace corvath
