// The sprite engine's task list and its pool, and the points at which an owner can take a hand in them.
#pragma once

#include "graphics/sprite/SpriteObject.h"

#include <deque>
#include <memory>

namespace corvath {

/// Work of the owner's that runs among the objects.
class SpriteTaskCallback {
public:
    virtual ~SpriteTaskCallback() = default;

    /// Once a frame.
    virtual void run() = 0;

    /// The task was erased along with the children of the object it belongs to.
    virtual void removed() = 0;
};

/// Stands in for the engine's stepping or destroying of one object.
class SpriteHook {
public:
    virtual ~SpriteHook() = default;
    virtual void call(SpriteObject& object) = 0;
};

/// A pooled object. Nodes are reused and never freed while the engine lives, so a stale pointer is safe to follow
/// and the id tells whether it is still the same object.
struct SpriteNode {
    SpriteObject object;
    SpriteObject* parentNode = nullptr;
    u32 id = 0;
    u32 parentId = 0;
    bool madeByScript = false;
    bool detached = false; ///< It outlives its parent.
    bool visible = true;
    bool hideWithChildren = true;
    bool isKind7 = false;
    SpriteHook* stepHook = nullptr;
    SpriteHook* destroyHook = nullptr;

    bool isChildOf(const SpriteObject& parent) const { return parentNode == &parent && parentId == parent.ownerId(); }
};

/// Either an object that is stepped or a callback that is run.
struct SpriteTask {
    std::unique_ptr<SpriteNode> node;
    SpriteTaskCallback* callback = nullptr;
    bool mark = false;

    /// What a callback task belongs to.
    SpriteObject* object = nullptr;
    u32 objectId = 0;
};

/// A deque, so that a task goes in at the front at no cost however long the list is.
using SpriteTaskList = std::deque<SpriteTask>;

} // namespace corvath
