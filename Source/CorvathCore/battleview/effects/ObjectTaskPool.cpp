// The channel tasks: taken from their pools, stepped by the sprite engine, and checked against their owners.
#include "battleview/effects/ObjectTaskPool.h"

#include "graphics/sprite/SpriteEngine.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {

namespace {

// A reused task is set back to its defaults first, so nothing of its last use remains. `inUse` is
// still false on return; the starter sets it when the task is ready.
template <typename Task>
Task& takeFree(std::vector<std::unique_ptr<Task>>& pool)
{
    const auto free = std::ranges::find_if(pool, [](const auto& task) { return !task->inUse; });
    if (free == pool.end())
        return *pool.emplace_back(std::make_unique<Task>());
    **free = Task{};
    return **free;
}

// Compares addresses only and never reads through `task`, so a callback of another kind may be
// asked about. A pooled task that is not in use gives null.
template <typename Task>
Task* findIn(const std::vector<std::unique_ptr<Task>>& pool, const SpriteTaskCallback* task)
{
    const auto found = std::ranges::find_if(pool, [&](const auto& entry) { return entry.get() == task; });
    return found != pool.end() && (*found)->inUse ? found->get() : nullptr;
}

// The owner's id is kept beside its pointer so that ownerLives() can tell the same owner from
// another object at that address.
ChannelTarget targetOf(SpriteObject& object)
{
    SpriteObject* owner = object.anchorParent;
    return {&object, owner, owner ? owner->ownerId() : 0};
}

s16 centreOf(std::span<const s16> values)
{
    s32 sum = 0;
    for (const s16 value : values)
        sum += value;
    // The span must not be empty, as its size is the divisor; callers pass 3 or 4 values. The sum
    // is narrowed to 16 bits before the division, which rounds toward zero.
    return static_cast<s16>(static_cast<s16>(sum) / static_cast<s32>(values.size()));
}

} // namespace

void ObjectTaskPool::reset()
{
    // Only marks the tasks as free; the engine's own task list is not changed here.
    for (auto& task : waveTasks)
        task->inUse = false;
    for (auto& task : scrollTasks)
        task->inUse = false;
    for (auto& task : modelTasks)
        task->inUse = false;
}

bool ObjectTaskPool::anyActive() const
{
    const auto inUse = [](const auto& task) { return task->inUse; };
    return std::ranges::any_of(waveTasks, inUse) || std::ranges::any_of(scrollTasks, inUse) ||
           std::ranges::any_of(modelTasks, inUse);
}

void ObjectTaskPool::startWave(SpriteObject& object, const WaveParameters& wave)
{
    if (!engine->checkObjectNamed(object, 0))
        return;
    WaveTask& task = takeFree(waveTasks);
    task.target = targetOf(object);
    task.wave = wave;
    task.inUse = true;
    engine->addTask(task, &object);
}

void ObjectTaskPool::startScroll(SpriteObject& object, s32 mode)
{
    if (!engine->checkObjectNamed(object, 0))
        return;
    ScrollTask& task = takeFree(scrollTasks);
    task.pool = this;
    task.target = targetOf(object);
    task.mode = mode;
    if (mode == 5)
        task.savedPosition = object.position();
    task.inUse = true;
    engine->addTask(task, &object);
    object.paceFlags.set(SpritePaceFlag::ChildrenDieWithIt);
}

bool ObjectTaskPool::ownerLives(const ChannelTarget& target)
{
    // An object started without an owner has none to check, and no task entry is read through it.
    const bool lives =
        target.owner && std::ranges::any_of(engine->tasks, [&](const SpriteTask& entry) {
            // The owner counts as alive only through an entry of the engine's list that matches
            // both its address and its id.
            return entry.node && &entry.node->object == target.owner && entry.node->id == target.ownerIdentity;
        });
    if (!lives)
        engine->setFault(SpriteFault::Unsupported, kChannelOwnerFault);
    return lives;
}

SpriteObject* ObjectTaskPool::liveObject(const ChannelTarget& target)
{
    return ownerLives(target) ? target.object : nullptr;
}

void ScrollTask::run()
{
    if (!pool->ownerLives(target))
        return;
    SpriteObject& object = *target.object;
    // Mode 4 moves the object back by its own speeds and collects the same amounts in the offset.
    // The other modes leave the object alone and run the x offset against its move speed.
    if (mode == 4) {
        offsetX += object.stepX, offsetY += object.fallSpeed, offsetZ += object.stepZ;
        object.x -= object.stepX, object.y -= object.fallSpeed, object.z -= object.stepZ;
    } else {
        offsetX -= object.moveSpeed;
    }
}

// Steps the shared seed in place. Without a seed each draw is 0, so the pieces fly at the base
// speed and do not spin.
u32 ObjectTaskPool::draw()
{
    if (!randomSeed)
        return 0;
    *randomSeed = *randomSeed * 1103515245u + 12345u;
    return *randomSeed;
}

