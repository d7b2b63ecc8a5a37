// A gear scene's frame: the owner's updates, then each record stepped along its motion, blended into its pose,
// turned toward its facing and placed where its sprite stands.
#include "gears/scene/GearScene.h"
#include "graphics/sprite/SpriteObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvath {

namespace {

// The same share that setUpPerformer measures the walk's height with; if the two differ, a walking
// gear no longer stands at the height measured for it.
constexpr float kWalkBlend = 0.625f;
/// The transform's second column is 12,288 long at a sprite's usual size.
constexpr float kUsualColumn = 12288;
// Half a pose, at 4,096 to a pose: the least a walk moves on in a step.
constexpr s32 kHalfCycle = 2048;
constexpr s32 kCycleSteps = 24;
// Added to a turn of 4,096 to the circle, 3,072 is a quarter turn back: a heading of 1,024 gives
// the root an angle of 0.
constexpr s32 kQuarterTurn = 3072;
// In units a step. Anything faster is taken as a jump in place and not as walking, so it neither
// turns the gear nor drags its cloth.
constexpr float kFastest = 256;
constexpr float kSlowestTurning = 4;
/// A party-gear description of gear 2 shows gear 10 while character 1 has it.
constexpr s16 kFormedPartyGear = 2;
constexpr u8 kFormedGear = 10;
constexpr std::array<u8, 3> kNeutralGearColour{128, 128, 128};
/// A frame that much shorter than the sprite's shortest is a crouch.
constexpr float kMostCrouch = 0.85f;

float columnLength(const Matrix& transform, size_t column)
{
    const float x = transform.m[0][column], y = transform.m[1][column], z = transform.m[2][column];
    return std::sqrt(x * x + y * y + z * z);
}

bool moves(GearMotionKind kind)
{
    return kind == GearMotionKind::Walk || kind == GearMotionKind::Run;
}

// A walk leans only this far toward the cycle's poses, so its stride counts as the same share of
// the cycle's length.
float walkShare(GearMotionKind kind)
{
    return kind == GearMotionKind::Walk ? kWalkBlend : 1.0f;
}

} // namespace

// Has to run before the updates: a record still active from the last frame would make them return
// early and keep its old position. The last state is kept for frames in which the world does not
// tick.
void GearScene::shiftSlotFlags()
{
    for (GearSlotRecord& record : slots_) {
        record.activeLast = record.active;
        record.active = false;
    }
}

