// Animations, timelines and single bones.
#include "gears/module/GearTimeline.h"
#include "gears/script/GearScriptStep.h"

namespace corvath {

namespace {

// In a model's `defaultRecord`, this bit marks a record of the second bank, and the lower bits
// number it.
constexpr u8 kSecondBank = 0x80;

/// The highest two codes stand for the model's default animation.
bool namesTheDefault(u8 code)
{
    return code >= 254;
}

std::optional<AnimationHeader> findAnimationForScript(ModelRuntime& runtime, const GearSlotModel& model, u8 code)
{
    constexpr u8 kRecordsInBank = 64;
    // Only the default loses its bank bit: a `defaultRecord` of 0x85 looks up record 5, while a
    // script's own code 0x85 stays 133, fails the test against 64 and finds nothing.
    const u8 record = namesTheDefault(code) ? model.defaultRecord & ~kSecondBank : code;
    const std::optional<u32> offset =
        record < kRecordsInBank ? model.motionPack->tableEntryOffset(record) : std::nullopt;
    return offset ? runtime.readAnimationHeader({model.motionPack, *offset}) : std::nullopt;
}

// A missing animation faults the module. The handlers then just skip their work, and the script's
// run ends because it checks for a fault after each instruction.
std::optional<AnimationHeader> requireAnimationForScript(ModelRuntime& runtime, const GearSlotModel& model, u8 code)
{
    std::optional<AnimationHeader> header = findAnimationForScript(runtime, model, code);
    if (!header)
        runtime.raiseFault("a gear plays record ", code, ", which is past its bank (or in a second bank no model has)");
    return header;
}

void stopTimeline(GearScriptStep&, GearSlotModel& model)
{
    model.timeline.position = ModelTimeline::kOff;
}

void releaseChannels(GearScriptStep& step, GearSlotModel& model)
{
    step.module.releaseModelChannels(model);
    stopTimeline(step, model);
}

// The fold turns the track numbers into one mask with a bit for each, so a single call releases
// them together.
template <BoneTrack... Tracks>
void releaseTracks(GearScriptStep& step, GearSlotModel& model)
{
    step.module.releaseBoneChannels(model, step.operand, (... | (1U << Tracks)));
}

void resetPose(GearScriptStep& step, GearSlotModel& model)
{
    step.module.releaseModelChannels(model);
    // Bone 0 is left out and keeps its angles and translation. The model must have at least that
    // one bone.
    for (ModelBone& bone : std::span(model.bones).subspan(1)) {
        bone.angles = {};
        bone.translation = {};
        bone.moved = bone.turned = true;
    }
}

void pose(GearScriptStep& step, GearSlotModel& model)
{
    if (const std::optional<AnimationHeader> header = requireAnimationForScript(step.module, model, step.operand))
        step.module.applyStaticPose(model, *header);
}

/// `range` becomes the way that the animation carries the model.
void play(GearScriptStep& step, GearSlotModel& model)
{
    // Operands are taken before any early return, because taking them is what moves `step.next`
    // along. Returning sooner would make the run read them as the next instruction.
    const auto [owner, mode] = step.takeBytes();
    // A default in the second bank is passed over without a fault here, whereas `pose` drops the
    // bank bit and looks the record up.
    if (namesTheDefault(step.operand) && (model.defaultRecord & kSecondBank))
        return;
    const std::optional<AnimationHeader> header = requireAnimationForScript(step.module, model, step.operand);
    if (!header)
        return;
    // The animation gets bit 0 of the mode, but the timeline loops on any nonzero mode: 2 passes 0
    // here and true below.
    step.module.playAnimation(model, *header, mode & 1, owner);
    // A wait later in this same run must not judge the new animation by news that came in before
    // it. With a fresh start, `wait` counts no frames and `waitForWraps` no wraps.
    step.value = kFreshStart;
    // The product is scaled down before its sign is dropped, so travel backwards gives a positive
    // range too. This replaces whatever range the script had set.
    model.run.range = wrap16(absolute(header->travel * model.scaleAlongZ() >> kFixedShift));
    startModelTimeline(model, *header, mode != 0);
}

void blendInto(GearScriptStep& step, GearSlotModel& model)
{
    const auto [code, owner] = step.takeBytes();
    const auto [repeat, frames] = step.takeBytes();
    // Only bit 0 of the operand counts: odd approaches, even is linear.
    const ChannelKind kind = step.operand & 1 ? ChannelKind::Approach : ChannelKind::Linear;
    if (const std::optional<AnimationHeader> header = requireAnimationForScript(step.module, model, code))
        step.module.blendIntoAnimation(model, *header, {static_cast<u8>(kind), owner, (repeat & 1) != 0, frames});
    // Both steps happen whether or not the animation was found, so the old timeline is off in
    // either case.
    step.value = kFreshStart;
    stopTimeline(step, model);
}

void startTimeline(GearScriptStep& step, GearSlotModel& model)
{
    const bool looping = step.takeWord() != 0;
    if (const std::optional<AnimationHeader> header = requireAnimationForScript(step.module, model, step.operand))
        startModelTimeline(model, *header, looping);
}

/// The events stand behind the instruction, which jumps over them.
void inlineTimeline(GearScriptStep& step, GearSlotModel& model)
{
    const u32 behindEvents = step.takeTarget();
    // `step.next` now stands on the first event, just behind the jump's target, and must be stored
    // before the last line moves it past the events. `firstEvent` is named so that assigning the
    // whole struct does not reset it.
    model.timeline = {.position = 0,
                      .eventCount = step.operand,
                      .nextEvent = {step.cursor.pack, step.next},
                      .firstEvent = model.timeline.firstEvent};
    step.next = behindEvents;
}

/// Its kinds count from the linear one.
void animateBone(GearScriptStep& step, GearSlotModel& model)
{
    const auto [operation, kind] = step.takeBytes();
    const auto [owner, repeat] = step.takeBytes();
    const ShortVector from = step.takeTriple();
    const ShortVector to = step.takeTriple();
    // The last word lies behind both triples, so it may only be taken after them. Kind 0 is
    // `Linear`, and 1 the kind that follows it.
    const ChannelOrder order{static_cast<u8>(kind + static_cast<u8>(ChannelKind::Linear)), owner, repeat != 0,
                             step.takeWord()};
    step.value = kFreshStart;
    step.module.animateBone(model, step.operand, {operation}, order, from, to);
}

void setBone(GearScriptStep& step, GearSlotModel& model)
{
    // The bone needs its own statement: C++ leaves the order of a call's arguments open, and
    // taking both inside the call could read the triple first.
    const s16 bone = step.takeWord();
    step.module.setBoneTransform(model, bone, {step.operand}, step.takeTriple());
}

void showBone(GearScriptStep& step, GearSlotModel& model)
{
    step.module.setBoneVisible(model, step.takeWord(), {step.operand});
}

// Writes the operand itself into the chosen member. The word that names the bone is consumed even
// when the model has no such bone.
template <auto Member>
void setBoneMember(GearScriptStep& step, GearSlotModel& model)
{
    if (ModelBone* const bone = step.module.boneOf(model, step.takeWord()))
        bone->*Member = step.operand;
}

void setScaledBones(GearScriptStep& step, GearSlotModel& model)
{
    model.scaledBones = step.operand != 0;
}

void computeMatrices(GearScriptStep& step, GearSlotModel& model)
{
    step.module.computeMatrices(model);
}

// The run's table copies each row to the index of its opcode. An opcode without a row in any
// family does nothing up to `kLastGearOpcode` and waits forever beyond it.
constexpr GearScriptRow kRows[] = {
    {GearOpcode::ReleaseChannels, releaseChannels},
    {GearOpcode::ReleaseBone, releaseTracks<kRotationTrack, kTranslationTrack, kScaleTrack>},
    {GearOpcode::ReleaseRotation, releaseTracks<kRotationTrack>},
    {GearOpcode::ReleaseTranslation, releaseTracks<kTranslationTrack>},
    {GearOpcode::ResetPose, resetPose},
    {GearOpcode::Pose, pose},
    {GearOpcode::Play, play},
    {GearOpcode::BlendInto, blendInto},
    {GearOpcode::StartTimeline, startTimeline},
    {GearOpcode::StopTimeline, stopTimeline},
    {GearOpcode::InlineTimeline, inlineTimeline},
    {GearOpcode::AnimateBone, animateBone},
    {GearOpcode::SetBone, setBone},
    {GearOpcode::ShowBone, showBone},
    {GearOpcode::SetBoneWord, setBoneMember<&ModelBone::drawWord>},
    {GearOpcode::SetBoneOrder, setBoneMember<&ModelBone::yxzOrder>},
    {GearOpcode::SetScaledBones, setScaledBones},
    {GearOpcode::ComputeMatrices, computeMatrices},
};

} // namespace

std::span<const GearScriptRow> gearBoneInstructions()
{
    return kRows;
}

} // namespace corvath
