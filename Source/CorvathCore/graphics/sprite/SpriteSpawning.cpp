// How sprite objects come to be, and what a child takes from its parent.
#include "graphics/sprite/SpriteEngine.h"

namespace corvath {

namespace {

constexpr u32 kIdMask = (1u << 29) - 1;
constexpr u8 kChildCoordinateShift = 3;

// The type settles more than drawing: makeScriptedObject derives `transformable` and the part
// limit from it. A kind not listed here counts as Parts.
SpriteType typeOf(SpriteKind kind)
{
    switch (kind) {
    case SpriteKind::Controller:
    case SpriteKind::SecondController:
    case SpriteKind::Point:
    case SpriteKind::Rectangle: return SpriteType::NoParts;
    case SpriteKind::Model:
    case SpriteKind::CountedModel:
    case SpriteKind::ColouredModel: return SpriteType::Model;
    default: return SpriteType::Parts;
    }
}

/// The view that a new object shows; none, with a fault, for a kind that cannot be made.
SpriteScriptFile* viewForKind(SpriteEngine& engine, SpriteKind kind, const SpriteFile* file, SpriteScriptFile& given)
{
    // Kinds are compared by number, so those from HostSprite upwards must stay together at the end
    // of the enum. SameAsParent has to be resolved by the caller first; left as it is, it is
    // refused.
    if (kind == SpriteKind::SameAsParent || (kind >= SpriteKind::HostSprite && !engine.host)) {
        engine.setUnsupported(SpriteOp::Spawn);
        return nullptr;
    }
    const bool hostsOwn = kind == SpriteKind::HostSprite || kind == SpriteKind::SecondHostSprite;
    return hostsOwn ? &engine.host->makeModelView(kind, file) : &given;
}

/// What an object takes from its parent, or from the object that the host makes it for.
void inheritBearing(SpriteObject& object, SpriteObject& source)
{
    // Assigns the flags afresh instead of adding to them, so whatever else the object had set is
    // gone. Code that adds flags has to run after this.
    object.flags = (source.flags & Flags{SpriteFlag::Mirrored, SpriteFlag::UpsideDown}) | SpriteFlag::FreeVertical;
    object.paceFlags = source.paceFlags & SpritePaceFlag::MirroredByDirection;
    object.hiddenGroups = source.hiddenGroups;
    object.coordinateShift = source.coordinateShift;
    object.pace = source.pace;
    object.moveSpeed = source.moveSpeed;
    object.moveAngle = source.moveAngle;
    object.scale = source.scale;
    object.target = source.target;
    object.hostSlot = source.hostSlot;
    object.variables.setSpare(source.animation);
}

void shareCellArea(SpriteObject& object, SpriteObject& source)
{
    // Skips to the source's own anchor if it has one, so children of children name the first
    // object directly and no chain has to be followed.
    object.anchorParent = source.anchorParent ? source.anchorParent : &source;
}

void inheritFromParent(SpriteObject& child, SpriteObject& parent)
{
    inheritBearing(child, parent);
    child.mode = parent.mode & SpriteMode::Fogged;
    // Adds to the pace flags that inheritBearing has just assigned; in the other order StepsTwice
    // would be lost.
    child.paceFlags.set(parent.paceFlags & SpritePaceFlag::StepsTwice);
    // The child keeps both links, so they reach its own children in turn.
    child.links = parent.links & Flags{SpriteLink::ChildrenUnmarked, SpriteLink::ChildrenCopyStepScale};
    if (parent.links.has(SpriteLink::ChildrenCopyStepScale)) {
        child.stepScale = parent.stepScale;
        // Replaces the shift that inheritBearing copied from the parent.
        child.coordinateShift = kChildCoordinateShift;
    }
    if (!parent.state.withoutHost)
        shareCellArea(child, parent);
    child.parent = &parent;
    child.frame = parent.frame;
    child.currentFile = parent.currentFile;
    child.primaryFile = parent.primaryFile;
    child.gravityScale = parent.gravityScale;
    child.hostGround = parent.hostGround;
    child.setPosition(parent.position());
    child.setVelocity(parent.velocity());
    // `transformable` was settled from the child's kind when it was made. A child without parts
    // keeps zero angles and unit scales, whatever its parent has.
    if (child.transformable) {
        child.angles = parent.angles;
        child.scales = parent.scales;
    }
}

void finishKind(SpriteObject& object, SpriteHost* host)
{
    // Needs an object with a node, which both callers get from allocateObject.
    object.node->isKind7 = object.kind == SpriteKind::CountedModel;
    if (object.kind == SpriteKind::Point) {
        object.command = kSpritePoint;
        object.frame = 1;
    } else if (object.kind == SpriteKind::Rectangle) {
        object.command = kSpriteRectangle;
        object.frame = 1;
        object.heightA = 3;
    } else if (object.kind >= SpriteKind::FirstGuide && object.kind <= SpriteKind::LastGuide) {
        host->setupModelKind(object);
    }
}

} // namespace

void SpriteEngine::setupObject(SpriteObject& object, const SpriteFile& file, s32 paletteX, s32 paletteY, s32 cellAtX,
                               s32 cellAtY, u32 paletteSet)
{
    // Everything but the node goes back to its default, including target, parent and callback, so
    // an owner has to set those after this call.
    object = SpriteObject{.node = object.node};
    object.state.withoutHost = !host;
    object.type = SpriteType::Parts;
    object.flags = {SpriteFlag::TransformChanged, SpriteFlag::PalettePending};
    // Keeps four bits: set 17 becomes set 1.
    object.paletteSet = paletteSet & 15;
    object.primaryFile = object.currentFile = object.frameTableFile = &file;

    SpriteScriptFile& view = object.ownScriptFile;
    // The view must be filled in before the part limit and the frame number table are read through
    // it.
    makeScriptRef(view, file, cellAtX, cellAtY, paletteX, paletteY);
    object.partLimit = view.frameTable().partLimit();
    object.frameTable = view.animationTable().frameNumberTable();
    startAnimation(object, 0);
}

SpriteObject& SpriteEngine::allocateObject(SpriteObject* parent)
{
    // Nodes are reused from the pool, and a new one is made when it is empty. The assignment below
    // wipes what the last user left.
    if (pool_.empty())
        pool_.push_back(std::make_unique<SpriteNode>());
    std::unique_ptr<SpriteNode> node = std::move(pool_.back());
    pool_.pop_back();

    *node = SpriteNode{.parentNode = parent, .id = nextId_ & kIdMask, .parentId = parent ? parent->ownerId() : 0};
    // Ids go up by 2 and are cut to 29 bits, so they repeat after 2^28 allocations.
    nextId_ += 2;
    SpriteObject& object = node->object;
    object.node = node.get();
    // The task takes over ownership. Moving the pointer does not move the node, so `object` and
    // `object.node` stay valid for the caller.
    insertTask({.node = std::move(node)});
    return object;
}

SpriteObject& SpriteEngine::makeScriptedObject(SpriteObject* parent, SpriteKind kind, SpriteScriptFile& view)
{
    SpriteObject& object = allocateObject(parent);
    object.node->madeByScript = true;
    object.kind = kind;
    object.type = typeOf(kind);
    // Keeps the address, so the view has to live as long as the object shows it.
    object.scriptFile = &view;
    object.transformable = object.type != SpriteType::NoParts;
    object.partLimit = object.type == SpriteType::Parts ? view.frameTable().partLimit() : 0;
    return object;
}

SpriteObject* SpriteEngine::spawnFromParent(SpriteObject& parent, const SpriteFile* file, u32 headerPosition,
                                            SpriteScriptFile& view)
{
    // Set before the checks, so it stays set even when no child comes of it.
    parent.links.set(SpriteLink::HasSpawned);
    const SpriteKind asked{SpriteAnimationHeader{file, headerPosition}.spawnKind()};
    const SpriteKind kind = asked == SpriteKind::SameAsParent ? parent.kind : asked;
    SpriteScriptFile* shown = viewForKind(*this, kind, file, view);
    // Both refusals come before anything is allocated, so a failed spawn leaves no half-made
    // object in the task list.
    if (!shown || !roomForTask())
        return nullptr;

    // The mark may be lowered while this child is made and is put back below. A return added in
    // between would leave it lowered for later tasks.
    const bool mark = std::exchange(taskMark, taskMark && !parent.links.has(SpriteLink::ChildrenUnmarked));
    SpriteObject& child = makeScriptedObject(parent.released ? nullptr : &parent, kind, *shown);
    inheritFromParent(child, parent);
    bindScript(child, file, headerPosition);
    // Comes after bindScript, so the command and frame that points and rectangles need are written
    // last.
    finishKind(child, host);
    taskMark = mark;
    return &child;
}

SpriteObject* SpriteEngine::spawnObject(SpriteScriptFile& view, s32 index, const ShortVector& point)
{
    const std::optional<u32> header = findAnimation(view.animationTable(), index);
    if (!header)
        return nullptr;
    const SpriteKind kind{SpriteAnimationHeader{view.file, *header}.spawnKind()};
    SpriteScriptFile* shown = viewForKind(*this, kind, view.file, view);
    if (!shown || !roomForTask())
        return nullptr;

    SpriteObject& object = makeScriptedObject(nullptr, kind, *shown);
    // Without a current object the new one keeps the defaults: unmirrored, unit scale, normal
    // pace. With one it takes the bearing but, unlike a child, neither its velocity nor its
    // position.
    if (SpriteObject* current = host ? host->currentObject() : nullptr) {
        inheritBearing(object, *current);
        shareCellArea(object, *current);
    }
    // inheritBearing does not carry gravityScale over, so it is set here in both cases.
    object.gravityScale = defaultScale;
    object.setWholePosition(point);
    bindScript(object, view.file, *header);
    finishKind(object, host);
    return &object;
}

} // namespace corvath
