// The battle slots' life from battle to battle, and what the sprite engine asks of them as its host, but for its
// scripts, which the slot-code machine runs.
#include "battleview/slots/BattleSlots.h"

#include "battle/session/BattleKernel.h"
#include "battleview/BattleServices.h"
#include "battleview/stage/StageFloor.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"
#include "kernel/geometry/GteContext.h"

#include <algorithm>
#include <utility>

namespace corvath {

namespace {

/// The point codes that only the battle answers.
enum class SlotPoint : u8 {
    // The numbers are fixed, as locate gets them as a plain byte; one that is not listed makes it
    // return nothing.
    TargetsMean = 2,
    TargetsAndSelfMean = 4,
    LastTest = 5,
    GuideEye = 6,
    GuideTarget = 7,
    ScreenCorner = 23,
    SlotHome = 38,
};

constexpr s16 kBattleObjectScale = 8192;

// This appends, so the pool must be empty first, as beginBattle sees to.
template <typename Task>
void makePool(BattleSlots& slots, std::vector<std::unique_ptr<Task>>& pool, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        pool.push_back(std::make_unique<Task>(slots));
}

ShortVector wholeOf(const LongVector& point)
{
    return toShortVector(point >> 16);
}

} // namespace

BattleSlots::BattleSlots() = default;

SlotHandler& BattleSlots::handler(SlotHandlerKind kind)
{
    // Casting const away is sound because this overload is called on an object that is not const.
    return const_cast<SlotHandler&>(std::as_const(*this).handler(kind));
}

const SlotHandler& BattleSlots::handler(SlotHandlerKind kind) const
{
    switch (kind) {
    case SlotHandlerKind::Plain: return plainHandler;
    case SlotHandlerKind::Slot: return slotHandler;
    case SlotHandlerKind::Guide: return guideHandler;
    case SlotHandlerKind::Orbit: return orbitHandler;
    case SlotHandlerKind::Path: return pathHandler;
    }
    return plainHandler;
}
// The pools hold unique_ptrs to tasks that the header forward-declares, and destroying those needs
// the full types, so the destructor's body is kept out of the header.
BattleSlots::~BattleSlots() = default;

void BattleSlots::beginBattle()
{
    for (size_t kind = 0; kind < kSlotHandlerKinds; ++kind) {
        handler(SlotHandlerKind(kind)).step = std::make_unique<SlotHook>(*this, SlotHandlerKind(kind), false);
        handler(SlotHandlerKind(kind)).destroy = std::make_unique<SlotHook>(*this, SlotHandlerKind(kind), true);
    }
    attachments.clear();
    extras_.clear();
    // The files scripts may write are the battle's own, freed with it.
    writableFiles.clear();
    engine->clear();
    engine->host = this;
    if (battleCamera)
        battleCamera->listener = this;
    engine->speedUp = 0;
    engine->skipFrames = 0;
    engine->defaultScale = kBattleObjectScale;
    engine->taskMark = false;
    engine->markedTasks = 0;
    slotObjects = {};
    slotObjectsB = {};
    cameraGuides = {};
    guideCount = 0;
    approachTasks.clear();
    attachTasks.clear();
    trailTasks.clear();
    trailSnapshot = {};
    shatterTasks.clear();
    // These three pools are filled up front; shatterTasks starts the battle empty.
    makePool(*this, approachTasks, 32);
    makePool(*this, attachTasks, 16);
    makePool(*this, trailTasks, 8);
}

// The hooks live on until the next beginBattle, but the engine and the camera lose their links
// back to the slots.
void BattleSlots::endBattle()
{
    engine->clear();
    engine->host = nullptr;
    if (battleCamera)
        battleCamera->listener = nullptr;
    slotObjects = {};
    slotObjectsB = {};
    attachments.clear();
    extras_.clear();
}

void BattleSlots::updateGround(SpriteObject& object)
{
    if (!stageFloor)
        return;
    // A copy, since heightAt writes the floor's height into its y. The triangle found is stored on
    // the object and handed to findCell the next time.
    ShortVector point = object.wholePosition();
    const s32 triangle = stageFloor->findCell(point, object.hostGround);
    stageFloor->heightAt(point, triangle);
    object.hostGround = triangle;
    object.ground = point.y;
}

// A kind other than HostSprite gets otherScript, the one that installEffectFile fills.
SpriteScriptFile& BattleSlots::makeModelView(SpriteKind kind, const SpriteFile*)
{
    return kind == SpriteKind::HostSprite ? sharedScript : otherScript;
}

void BattleSlots::setupModelKind(SpriteObject& object)
{
    adoptCameraGuide(object);
}

std::optional<ShortVector> BattleSlots::locate(u8 code, SpriteObject& object)
{
    // The walk stops at the first null entry and does not look at targetCount. With two targets at
    // x 100 and 200 and the object at 0, the mean is 150 without the object and 300 / 3 = 100 with
    // it.
    const auto mean = [&](bool withSelf) {
        LongVector sum{};
        s32 count = 0;
        for (const SpriteObject* member : targets) {
            if (!member)
                break;
            sum = sum + member->position();
            ++count;
        }
        if (withSelf) {
            sum = sum + object.position();
            ++count;
        }
        return wholeOf({divide(sum.x, count), divide(sum.y, count), divide(sum.z, count)});
    };
    switch (SlotPoint(code)) {
    case SlotPoint::TargetsMean: return mean(false);
    case SlotPoint::TargetsAndSelfMean: return mean(true);
    // The sense is easily misread: a result of 0 gives -1 in all three parts, any other gives
    // zeros.
    case SlotPoint::LastTest: return lastResult == 0 ? ShortVector{-1, -1, -1} : ShortVector{};
    case SlotPoint::GuideEye: return wholeOf(battleCamera->guideEye);
    case SlotPoint::GuideTarget: return wholeOf(battleCamera->guideTarget);
    case SlotPoint::ScreenCorner:
        // Whole offsets of 160 and 112 give 0 for both x and y; an x offset of 150 gives 320 - 300
        // = 20.
        return ShortVector{static_cast<s16>(320 - 2 * (screenState->offsetX >> 16)),
                           static_cast<s16>(224 - 2 * (screenState->offsetY >> 16)), static_cast<s16>(object.z >> 16)};
    case SlotPoint::SlotHome: {
        const ShortVector home = homeOf(slotOf(object));
        return ShortVector{home.x, 0, home.z};
    }
    default: return std::nullopt;
    }
}

Matrix BattleSlots::camera()
{
    return battleCamera->view;
}

void BattleSlots::hostInstruction(SpriteObject& object, u8 operand, bool)
{
    playObjectSound(object, operand, false);
}

void BattleSlots::playObjectSound(SpriteObject& object, u8 effect, bool battleBank)
{
    const s32 bank = battleBank ? soundBank : extrasOf(object).soundBank;
    if (bank < 0 || !service)
        return;
    // The bank sits above the low 16 bits, so bank 2 and effect 5 make 0x20005.
    service->playEffect({static_cast<s32>(static_cast<u32>(bank) << 16 | effect)});
}

// Files are matched by address. A file outside the battle's writable ones gives null, and a script
// gets no bytes to write to.
Bytes* BattleSlots::hostBytes(const SpriteFile* file)
{
    const auto found = std::ranges::find(writableFiles, file);
    return found == writableFiles.end() ? nullptr : &(*found)->bytes;
}

void BattleSlots::colourChanged(SpriteObject& object)
{
    if (service)
        service->lightObject(object);
}

void BattleSlots::cameraModeChanged(s32)
{
    dropCameraGuides();
}

void BattleSlots::dropCameraGuides()
{
    for (SpriteObject*& guide : cameraGuides) {
        // The entry is emptied before the object is destroyed, so code run by the destruction does
        // not find the dying guide there.
        if (SpriteObject* dying = std::exchange(guide, nullptr))
            engine->destroyObject(*dying);
    }
}

u8 BattleSlots::placementByte(u32 slot, u32 n) const
{
    return kernel && slot < kBattleSlotCount ? kernel->places[slot].gameByte(n) : 0;
}

ShortVector BattleSlots::homeOf(u32 slot) const
{
    if (!kernel || slot >= kBattleSlotCount)
        return {};
    // The low half is x and the high half z, both signed: 0xFF380064 is x 100 and z -200.
    const u32 placement = kernel->places[slot].placement;
    return {static_cast<s16>(placement & 0xFFFF), 0, static_cast<s16>(placement >> 16)};
}

// Records are keyed by address, which a later object may use again. The owner id tells the two
// apart, and a stale record is started afresh. The reference stays good while others are added,
// until the record itself is erased.
BattleObjectExtras& BattleSlots::extrasOf(const SpriteObject& object)
{
    BattleObjectExtras& extras = extras_[&object];
    if (extras.id != object.ownerId())
        extras = BattleObjectExtras{.id = object.ownerId()};
    return extras;
}

// Unlike extrasOf this adds nothing to the map, and a stale record counts as none.
const BattleObjectExtras* BattleSlots::findExtras(const SpriteObject& object) const
{
    const auto found = extras_.find(&object);
    return found != extras_.end() && found->second.id == object.ownerId() ? &found->second : nullptr;
}

} // namespace corvath
