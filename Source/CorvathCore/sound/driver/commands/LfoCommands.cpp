// The commands of a channel's LFOs. The first three have commands of their own, and each is numbered as its target is.
#include "sound/driver/commands/SequenceCommand.h"

#include <cstdlib>

namespace corvath {
namespace {

// As a fade operand, this value makes the fade commands leave the LFO as it is.
constexpr u8 kNoFade = 255;

/// An LFO's delay operand counts this many driver ticks.
constexpr u16 kLfoDelayUnit = 4;

template <LfoTarget Target>
Lfo& lfoOf(const SequenceCommand& c)
{
    return c.channel.lfos[static_cast<size_t>(Target)];
}

template <LfoTarget Target>
void startLfo(const SequenceCommand& c, u8 form, u16 delay)
{
    const s32 depth = c.signedOperand(1);
    // A rate or depth of 0 does not switch the LFO off; one that is running carries on with its
    // old settings.
    if (c.operand[0] == 0 || depth == 0)
        return;
    Lfo& lfo = lfoOf<Target>(c);
    lfo.setForm(form);
    // Pitch depth is squared with its sign kept, which gives finer steps near zero: 16 becomes 256
    // << 14, and -16 becomes -256 << 14. Even -128 gives only -(1 << 28), so the product fits. The
    // other targets use the depth in proportion.
    lfo.setRateAndDepth(c.operand[0], Target == LfoTarget::Pitch ? depth * std::abs(depth) << 14 : depth << 24);
    lfo.target = Target;
    lfo.delay = delay;
    // Cancels an earlier fade-in, so a fade command has to follow this one to have an effect.
    lfo.fadeStep = Lfo::kFullFade;
    lfo.enabled = true;
    // Restarts only when the form, rate and delay are all set.
    lfo.restart();
}

template <LfoTarget Target>
void triangleLfo(const SequenceCommand& c)
{
    const LfoWaveform waveform = Target == LfoTarget::Volume ? LfoWaveform::Triangle : LfoWaveform::CentredTriangle;
    // An operand of 6 waits for 24 driver ticks. The longest delay, 1020 ticks, fits in 16 bits.
    startLfo<Target>(c, static_cast<u8>(waveform), c.operand[2] * kLfoDelayUnit);
}

template <LfoTarget Target>
void shapedLfo(const SequenceCommand& c)
{
    // The third operand gives the form here instead of the delay, so the LFO starts without one.
    startLfo<Target>(c, c.operand[2], 0);
}

template <LfoTarget Target>
void fadeInLfo(const SequenceCommand& c)
{
    if (c.operand[0] != kNoFade)
        lfoOf<Target>(c).setFadeIn(c.operand[0]);
}

template <LfoTarget Target, bool On>
void switchLfo(const SequenceCommand& c)
{
    // Changes the switch and nothing else: rate, depth and phase are kept, whereas `lfoOn` also
    // restarts.
    lfoOf<Target>(c).enabled = On;
}

Lfo* numberedLfo(const SequenceCommand& c)
{
    // Gives null for a number past the last LFO, and the callers then ignore the command.
    return c.operand[0] < c.channel.lfos.size() ? &c.channel.lfos[c.operand[0]] : nullptr;
}

void selectLfo(const SequenceCommand& c)
{
    Lfo* lfo = numberedLfo(c);
    if (!lfo)
        return;
    // Stored only after the number has been checked, because the rate and delay commands index the
    // LFOs with it unchecked.
    c.channel.selectedLfo = c.operand[0];
    lfo->setForm(c.operand[1]);
    lfo->target = LfoTarget{c.operand[2]};
    // The LFO stays off while the following commands set it up, until `lfoOn` starts it. Any fade
    // and delay from its former use are removed.
    lfo->enabled = false;
    lfo->fadeStep = Lfo::kFullFade;
    lfo->delay = 0;
}

void lfoRateAndDepth(const SequenceCommand& c)
{
    // The depth is a signed 16-bit number, high byte first, in the upper half of the word: 0x12
    // and 0x34 give 0x12340000.
    c.channel.lfos[c.channel.selectedLfo].setRateAndDepth(c.operand[0], c.operand[1] << 24 | c.operand[2] << 16);
}

void lfoDelayAndFade(const SequenceCommand& c)
{
    // Returns before the delay is stored, so that stays unchanged too.
    if (c.operand[1] == kNoFade)
        return;
    Lfo& lfo = c.channel.lfos[c.channel.selectedLfo];
    lfo.delay = c.operand[0] * kLfoDelayUnit;
    lfo.setFadeIn(c.operand[1]);
}

void lfoOn(const SequenceCommand& c)
{
    if (Lfo* lfo = numberedLfo(c)) {
        // Started from the beginning each time, even if it was already running.
        lfo->restart();
        lfo->enabled = true;
    }
}

void lfoOff(const SequenceCommand& c)
{
    if (Lfo* lfo = numberedLfo(c))
        lfo->enabled = false;
}

using Op = SequenceOp;
using C = const SequenceCommand&;

constexpr SequenceCommandRow kRows[] = {
    {Op::VibratoFade, fadeInLfo<LfoTarget::Pitch>},
    {Op::Vibrato, triangleLfo<LfoTarget::Pitch>},
    {Op::ShapedVibrato, shapedLfo<LfoTarget::Pitch>},
    {Op::VibratoOn, switchLfo<LfoTarget::Pitch, true>},
    {Op::VibratoOff, switchLfo<LfoTarget::Pitch, false>},
    {Op::TremoloFade, fadeInLfo<LfoTarget::Volume>},
    {Op::Tremolo, triangleLfo<LfoTarget::Volume>},
    {Op::ShapedTremolo, shapedLfo<LfoTarget::Volume>},
    {Op::TremoloOn, switchLfo<LfoTarget::Volume, true>},
    {Op::TremoloOff, switchLfo<LfoTarget::Volume, false>},
    {Op::AutoPanFade, fadeInLfo<LfoTarget::Pan>},
    {Op::AutoPan, triangleLfo<LfoTarget::Pan>},
    {Op::ShapedAutoPan, shapedLfo<LfoTarget::Pan>},
    {Op::AutoPanOn, switchLfo<LfoTarget::Pan, true>},
    {Op::AutoPanOff, switchLfo<LfoTarget::Pan, false>},
    {Op::SelectLfo, selectLfo},
    {Op::LfoRateAndDepth, lfoRateAndDepth},
    {Op::LfoDelayAndFade, lfoDelayAndFade},
    {Op::LfoOn, lfoOn},
    {Op::LfoOff, lfoOff},
};

} // namespace

std::span<const SequenceCommandRow> lfoCommands()
{
    return kRows;
}

} // namespace corvath
