// Sound effects on the eight channels, each a pair of voices, and the sound bank of the gear battles.
#include "fieldscript/instructions/SoundEffects.h"

#include "base/NoticeSet.h"
#include "fieldscript/run/Instruction.h"
#include "sound/GameSoundService.h"

namespace corvath {

namespace {

// Turns script operands into calls on the sound service, with each channel standing for two
// neighbouring effect slots. The service may be absent; that alone raises no fault, and the script
// runs on in silence. Instructions that start a sound first stop what the channel's pair was
// playing, while those that alter volume or pan go through changeChannel, which checks the channel
// and moves the script on. A sound bank is loaded in two steps, a read and then an upload, both
// behind one opcode.
constexpr s32 kChannelCount = 8;
constexpr s32 kScriptChannel = 3;
constexpr s32 kFullVolume = 127;
constexpr s32 kCentrePan = 64;

constexpr s32 voicePairOf(s32 channel)
{
    // Channel 3 gives slot 6. Only the low three bits count, so 11 gives 6 as well; this masking
    // needs a channel count that is a power of two.
    return 2 * (channel & (kChannelCount - 1));
}

void playSound(Instruction& in)
{
    playEffectOnChannel(in.state, in.value(0), kScriptChannel);
    in.next();
}

void playSoundOnChannel(Instruction& in)
{
    // The sound is read in a statement of its own, because C++ leaves the order in which arguments
    // are evaluated open.
    const s32 sound = in.value(0);
    playEffectOnChannel(in.state, sound, in.value(1));
    in.next();
}

/// These two start even a sound of 0.
template <bool NamesChannel>
void playSoundPanned(Instruction& in)
{
    const s32 sound = in.value(0);
    const u16 pan = in.bits(1);
    const u16 volume = in.bits(2);
    // The fourth operand is read only for the opcode that names a channel.
    const s32 pair = voicePairOf(NamesChannel ? in.value(3) : kScriptChannel);
    if (GameSoundService* const service = in.state.links.soundService) {
        service->stopEffectSlot(pair);
        // The script gives the pan before the volume, but the service takes the volume first.
        service->playEffectInSlotWith(pair, sound, volume, pan);
    }
    in.next();
}

/// Calls `change` with the voice pair of the second operand's channel. Two numbers that name no channel are
/// passed over.
template <typename Change>
void changeChannel(Instruction& in, Change change)
{
    const s32 channel = in.value(1);
    // Bit 7 is dropped, so 0x83 means channel 3, while a fault reports the number as the script
    // gave it.
    const s32 number = channel & 0x7F;
    if (number >= kChannelCount && number != 12 && number != 30)
        return in.fault(FieldFault::IndexPastTable, channel);
    // The numbers 12 and 30 get this far without a fault, but must not reach voicePairOf, which
    // would fold them onto real channels.
    if (number < kChannelCount && in.state.links.soundService)
        change(*in.state.links.soundService, voicePairOf(number));
    in.next();
}

void setSoundChannelVolume(Instruction& in)
{
    const s32 volume = in.value(0);
    changeChannel(in, [&](GameSoundService& service, s32 pair) { service.setSlotVolume(pair, volume); });
}

void setSoundChannelPan(Instruction& in)
{
    const s32 pan = in.value(0);
    changeChannel(in, [&](GameSoundService& service, s32 pair) { service.setSlotPan(pair, pan); });
}

void fadeSoundChannel(Instruction& in)
{
    // The channel is the middle operand and is read by changeChannel, hence the step from 0 to 2.
    const s32 volume = in.value(0);
    const s32 ticks = in.value(2);
    changeChannel(in, [&](GameSoundService& service, s32 pair) { service.fadeSlotVolume(pair, volume, ticks); });
}

void waitSoundChannels(Instruction& in)
{
    constexpr int kFirstEffectVoice = 8;
    // Bit 0 of the operand stands for voice 8, so a mask of 3 becomes 0x300 and waits for voices 8
    // and 9.
    const u32 awaited = static_cast<u32>(in.value(0)) << kFirstEffectVoice;
    const GameSoundService* const service = in.state.links.soundService;
    in.yield();
    // Without a service the wait is over at once, or the script would hang here. A mask of 0 also
    // passes.
    in.waitUntil(!service || (service->effectVoices() & awaited) == 0);
}

void setSoundListener(Instruction& in)
{
    in.state.sounds.soundListener = static_cast<SoundListener>(in.bits(0));
    in.next();
}

void setAmbientKeepMask(Instruction& in)
{
    in.state.sounds.soundKeepMask = in.bits(0);
    in.next();
}

void setAmbientSoundRange(Instruction& in)
{
    in.state.sounds.soundRange = in.signedBits(0);
    in.next();
}

void uploadSoundBank(Instruction& in)
{
    GameSoundService* const service = in.state.links.soundService;
    if (service && !service->loadHeldBank())
        return in.fault(FieldFault::SoundBankUpload);
    // After a successful upload the script gives up the rest of its turn and goes on behind this
    // instruction.
    in.yield();
    in.next();
}

struct BankFile {
    s32 directory, file;
};

/// Bit 7 picks a bank of the battles' own rather than one of the songs'.
BankFile bankFileOf(s32 number)
{
    // Number 0x85 gives file 36 of directory 45, and number 5 gives file 7 of directory 28.
    return number & 0x80 ? BankFile{45, (number & 0x7F) + 31} : BankFile{28, number + 2};
}

/// In any other slot the released game would unload no bank, or one that the music still uses.
void readSoundBank(Instruction& in)
{
    constexpr s32 kGearBattleSlot = 3;
    const FieldLinks& links = in.state.links;
    if (const s32 slot = in.value(1); slot != kGearBattleSlot) {
        // The bank is skipped only if there is somewhere to report it and the report is accepted;
        // otherwise the script faults.
        if (!links.notices || !links.notices->report("a sound bank outside the gear battles' slot"))
            return in.fault(FieldFault::SoundBankSlot, slot);
        return in.next();
    }
    const auto [directory, file] = bankFileOf(in.value(2));
    // The fault carries both numbers, the directory in the upper half: directory 28 and file 7
    // give 0x001C0007.
    if (links.soundService && !links.soundService->readExtraBank(directory, file))
        return in.fault(FieldFault::SoundBankUnreadable, directory << 16 | file);
    in.next();
}

void loadSoundBank(Instruction& in)
{
    constexpr u8 kUpload = 1;
    // Any byte other than 1 means reading.
    in.byte(0) == kUpload ? uploadSoundBank(in) : readSoundBank(in);
}

constexpr HandlerRow kRows[] = {
    {Opcode::PlaySound, playSound},
    {Opcode::PlaySoundOnChannel, playSoundOnChannel},
    {Opcode::PlaySoundPanVolume, playSoundPanned<false>},
    {Opcode::PlaySoundEx, playSoundPanned<true>},
    {Opcode::SetSoundChannelVolume, setSoundChannelVolume},
    {Opcode::SetSoundChannelPan, setSoundChannelPan},
    {Opcode::FadeSoundChannel, fadeSoundChannel},
    {Opcode::WaitSoundChannels, waitSoundChannels},
    {Opcode::SetSoundListener, setSoundListener},
    {Opcode::SetAmbientKeepMask, setAmbientKeepMask},
    {Opcode::SetAmbientSoundRange, setAmbientSoundRange},
    {Opcode::LoadSoundBank, loadSoundBank},
};

} // namespace

void playEffectOnChannel(FieldState& state, s32 sound, s32 channel)
{
    GameSoundService* const service = state.links.soundService;
    if (!service)
        return;
    // The stop comes before the test for 0, which is how a sound of 0 silences a channel.
    service->stopEffectSlot(voicePairOf(channel));
    if (sound != 0)
        service->playEffectInSlotWith(voicePairOf(channel), sound, kFullVolume, kCentrePan);
}

HandlerRows soundEffectInstructions()
{
    return kRows;
}

} // namespace corvath
