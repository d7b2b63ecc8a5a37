// The instruction that puts an object at another, at one of its limbs, or at a point the host knows.
#include "graphics/sprite/SpriteEngine.h"

namespace corvath {

namespace {

// With the top bit clear the whole operand is a part group of the parent. Otherwise 0xC9 reads as
// find, store, code 9, which is group 1 of the target.
constexpr u8 kFindsPoint = 0x80, kStoresPoint = 0x40, kPointCodeMask = 0x3F;

/// A code without a name belongs to the run that the name before it begins.
enum PointCode : u8 {
    // The values are in rising order and `find` relies on it: a code belongs to a run if it is
    // below the start of the next one.
    kTarget = 0,
    kCurrent = 1,
    kHostChain = 2,
    kHalfway = 3,
    kHostPoints = 4,
    kTargetGroups = 8,
    kParentGroups = 11,
    kTargetHeights = 18,
    kParent = 22,
    kHostScreenPoint = 23,
    kSelf = 24,
    kCurrentGroups = 25,
    kCurrentHeights = 32,
    kDetach = 36,
    kAttach = 37,
    kHostTablePoint = 38,
};

using Point = std::optional<ShortVector>;

bool hasLimbs(const SpriteObject& object)
{
    return object.transformable && object.type == SpriteType::Parts;
}

/// How far a part group lies from its object, in whole units.
std::optional<LongVector> groupOffset(SpriteEngine& engine, const SpriteObject& object, u32 group, bool mirrored)
{
    // Inactive groups without a model count as no offset, so the caller gets the object's own
    // position. With a model in their place the group cannot be found, and that is a fault.
    if (!object.groupsActive && !object.anchorModelFile)
        return LongVector{};
    if (!object.groupsActive) {
        engine.setFault(SpriteFault::AnchorsReplaced, group);
    } else if (group >= kSpritePartGroups) {
        engine.setUnsupported(SpriteOp::PlaceAtTarget);
    } else {
        const SpritePartGroup& limb = object.partGroups[group];
        return LongVector{object.scaled(mirrored ? -limb.dx : limb.dx), object.scaled(limb.dy), 0};
    }
    return std::nullopt;
}

// Works out the point for one PlaceAtTarget. It holds references to the engine and the object, so
// it must not outlive the call that made it.
struct PointFinder {
    SpriteEngine& engine;
    SpriteObject& object;
    bool storesPoint;

    Point find(u8 code) const
    {
        // The target's codes 8, 9 and 10 mean groups 2, 1 and 3. The parent's and the current
        // object's codes count straight up from group 1, so code 11 is group 1 and code 17 group
        // 7.
        static constexpr u8 kTargetGroupOrder[] = {2, 1, 3};
        switch (code) {
        case kTarget: return positionOf(object.target);
        case kCurrent: return positionOf(current());
        case kHalfway: return halfwayTo(positionOf(current()));
        case kParent: return positionOf(object.parent);
        case kSelf: return object.wholePosition();
        case kDetach:
        case kAttach: return setDetached(code == kDetach);
        }
        // After the switch, the codes below 8 that are left are 2 and 4 to 7. These range tests
        // must stay in order, since each takes for granted that the lower codes have returned.
        if (code < kTargetGroups || code == kHostScreenPoint || code == kHostTablePoint)
            return orUnsupported(engine.host ? engine.host->locate(code, object) : std::nullopt);
        if (code < kParentGroups)
            return limbOf(object.target, kTargetGroupOrder[code - kTargetGroups]);
        if (code < kTargetHeights)
            return limbOf(object.parent, code - kParentGroups + 1);
        if (code < kParent)
            return above(object.target, code - kTargetHeights);
        if (code < kCurrentHeights)
            return limbOf(current(), code - kCurrentGroups + 1);
        if (code < kDetach)
            return above(current(), code - kCurrentHeights);
        // Codes 39 to 63 end here.
        return orUnsupported(std::nullopt);
    }

    Point throughCamera(const ShortVector& point) const
    {
        if (!engine.host)
            return orUnsupported(std::nullopt);
        const Matrix camera = engine.host->camera();
        return applyMatrixShort(camera, point) + toShortVector(camera.t);
    }