// Finds out what the actor should show, binds a model when that has changed, and works out the
// scale. The record is marked active only at the end, so a refusal on the way leaves the sprite in
// place.
bool GearScene::updateFieldActorGear(const FieldGearActor& actor, Vram& vram)
{
    const SpriteObject& sprite = *actor.sprite;
    if (actor.actor < 0 || actor.actor >= actor.actorCount || sprite.partCount == 0 || !sprite.currentFile)
        return false;
    const GearDescription* description = actor.forcedGear ? nullptr : mapGearDescriptions(actor);
    if (!actor.forcedGear && !description)
        return false;
    auto found = std::ranges::find(slots_, actor.actor, &GearSlotRecord::key);
    // A second call for the same actor in one frame changes nothing; the first one's values stand.
    if (found != slots_.end() && found->active)
        return true;
    const GearMotionKind kind = motionKindOfActor(sprite, description);
    if (kind == GearMotionKind::None || sprite.display.has(SpriteDisplay::NoGear))
        return false;
    if (found == slots_.end()) {
        // Adding a record can move all the others, so no reference into the slots may be held
        // across this.
        slots_.push_back({.key = actor.actor});
        found = slots_.end() - 1;
    }
    GearSlotRecord& record = *found;
    const bool partyGear = description && description->usesPartyGear == 1;
    // Forms count only for a party's gear. For others they stay at their default, so a change in
    // the party does not bind their models anew.
    const CharacterForms forms = actor.forcedGear || partyGear ? actor.forms : CharacterForms{};
    s16 variant = -1;
    if (partyGear)
        variant = description->id == kFormedPartyGear && actor.gearOfCharacterOne == kFormedGear ? kFormedGear
                                                                                                 : description->id;
    const s32 modelId = actor.forcedGear.value_or(-1);
    // The new identity is stored before the binding. If no model can be shown, the record stays
    // pending and the attempt is not repeated every frame, only when the identity changes again.
    if (record.description != description || record.modelId != modelId || record.variantId != variant ||
        !(record.forms == forms)) {
        record.description = description;
        record.modelId = modelId;
        record.variantId = variant;
        record.forms = forms;
        bindSlotModel(record, sprite, vram);
    }
    if (record.pending)
        return false;

    // A sprite whose transform has no height would give the model a scale of 0, which the frame divides by: the
    // sprite is left to stand for it.
    const GearPerformer& performer = *record.performer;
    float across = columnLength(*actor.transform, 1) / kUsualColumn;
    // Makes the model as tall as the sprite: an average frame height of 60 with a shift of 2 and a
    // column of usual length gives 240, and over a height span of 480 that is a scale of 0.5.
    float scale = static_cast<float>(record.sizeAverage << sprite.coordinateShift) * across /
                  static_cast<float>(performer.heightSpan);
    float lift = 0;
    // Added in 64 bits because the sum of two 32-bit heights can overflow; the condition below
    // refuses a sum that does not fit, and a 0 that would be divided by.
    const s64 reach = s64{performer.top} + performer.bendDepth;
    if (description && description->bendBones[0] != GearPerformer::kNoBone &&
        description->sizeBottom < description->sizeTop && reach != 0 && reach == static_cast<s32>(reach)) {
        across *= static_cast<float>(1 << sprite.coordinateShift);
        // For a bent gear the description's own extent replaces the average height. A top of 90
        // and a bottom of 10, with across at 1 and a reach of 400, give a scale of 0.2 and a lift
        // of 10.
        scale = static_cast<float>(description->sizeTop - description->sizeBottom) * across / static_cast<float>(reach);
        lift = static_cast<float>(description->sizeBottom) * across;
    }
    // Written as a negation so that a scale that is not a number is refused along with 0 and
    // negative ones.
    if (!(scale > 0) || !std::isfinite(scale))
        return false;
    GearSceneModule& module = modules_[static_cast<size_t>(record.module)];
    module.module.arctangentTable = actor.arctangents;
    record.active = true;
    record.wantedKind = kind;
    record.position = sprite.position();
    record.velocityGiven = false;
    record.drift = actor.drift;
    record.floorHeight = sprite.ground;
    record.heading = actor.facing & 0xFFF;
    record.scale = scale;
    record.lift = lift;
    module.colours[static_cast<size_t>(record.moduleSlot)] = sprite.colour;
    return true;
}

bool GearScene::updateWorldMapGear(s32 key, const SpriteObject& sprite, const WorldMapGear& gear,
                                   const ArctangentTable* arctangents, Vram& vram)
{
    if (sprite.partCount == 0 || !sprite.currentFile || !sprite.view().file || gear.modelId < 0 ||
        sprite.display.has(SpriteDisplay::NoGear))
        return false;
    auto found = std::ranges::find(slots_, key, &GearSlotRecord::key);
    if (found == slots_.end()) {
        slots_.push_back({.key = key});
        found = slots_.end() - 1;
    }
    GearSlotRecord& record = *found;
    if (record.active)
        return true;
    // A description left on the record means that it last stood for a field actor, so it is bound
    // again even if the numbers agree.
    if (record.description || record.modelId != gear.modelId || !(record.forms == gear.forms)) {
        record.description = nullptr;
        record.modelId = gear.modelId;
        record.forms = gear.forms;
        bindSlotModel(record, sprite, vram);
    }
    if (record.pending)
        return false;

    float crouch = 1;
    const SpriteFrameTable frames = sprite.view().frameTable();
    if (!gear.running && sprite.animation != 0 && frames.count() > sprite.frame && record.sizeMinimum > 0) {
        // Compares the current frame with the shortest of animation 0. Heights of 34 against 50
        // give 0.68 and shrink the model by that much; 45 against 50 gives 0.9, which is within
        // ordinary variation and changes nothing.
        const float share = static_cast<float>(frames.frame(sprite.frame).heightA()) / record.sizeMinimum;
        if (share < kMostCrouch)
            crouch = share;
    }
    const float scale = static_cast<float>(record.sizeAverage << sprite.coordinateShift) * crouch * gear.scale /
                        static_cast<float>(record.performer->heightSpan);
    if (!(scale > 0) || !std::isfinite(scale))
        return false;
    GearSceneModule& module = modules_[static_cast<size_t>(record.module)];
    module.module.arctangentTable = arctangents;
    record.active = true;
    record.wantedKind = gear.running ? GearMotionKind::Run : GearMotionKind::Base;
    record.position = gear.position;
    // Without a drift, stepSlot keeps to the heading given here and does not derive one from the
    // movement.
    record.drift = {};
    record.velocityGiven = true;
    record.velocity = gear.velocity;
    record.floorHeight = gear.floorHeight;
    record.heading = gear.heading & 0xFFF;
    record.scale = scale;
    record.lift = 0;
    module.colours[static_cast<size_t>(record.moduleSlot)] =
        sprite.display.has(SpriteDisplay::NeutralColour) ? kNeutralGearColour : sprite.colour;
    return true;
}

