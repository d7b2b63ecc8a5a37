/*
 * Keeps the main and CD volumes, the reverb and the queue of sound RAM transfers, and passes them
 * to the sound unit. Volume changes gather in one set of attributes that stepFades sends and then
 * unmasks. Reverb changes go out directly, except that a new type must first have its area zeroed:
 * setReverb queues the first chunk, and flushTransfers queues each following one until the
 * settings can be sent.
 */
#include "sound/driver/OutputStage.h"

namespace corvath {

namespace {

constexpr s32 kFullCdVolume = 0x7FFF;
constexpr u32 kClearingChunk = 2048;

/// As long as the last chunk can be.
constexpr std::array<u8, 2112> kZeros{};

s16 invertedIf(bool inverted, s32 volume)
{
    return wrap16(inverted ? -volume : volume);
}

} // namespace

void OutputStage::resetVolumes()
{
    using enum CommonAttribute;
    sendReverbDepth();
    spu_.setCommonAttributes(
        {.mask = {MainVolumeLeft, MainVolumeRight, CdVolumeLeft, CdVolumeRight, CdReverb, CdEnable}, .cdEnable = true});
    master_ = Fade::at(kFullMasterVolume);
    cd_ = Fade::at(kFullCdVolume);
    refreshMainVolume();
    refreshCdVolume();
}

void OutputStage::refreshMainVolume()
{
    attributes_.mainVolumeLeft = invertedIf(mode_ == OutputMode::LeftInverted, master_.whole());
    attributes_.mainVolumeRight = invertedIf(mode_ == OutputMode::RightInverted, master_.whole());
    attributes_.mask.set({CommonAttribute::MainVolumeLeft, CommonAttribute::MainVolumeRight});
}

void OutputStage::refreshCdVolume()
{
    attributes_.cdVolumeLeft = attributes_.cdVolumeRight = wrap16(cd_.whole());
    attributes_.mask.set({CommonAttribute::CdVolumeLeft, CommonAttribute::CdVolumeRight});
}

void OutputStage::stepFades()
{
    if (master_.advance())
        refreshMainVolume();
    if (cd_.advance())
        refreshCdVolume();
    spu_.setCommonAttributes(attributes_);
    attributes_.mask = {};
}

void OutputStage::setCdVolume(s32 volume, s32 ticks)
{
    cd_.slideCoarsely(volume, ticks);
    // With no ticks the fade is already at its target, so advance will report no movement and the
    // new volume has to be marked here.
    if (ticks == 0)
        refreshCdVolume();
}

void OutputStage::setMode(OutputMode mode)
{
    // A value above the last mode falls back to mono.
    mode_ = mode <= OutputMode::LeftInverted ? mode : OutputMode::Mono;
    refreshMainVolume();
    refreshCdVolume();
    sendReverbDepth();
}

void OutputStage::setReverb(ReverbSettings wanted)
{
    if (wanted.type >= kReverbTypeCount)
        return;
    u32 size = tables_.reverbAreaSizes[wanted.type];
    // A type that is already running keeps its area. Otherwise the area is moved, and if there is
    // no room the reverb becomes type 0 with nothing to clear.
    if ((wanted.type == 0 || wanted.type != spu_.reverbMode()) && !moveReverbArea(size)) {
        // What lies there is a bank's, and must not be zeroed.
        wanted.type = 0;
        size = 0;
    }
    reverb_ = wanted.type == 0 ? ReverbSettings{} : wanted;
    refreshMainVolume();
    refreshCdVolume();
    if (reverb_.type == spu_.reverbMode())
        return sendReverbSettings();

    // The depth stays at 0 while the area is being zeroed; sendReverbSettings restores it after
    // the last chunk.
    spu_.setReverbDepth(0, 0);
    spu_.setReverbMode(reverb_.type);
    clearingCursor_ = reverbArea_;
    clearingLeft_ = size;
    clearNextReverbChunk();
}

bool OutputStage::moveReverbArea(u32 size)
{
    // Released first, so that the new area may overlap the old one. Both end at the top of sound
    // RAM.
    ram_.release(reverbArea_);
    reverbArea_ = ram_.allocateAt(size, s64{kSoundRamSize} - size);
    return reverbArea_ != 0;
}

void OutputStage::clearNextReverbChunk()
{
    if (clearingLeft_ == 0)
        return sendReverbSettings();
    // A remainder of up to 2112 bytes goes in one piece, which avoids a tiny last transfer: 4160
    // bytes go as 2048 and 2112.
    const u32 length = clearingLeft_ <= kZeros.size() ? clearingLeft_ : kClearingChunk;
    transfers_.append({clearingCursor_, std::span(kZeros).first(length), true});
    clearingCursor_ += length;
    clearingLeft_ -= length;
}

/// The reverb is inverted on the side where the main volume is not.
void OutputStage::sendReverbDepth()
{
    spu_.setReverbDepth(invertedIf(mode_ == OutputMode::RightInverted, reverb_.depth),
                        invertedIf(mode_ == OutputMode::LeftInverted, reverb_.depth));
}

void OutputStage::sendReverbSettings()
{
    sendReverbDepth();
    spu_.setReverbDelay(reverb_.delay);
    spu_.setReverbFeedback(reverb_.feedback);
}

void OutputStage::flushTransfers()
{
    while (!transfers_.empty()) {
        // Copied and taken off the list before it is sent, because clearing the next chunk appends
        // to that same list; the loop then picks the new entry up.
        const Transfer transfer = transfers_.front();
        transfers_.erase(transfers_.begin());
        spu_.transferToSoundRam(transfer.address, transfer.data);
        if (transfer.clearsReverb)
            clearNextReverbChunk();
    }
}

} // namespace corvath
