// How the runner passes a frame's pad samples through the kernel, and what of them it lets the field see.
#include "field/control/FieldPad.h"
#include "fieldrunner/FieldRunner.h"
#include "fieldrunner/FieldTick.h"
#include "kernel/Kernel.h"

namespace corvath {

void FieldRunner::feedSamples(std::span<const PadSample> samples)
{
    for (const PadSample& sample : samples) {
        // The field reads the first port alone.
        kernel.stepVblank(sample, {});
        doorPauseLeft = std::max(doorPauseLeft - 1, 0);
        if (inputHold > 0)
            --inputHold;
        else if (sample.buttons.none())
            inputBlockedUntilRelease = false;
    }
}

FieldTickInput FieldRunner::makeTickInput()
{
    PadReading pad = kernel.pad.takeMergedSample();
    if (inputBlockedUntilRelease)
        pad = {};
    // A direction that is still held from the last map would walk the party straight back through the door.
    if (doorPauseLeft > 0)
        for (GameButtons* buttons : {&pad.held, &pad.pressed, &pad.repeat, &pad.stick})
            buttons->clear(kGameDirections);
    return {pad, kernel.playTime, viewAngle, sceneDuringFrame};
}

void FieldRunner::readPad()
{
    readFieldPad(state, makeTickInput().pad);
}

bool FieldRunner::takeSoftReset()
{
    if (kernel.pad.held() != kResetButtons)
        return false;
    raiseRequest({.kind = FieldRequestKind::RestartConsole});
    return true;
}

} // namespace corvath
