/*
 * Walks an animation's list of timed events and acts on those due in the current frame.
 * `startModelTimeline` points the model's timeline at the list; `stepModelTimeline` then runs
 * events while their frame matches and moves the cursor on by the size that `runEvent` gives. That
 * size matters even for an event with no effect here, as a wrong one would make the next read
 * begin in the middle of an event. A fault raised by an event ends the loop.
 */
#include "gears/module/GearTimeline.h"

#include "gears/module/GearModule.h"

namespace corvath {

namespace {

// The numbers are read straight from the pack and run from 1 without a gap, so a name put in the
// middle would shift the meaning of those after it.
enum class EventKind : u8 {
    Effect = 1,
    PointLight,
    Trail,
    OtherTrail,
    Sound,
    Signal,
    ShowBone,
    StartOnPlayMask,
    TextureAnimation,
};

/// An event is its frame, its kind and its parameters.
struct Event {
    GearModule& module;
    GearSlotModel& model;

    // The frame takes bytes 0 and 1 and the kind byte 2, so `parameter(1)` is byte 3 of the event.
    EventKind kind() const { return static_cast<EventKind>(module.readPackByte(model.timeline.nextEvent, 2)); }
    u8 parameter(u32 number) const { return module.readPackByte(model.timeline.nextEvent, 2 + number); }

    /// Of the events that switch something on or off, those that switch it on are the longer.
    bool switchesOn() const { return parameter(2) != 0; }
};

// Sizes are in bytes and count from the event's start, frame and kind included.
constexpr u32 kShortEvent = 6;
constexpr u32 kLongEvent = 28;

u32 runPointLight(const Event& event)
{
    // Switching off light 0 or 1 is passed over; switching one on, or naming a higher number,
    // faults.
    if (event.switchesOn() || event.parameter(1) >= 2)
        event.module.raiseFault("a gear's timeline sets a point light, which the port does not light");
    return event.switchesOn() ? 18 : kShortEvent;
}

u32 runTrail(const Event& event)
{
    // The number is checked whether the event starts or stops the trail; for a trail that the
    // model has, both are passed over.
    if (event.parameter(1) >= event.model.trailCount)
        event.module.raiseFault("a gear's timeline stops trail ", event.parameter(1), ", which it does not have");
    return event.switchesOn() ? kLongEvent : kShortEvent;
}

u32 runShowBone(const Event& event)
{
    // Only the lowest bit counts: 3 shows the bone and 2 hides it.
    if (ModelBone* const bone = event.module.boneOf(event.model, event.parameter(2)))
        bone->visible = event.parameter(3) & 1;
    return kShortEvent;
}

u32 runStartOnPlayMask(const Event& event)
{
    // Bit n of the mask stands for slot n, so a mask of 5 means slots 0 and 2. The event passes
    // quietly if none of its slots holds a model or its third parameter is 0.
    for (u32 slot = 0; slot < GearModule::kMaxBuiltModels; ++slot) {
        if ((event.model.run.playMask >> slot & 1) && event.module.modelIn(slot) && event.parameter(3) != 0) {
            event.module.raiseFault("a gear's timeline starts animations on the play mask's models, choosing how by a "
                                    "word the original never writes");
        }
    }
    return 10;
}

u32 runTextureAnimation(const Event& event)
{
    constexpr u8 kRelativeToPlace = 0x80;
    const bool exists = event.parameter(1) < event.model.textureAnimationCount;
    // The game gives up on it before it has moved its cursor, and so meets it again until the events are used up.
    if (event.switchesOn() && exists && (event.parameter(4) & kRelativeToPlace) && event.model.vramPlace.imageX < 0)
        return 0;
    // Starting an animation that the model has faults, and so does stopping one that it lacks. The
    // other two cases pass.
    if (event.switchesOn() == exists)
        event.module.raiseFault("a gear's timeline runs a texture animation, which the port does not have");
    return event.switchesOn() ? kLongEvent : kShortEvent;
}

/// Gives the event's size.
u32 runEvent(const Event& event)
{
    switch (event.kind()) {
    case EventKind::Effect: return 20;
    case EventKind::PointLight: return runPointLight(event);
    case EventKind::Trail:
    case EventKind::OtherTrail: return runTrail(event);
    case EventKind::Sound: return 8;
    case EventKind::Signal: return 4;
    case EventKind::ShowBone: return runShowBone(event);
    case EventKind::StartOnPlayMask: return runStartOnPlayMask(event);
    case EventKind::TextureAnimation: return runTextureAnimation(event);
    }
    // An unknown kind leaves the cursor where it is, so the same event is met again until the
    // count of events is used up.
    return 0;
}

} // namespace

void startModelTimeline(GearSlotModel& model, const AnimationHeader& animation, bool looping)
{
    // Turning the position off is enough, as `stepModelTimeline` looks at nothing else before it
    // returns.
    if (animation.eventCount == 0) {
        model.timeline.position = ModelTimeline::kOff;
        return;
    }
    const MotionCursor events = animation.cursor + animation.eventOffset;
    model.timeline = {.position = 0,
                      .loopFrame = looping ? wrap16(animation.frames) : ModelTimeline::kOff,
                      .eventCount = animation.eventCount,
                      .nextEvent = events,
                      .firstEvent = events};
}

void stepModelTimeline(GearModule& module, GearSlotModel& model)
{
    ModelTimeline& timeline = model.timeline;
    if (timeline.position < 0)
        return;
    // Only the next event is compared, so the list has to be in order of frames: one whose frame
    // has already gone by would hold up all that follow it.
    while (timeline.eventsDone < timeline.eventCount && !module.faulted() &&
           wrap16(module.readPackHalf(timeline.nextEvent)) == timeline.position) {
        timeline.nextEvent.offset += runEvent({module, model});
        ++timeline.eventsDone;
    }
    ++timeline.position;
    // With 30 frames the positions run from 0 to 29, then the list starts over from its first
    // event. A timeline that does not loop has a negative `loopFrame` and just counts on.
    if (timeline.loopFrame >= 0 && timeline.position >= timeline.loopFrame) {
        timeline.position = 0;
        timeline.eventsDone = 0;
        timeline.nextEvent = timeline.firstEvent;
    }
}

} // namespace corvath
