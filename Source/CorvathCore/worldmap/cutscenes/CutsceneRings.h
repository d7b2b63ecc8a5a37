// The expanding rings: two consecutive models drawn flat and bright that widen and fade out.
#pragma once

#include "base/Types.h"

namespace corvath {

struct WorldMapModel;
struct WorldMapState;
struct WorldMapTask;

/// The ring look: the ring's texture page and palette, blinking, full grey.
void setUpRingModel(WorldMapModel& model);
/// Scales 0 and -2048, brightness 128, both models given the ring look. Answers the sleep state.
u16 startRings(WorldMapState& state, WorldMapTask& task, s32 model);
/// One tick: placed at the task, widened, dimmed by `fade`; sleeps once the brightness is spent.
u16 stepRings(WorldMapState& state, WorldMapTask& task, s32 model, s32 fade);

} // namespace corvath