GearSlotModel* GearScene::slotModelOf(const GearSlotRecord& record)
{
    if (!record.placed())
        return nullptr;
    return modules_[static_cast<size_t>(record.module)].module.modelIn(static_cast<u32>(record.moduleSlot));
}

// Moves one record on by a tick: change of motion, speed, facing, cloth, cycle time and turn, in
// that order, since the later steps use the kind and speed settled first. The pose itself is made
// afterwards by animateSlots.
void GearScene::stepSlot(GearSlotRecord& record)
{
    const GearPerformer& performer = *record.performer;
    const s32 n = static_cast<s32>(performer.walkPoses.poses.size());
    const s32 cycle = kFixedOne * n;
    if (record.wantedKind != record.kind) {
        // Blends from the pose last shown, even if that was itself half blended, so a quick change
        // of motion does not jump.
        record.fromPose = record.pose;
        record.fromRise = record.rise;
        record.blendLeft = kBlendFrames;
        record.kind = record.wantedKind;
        // A run on the shared cycle starts halfway through: with 8 poses, at 16,384 of 32,768.
        record.cycleTime = record.kind == GearMotionKind::Run && performer.gait == 2 ? n * kHalfCycle : 0;
    }
    // A field actor's speed is the distance since the last frame, brought from 16.16 to whole
    // units, less the drift that carries it along without a step of its own.
    const std::array<float, 2> d =
        record.velocityGiven
            ? record.velocity
            : std::array{static_cast<float>(record.position.x - record.previousPosition.x) / 65536 - record.drift[0],
                         static_cast<float>(record.position.z - record.previousPosition.z) / 65536 - record.drift[1]};
    const float speed = std::hypot(d[0], d[1]);

    s32 target = record.heading;
    if ((record.drift[0] != 0 || record.drift[1] != 0) && moves(record.kind) && speed >= kSlowestTurning &&
        speed <= kFastest)
        target = static_cast<s32>(std::lround(std::atan2(-d[1], d[0]) / (2 * std::numbers::pi) * kFixedOne)) & 4095;

    record.clothStep = {};
    if (moves(record.kind) && speed > 0 && speed <= kFastest && record.scale > 0) {
        const float step = performer.walkLength / static_cast<float>(n) * walkShare(record.kind);
        // Dividing by the scale gives the distance in model units, capped at one pose's share of
        // the stride. A walk length of 640 over 8 poses allows 80, or 50 when walking.
        const float length = std::min(step, speed / record.scale);
        record.clothStep = {-d[0] / speed * length, -d[1] / speed * length};
    }

    if (performer.gait == 2 && moves(record.kind)) {
        // This gait ignores the speed and goes round in about 24 steps: 8 poses advance by 1,365
        // each time.
        record.cycleTime = (record.cycleTime + cycle / kCycleSteps) % cycle;
    } else if (record.kind == GearMotionKind::Walk || (record.kind == GearMotionKind::Run && performer.gait == 1)) {
        const float stride = performer.walkLength * record.scale * walkShare(record.kind);
        // Ties the feet to the ground covered. With a cycle of 32,768 and a stride of 100, a speed
        // of 10 advances by 3,276; a speed of 5 would give 1,638 and is raised to 2,048.
        const s32 advance = speed > kFastest || !(stride > 0)
                                ? kHalfCycle
                                : std::max(kHalfCycle, static_cast<s32>(static_cast<float>(cycle) * speed / stride));
        record.cycleTime = (record.cycleTime + advance) % cycle;
    } else if (record.kind == GearMotionKind::Idle || record.kind == GearMotionKind::Second) {
        const size_t poses =
            (record.kind == GearMotionKind::Idle ? performer.idlePoses : performer.secondPoses).poses.size();
        // One whole pose a step, starting over after the last.
        record.cycleTime = (record.cycleTime + kFixedOne) % (kFixedOne * static_cast<s32>(poses));
    }

    // Takes the shorter way round. From 4,000 to 100 the difference is -3,900, which becomes 196,
    // and the masked sum is 100. Without the folding the gear would swing almost a full circle.
    s32 difference = (target - record.turn) % 4096;
    if (difference > 2048)
        difference -= 4096;
    else if (difference <= -2048)
        difference += 4096;
    record.turn = (record.turn + std::clamp(difference, -kMostTurn, kMostTurn)) & 4095;
    // Counted down in the step that sets it, so the first blended frame already has a weight of
    // 1/6 and the sixth shows the new pose alone.
    if (record.blendLeft > 0)
        --record.blendLeft;
}

