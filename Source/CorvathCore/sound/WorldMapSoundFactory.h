// How the game's sound comes by the world map's sound object, which it makes when it starts, owns, and destroys with
// itself. The object is the world map's own code, above this library, so the world map hands in the three things
// that the game's sound does with it.
#pragma once

#include <memory>

namespace corvath {

class FieldSongPlayer;
class SoundCore;
class SoundDriver;
class WorldMapSound;
struct DiscFileIndex;
struct DiscImage;

struct WorldMapSoundFactory {
    WorldMapSound* (*create)(SoundCore& core, FieldSongPlayer& fieldSongs, const DiscImage& disc,
                             const DiscFileIndex& index);
    void (*destroy)(WorldMapSound* sound);
    /// The field song player's hook before a field song's bank comes in, inside its locked section: takes no lock.
    void (*releaseInstruments)(WorldMapSound& sound, SoundDriver& driver);
};

/// Destroys the object through the code that made it.
struct WorldMapSoundDeleter {
    void (*destroy)(WorldMapSound*) = nullptr;

    void operator()(WorldMapSound* sound) const { destroy(sound); }
};

using OwnedWorldMapSound = std::unique_ptr<WorldMapSound, WorldMapSoundDeleter>;

} // namespace corvath
