// How the arena's four effect voices are started, followed and let go. A fixed effect starts at once at full volume
// and centre pan; a positional one starts at the next positional update, which takes its pan and volume from where
// its point lands on the screen. When every voice is busy the one that has played longest is taken.
#pragma once

#include "arena/data/SkirrowProgramTables.h"
#include "arena/state/SkirrowVoices.h"

namespace corvath {

struct GteContext;

/// An effect's reference in the arena's effect file, whose id is 6.
inline constexpr u32 kSkirrowEffectBase = 0x60000;

void initVoices(SkirrowVoices& voices, SkirrowSound* sound);

/// Stops every effect and frees every voice.
void resetVoices(SkirrowVoices& voices);

/// Effect 0 plays nothing. The arena's callers pass the low byte of its frame counter as the key.
void playEffect(SkirrowVoices& voices, u8 effect, u8 key);

/// `point` is copied for `AtPoint` and must outlive the voice for `FollowingPoint`.
void playEffectAt(SkirrowVoices& voices, bool sideFlag, u8 effect, const LongVector& point,
                  SkirrowVoicePlacement placement);

/// Plays the two effects of the sound pair at `position` of a gear's list; position 0 picks one of positions 1 to 6
/// with a draw of `seed`.
void playFromTable(SkirrowVoices& voices, const std::array<SkirrowSoundPair, kSkirrowSoundPairs>& pairs,
                   const SkirrowSoundList& list, bool sideFlag, s32 position, const LongVector& point,
                   SkirrowVoicePlacement placement, u32& seed);

/// Stops every voice that plays an effect of the pair at `position` for this side.
void stopFromTable(SkirrowVoices& voices, const std::array<SkirrowSoundPair, kSkirrowSoundPairs>& pairs,
                   const SkirrowSoundList& list, bool sideFlag, s32 position);

/// Once an arena frame: a voice whose channels no longer play its effect is free again.
void releaseFinishedVoices(SkirrowVoices& voices);

/// Once an arena frame outside the demonstration; the listener is the camera's target.
void updatePositionalVoices(SkirrowVoices& voices, const GteContext& camera, const LongVector& listener);

} // namespace corvath
