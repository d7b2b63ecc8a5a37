// The work fields of the cutscenes' shared tasks, named once: where a director, a camera and a ring pair keep their
// state in a task slot's work area. Routines that use other fields name them beside their scene.
#pragma once

#include "worldmap/tasks/WorldMapTask.h"

namespace corvath {

/// A director: the step word holds its value, the tick counter its countdown.
namespace director_task {
inline u16& value(WorldMapTask& task)
{
    return task.step;
}
inline s16 countdown(const WorldMapTask& task)
{
    return static_cast<s16>(task.tickCounter);
}
inline void setCountdown(WorldMapTask& task, s32 ticks)
{
    task.tickCounter = static_cast<u16>(ticks);
}
inline s32& entryIndex(WorldMapTask& task)
{
    return task.moreWork[0];
}
} // namespace director_task

/// The value that makes a director wait out its countdown.
inline constexpr u16 kDirectorWaits = 1;

/// A camera task: its position is the focus being eased; angles and the distance in 20.12.
namespace camera_task {
inline s32& currentPitch(WorldMapTask& task)
{
    return task.work[0];
}
inline s32& currentYaw(WorldMapTask& task)
{
    return task.work[1];
}
inline s32& currentRoll(WorldMapTask& task)
{
    return task.work[2];
}
inline s32& goalPitch(WorldMapTask& task)
{
    return task.moreWork[0];
}
inline s32& goalYaw(WorldMapTask& task)
{
    return task.moreWork[1];
}
inline s32& goalRoll(WorldMapTask& task)
{
    return task.moreWork[2];
}
inline s32& goalDistance(WorldMapTask& task)
{
    return task.moreWork[3];
}
/// 4096 is one unit, which shakes by nothing.
inline s32& shakeAmplitude(WorldMapTask& task)
{
    return task.moreWork[11];
}
/// A path camera's position along its path: segment p >> 12, fraction p & 4095.
inline s32& pathPosition(WorldMapTask& task)
{
    return task.moreWork[0];
}
/// Scene 9's path camera keeps the segment it last placed from.
inline s32& pathSegment(WorldMapTask& task)
{
    return task.moreWork[1];
}
} // namespace camera_task

/// A shake amplitude that shakes by nothing.
inline constexpr s32 kStillShake = 4096;

/// A ring pair: two scales in 4.12 and a brightness. The game leaves their place unnamed; these are ours.
namespace ring_task {
inline s32& firstScale(WorldMapTask& task)
{
    return task.moreWork[6];
}
inline s32& secondScale(WorldMapTask& task)
{
    return task.moreWork[7];
}
inline s32& brightness(WorldMapTask& task)
{
    return task.moreWork[8];
}
} // namespace ring_task

} // namespace corvath