    Point orUnsupported(const Point& point) const
    {
        if (!point)
            engine.setUnsupported(SpriteOp::PlaceAtTarget);
        return point;
    }

    const SpriteObject* current() const { return engine.host ? engine.host->currentObject() : nullptr; }

    ShortVector positionOf(const SpriteObject* other) const
    {
        // A null object stands for the engine's focus, so a lost target or parent still gives a
        // point.
        return other ? other->wholePosition() : toShortVector(engine.focus >> 16);
    }

    ShortVector halfwayTo(const ShortVector& other) const
    {
        // Summed in the long vector, because two 16-bit coordinates can add up to more than 16
        // bits hold.
        const LongVector sum = toLongVector(object.wholePosition()) + toLongVector(other);
        return toShortVector({sum.x / 2, sum.y / 2, sum.z / 2});
    }

    Point limbOf(const SpriteObject* other, u32 group) const
    {
        if (other)
            return engine.anchorPoint(*other, group);
        // Without the other object the answer is the value that is about to be overwritten, so a
        // stored point stays as it was and an object keeps its whole-unit position.
        return storesPoint ? object.variables.targetPoint() : object.wholePosition();
    }

    /// One of four heights on the other object, from its top downwards.
    ShortVector above(const SpriteObject* other, size_t level) const
    {
        const s32 a = other ? other->heightA : 0;
        const s32 b = other ? other->heightB : 0;
        // With heightA 40 and heightB 10 the levels are 40, 25, 10 and 5. They are subtracted
        // because y runs downwards.
        const std::array heights{a, a - (a - b) / 2, b, b - b / 2};
        return positionOf(other) - toShortVector({0, heights[level], 0});
    }

    Point setDetached(bool detached) const
    {
        if (!engine.checkObjectNamed(object, u8(SpriteOp::PlaceAtTarget)))
            return std::nullopt;
        if (object.node)
            object.node->detached = detached;
        // The caller places the object at whatever is returned, so its own position leaves it
        // there, less any fraction of a unit.
        return object.wholePosition();
    }
};

bool neverThroughCamera(u8 code)
{
    // For kSelf, kDetach and kAttach the point is the object's own position, which the camera
    // would otherwise move at each use.
    return code == kParent || code == kHostScreenPoint || code == kSelf || code == kDetach || code == kAttach;
}

} // namespace

std::optional<ShortVector> SpriteEngine::anchorPoint(const SpriteObject& reference, u32 group)
{
    // An object without limbs answers with its position for any group number, even one out of
    // range.
    if (!hasLimbs(reference))
        return reference.wholePosition();
    const auto offset = groupOffset(*this, reference, group, reference.mirroredByDirection());
    return offset ? Point(reference.wholePosition() + toShortVector(*offset)) : std::nullopt;
}

void SpriteEngine::placeAtTarget(SpriteObject& object, u8 operand)
{
    if (!(operand & kFindsPoint)) {
        const SpriteObject* parent = object.parent;
        // The side comes from the parent's Mirrored flag, which also counts a mirrored frame,
        // while anchorPoint goes by the direction alone. The offset is added at 16.16, so the
        // parent's fraction of a unit is kept.
        if (parent && hasLimbs(*parent))
            if (const auto offset = groupOffset(*this, *parent, operand, parent->flags.has(SpriteFlag::Mirrored)))
                object.setPosition(parent->position() + (*offset << 16));
        return;
    }

    const u8 code = operand & kPointCodeMask;
    const PointFinder finder{*this, object, (operand & kStoresPoint) != 0};
    Point point = finder.find(code);
    // Runs before the choice below, so a stored point has been through the camera too.
    if (point && object.flags.has(SpriteFlag::ThroughCamera) && !neverThroughCamera(code))
        point = finder.throughCamera(*point);
    if (point && finder.storesPoint)
        object.variables.setTargetPoint(*point);
    else if (point)
        object.setWholePosition(*point);
}

} // namespace corvath
