/*
 * Takes register and sound RAM writes and passes them to the voices, the reverb, the main volumes
 * or the transfer address, all held in one SpuState. Reads give back the last value written,
 * except where a voice or the status register has a value of its own. CD audio waits in a ring of
 * stereo frames that pushCdAudio fills.
 */
#include "sound/spu/Spu.h"

#include "sound/spu/SpuState.h"

namespace corvath {

using namespace spu;

namespace {

constexpr u32 kVoiceRegistersEnd = kSpuVoiceCount * kVoiceStride;
constexpr u32 kReverbRegistersEnd = kFirstReverbRegister + 2 * kReverbRegisterCount;

// Mask bits from 24 up have no voice and are ignored, so callers may pass all ones.
void keyVoices(SpuState& state, u32 mask, void (SpuVoice::*key)())
{
    for (u32 voice = 0; voice < kSpuVoiceCount; ++voice) {
        if ((mask >> voice) & 1)
            (state.voices[voice].*key)();
    }
}

u32 endFlags(const SpuState& state)
{
    u32 mask = 0;
    for (u32 voice = 0; voice < kSpuVoiceCount; ++voice)
        mask |= u32{state.voices[voice].ended()} << voice;
    return mask;
}

} // namespace

Spu::Spu() : state_(std::make_unique<SpuState>())
{
    state_->voiceGains.fill(kUnityGain);
}

// Defined here because deleting the state needs the full SpuState, which the header only declares.
Spu::~Spu() = default;

void Spu::writeSpuRegister(u32 offset, u16 value)
{
    SpuState& state = *state_;
    offset &= SpuState::kOffsetMask;
    // Every write is stored, even one acted on below. Registers that no case names take effect
    // through this copy alone, and the status is derived from the control value in it.
    state.mirror[offset / 2] = value;

    if (offset < kVoiceRegistersEnd)
        return state.voices[offset / kVoiceStride].write(static_cast<VoiceRegister>(offset % kVoiceStride), value);
    if (offset >= kFirstReverbRegister && offset < kReverbRegistersEnd)
        return state.reverb.setRegister((offset - kFirstReverbRegister) / 2, value);

    switch (offset) {
    case kMainVolumeLeft: state.mainVolume[0].write(value); break;
    case kMainVolumeRight: state.mainVolume[1].write(value); break;
    case kKeyOn: keyVoices(state, value, &SpuVoice::keyOn); break;
    // The second register of the pair begins at voice 16: its bit 0 keys that voice.
    case kKeyOn + kHighVoices: keyVoices(state, u32{value} << 16, &SpuVoice::keyOn); break;
    case kKeyOff: keyVoices(state, value, &SpuVoice::keyOff); break;
    case kKeyOff + kHighVoices: keyVoices(state, u32{value} << 16, &SpuVoice::keyOff); break;
    case kReverbStart: state.reverb.setStart(value); break;
    // Kept in bytes. The largest value, 0xFFFF, gives 0x7FFF8, so the address stays inside sound
    // RAM, as writeSpuRam needs.
    case kTransferAddress: state.transferAddress = value * kSoundRamUnit; break;
    // Low byte first. The qualified call goes to this class's own writeSpuRam, even if a derived
    // class overrides it.
    case kTransferData: Spu::writeSpuRam(std::array{static_cast<u8>(value), static_cast<u8>(value >> 8)}); break;
    }
}

u16 Spu::readSpuRegister(u32 offset) const
{
    const SpuState& state = *state_;
    offset &= SpuState::kOffsetMask;
    // These two registers can change while a voice plays, so the voice is asked instead of the
    // mirror.
    if (offset < kVoiceRegistersEnd) {
        const SpuVoice& voice = state.voices[offset / kVoiceStride];
        if (offset % kVoiceStride == kEnvelopeLevel)
            return static_cast<u16>(voice.envelopeLevel());
        if (offset % kVoiceStride == kRepeatAddress)
            return voice.repeatAddress();
    }

    switch (offset) {
    case kEndFlags: return static_cast<u16>(endFlags(state));
    case kEndFlags + kHighVoices: return static_cast<u16>(endFlags(state) >> 16);
    case kStatus: return static_cast<u16>(kStatusBits.of(state.written(kControl)));
    default: return state.written(offset);
    }
}

void Spu::writeSpuRam(ByteSpan bytes)
{
    u32& address = state_->transferAddress;
    while (!bytes.empty()) {
        // Each pass stops at the end of sound RAM: 16 bytes sent to 0x7FFF8 put 8 there and 8 at
        // address 0.
        const size_t length = std::min<size_t>(bytes.size(), kSoundRamSize - address);
        std::copy_n(bytes.begin(), length, &state_->ram[address]);
        address = (address + length) % kSoundRamSize;
        bytes = bytes.subspan(length);
    }
}

size_t Spu::pushCdAudio(std::span<const s16> samples)
{
    CdInput& cd = state_->cd;
    // Counts frames, so an odd last sample is dropped. What does not fit is not queued, and the
    // caller must offer it again.
    const size_t taken = std::min(kCdInputFrames - cd.queued, samples.size() / 2);
    for (size_t frame = 0; frame < taken; ++frame)
        cd.frames[(cd.readIndex + cd.queued++) % kCdInputFrames] = {samples[2 * frame], samples[2 * frame + 1]};
    return taken;
}

size_t Spu::cdAudioQueued() const
{
    return state_->cd.queued;
}

void Spu::clearCdAudio()
{
    // The read index can stay where it is, because the next push writes from there.
    state_->cd.queued = 0;
}

void Spu::setVoiceGain(u32 voice, s32 gain)
{
    if (voice < kSpuVoiceCount)
        state_->voiceGains[voice] = std::clamp(gain, 0, kUnityGain);
}

void Spu::setCdGain(s32 gain)
{
    state_->cd.gain = std::clamp(gain, 0, kUnityGain);
}

} // namespace corvath
