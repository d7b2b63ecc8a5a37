// Bridges that write down what the stage and the objects world ask of them, so that a test can read the calls back
// in order.
#pragma once

#include "battle/session/BattleStage.h"
#include "battleview/HudBridge.h"
#include "battleview/sound/SoundBridge.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvath::test {

// Each request becomes one line in calls: the method's name, then its numbers with spaces between,
// as in "setSongVolume 0 240". The questions isEffectPlaying, hasEffectSet, hasBank and takeFault
// leave no line, so a test's expected list does not depend on how often they are asked.
class SoundRecorder final : public SoundBridge {
public:
    std::vector<std::string> calls;
    // Set by the test alone. Loading a bank does not add its id here, and releasing one does not
    // remove it.
    std::set<u16> knownBanks;
    // The addresses given to addEffectSet and to the bank loads, in order. Other calls add
    // nothing, so an index here does not match one in calls. The bytes are not copied and stay
    // their owner's.
    std::vector<const u8*> sectionPointers;
    // What setSongVolume returns, whatever volume it is given.
    s32 songVolumeAnswer = 0;
    bool playing = false; ///< What `isEffectPlaying` answers for every effect.
    /// The ids of the registered effect sets, by the address they were registered from.
    std::map<const u8*, u16> registered;

    void playEffect(u32 effect) override { note("playEffect", effect); }
    void playEffectOnLastSlot(u32 effect) override { note("playEffectOnLastSlot", effect); }
    void stopEffect(u32 effect) override { note("stopEffect", effect); }
    void playEffectInSlot(u32 first, u32 second) override { note("playEffectInSlot", first, second); }
    void playEffectWith(u32 effect, s32 volume, s32 pan) override { note("playEffectWith", effect, volume, pan); }
    bool isEffectPlaying(u32) override { return playing; }
    void setEffectVolume(u32 effect, s32 volume) override { note("setEffectVolume", effect, volume); }
    void fadeEffectVolume(u32 effect, s32 volume, s32 ticks) override
    {
        note("fadeEffectVolume", effect, volume, ticks);
    }
    s32 setSongVolume(s32 volume, s32 ticks) override
    {
        note("setSongVolume", volume, ticks);
        return songVolumeAnswer;
    }
    // A null pointer is recorded like any other call but not registered, because the id has to be
    // read from the bytes. Registering the same address again replaces its id.
    void addEffectSet(const u8* bytes, u32 size) override
    {
        sectionPointers.push_back(bytes);
        note("addEffectSet", size);
        if (bytes)
            registered[bytes] = effectSetIdOf(ByteSpan(bytes, size));
    }
    // Removing an address that was never registered is still recorded and changes nothing else.
    void removeEffectSet(const u8* bytes) override
    {
        note("removeEffectSet");
        registered.erase(bytes);
    }
    void stopAllEffects() override { note("stopAllEffects"); }
    void stopEffectsOfSet(const u8*, u32 size) override { note("stopEffectsOfSet", size); }
    bool hasEffectSet(u16 id) override
    {
        // The map's key is the address, so two copies of a set can share an id. The id stays known
        // until the last of them is removed.
        return std::ranges::any_of(registered, [&](const auto& set) { return set.second == id; });
    }
    void releaseSongBank() override { note("releaseSongBank"); }
    void releaseSecondBank() override { note("releaseSecondBank"); }
    void loadSecondBank(const u8* bytes, u32 size) override { load("loadSecondBank", bytes, size); }
    void loadSecondBankAtOwnAddress(const u8* bytes, u32 size) override
    {
        load("loadSecondBankAtOwnAddress", bytes, size);
    }
    void loadSongBank(const u8* bytes, u32 size) override { load("loadSongBank", bytes, size); }
    bool hasBank(u16 id) override { return knownBanks.contains(id); }
    void pause() override { note("pause"); }
    void resume() override { note("resume"); }
    std::optional<std::string> takeFault() override { return std::nullopt; }

private:
    // Takes numbers only, since each goes through std::to_string. The fold appends them from left
    // to right, so note("playEffectWith", 7, 100, 64) gives "playEffectWith 7 100 64".
    template <typename... Values>
    void note(const char* name, Values... values)
    {
        std::string call = name;
        ((call += " " + std::to_string(values)), ...);
        calls.push_back(call);
    }
    // The address goes into sectionPointers and not into the text, because it differs from run to
    // run and could not be compared with a fixed string.
    void load(const char* name, const u8* bytes, u32 size)
    {
        sectionPointers.push_back(bytes);
        note(name, size);
    }
};

// Writes calls down in the same form as the sound recorder. The test sets fault to make the HUD
// report trouble: any value but 0 makes it busy and is also its fault code.
class HudRecorder final : public HudBridge {
public:
    std::vector<std::string> calls;
    u8 fault = 0;

    void open(BattleKernel&, Vram&) override { calls.push_back("open"); }
    void rebuildPanels() override { calls.push_back("rebuildPanels"); }
    void toggleShown() override { calls.push_back("toggleShown"); }
    // std::to_string turns the u8 into an int, so it appears as a number and not as a character.
    void update(GpuPrimitiveList&, u8 suspended) override { calls.push_back("update " + std::to_string(suspended)); }
    void setLayout(u8 kind) override { calls.push_back("setLayout " + std::to_string(kind)); }
    void messageText(u8 line, u8 index) override
    {
        calls.push_back("messageText " + std::to_string(line) + " " + std::to_string(index));
    }
    void secondMessageText(u8 index) override { calls.push_back("secondMessageText " + std::to_string(index)); }
    void showMessage(u8 index) override { calls.push_back("showMessage " + std::to_string(index)); }
    void setMarker(u8 line, bool on) override
    {
        calls.push_back("setMarker " + std::to_string(line) + " " + std::to_string(on));
    }
    void clear() override { calls.push_back("clear"); }
    void runCommand(u8 command, u8 a, u8 b) override
    {
        calls.push_back("runCommand " + std::to_string(command) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void runEventCommand(const EventOpRecord& op) override
    {
        // Only the operation's number is kept; a test cannot see the operands here.
        calls.push_back("runEventCommand " + std::to_string(op.operation));
    }
    bool isBusy() const override { return fault != 0; }
    u8 faultCode() const override { return fault; }
    std::span<const TextureRef> sheetTextureRegions() const override { return {}; }
};

} // namespace corvath::test