void GearScene::poseForMotion(const GearSlotRecord& record, BonePose& out)
{
    const GearPerformer& performer = *record.performer;
    switch (record.kind) {
    case GearMotionKind::Walk:
        // Sampled into the second scratch pose because animateSlots passes the first one as `out`.
        samplePoseTrack(performer.walkPoses.poses, record.cycleTime, scratchPose2_);
        return BonePose::blend(performer.basePose, scratchPose2_, out, kWalkBlend);
    case GearMotionKind::Run:
        if (performer.gait != 0)
            return samplePoseTrack(performer.walkPoses.poses, record.cycleTime, out);
        // A gear whose gait has no run holds its crouch instead.
        out = performer.pose25;
        return;
    case GearMotionKind::Stance: out = performer.pose3; return;
    case GearMotionKind::Idle: return samplePoseTrack(performer.idlePoses.poses, record.cycleTime, out);
    case GearMotionKind::Second: return samplePoseTrack(performer.secondPoses.poses, record.cycleTime, out);
    default: out = performer.basePose; return;
    }
}

Outcome GearScene::animateSlots(bool stepping)
{
    for (GearSlotRecord& record : slots_) {
        // Between ticks the last frame's state is carried on, so that gears do not flicker when
        // the updates leave them out.
        if (!stepping)
            record.active = record.activeLast;
        GearSlotModel* model = slotModelOf(record);
        if (!model || !record.performer)
            continue;
        if (!record.active) {
            model->shown = false;
            // Makes the next appearance start afresh, without a blend or a turn from where the
            // gear was last seen.
            record.started = false;
            continue;
        }
        const GearPerformer& performer = *record.performer;
        if (!record.started) {
            record.kind = record.wantedKind;
            record.turn = record.heading;
            record.cycleTime = record.blendLeft = 0;
            record.started = true;
        } else if (stepping) {
            stepSlot(record);
            const ShortVector step{static_cast<s16>(std::lround(record.clothStep[0])), 0,
                                   static_cast<s16>(std::lround(record.clothStep[1]))};
            // Shifts the cloth points against the movement. The model's own root does not travel,
            // so without this the cloth would not trail behind a walking gear.
            for (GearCloth& cloth : model->cloths)
                for (ClothPoint& point : cloth.points)
                    point.position = point.position + step;
        }
        // Set only after stepSlot, which needs the earlier position to find the speed.
        record.previousPosition = record.position;

        poseForMotion(record, scratchPose_);
        const float target =
            static_cast<float>(performer.gait == 2                                         ? performer.top
                               : record.kind == GearMotionKind::Walk                       ? performer.walkTop
                               : record.kind == GearMotionKind::Run && performer.gait == 1 ? performer.runTop
                                                                                           : performer.top);
        if (record.blendLeft > 0) {
            const float weight = static_cast<float>(kBlendFrames - record.blendLeft) / kBlendFrames;
            BonePose::blend(record.fromPose, scratchPose_, record.pose, weight);
            // The height is blended with the same weight as the pose, so the feet do not leave the
            // ground during a change.
            record.rise = record.fromRise + (target - record.fromRise) * weight;
        } else {
            record.pose = scratchPose_;
            record.rise = target;
        }

        record.pose.writeToBones(model->bones);
        ModelBone& root = model->root();
        root.angles = {0, static_cast<s16>((record.turn + kQuarterTurn) & 4095), 0};
        const float above = static_cast<float>(record.position.y) / 65536 - record.floorHeight - record.lift;
        // The placement scales this, so the height above the floor is divided by the scale first.
        // At y 80 over a floor of 100, with a scale of 0.5 and a rise of 200, the root goes to
        // -240; the lowest point is then at -40, which is 20 units above the floor.
        root.translation = {0, static_cast<s32>(std::lround(above / record.scale - record.rise)), 0};
        model->floorY = 0;
        model->shown = true;
        FloatTransform placement;
        for (size_t axis = 0; axis < 3; ++axis)
            placement.rows[axis][axis] = record.scale;
        placement.rows[0][3] = static_cast<float>(record.position.x) / 65536;
        // The floor's height and not the gear's: the root's translation already holds the distance
        // between them, and floorY of 0 means this plane.
        placement.rows[1][3] = record.floorHeight;
        placement.rows[2][3] = static_cast<float>(record.position.z) / 65536;
        model->placement = placement;
    }
    // Comes after all records, since one module can hold several of their models.
    for (GearSceneModule& module : modules_)
        CORVATH_CHECK(module.module.refreshPoses());
    return {};
}

