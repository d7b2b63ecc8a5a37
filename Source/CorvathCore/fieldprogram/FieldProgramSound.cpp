/*
 * Passes the field program's sound orders on to the game's sound, where a null GameSound turns
 * each of them into a successful no-op.
 */
#include "fieldprogram/FieldProgramSound.h"

#include "fieldrunner/FieldRunner.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"
#include "sound/music/FieldSongPlayer.h"

#include <utility>

namespace corvath {

FieldProgramSound::FieldProgramSound(GameSound* sound) : sound_(sound)
{
    if (!sound_)
        return;
    lockSoundDriver(*sound_->core())->addEffectFile(sound_->residentEffects().effects);
    effectFileRegistered_ = true;
}

FieldSoundLinks FieldProgramSound::links() const
{
    return sound_ ? FieldSoundLinks{sound_->fieldMusic(), sound_->gameSoundService()} : FieldSoundLinks{};
}

void FieldProgramSound::releaseEffects()
{
    // The exchange makes a second call harmless, which happens when handOver has released the file
    // and the destructor follows. Without sound the flag was never set, so sound_ is not
    // dereferenced.
    if (std::exchange(effectFileRegistered_, false))
        lockSoundDriver(*sound_->core())->removeEffectFile(sound_->residentEffects().effects);
}

void FieldProgramSound::setRequestedSong(std::optional<u16> song)
{
    if (sound_)
        sound_->songPlayer()->setRequestedSong(song.value_or(FieldSongPlayer::kNoSong));
}

Outcome FieldProgramSound::restartSong(s32 song)
{
    if (sound_)
        CORVATH_CHECK(sound_->songPlayer()->restartSong(song));
    return {};
}

Outcome FieldProgramSound::interruptWith(s32 song)
{
    if (!sound_)
        return {};
    FieldSongPlayer& player = *sound_->songPlayer();
    // Read before the switch and put back after it: if the field asked for song 12 and a battle
    // brings 29, 29 is started and requestedSong() still answers 12.
    const s32 fieldSong = player.requestedSong();
    CORVATH_CHECK(player.switchToSong(song));
    player.setRequestedSong(fieldSong);
    return {};
}

Outcome FieldProgramSound::restoreSharedBank()
{
    if (sound_)
        CORVATH_CHECK(sound_->songPlayer()->restoreSharedBank());
    return {};
}

void FieldProgramSound::stopSong()
{
    if (sound_)
        sound_->songPlayer()->stop();
}

} // namespace corvath
