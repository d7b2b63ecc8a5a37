// What the cutscene scenes do to their models and effects again and again: a model placed at a task's position,
// turned, shown or hidden, a model count checked before a scene moves its models, an effect group started at a
// whole-unit place, and the flyer of scenes 9 and 10, whose thirteen parts hang from model 0 and turn at three
// rates of their own.
#pragma once

#include "kernel/geometry/Vector.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace corvath {

struct WorldMapModel;
struct WorldMapState;
struct WorldMapTask;

/// Whole units of a 20.12 position.
void placeModelAt(WorldMapModel& model, const std::array<s32, 4>& position);
void placeModelAt(WorldMapState& state, s32 model, const std::array<s32, 4>& position);
/// The model's rotation from the angles, in the order y, x, z.
void turnModel(WorldMapState& state, s32 model, const ShortVector& angles);
void showModels(WorldMapState& state, s32 first, s32 last, u16 hidden);
/// Angles 0 and the rotation the identity.
void turnModelStraight(WorldMapModel& model);

/// The scene has `count` models, else the fault of the opening, the model count and the closing.
bool sceneHasModels(WorldMapState& state, s32 count, std::string_view opening, std::string_view closing);

/// The cutscene point as a task position, with the fourth word kept.
void putAtCutscenePoint(const WorldMapState& state, WorldMapTask& task);
/// The camera's focus at the task's position, with its fourth word.
void focusOnTask(WorldMapState& state, const WorldMapTask& task);

/// An effect group at a place in whole units, with or without a rotation.
void startGroupAt(WorldMapState& state, s32 group, s32 x, s32 y, s32 z,
                  const std::optional<ShortVector>& rotation = std::nullopt);
void startGroupAtTask(WorldMapState& state, s32 group, const WorldMapTask& task);
/// Each effect in turn.
void playEffects(WorldMapState& state, std::initializer_list<s32> effects);

/// The flyer's fourteen models, model 0 the body.
inline constexpr s32 kFlyerModels = 14;
/// Parts 1 to 13 hang from the body; the task and the camera's focus at the cutscene point; the three part angles
/// at 0, 512 and 768 turning by 64, 96 and 80 a tick.
void startFlyerParts(WorldMapState& state, WorldMapTask& task);
/// The three angles advanced, and the parts turned by them.
void turnFlyerParts(WorldMapState& state, WorldMapTask& task);

} // namespace corvath