// Breaks a model into one piece for each primitive and flings each one along the line from the
// model's origin to the piece's centre. The model is read into the pool's one `tmdObject`, which
// the next start overwrites.
bool ObjectTaskPool::startModelPieces(const Bytes* modelBytes, u32 modelPosition, const Matrix& base,
                                      const ModelPieceParameters& parameters, const PieceLookFiller& fillLook,
                                      const SpriteObject& object)
{
    if (!modelBytes || !readTmdObject(*modelBytes, modelPosition, tmdObject))
        return false;
    ModelPiecesTask& task = takeFree(modelTasks);
    task.pool = this;
    task.modelBytes = modelBytes;
    task.modelPosition = modelPosition;
    task.baseTransform = base;
    task.countdown = parameters.lifetime;
    task.serial = ++modelSerial;
    task.pieces.assign(tmdObject.primitives.size(), ModelPiece{});
    for (size_t i = 0; i < task.pieces.size(); ++i) {
        ModelPiece& piece = task.pieces[i];
        const TmdPrimitive& primitive = tmdObject.primitives[i];
        if (fillLook)
            fillLook(piece, tmdObject, i, object);
        const size_t count = primitive.vertexCount == 4 ? 4 : 3;
        std::array<s16, 4> xs{}, ys{}, zs{};
        for (size_t v = 0; v < count; ++v) {
            // Giving up here leaves the task free and off the engine's list, since both are
            // settled only after the last piece.
            if (primitive.vertexIndices[v] >= tmdObject.vertices.size())
                return false;
            const TmdPoint& point = tmdObject.vertices[primitive.vertexIndices[v]];
            xs[v] = point.x, ys[v] = point.y, zs[v] = point.z;
        }
        const ShortVector centre{centreOf({xs.data(), count}), centreOf({ys.data(), count}),
                                 centreOf({zs.data(), count})};
        for (size_t v = 0; v < 4; ++v) {
            // A triangle's fourth corner repeats its third, so all four corners are set.
            const size_t from = std::min(v, count - 1);
            piece.corners[v] = {static_cast<s16>(xs[from] - centre.x), static_cast<s16>(ys[from] - centre.y),
                                static_cast<s16>(zs[from] - centre.z)};
        }
        // The corners are relative to the centre, which becomes the piece's position with 16
        // fraction bits; the piece can so turn about itself.
        piece.position = toLongVector(centre) << 16;
        // The random part stays below the range: a draw of 255 with range 512 adds 510. The speed
        // is drawn before the spins, and another order would change the result for the same seed.
        const s32 speed =
            static_cast<s32>(((draw() >> 16) & 255) * s64{parameters.speedRange} / 256) + parameters.speedBase;
        const s32 h = squareRoot(centre.x * centre.x + centre.z * centre.z);
        const s32 yaw = ratan2(centre.z, centre.x, *arctangents);
        const s32 pitch = ratan2(centre.y, h, *arctangents);
        piece.velocity = applyMatrixLong(makeRotationMatrix({0, static_cast<s16>(yaw), static_cast<s16>(pitch)}),
                                         LongVector{speed, 0, 0});
        for (s16& spin : piece.spin) {
            const s32 q = static_cast<s32>(((draw() >> 16) & 255) * s64{parameters.spinRange} / 256);
            // Half of q, rounded up for positive values: 101 gives 51.
            spin = static_cast<s16>(q - q / 2);
        }
        piece.gravity = parameters.gravity;
    }
    task.inUse = true;
    engine->addTask(task, nullptr);
    return true;
}

void ModelPiecesTask::run()
{
    for (ModelPiece& piece : pieces) {
        // The piece moves before gravity is added, so its first step uses the starting velocity
        // alone.
        piece.position = piece.position + piece.velocity;
        for (size_t axis = 0; axis < 3; ++axis)
            piece.angles[axis] = static_cast<s16>(piece.angles[axis] + piece.spin[axis]);
        piece.velocity.y += piece.gravity;
    }
    // The count is tested before it is lowered, so a lifetime of 2 moves the pieces three times,
    // at 2, 1 and 0, and the third run ends the task.
    if (countdown-- <= 0) {
        inUse = false;
        pool->engine->removeTask(*this);
    }
}

// Also gives null for a wave whose task has been freed since the caller got its pointer.
WaveTask* ObjectTaskPool::findWave(const SpriteTaskCallback* task) const
{
    return findIn(waveTasks, task);
}

ScrollTask* ObjectTaskPool::findScroll(const SpriteTaskCallback* task) const
{
    return findIn(scrollTasks, task);
}

ModelPiecesTask* ObjectTaskPool::findModelTask(const SpriteTaskCallback* task) const
{
    return findIn(modelTasks, task);
}

} // namespace corvath
