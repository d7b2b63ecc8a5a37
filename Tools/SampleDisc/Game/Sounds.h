// The sample game's instruments, songs and effects, by the numbers with which its scripts ask for them.
#pragma once

#include "Formats/SoundWriters.h"

namespace sample {

/// The same numbers in every bank.
enum class Instrument : u8 { Bell, Flute, Harp, Strings, Bass, Reed, Drum, Snare, Shaker };

enum class BankId : u16 { Effects, Shared, Spare, Extra, Morning = 16, Road };

/// The battle's is the song the field starts for an encounter. A lost battle leaves the game marked as if just loaded,
/// and the field forces the beaten party's song on a map so entered. Every other number up to 72 plays a short chime.
enum class SongNumber : u8 { Morning, Road, Fanfare, Beaten = 14, Battle = 29 };

/// Of the resident effect file, whose id is 0. Only the brook goes on until it is stopped.
enum class Sound : u8 { None, Cursor, Confirm, Cancel, Refused, Footstep, Chime, Wind, Door, Treasure, Brook, Count };

std::vector<BankInstrument> makeInstruments();
Song makeSong(u8 number);
std::vector<Effect> makeEffects();

/// The Menu's own cue when an item or an ether takes effect, past the common effects.
constexpr u8 kTakesEffectCue = 55;
/// The Menu's cues as it moves: a screen turning in and out, the party's panels sliding home, the Menu opening.
enum class MenuCue : u8 { ScreenIn = 91, ScreenOut, PanelsIn, Opens };
/// The common effects, and the Menu's cues: what the resident effect file holds.
std::vector<Effect> makeResidentEffects();

} // namespace sample
