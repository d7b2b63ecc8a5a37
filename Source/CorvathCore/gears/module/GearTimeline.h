// The timed events of an animation. Most are effects of the battle; outside it they are passed over, or refused
// where leaving them out would show.
#pragma once

namespace corvath {

class GearModule;
struct AnimationHeader;
struct GearSlotModel;

void startModelTimeline(GearSlotModel& model, const AnimationHeader& animation, bool looping);

/// Runs the events of the timeline's current frame, and moves on by one.
void stepModelTimeline(GearModule& module, GearSlotModel& model);

} // namespace corvath
