// The driver as a whole: its reset, its tick, its output controls and its banks.
#include "sound/driver/SoundDriverState.h"

namespace corvath {

namespace {

/// The game keeps this stretch of sound RAM from the banks.
constexpr u32 kReservedAddress = 0x10000;
constexpr u32 kReservedSize = 8192;

constexpr u8 kFirstEffectVoice = 8;
constexpr u8 kInitialReverbType = 4;

/// An envelope whose sustain and release never move.
constexpr s32 kStandingAdsrHigh = 0x1FDF;
constexpr u32 kStandingAttack = 0x7F;

void setUpEffectPlayer(SoundDriverState& driver)
{
    SongPlayer& player = driver.effects;
    player.inUse = player.effectPlayer = true;
    player.channelCount = kEffectChannelCount;
    for (u8 index = 0; index < kEffectChannelCount; ++index) {
        SoundChannel& channel = player.allChannels[index];
        channel.index = index;
        // Song tracks use the voice one below their index, so tracks from 9 up share voices with
        // the effects. The Effect priority set below outranks theirs.
        channel.voice = kFirstEffectVoice + index;
        channel.priority = VoicePriority::Effect;
    }
    driver.activePlayers.append(&player);
}

void reset(SoundDriverState& driver)
{
    driver.spu.initSpu();
    driver.spu.disableSpuInterrupt();
    // Reserved before any bank can be loaded, so that the allocator does not hand out 0x10000 to
    // 0x11FFF.
    driver.ram.allocateAt(kReservedSize, kReservedAddress);
    driver.output.resetVolumes();
    setUpEffectPlayer(driver);
    driver.output.setReverb({.type = kInitialReverbType});
    driver.spu.enableReverb();
    driver.output.flushTransfers();
}

// Registers are written first, with the values that the previous tick worked out, while key-offs
// go out at the end of the tick that asks for them.
void runTick(SoundDriverState& driver)
{
    // True at every second tick, so the output's fades move at half the driver's rate.
    if (driver.tickCount++ % 2 == 1)
        driver.output.stepFades();
    driver.voices.writeRegisters(driver.spu);
    for (SongPlayer* player : driver.activePlayers) {
        if (player->playing)
            songTick(driver, *player);
    }
    // A second pass, so that the events of all players are done before any voice is updated.
    // `playing` is tested again because songTick may have stopped the player.
    for (SongPlayer* player : driver.activePlayers) {
        if (player->playing)
            updateVoices(driver, *player);
    }
    driver.voices.writeKeyOffs(driver.spu);
}

// Finds a slot before it allocates, so a full table costs no sound RAM. An address of 0 means that
// the allocation failed, and the slot is then still unused.
BankSlot* loadIntoFreeSlot(SoundDriverState& driver, const InstrumentBank& bank, BankPlacement placement, bool flagged)
{
    const auto slot = std::ranges::find(driver.bankSlots, false, &BankSlot::inUse);
    if (slot == driver.bankSlots.end())
        return nullptr;
    // A bank address of 0 names no place, so Preferred then allocates anywhere, while OwnAddress
    // still asks for the bank's address.
    const bool anywhere =
        placement == BankPlacement::Anywhere || (placement == BankPlacement::Preferred && bank.address == 0);
    const u32 address =
        anywhere ? driver.ram.allocate(bank.samples.size()) : driver.ram.allocateAt(bank.samples.size(), bank.address);
    if (address == 0)
        return nullptr;

    driver.output.queueTransfer(address, bank.samples);
    *slot = {.id = bank.id, .address = address, .inUse = true, .flagged = flagged};
    // Instruments beyond kMaxInstruments are dropped; when there are fewer, the rest keep the
    // defaults from the assignment above.
    std::copy_n(bank.instruments.begin(), std::min(bank.instruments.size(), kMaxInstruments),
                slot->instruments.begin());
    // Keeps the banks in loading order, on which findBank and bankForChannel depend.
    driver.banks.append(&*slot);
    driver.output.flushTransfers();
    return &*slot;
}

} // namespace

SoundDriver createSoundDriver(Spu& spu, const DriverTables& tables, SoundDriverFixes fixes)
{
    auto state = std::make_unique<SoundDriverState>(spu, tables, fixes);
    reset(*state);
    return SoundDriver(std::move(state));
}

// These are defined here and not in the header, where SoundDriverState is only declared:
// unique_ptr needs the complete type to destroy it.
SoundDriver::SoundDriver(std::unique_ptr<SoundDriverState> state) : state_(std::move(state)) {}
SoundDriver::SoundDriver(SoundDriver&&) noexcept = default;
SoundDriver& SoundDriver::operator=(SoundDriver&&) noexcept = default;
SoundDriver::~SoundDriver() = default;

void SoundDriver::tick()
{
    if (!state_->paused)
        runTick(*state_);
    // Also runs while paused, so a queued transfer does not have to wait for resume.
    state_->output.flushTransfers();
}

// Writes only to the sound unit. The channels keep their own values, and tick leaves the players
// alone while `paused` is set, so nothing moves on in the meantime.
void SoundDriver::pause()
{
    state_->paused = true;
    for (u32 voice = 0; voice < kSpuVoiceCount; ++voice) {
        for (const spu::VoiceRegister which : {spu::kVolumeLeft, spu::kVolumeRight, spu::kPitch})
            state_->spu.write(voiceRegister(voice, which), 0);
        state_->spu.write(voiceRegister(voice, spu::kAdsrHigh), kStandingAdsrHigh);
        state_->spu.writeField(voiceRegister(voice, spu::kAdsrLow), spu::kAttackRate, kStandingAttack);
    }
}

void SoundDriver::resume()
{
    // Marks just what pause has overwritten: volume, pitch and envelope. The next tick then writes
    // the channels' values back.
    state_->voices.markAllOwners({VoiceChange::Volume, VoiceChange::Pitch, VoiceChange::WholeEnvelope});
    state_->paused = false;
}

void SoundDriver::setFixes(SoundDriverFixes fixes)
{
    state_->fixes = fixes;
}

void SoundDriver::setCdVolume(s32 volume, s32 ticks)
{
    state_->output.setCdVolume(volume, ticks);
}

void SoundDriver::setOutputMode(OutputMode mode)
{
    state_->output.setMode(mode);
    // The mode affects how volumes are worked out, so every channel must do so again, even one
    // whose own volume has not changed.
    for (SongPlayer* player : state_->activePlayers)
        player->requestOfAll(ChannelRequest::Volume);
}

OutputMode SoundDriver::outputMode() const
{
    // Relies on the two inverted modes being the last in the enum, with RightInverted first.
    return std::min(state_->output.mode(), OutputMode::RightInverted);
}

VolumeGroup SoundDriver::voiceGroup(u32 voice) const
{
    return state_->voices.group(voice);
}

BankSlot* SoundDriver::loadBank(const InstrumentBank& bank, BankPlacement placement)
{
    return loadIntoFreeSlot(*state_, bank, placement, false);
}

BankSlot* SoundDriver::loadBankFlagged(const InstrumentBank& bank, BankPlacement placement)
{
    return loadIntoFreeSlot(*state_, bank, placement, true);
}

BankSlot* SoundDriver::loadBankOnce(const InstrumentBank& bank, BankPlacement placement)
{
    return findBank(bank.id) ? nullptr : loadBank(bank, placement);
}

void SoundDriver::unloadBank(BankSlot& slot)
{
    // A slot that is not in the list is left alone, so unloading it twice does not release its
    // sound RAM twice.
    if (!state_->banks.remove(&slot))
        return;
    state_->ram.release(slot.address);
    slot.inUse = false;
}

BankSlot* SoundDriver::findBank(u16 id) const
{
    return state_->findBank(id);
}

// When two loaded banks share an id, the one loaded first is found.
BankSlot* SoundDriverState::findBank(u16 id) const
{
    const auto found = std::ranges::find(banks, id, &BankSlot::id);
    return found == banks.end() ? nullptr : *found;
}

// Falls back to the bank that was loaded first, so the result is null only when no bank is loaded.
BankSlot* SoundDriverState::bankForChannel(u16 id) const
{
    BankSlot* named = findBank(id);
    return named || banks.empty() ? named : banks.front();
}

} // namespace corvath
