// The field's two services as the running game provides them. What they are made over must outlive them.
#pragma once

#include "sound/FieldMusicService.h"
#include "sound/GameSoundService.h"

#include <memory>

namespace corvath {

class FieldSongPlayer;
class SoundCore;
struct DiscFileIndex;
struct DiscImage;
struct ResidentSounds;

std::unique_ptr<FieldMusicService> makeFieldMusicService(FieldSongPlayer& player, SoundCore& core);
std::unique_ptr<GameSoundService> makeGameSoundService(SoundCore& core, ResidentSounds& resident, const DiscImage& disc,
                                                       const DiscFileIndex& index);

} // namespace corvath
