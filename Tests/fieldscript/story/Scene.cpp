/*
 * Builds a map whose actor 2 carries the test's lines as script 4, and drives it by script ticks
 * or by whole frames. `begin` enters the map and starts that script's thread, and the scene counts
 * as ended once no thread of actor 2 has this entry, which is also so before `begin`.
 */
#include "Scene.h"

#include "fieldscript/run/Scheduler.h"

#include <algorithm>

namespace corvath::test {

namespace {

constexpr u8 kSceneEntry = 4;

} // namespace

Scene::Scene(const std::string& lines, const std::string& others, TestMap map)
    : RunningField(mapOf(lines, others, std::move(map)))
{
}

TestMap Scene::mapOf(const std::string& lines, const std::string& others, TestMap map)
{
    map.script =
        kLeaderScript + "actor 2 script 0:\nSetModel #0\nEnd\nactor 2 script 4:\n" + lines + "\nEnd\n" + others;
    // A place that the test gave for actor 2 is kept.
    map.places.try_emplace(kPlayer, MapPoint{200, 0, 0});
    return map;
}

Outcome Scene::begin()
{
    CORVATH_CHECK(start());
    if (!startActorThread(state(), kPlayer, kSceneEntry, kTalkPriority))
        return failure("the scene cannot be started");
    return {};
}

bool Scene::ended()
{
    return std::ranges::count(player().threads, kSceneEntry, &ThreadSlot::entry) == 0;
}

Outcome Scene::runScripts(int ticks)
{
    for (int tick = 0; tick < ticks && !ended(); ++tick)
        CORVATH_CHECK(scheduleFieldScripts(state()));
    return {};
}

Outcome Scene::run()
{
    CORVATH_CHECK(begin());
    return runScripts();
}

Result<int> Scene::play()
{
    constexpr int kPatience = 1000;
    // Lines that wait for ever end in a failure that names the script position.
    for (int frames = 0; frames < kPatience; ++frames) {
        if (ended())
            return frames;
        CORVATH_CHECK(step());
    }
    return failure("the scene is stuck at ", player().pc);
}

std::vector<s16> Scene::results(size_t count)
{
    std::vector<s16> values;
    for (u32 index = 0; index < count; ++index)
        values.push_back(static_cast<s16>(variable(0x400 + 2 * index)));
    return values;
}

} // namespace corvath::test
