/*
 * Runs the battle's sound bridge against a real sound core and checks the effect on both sides:
 * what the bridge reports and what the driver holds. Effect sets and banks are made in memory,
 * handed over as raw bytes with a size, and end up in the driver's lists of effect files and
 * banks. The bridge calls shown for loading return nothing; a failure is kept as a text until
 * takeFault collects it. The helpers look into the driver through a lock.
 */
#include "battleview/sound/DriverSoundBridge.h"

#include "Formats/DriverTableMaker.h"
#include "Formats/SoundWriters.h"
#include "sound/SoundCore.h"
#include "sound/driver/BankSlot.h"
#include "sound/driver/EffectFile.h"
#include "sound/driver/SongPlayer.h"
#include "sound/driver/SongSequence.h"

#include <gmock/gmock.h>

#include <cmath>
#include <deque>
#include <numbers>

namespace corvath::test {
namespace {

using sample::require;
using sample::Track;

// The tables are made on the first call and live to the end of the program, so every fixture's
// core shares one set.
const DriverTables& tables()
{
    static const DriverTables made = sample::makeDriverTables();
    return made;
}

Bytes sineBank(u16 id)
{
    // The 84 samples hold exactly one turn of the sine, so looping back to sample 0 joins without
    // a jump. The peak of 20000 stays within 16 bits.
    sample::BankInstrument sine{.loopStart = 0, .envelope = {.sustainRate = 127, .releaseRate = 9, .sustainLevel = 15}};
    for (int n = 0; n < 84; ++n)
        sine.samples.push_back(static_cast<s16>(20000 * std::sin(2 * std::numbers::pi * n / 84)));
    return sample::writeInstrumentBank(id, std::array{sine});
}

/// Two long effects on bank 0.
Bytes effectSet(u16 id)
{
    const sample::Effect drone{{Track().op(SequenceOp::LoopPoint).note(60, 250).end(), Track()}};
    // Both effects are the same drone, told apart only by their index in the set. The 0 is the
    // bank they play from.
    return sample::writeEffectFile(id, 0, std::array{drone, drone});
}

struct Bridge : testing::Test {
    // The effects made above name bank 0, so it must be in the driver before a test plays one.
    Bridge() { lockSoundDriver(core)->loadBank(require(parseInstrumentBank(sineBank(0)))); }

    // A mask of 0 means that no voice plays the effect. The lock lasts just for this one
    // expression.
    u32 playingMask(u32 effect) { return lockSoundDriver(core)->effectVoiceMask(static_cast<EffectReference>(effect)); }
    bool driverHasSet(u16 id) { return lockSoundDriver(core)->findEffectFile(id) != nullptr; }

    /// Takes every bank slot the driver has left.
    void fillBankSlots()
    {
        // One lock covers the whole loop, which loads the same bank again and again until the
        // driver returns no slot.
        SoundDriverLock driver = lockSoundDriver(core);
        const InstrumentBank bank = require(parseInstrumentBank(sineBank(90)));
        while (driver->loadBank(bank))
            ;
    }

