// The commands that set or slide a channel's pitch, volume and pan.
#include "sound/driver/commands/SequenceCommand.h"

namespace corvath {
namespace {

void fineTune(const SequenceCommand& c)
{
    // The signed operand counts steps of 32, so -2 gives -64. It replaces the old tuning, where
    // `addFineTune` adds to it.
    c.channel.fineTune = wrap16(c.signedOperand(0) * 32);
    c.channel.requests.set(ChannelRequest::Pitch);
}

void addFineTune(const SequenceCommand& c, s32 change)
{
    // The sum wraps at 16 bits, so the unsigned word of `AddTuneWord` can lower the tuning too:
    // 100 plus 0xFFFF gives 99.
    c.channel.fineTune = wrap16(c.channel.fineTune + change);
}

void slidePitch(const SequenceCommand& c)
{
    // A zero time or distance switches the slide off, which also keeps the division below from
    // dividing by zero.
    const bool runs = c.operand[0] != 0 && c.operand[1] != 0;
    c.channel.slides.set(ChannelSlide::PitchSlide, runs);
    // The shift puts the operand's top bit into the sign, so 0x80 and above slide down: 0xFE over
    // 2 ticks gives a step of -0x01000000.
    if (runs)
        c.channel.pitchSlide = {.step = (c.operand[1] << 24) / c.operand[0], .ticks = c.operand[0]};
}

void portamento(const SequenceCommand& c)
{
    c.channel.portamentoTime = c.operand[0];
    c.channel.slides.set(ChannelSlide::Portamento, c.operand[0] != 0);
}

void setVolume(const SequenceCommand& c, s32 volume)
{
    c.channel.volume = volume;
    c.channel.requests.set(ChannelRequest::Volume);
    // A slide or swell left running would go on to move the volume that was just set.
    c.channel.slides.clear({ChannelSlide::VolumeSlide, ChannelSlide::Swell});
}

void slideVolume(const SequenceCommand& c)
{
    const s32 distance = (c.operand[1] << 24) - c.channel.volume;
    // With no time or no distance the command is ignored, and a slide already under way goes on.
    if (c.operand[0] == 0 || distance == 0)
        return;
    // From 0x40000000 to an operand of 0x60 in 16 ticks, the step is 0x02000000. A swell would
    // move the same volume, so it ends here.
    c.channel.volumeSlide = {.step = distance / c.operand[0], .ticks = c.operand[0]};
    c.channel.slides.set(ChannelSlide::VolumeSlide);
    c.channel.slides.clear(ChannelSlide::Swell);
}

void swell(const SequenceCommand& c)
{
    const auto [from, ticks, to] = c.operand;
    const bool runs = ticks != 0 && from != to;
    c.channel.slides.set(ChannelSlide::Swell, runs);
    // From 32 to 64 in 8 ticks gives a step of 0x04000000 and an anchor of 0x2000, the starting
    // volume in 8.8 form.
    if (runs)
        c.channel.swell = {.step = ((to - from) << 24) / ticks, .ticks = ticks, .anchor = wrap16(from << 8)};
}

void setPan(const SequenceCommand& c, s32 pan)
{
    c.channel.pan = wrap16(pan);
    // A voice has no pan register, only left and right volumes, so a new pan goes out as a volume
    // change.
    c.channel.requests.set(ChannelRequest::Volume);
}

void slidePan(const SequenceCommand& c)
{
    const s32 target = c.signedOperand(1) << 8;
    // The low byte of the present pan is left out, so a pan of 0x4080 with a target of 0x4000
    // counts as already there.
    const s32 distance = target - (c.channel.pan >> 8 << 8);
    if (c.operand[0] == 0 || distance == 0)
        return;
    // The game as released ends on the distance, not on the target.
    const s16 last = wrap16(c.driver.fixes.panSlidesEndOnTarget ? target : distance);
    // From 0x4000 to an operand of 0x60 in 32 ticks, the step is 0x100. The anchor is 0x6000 with
    // the setting on, and 0x2000 with it off.
    c.channel.panSlide = {.step = distance / c.operand[0], .ticks = c.operand[0], .anchor = last};
    c.channel.slides.set(ChannelSlide::PanSlide);
}

using Op = SequenceOp;
using C = const SequenceCommand&;

// The masks in `AddVolume` and `AddPan` keep the sum positive and let large operands subtract:
// 0xFF takes a pan of 0x4000 to 0x3F00. They wrap instead of stopping at the end, so 0x7F00 plus 1
// gives a pan of 0.
constexpr SequenceCommandRow kRows[] = {
    {Op::FineTune, fineTune},
    {Op::AddFineTune, [](C c) { addFineTune(c, c.signedOperand(0) * 32); }},
    {Op::AddFinerTune, [](C c) { addFineTune(c, c.signedOperand(0) * 8); }},
    {Op::AddTuneWord, [](C c) { addFineTune(c, c.operand[0] << 8 | c.operand[1]); }},
    {Op::SlidePitch, slidePitch},
    {Op::ToggleEndlessSlide, [](C c) { c.channel.slides.toggle(ChannelSlide::EndlessPitchSlide); }},
    {Op::Portamento, portamento},
    {Op::PitchSlideOff, [](C c) { c.channel.slides.clear(ChannelSlide::PitchSlide); }},
    {Op::Volume, [](C c) { setVolume(c, c.operand[0] << 24); }},
    {Op::AddVolume, [](C c) { setVolume(c, (c.channel.volume + (c.operand[0] << 24)) & 0x7FFFFFFF); }},
    {Op::SlideVolume, slideVolume},
    {Op::Pan, [](C c) { setPan(c, c.operand[0] << 8); }},
    {Op::AddPan, [](C c) { setPan(c, (c.channel.pan + (c.operand[0] << 8)) & 0x7FFF); }},
    {Op::SlidePan, slidePan},
    {Op::Swell, swell},
};

} // namespace

std::span<const SequenceCommandRow> pitchVolumePanCommands()
{
    return kRows;
}

} // namespace corvath
