// How sprite objects end, and how everything that pointed at them lets go.
#include "graphics/sprite/SpriteEngine.h"

#include <algorithm>
#include <unordered_set>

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

/// Nulls every reference of `task` for which `gone` holds.
template <typename Gone>
void dropReferences(SpriteTask& task, const Gone& gone)
{
    const auto drop = [&](SpriteObject*& reference) {
        if (reference && gone(reference))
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
        dropReferences(task, [&](const SpriteObject* reference) { return reference == &object; });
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

/// Objects that `clear` has ended but whose ending the tasks behind them have not seen yet.
struct SpriteEngine::EndedObjects {
    std::unordered_set<const SpriteObject*> objects;
    std::unordered_set<const SpriteObject*> spawners;
};

void SpriteEngine::clear()
{
    // The tasks end front to back, as `eraseObject` ends each. Only a destroy hook or a callback's `removed` can see
    // what an ending does to the tasks behind it, and only an object whose children die with it calls them; so the
    // endings before such an object are seen to in one walk, not a walk each.
    EndedObjects ended;
    while (!tasks.empty()) {
        SpriteTask& front = tasks.front();
        if (front.node && front.node->object.paceFlags.has(SpritePaceFlag::ChildrenDieWithIt)) {
            letGo(ended);
            eraseObject(front.node->object);
            continue;
        }
        if (front.node) {
            const SpriteObject& object = front.node->object;
            ended.objects.insert(&object);
            if (object.links.has(SpriteLink::HasSpawned))
                ended.spawners.insert(&object);
        }
        eraseTask(0);
    }
    letGo(ended);
    std::ranges::move(retired_, std::back_inserter(pool_));
    retired_.clear();
}

/// As each ended object's `eraseObject` would leave the tasks and the frame changes after it.
void SpriteEngine::letGo(EndedObjects& ended)
{
    if (ended.objects.empty())
        return;
    const auto isEnded = [&](const SpriteObject* object) { return ended.objects.contains(object); };
    std::erase_if(frameChanges, isEnded);
    for (SpriteTask& task : tasks) {
        if (task.node && task.node->parentNode && ended.spawners.contains(task.node->parentNode) &&
            isSpawnedChild(task, *task.node->parentNode))
            task.node->object.parent = nullptr;
        dropReferences(task, isEnded);
    }
    ended = {};
}

} // namespace corvath
