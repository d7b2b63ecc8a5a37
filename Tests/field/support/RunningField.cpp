/*
 * Enters a map on the booted kernel and drives the field without a picture. Each entry replaces
 * the runner, so enter, start or comeBack has to come before any stepping. All frames then go
 * through step, and the first failure ends a call and is handed back.
 */
#include "field/support/RunningField.h"

namespace corvath::test {

RunningField::RunningField(const sample::DiscBuilder& disc, u32 firstMap) : game(disc), map(static_cast<s32>(firstMap))
{
}

void RunningField::makeRunner()
{
    kernel.applySettings(settings);
    // This object outlives the runner, so its mode is put back by hand for the new one.
    partySprites.mode = PartySpriteMode::NotPrepared;
    runner = std::make_unique<FieldRunner>(kernel, GameDisc{&game.disc.image, &game.disc.index}, partySprites, sound);
}

Outcome RunningField::enter(EntryFlags flags)
{
    makeRunner();
    return runner->enterMapFresh(map, flags);
}

Outcome RunningField::start()
{
    CORVATH_CHECK(enter());
    CORVATH_CHECK(stepUntil(FrameState::Running));
    return {};
}

Outcome RunningField::comeBack(const FieldReturnRecord& record)
{
    makeRunner();
    // The map comes from the kernel's game state here, not from the map member.
    return runner->enterMapResuming(kernel.gameState.placeMap(), record, {});
}

Outcome RunningField::step(int frames, const PadSample& sample)
{
    for (int frame = 0; frame < frames; ++frame) {
        CORVATH_TRY(samples, padSamplesFor(runner->frameLength(), sample));
        CORVATH_CHECK(runFieldFrame(*runner, samples, nullptr));
    }
    return {};
}

Outcome RunningField::press(PadButtons buttons)
{
    CORVATH_CHECK(step(1, buttons));
    // Without this frame of release, two presses in a row would reach the field as one long hold.
    return step();
}

Result<int> RunningField::stepUntil(FrameState wanted, PadButtons held)
{
    constexpr int kPatience = 2000;
    for (int frames = 0; frames < kPatience; ++frames) {
        // Looked at before stepping, so a state that already holds gives 0 and runs no frame.
        if (runner->frameState == wanted)
            return frames;
        CORVATH_CHECK(step(1, held));
    }
    return failure("the field stays in frame state ", static_cast<int>(runner->frameState));
}

} // namespace corvath::test