    // The order of these members matters. The bridge is built from core and songBank, so they come
    // first, and members are destroyed in reverse, so the bridge can still take its sets out of
    // the driver when it ends.
    SoundCore core{tables()};
    BankSlot* songBank = nullptr;
    // The bridge gets songBank by reference and changes the fixture's own pointer. The null is the
    // song: this bridge has none.
    DriverSoundBridge bridge{core, songBank, nullptr};
};

TEST_F(Bridge, PlaysStopsAndRemovesTheEffectsOfARegisteredSet)
{
    const Bytes set = effectSet(7);
    bridge.addEffectSet(set.data(), static_cast<u32>(set.size()));
    EXPECT_TRUE(bridge.hasEffectSet(7));
    EXPECT_FALSE(bridge.hasEffectSet(8));

    // An effect is named by its set's id in the upper 16 bits and its index in the lower 16, so
    // effect 1 of set 7 is 458,753.
    const u32 first = 7u << 16 | 0;
    const u32 second = 7u << 16 | 1;
    bridge.playEffect(first);
    bridge.playEffectOnLastSlot(second);
    EXPECT_TRUE(bridge.isEffectPlaying(first));
    EXPECT_TRUE(bridge.isEffectPlaying(second));
    EXPECT_NE(playingMask(second), 0u);

    bridge.stopEffect(first);
    EXPECT_FALSE(bridge.isEffectPlaying(first));
    EXPECT_TRUE(bridge.isEffectPlaying(second));

    // A set is named by its id at byte 20: with 21 bytes there is none.
    bridge.stopEffectsOfSet(set.data(), 21);
    EXPECT_TRUE(bridge.isEffectPlaying(second));
    // The id fills bytes 20 and 21, so 22 bytes are the fewest that name a set.
    bridge.stopEffectsOfSet(set.data(), 22);
    EXPECT_FALSE(bridge.isEffectPlaying(second));

    bridge.playEffectWith(first, 100, 64);
    bridge.playEffectInSlot(0, second);
    EXPECT_EQ(playingMask(first) != 0 && playingMask(second) != 0, true);
    bridge.stopAllEffects();
    // kAnyEffect matches whatever is playing, so 0 shows that both effects have gone silent.
    EXPECT_EQ(playingMask(static_cast<u32>(kAnyEffect)), 0u);

    bridge.removeEffectSet(set.data());
    EXPECT_FALSE(driverHasSet(7));
    EXPECT_EQ(bridge.effectSetCount(), 0u);
    // The call with too few bytes to name a set was ignored and left no fault.
    EXPECT_EQ(bridge.takeFault(), std::nullopt);
}

TEST_F(Bridge, TheSameSetTwiceIsRegisteredOnceUnderTheFirstCallersBytes)
{
    const Bytes first = effectSet(7);
    // The copy has equal contents at another address, which is what sets the two callers apart.
    const Bytes again = first;
    bridge.addEffectSet(first.data(), static_cast<u32>(first.size()));
    bridge.addEffectSet(again.data(), static_cast<u32>(again.size()));
    EXPECT_EQ(bridge.effectSetCount(), 1u);
    EXPECT_EQ(bridge.takeFault(), std::nullopt);

    // Removal goes by the address of the bytes, not by the set's id, so the second caller cannot
    // remove the first one's set.
    bridge.removeEffectSet(again.data());
    EXPECT_TRUE(driverHasSet(7));
    bridge.removeEffectSet(first.data());
    EXPECT_FALSE(driverHasSet(7));
}

TEST_F(Bridge, ItsEndRemovesEverySetItRegistered)
{
    const Bytes a = effectSet(3);
    const Bytes b = effectSet(4);
    {
        // This bridge shares the fixture's core and ends with the block, so the driver can be
        // inspected after it is gone.
        DriverSoundBridge own(core, songBank, nullptr);
        own.addEffectSet(a.data(), static_cast<u32>(a.size()));
        own.addEffectSet(b.data(), static_cast<u32>(b.size()));
        // Both temporary banks die with this statement, yet bank 12 is still found below: the
        // driver does not need the caller's bytes after the load.
        own.loadSecondBank(sineBank(12).data(), static_cast<u32>(sineBank(12).size()));
        EXPECT_TRUE(driverHasSet(3) && driverHasSet(4));
    }
    EXPECT_FALSE(driverHasSet(3));
    EXPECT_FALSE(driverHasSet(4));
    // Its banks stay with the driver.
    EXPECT_NE(lockSoundDriver(core)->findBank(12), nullptr);
}

TEST_F(Bridge, KeepsTheFirstFaultUntilItIsTaken)
{
    // Sixteen files fill the driver's list.
    std::deque<EffectFile> others;
    for (u16 id = 100; id < 116; ++id)
        ASSERT_TRUE(lockSoundDriver(core)->addEffectFile(others.emplace_back(require(parseSeds(effectSet(id))))));

    const Bytes refused = effectSet(9);
    bridge.addEffectSet(refused.data(), static_cast<u32>(refused.size()));
    const Bytes broken(30, 0);
    // This call fails as well, but the fault already waiting is not overwritten.
    bridge.addEffectSet(broken.data(), static_cast<u32>(broken.size()));
    EXPECT_EQ(bridge.takeFault(), "the sound driver has no room for the battle's effect set 9");
    // Taking the fault clears it, which makes room for the next one.
    EXPECT_EQ(bridge.takeFault(), std::nullopt);
    EXPECT_EQ(bridge.effectSetCount(), 0u);

    // A set of an id the driver holds already is no fault, even with the list full.
    const Bytes registered = effectSet(105);
    bridge.addEffectSet(registered.data(), static_cast<u32>(registered.size()));
    EXPECT_EQ(bridge.takeFault(), std::nullopt);

    // What the parser says of damaged bytes is the fault.
    bridge.addEffectSet(broken.data(), static_cast<u32>(broken.size()));
    const std::optional<std::string> parsed = bridge.takeFault();
    ASSERT_TRUE(parsed);
    // The expected text comes from the parser itself, so rewording its message does not break this
    // test.
    EXPECT_EQ(*parsed, parseSeds(broken).error());

    // The files are local to this test while the core outlives it, so they must leave the driver
    // before the deque is destroyed.
    for (const EffectFile& file : others)
        lockSoundDriver(core)->removeEffectFile(file);
}

TEST_F(Bridge, LoadsAndReleasesTheSecondBankAndTheSongBank)
{
    const Bytes second = sineBank(12);
    const Bytes song = sineBank(13);
    bridge.loadSecondBank(second.data(), static_cast<u32>(second.size()));
    ASSERT_NE(bridge.secondBank(), nullptr);
    EXPECT_FALSE(bridge.secondBank()->flagged);
    EXPECT_TRUE(bridge.hasBank(12));
    bridge.releaseSecondBank();
    EXPECT_EQ(bridge.secondBank(), nullptr);
    EXPECT_FALSE(bridge.hasBank(12));

    bridge.loadSecondBankAtOwnAddress(second.data(), static_cast<u32>(second.size()));
    ASSERT_NE(bridge.secondBank(), nullptr);
    // The two ways of loading the second bank differ in this flag.
    EXPECT_TRUE(bridge.secondBank()->flagged);

    // The song bank is the music's own record: the bridge changes it where it stands.
    bridge.loadSongBank(song.data(), static_cast<u32>(song.size()));
    ASSERT_NE(songBank, nullptr);
    EXPECT_EQ(songBank->id, 13);
    bridge.releaseSongBank();
    // Releasing clears the shared pointer and also takes the bank out of the driver.
    EXPECT_EQ(songBank, nullptr);
    EXPECT_FALSE(bridge.hasBank(13));
    EXPECT_EQ(bridge.takeFault(), std::nullopt);
}

TEST_F(Bridge, AFailedBankLoadLeavesNoBankAndSaysWhichBank)
{
    const Bytes second = sineBank(12);
    const Bytes song = sineBank(13);
    bridge.loadSecondBank(second.data(), static_cast<u32>(second.size()));
    bridge.loadSongBank(song.data(), static_cast<u32>(song.size()));
    ASSERT_NE(songBank, nullptr);
    // Both banks are loaded before the slots run out, so the failing loads below have an earlier
    // bank to replace.
    fillBankSlots();

    const Bytes more = sineBank(21);
    bridge.loadSongBank(more.data(), static_cast<u32>(more.size()));
    // Bank 13 does not stay as a fallback: after a failed load the pointer is null.
    EXPECT_EQ(songBank, nullptr);
    bridge.loadSecondBank(more.data(), static_cast<u32>(more.size()));
    EXPECT_EQ(bridge.secondBank(), nullptr);
    // Two loads of bank 21 have failed, but only the first fault is kept, so one take empties the
    // bridge for the broken bytes that follow.
    EXPECT_EQ(bridge.takeFault(), "the battle's sound bank 21 finds no room in sound memory");

    const Bytes broken(40, 0);
    bridge.loadSecondBank(broken.data(), static_cast<u32>(broken.size()));
    EXPECT_EQ(bridge.takeFault(), parseInstrumentBank(broken).error());
}

TEST_F(Bridge, TheSongVolumeGoesToTheBattleSongAlone)
{
    const SongSequence sequence = require(
        parseSmds(sample::writeSong({.tracks = {Track(), Track().op(SequenceOp::LoopPoint).note(60, 250).end()}})));
    SongPlayer* song = nullptr;
    {
        // The block gives the lock back before the bridge is used.
        SoundDriverLock driver = lockSoundDriver(core);
        song = driver->addSong(sequence);
        driver->playSong(*song, 127, 0);
    }
    const s32 before = song->volume.target;

    // Without a song the call answers 0 and does not touch the song the driver is playing.
    EXPECT_EQ(bridge.setSongVolume(40, 0), 0);
    EXPECT_EQ(song->volume.target, before);

    DriverSoundBridge withSong(core, songBank, song);
    withSong.setSongVolume(40, 0);
    // The volume target has 8 fraction bits: 40 << 8 = 10,240.
    EXPECT_EQ(song->volume.target, 40 << 8);
    withSong.pause();
    withSong.resume();
    EXPECT_EQ(withSong.takeFault(), std::nullopt);
}

} // namespace
} // namespace corvath::test
