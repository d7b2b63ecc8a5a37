// The engine's task list, its faults and its dice.
#include "graphics/sprite/SpriteEngine.h"

#include "base/Random.h"
#include "base/Strings.h"

#include <algorithm>

namespace corvath {

void SpriteEngine::setFault(SpriteFault code, u32 argument)
{
    // Later faults are often consequences of the first, so nothing replaces it until `clearFault`.
    if (faulted())
        return;
    fault = code;
    faultArgument = argument;
}

bool SpriteEngine::checkObjectNamed(const SpriteObject& object, u32 instruction)
{
    if (object.released)
        setFault(SpriteFault::ReleasedObject, instruction);
    // The answer depends on the object alone, even when an earlier fault kept this one from being
    // recorded.
    return !object.released;
}

s32 SpriteEngine::nextRandom()
{
    // The namespace is needed: the bare name would find this member instead of the free function.
    return seed ? corvath::nextRandom(*seed) : 0;
}

// Does not check the limit itself; callers ask `roomForTask` first.
void SpriteEngine::insertTask(SpriteTask task)
{
    task.mark = taskMark;
    markedTasks += taskMark;
    // Inserting at the front moves every task back by one. The cursor moves along during a run, so
    // it still points at the same next task, and the new one waits for the next `runTasks`.
    taskCursor_ += running_;
    tasks.push_front(std::move(task));
}

bool SpriteEngine::roomForTask()
{
    if (tasks.size() < kSpriteTaskLimit)
        return true;
    setFault(SpriteFault::TooManyTasks, kSpriteTaskLimit);
    return false;
}

void SpriteEngine::addTask(SpriteTaskCallback& callback, SpriteObject* object)
{
    if (!roomForTask())
        return;
    // The owner id is kept beside the pointer, and `endsWith` compares both before it ends the
    // task with its object.
    insertTask({.callback = &callback, .object = object, .objectId = object ? object->ownerId() : 0});
}

// Takes out only the newest task of this callback, and does not call its `removed`.
void SpriteEngine::removeTask(const SpriteTaskCallback& callback)
{
    if (const auto task = std::ranges::find(tasks, &callback, &SpriteTask::callback); task != tasks.end())
        eraseTask(task - tasks.begin());
}

bool SpriteEngine::hasTask(const SpriteTaskCallback& callback) const
{
    return std::ranges::find(tasks, &callback, &SpriteTask::callback) != tasks.end();
}

void SpriteEngine::unmarkTasks(const SpriteTaskCallback& callback)
{
    for (SpriteTask& task : tasks)
        if (task.callback == &callback && std::exchange(task.mark, false))
            --markedTasks;
}

void SpriteEngine::eraseTask(size_t index)
{
    SpriteTask& task = tasks[index];
    markedTasks -= task.mark;
    // The running task lies before the cursor already. If task 2 erases itself, the cursor goes
    // from 3 to 2, where the former task 3 now is.
    if (running_ && index < taskCursor_)
        --taskCursor_;
    // The node goes back for reuse. `retireObject` has moved it out beforehand, so there is
    // nothing to pool in that case.
    if (task.node)
        pool_.push_back(std::move(task.node));
    tasks.erase(tasks.begin() + index);
}

void SpriteEngine::runTasks()
{
    // A skipped frame runs no task at all.
    if (skipFrames > 0) {
        --skipFrames;
        return;
    }
    running_ = true;
    for (taskCursor_ = 0; taskCursor_ < tasks.size();) {
        // The cursor advances before the call so that `insertTask` and `eraseTask` can correct it.
        // The task may erase itself, so this reference must not be used after the call.
        const SpriteTask& task = tasks[taskCursor_++];
        if (task.node)
            stepTaskObject(task.node->object);
        else
            task.callback->run();
    }
    running_ = false;
}

void SpriteEngine::stepTaskObject(SpriteObject& object)
{
    // Adds one for each step of such an object; it is not reset here.
    kind7Count += object.node->isKind7;
    if (object.node->stepHook)
        object.node->stepHook->call(object);
    else
        stepObject(object);
}

void SpriteEngine::stepObject(SpriteObject& object)
{
    const auto step = [&] {
        stepScriptDelay(object);
        advancePosition(object);
    };
    step();
    // A script that ended in the first step does not get a second one.
    if (object.pc != 0 && object.paceFlags.has(SpritePaceFlag::StepsTwice))
        step();
    // Comes last because the object may be back in the pool afterwards, so nothing may touch it
    // after this.
    if (object.pc == 0)
        destroyObject(object);
}

std::optional<std::string> describeSpriteFault(const SpriteEngine& engine)
{
    const u32 n = engine.faultArgument;
    // A code without a case here would come back as none, as though there were no fault.
    switch (engine.fault) {
    case SpriteFault::None: break;
    case SpriteFault::Unsupported: return concat("sprite script: instruction ", n, " is not supported");
    case SpriteFault::ReadOutsideFile: return concat("sprite script: a read at ", n, " lies outside its file");
    case SpriteFault::StackOverrun: return "sprite script: its stack goes past its 16 bytes";
    case SpriteFault::ChangesOwnData: return "sprite script: it changes its file's own data";
    case SpriteFault::TooManyParts: return "sprite: a frame has more parts than the sprite has records for";
    case SpriteFault::AnchorsReplaced: return "sprite: its anchors were replaced by a model";
    case SpriteFault::TextureSlot: return concat("sprite: a cell takes texture slot ", n, ", past the sprite's slots");
    case SpriteFault::RestoreFellShort:
        return concat("sprite: its animation stops before the ", n, " steps it had run when it was saved");
    case SpriteFault::ReleasedObject:
        return concat("sprite script: instruction ", n, " reaches the task of a sprite that no longer names it");
    case SpriteFault::DirectionListOutside:
        return concat("sprite: a frame is taken from a direction list at ", n, ", outside its file");
    case SpriteFault::Runaway: return concat("sprite script: it runs on at ", n, " without ever waiting");
    case SpriteFault::TooManyTasks:
        return concat("sprite: its objects and tasks grow past ", n, ", more than the console's memory holds");
    }
    return std::nullopt;
}

} // namespace corvath
