/*
 * Runs the system audio output against SDL's disk driver, which writes samples to a file instead
 * of a sound card, so the tests can compare what a source produced with what arrived. The source
 * callback runs on the library's own thread, which is why its counters are atomic and the tests
 * wait by polling them. Environment variables pick the driver, so they are set before an output
 * opens its device.
 */
#include "Platform/Audio/AudioOutput.h"
#include "PlatformSupport/ScopedVariable.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <thread>

namespace platform {
namespace {

using namespace corvath::test;
using namespace std::chrono_literals;

TEST(Audio, EverySampleReachesTheDeviceInOrderAcrossAPause)
{
    const TemporaryFolder folder;
    const ScopedVariable driver("SDL_AUDIODRIVER", "disk");
    const ScopedVariable file("SDL_DISKAUDIOFILE", folder / "sound.raw");
    const ScopedVariable delay("SDL_DISKAUDIODELAY", "5");

    std::atomic<int> made = 0;
    const auto waitFor = [&](int samples) {
        while (made < samples)
            std::this_thread::sleep_for(1ms);
    };
    // Runs from 1 to 10,000 and starts again, so it never yields 0 and a zero in the file can only
    // be silence. The source writes twice this value, at most 20,000, which fits 16 bits and is
    // even, so a volume of 0.5 gives back exactly the ramp.
    const auto ramp = [](int index) { return 1 + index % 10'000; };
    const std::unique_ptr<AudioOutput> output = makeSystemAudioOutput();
    output->setVolume(0.5f);
    const Expected<AudioLatency> latency = output->start([&](std::span<std::int16_t> samples) {
        for (std::int16_t& sample : samples)
            sample = std::int16_t(2 * ramp(made++));
    });
    ASSERT_TRUE(latency) << latency.error();
    EXPECT_EQ(latency->sampleRate, 44'100);
    EXPECT_EQ(latency->bufferFrames, 512);

    waitFor(4096);
    output->setPaused(true);
    // Read after setPaused has returned: the check below holds only if no callback is still
    // running by then.
    const int madeAtPause = made;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(made, madeAtPause);
    output->setPaused(false);
    waitFor(madeAtPause + 4096);
    output->stop();

    const corvath::Bytes bytes = readBytes(folder / "sound.raw");
    std::vector<std::int16_t> heard(bytes.size() / 2);
    std::memcpy(heard.data(), bytes.data(), bytes.size());
    std::erase(heard, 0);
    // Equal counts mean that stop lost none of the samples already pulled, not even those of the
    // last buffer.
    ASSERT_EQ(std::ssize(heard), made);
    for (int i = 0; i < made; ++i)
        ASSERT_EQ(heard[i], ramp(i));
}

TEST(Audio, ADeviceOpenedAheadIsPulledFromTheFirstStartOnAndAFailureWaitsForIt)
{
    const TemporaryFolder folder;
    // An optional, so that emplace can later end this setting before it makes the next one.
    std::optional<ScopedVariable> driver(std::in_place, "SDL_AUDIODRIVER", "disk");
    const ScopedVariable file("SDL_DISKAUDIOFILE", folder / "sound.raw");
    const ScopedVariable delay("SDL_DISKAUDIODELAY", "5");
    const std::unique_ptr<AudioOutput> output = makeSystemAudioOutput();
    std::thread([&] { output->openAhead(); }).join();
    // Neither pausing nor stopping before the first start touches the device, which would have no source to pull
    // from; a device opened again would find no driver now.
    output->setPaused(false);
    std::this_thread::sleep_for(30ms);
    output->setPaused(true);
    output->stop();
    driver.emplace("SDL_AUDIODRIVER", "absent");

    std::atomic<int> made = 0;
    auto source = std::make_shared<int>();
    // The move leaves the callback as the only owner, so the pointer expires once the output lets
    // go of the callback. That has to happen in stop, while the output itself still lives.
    const std::weak_ptr<int> sourceLives = source;
    const Expected<AudioLatency> latency =
        output->start([&, source = std::move(source)](std::span<std::int16_t> samples) {
            std::ranges::fill(samples, 1);
            made += int(samples.size());
        });
    ASSERT_TRUE(latency) << latency.error();
    EXPECT_EQ(latency->bufferFrames, 512);
    std::this_thread::sleep_for(30ms);
    // The pause set before the first start is still in force, so a started source is not pulled
    // yet.
    EXPECT_EQ(made, 0);
    output->setPaused(false);
    while (made < 2048)
        std::this_thread::sleep_for(1ms);
    output->stop();
    EXPECT_TRUE(sourceLives.expired());
    const int madeAtStop = made;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(made, madeAtStop);
    // After stop the device is gone, so this start has to open one again and meets the absent
    // driver.
    EXPECT_FALSE(output->start([](auto) {}));

    const std::unique_ptr<AudioOutput> silent = makeSystemAudioOutput();
    std::thread([&] { silent->openAhead(); }).join();
    silent->stop();
    // Opening ahead returned nothing to the caller; the failure shows only here, even with a stop
    // in between.
    EXPECT_THAT(silent->start([](auto) {}).error(), testing::StartsWith("there is no audio device"));
}

TEST(Audio, NoDeviceIsAFailureThatLeavesTheOutputUsable)
{
    const ScopedVariable driver("SDL_AUDIODRIVER", "absent");
    const std::unique_ptr<AudioOutput> output = makeSystemAudioOutput();
    EXPECT_THAT(output->start([](auto) {}).error(), testing::StartsWith("there is no audio device"));
    output->setPaused(true);
    output->stop();
}

TEST(Audio, ALibraryThatCannotOpenTheDeviceKeepsItsStepsOutOfTheTerminal)
{
    // With an empty configuration ALSA knows no device at all, whatever the machine has.
    const TemporaryFolder folder;
    const ScopedVariable driver("SDL_AUDIODRIVER", "alsa");
    const ScopedVariable configuration("ALSA_CONFIG_PATH", folder.write("asound.conf", "").string());
    const std::unique_ptr<AudioOutput> output = makeSystemAudioOutput();
    testing::internal::CaptureStderr();
    const Expected<AudioLatency> started = output->start([](auto) {});
    // Taking the captured text also ends the capture, so it comes before any check that may print
    // a failure.
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::IsEmpty());
    EXPECT_FALSE(started);
}

} // namespace
} // namespace platform
