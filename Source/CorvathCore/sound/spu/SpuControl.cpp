/*
 * Carries out sound driver requests as sequences of register writes to the Spu, in an order that
 * keeps it quiet while things change. Single fields are changed by reading a register back and
 * writing it whole. The presets and the initial block come from tables_, and reverbMode_ remembers
 * the chosen preset, which later delay changes start from.
 */
#include "sound/spu/SpuControl.h"

#include "sound/spu/Spu.h"

#include <algorithm>

namespace corvath {

using namespace spu;

namespace {

enum TransferMode : u32 { kTransferStopped = 0, kManualWrite = 1, kBlockWrite = 2 };

constexpr size_t kLongestTransfer = 0x7EFF0;
constexpr u32 kAllVoices = 0xFFFFFF;
constexpr s32 kNormalTransfers = 4;
constexpr s32 kEnabledAndUnmuted = 0xC000;
constexpr s32 kFixedVolumeMask = 0x7FFF;
constexpr s32 kEchoScale = 127;

} // namespace

void SpuControl::write(u32 offset, s32 value)
{
    // The cast keeps the low 16 bits, so a negative value arrives in two's complement: -1 as
    // 0xFFFF.
    spu_.writeSpuRegister(offset, static_cast<u16>(value));
}

void SpuControl::writeField(u32 offset, BitRange field, u32 value)
{
    // Relies on the register reading back what was last written, as the control register does; the
    // other fields would be lost otherwise.
    write(offset, field.with(spu_.readSpuRegister(offset), value));
}

void SpuControl::writeVoiceMask(Register mask, u32 voices)
{
    write(mask, static_cast<u16>(voices));
    write(mask + kHighVoices, static_cast<u16>(voices >> 16));
}

void SpuControl::initSpu()
{
    silenceOutputs();
    parkVoices();
    // Written whole, so this also resets the control fields that earlier steps touched.
    write(kControl, kEnabledAndUnmuted);
    // Only the start address is set here; the preset's other registers wait for setReverbMode.
    write(kReverbStart, tables_.reverbPresets[0].start);
    reverbMode_ = 0;
}

void SpuControl::silenceOutputs()
{
    for (const Register offset : {kMainVolumeLeft, kMainVolumeRight, kControl, kMainVolumeLeft, kMainVolumeRight})
        write(offset, 0);
    write(kTransferControl, kNormalTransfers);
    setReverbDepth(0, 0);
    writeVoiceMask(kKeyOff, ~u32{0});
    for (const Register mask : {kReverbEnable, kPitchModulationEnable, kNoiseEnable})
        writeVoiceMask(mask, 0);
    for (const Register offset : {kCdVolumeLeft, kCdVolumeRight, kExternalVolumeLeft, kExternalVolumeRight})
        write(offset, 0);
}

/// A voice never stops reading, so each is sent to the initial block.
void SpuControl::parkVoices()
{
    // The address must go first, since each data word lands at it and moves it on by two bytes.
    write(kTransferAddress, kInitialBlockAddress / kSoundRamUnit);
    for (const u16 word : tables_.initialBlock)
        write(kTransferData, word);
    writeField(kControl, kTransferMode, kManualWrite);
    writeField(kControl, kTransferMode, kTransferStopped);

    for (u32 voice = 0; voice < kSpuVoiceCount; ++voice) {
        write(voiceRegister(voice, kVolumeLeft), 0);
        write(voiceRegister(voice, kVolumeRight), 0);
        write(voiceRegister(voice, kPitch), 0x3FFF);
        write(voiceRegister(voice, kStartAddress), kInitialBlockAddress / kSoundRamUnit);
        write(voiceRegister(voice, kAdsrLow), 0);
        write(voiceRegister(voice, kAdsrHigh), 0);
    }
    // Keying on sends each voice to the start address just set, so this must follow the loop.
    // Keying off then releases them, with their volumes already at 0.
    writeVoiceMask(kKeyOn, kAllVoices);
    writeVoiceMask(kKeyOff, kAllVoices);
}

void SpuControl::disableSpuInterrupt()
{
    writeField(kControl, kInterruptEnable, 0);
}

void SpuControl::setCommonAttributes(const CommonAttributes& attributes)
{
    const auto mask = attributes.mask;
    // Without its top bit the value sets a fixed volume and cannot start a sweep. The sign
    // survives: -1 becomes 0x7FFF, which the Spu doubles to a level of -2.
    if (mask.has(CommonAttribute::MainVolumeLeft))
        write(kMainVolumeLeft, attributes.mainVolumeLeft & kFixedVolumeMask);
    if (mask.has(CommonAttribute::MainVolumeRight))
        write(kMainVolumeRight, attributes.mainVolumeRight & kFixedVolumeMask);
    if (mask.has(CommonAttribute::CdVolumeLeft))
        write(kCdVolumeLeft, attributes.cdVolumeLeft);
    if (mask.has(CommonAttribute::CdVolumeRight))
        write(kCdVolumeRight, attributes.cdVolumeRight);
    if (mask.has(CommonAttribute::CdReverb))
        writeField(kControl, kCdIntoReverb, attributes.cdReverb);
    if (mask.has(CommonAttribute::CdEnable))
        writeField(kControl, kCdInputOn, attributes.cdEnable);
}

void SpuControl::setReverbMode(u32 mode)
{
    // Reverb writes to sound RAM pause while the registers are a mixture of two presets, and
    // resume below only if they were on before.
    const bool wasWriting = kReverbWrites.of(spu_.readSpuRegister(kControl));
    if (wasWriting)
        writeField(kControl, kReverbWrites, 0);
    // The depth stays at 0 afterwards, so a caller that wants to hear the new mode must set it
    // again.
    setReverbDepth(0, 0);

    // The mode has to be the index of a preset.
    const ReverbPreset& preset = tables_.reverbPresets[mode];
    for (u32 index = 0; index < kReverbRegisterCount; ++index)
        writeReverb(index, preset.registers[index]);
    write(kReverbStart, preset.start);

    if (wasWriting)
        enableReverb();
    reverbMode_ = mode;
}

void SpuControl::setReverbDepth(s16 left, s16 right)
{
    write(kReverbVolumeLeft, left);
    write(kReverbVolumeRight, right);
}

void SpuControl::setReverbDelay(s32 delay)
{
    if (!inEchoMode())
        return;
    const auto& preset = tables_.reverbPresets[reverbMode_].registers;
    // A delay of 127 gives 8,192 and 4,096; 64 gives 4,128 and 2,064, rounded down.
    const s32 whole = delay * 8192 / kEchoScale;
    const s32 half = delay * 4096 / kEchoScale;
    // All six values start from the preset, not from what the registers hold, so repeated calls do
    // not add up.
    writeReverb(kSameSidePair, whole - preset[kAllPass1Offset]);
    writeReverb(kSameSidePair + 1, half - preset[kAllPass2Offset]);
    writeReverb(kComb1Pair, half + preset[kComb1Pair + 1]);
    writeReverb(kSameSideSourcePair, half + preset[kSameSideSourcePair + 1]);
    writeReverb(kAllPass1Pair, half + preset[kAllPass2Pair]);
    writeReverb(kAllPass1Pair + 1, half + preset[kAllPass2Pair + 1]);
}

void SpuControl::setReverbFeedback(s32 feedback)
{
    // Other modes keep the preset's wall volume. In an echo mode, feedback 64 writes 16,642 and
    // 127 writes 33,024, which still fits in 16 bits.
    if (inEchoMode())
        writeReverb(kWallVolume, feedback * 0x8100 / kEchoScale);
}

void SpuControl::enableReverb()
{
    writeField(kControl, kReverbWrites, 1);
}

void SpuControl::setNoiseClock(s32 clock)
{
    // Out-of-range clocks go to the nearest end, 70 to 63 and -1 to 0, before the cast could make
    // a negative one huge.
    writeField(kControl, kNoiseClock, static_cast<u32>(std::clamp(clock, 0, 63)));
}

void SpuControl::transferToSoundRam(u32 address, ByteSpan data)
{
    // The register counts units, so an address between two units is rounded down.
    write(kTransferAddress, static_cast<s32>(address / kSoundRamUnit));
    writeField(kControl, kTransferMode, kBlockWrite);
    // Data beyond the limit is dropped without notice. A transfer of full length from 0x1010 ends
    // exactly at the end of sound RAM; from a higher address it wraps to the start.
    spu_.writeSpuRam(data.first(std::min(data.size(), kLongestTransfer)));
    writeField(kControl, kTransferMode, kTransferStopped);
}

u16 SpuControl::voiceEnvelopeLevel(u32 voice) const
{
    // The Spu answers this from the voice itself, so it is the present level of the ramp.
    return spu_.readSpuRegister(voiceRegister(voice, kEnvelopeLevel));
}

} // namespace corvath