u32 GearScene::changeCount() const
{
    // Summed unsigned, so that an overflow wraps round; the number is of use only for comparing
    // with an earlier one.
    u32 count = static_cast<u32>(changeCounter_);
    for (const GearSceneModule& module : modules_)
        count += module.module.changeCounter;
    return count;
}

const GearSlotRecord* GearScene::findRecord(s32 key) const
{
    const auto found = std::ranges::find(slots_, key, &GearSlotRecord::key);
    return found == slots_.end() ? nullptr : &*found;
}

std::optional<s32> GearScene::modelNumberOf(s32 key) const
{
    const GearSlotRecord* record = findRecord(key);
    if (!record || !record->placed())
        return std::nullopt;
    // Slot 2 of module 0 is 12, and slot 0 of module 1 is 20.
    return record->module * 10 + 10 + record->moduleSlot;
}

bool GearScene::isSlotRunning(s32 key) const
{
    const GearSlotRecord* record = findRecord(key);
    // Goes by the wanted motion, so the answer is right straight after the updates, before
    // animateSlots has taken it over.
    return record && record->active && record->performer && record->wantedKind == GearMotionKind::Run &&
           record->performer->gait != 0;
}

bool GearScene::isSlotStanding(s32 key) const
{
    const GearSlotRecord* record = findRecord(key);
    // Holds only for gears given by a model id, not for those from a map's description, whose id
    // is -1. A run without a running gait counts, as it is shown as a held pose.
    return record && record->active && record->performer && record->modelId >= 0 &&
           (record->wantedKind == GearMotionKind::Stance ||
            (record->wantedKind == GearMotionKind::Run && record->performer->gait == 0));
}

// Empties the slots but keeps the modules and the performers, whose poses can be used again.
// Clearing the records makes the next update bind every model anew.
void GearScene::unloadModels()
{
    for (GearSceneModule& module : modules_)
        for (u32 slot = 0; slot < GearModule::kSlotCount; ++slot)
            module.module.freeModelSlot(slot);
    slots_.clear();
    // Goes together with the reset of the next bank below: an entry that kept its old bank could
    // end up sharing it with another model.
    for (GearModelEntry& entry : modelEntries_.entries)
        entry.vramBank = -1;
    descriptions_.clear();
    descriptionsKey_ = -1;
    nextVramBank_ = 0;
}

} // namespace corvath
