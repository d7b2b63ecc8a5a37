// How sprite objects end, and how everything that pointed at them lets go.
#include "graphics/sprite/SpriteEngine.h"

#include <algorithm>

namespace corvath {

namespace {

const void* identityOf(const SpriteTask& task)
{
    return task.node ? static_cast<const void*>(task.node.get()) : task.callback;
}

/// The number of tasks where there is none such.
size_t indexOf(const SpriteTaskList& tasks, const void* identity)
{
    return std::ranges::find(tasks, identity, identityOf) - tasks.begin();
}

bool endsWith(const SpriteTask& task, const SpriteObject& parent)
{
    if (task.node)
        return task.node->isChildOf(parent) && !task.node->detached;
    return task.object == &parent && task.objectId == parent.ownerId();
}

bool isSpawnedChild(const SpriteTask& task, const SpriteObject& parent)
{
    return task.node && task.node->madeByScript && task.node->isChildOf(parent);
}

bool isMatchingChild(const SpriteTask& task, const SpriteObject& parent, const SpriteScriptFile& view,
                     std::optional<s32> animation)
{
    return isSpawnedChild(task, parent) && &task.node->object.view() == &view &&
           (!animation || task.node->object.animation == *animation);
}

void dropReferences(SpriteTask& task, const SpriteObject& gone)
{
    const auto drop = [&](SpriteObject*& reference) {
        if (reference == &gone)
            reference = nullptr;
    };
    drop(task.object);
    if (task.node) {
        drop(task.node->parentNode);
        drop(task.node->object.parent);
        drop(task.node->object.target);
        drop(task.node->object.anchorParent);
    }
}

} // namespace

void SpriteEngine::destroyObject(SpriteObject& object)
{
    if (object.node && object.node->destroyHook)
        object.node->destroyHook->call(object);
    else
        eraseObject(object);
}

void SpriteEngine::eraseObject(SpriteObject& object)
{
    if (object.paceFlags.has(SpritePaceFlag::ChildrenDieWithIt))
        destroyChildren(object);
    if (object.links.has(SpriteLink::HasSpawned))
        for (SpriteTask& task : tasks)
            if (isSpawnedChild(task, object))
                task.node->object.parent = nullptr;
    forgetObject(object);
}

void SpriteEngine::forgetObject(SpriteObject& object)
{
    cancelFrameChange(object);
    for (SpriteTask& task : tasks)
        dropReferences(task, object);
    if (const size_t index = indexOf(tasks, object.node); index < tasks.size())
        eraseTask(index);
}

void SpriteEngine::retireObject(SpriteObject& object)
{
    cancelFrameChange(object);
    if (const size_t index = indexOf(tasks, object.node); index < tasks.size()) {
        retired_.push_back(std::move(tasks[index].node));
        eraseTask(index);
    }
}

void SpriteEngine::destroyChildren(SpriteObject& parent)
{
    if (parent.node && parent.node->hideWithChildren)
        parent.node->visible = false;

    for (size_t index = 0; index < tasks.size();) {
        const SpriteTask& task = tasks[index];
        if (!endsWith(task, parent)) {
            ++index;
            continue;
        }
        // Hooks and grandchildren can change the list anywhere, so the walk finds its place again by identity.
        const void* next = index + 1 < tasks.size() ? identityOf(tasks[index + 1]) : nullptr;
        if (SpriteTaskCallback* callback = task.callback) {
            eraseTask(index);
            callback->removed();
        } else {
            destroyObject(task.node->object);
        }
        index = indexOf(tasks, next);
    }
}

SpriteObject* SpriteEngine::findChild(const SpriteObject& parent, const SpriteScriptFile& view,
                                      std::optional<s32> animation)
{
    for (SpriteTask& task : tasks)
        if (isMatchingChild(task, parent, view, animation))
            return &task.node->object;
    return nullptr;
}

void SpriteEngine::destroyMatchingChildren(const SpriteObject& parent, const SpriteScriptFile& view,
                                           std::optional<s32> animation)
{
    // Gathered first, since a destroy hook may leave its object in the list.
    std::vector<std::pair<SpriteNode*, u32>> children;
    for (const SpriteTask& task : tasks)
        if (isMatchingChild(task, parent, view, animation))
            children.emplace_back(task.node.get(), task.node->id);
    for (const auto& [node, id] : children)
        if (node->id == id && indexOf(tasks, node) < tasks.size())
            destroyObject(node->object);
}

void SpriteEngine::clear()
{
    while (!tasks.empty()) {
        if (tasks.front().node)
            eraseObject(tasks.front().node->object);
        else
            eraseTask(0);
    }
    std::ranges::move(retired_, std::back_inserter(pool_));
    retired_.clear();
}

} // namespace corvath
