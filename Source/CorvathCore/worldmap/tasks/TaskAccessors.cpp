// What every routine family asks of the state: the party and the game's words, the focus, the trail and the marks,
// the trigger under a task, its sprite, and the sound.
#include "base/ByteReader.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/state/GameState.h"
#include "worldmap/GameWords.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/sound/WorldMapSound.h"
#include "worldmap/travel/EncounterCounter.h"

namespace corvath {

namespace {

/// A byte every two, for party slot i: whether he rode at the last look.
constexpr size_t kRidingBytes = 6204;
/// Game variable 21 + 3i, the gear of party slot i when he boards it.
constexpr size_t kBoardedGearVariables = 6490;
constexpr u16 kBoardedGearValue = 0x400;
// Slots 1 to 3 of the task array belong to the party members and slots 4 to 6 to their gears, so
// party slot 2 has tasks 3 and 6.
constexpr s32 kMemberTasks = 1;
constexpr s32 kGearTasks = 4;
constexpr u8 kNoMember = 255;
/// The header bit that makes a sprite take the fixed set-up values.
constexpr u8 kFixedSetupBit = 0x80;
constexpr std::array<u16, 4> kFixedSetup{192, 704, 192, 512};
/// Ground under a walker that throws dust.
constexpr s32 kDustyGround = 3;
/// The party's work word that their sprites turn towards.
constexpr size_t kSpriteFacing = 3;

} // namespace

// An empty party slot answers 255, which callers must test before using the answer as a character.
u8 WorldMapState::partyMember(s32 i) const
{
    return gameState->party()[i];
}

u8 WorldMapState::partyMemberInGear(s32 i) const
{
    return gameState->partySlotInGear(i);
}

void WorldMapState::setPartyMemberInGear(s32 i, u8 riding)
{
    gameState->setPartySlotInGear(i, riding);
}

// The number 255 stands for no member, and it gets the vehicle's gear from the program tables
// instead of a lookup in the game state.
std::optional<u8> WorldMapState::gearOfCharacter(u32 character) const
{
    if (character == kNoMember)
        return programTables->vehicleGear;
    return gameState->gearOfCharacter(character);
}

// The offset counts bytes in the game state's block, not words: neighbouring game variables are 2
// apart.
u16 WorldMapState::gameWord(size_t offset) const
{
    return loadAt<u16>(gameState->block(), offset);
}

void WorldMapState::setGameWord(size_t offset, u16 value)
{
    gameState->setBlockWord(offset, value);
}

// While the vehicle is away this reads as 0, so each of its bits looks clear, but the stored word
// keeps its value.
u16 WorldMapState::vehicleWord() const
{
    return vehicleAway ? 0 : gameWord(world_words::kVehicleWord);
}

void WorldMapState::setFocus(const WorldMapTask& task)
{
    viewFocus = task.position;
    viewFocusFacing = static_cast<u16>(task.facing);
}

// Every entry gets the same place, so a look any distance back finds this position until pushes
// replace it.
void WorldMapState::resetTrail(const WorldPosition& position, s16 facing)
{
    trail.fill(WorldMapTrailEntry{position, facing});
    trailIndex = 0;
}

void WorldMapState::pushTrail(const WorldMapTask& task)
{
    // The index moves before the write, so trailIndex names the newest entry. After a reset the
    // first push fills entry 1.
    trailIndex = static_cast<u16>((trailIndex + 1) % kTrailLength);
    trail[trailIndex] = WorldMapTrailEntry{task.position, task.facing};
}

void WorldMapState::pushMark(u16 value, const WorldPosition& position)
{
    // The shift drops the 12 fraction bits, so 25,165,824 is kept as 6,144; the height is not
    // kept. Unlike the trail, the index moves after the write and names the next mark to be
    // overwritten.
    marks[markIndex] = GroundMark{static_cast<u16>(position[0] >> 12), value, static_cast<u16>(position[2] >> 12)};
    markIndex = (markIndex + 1) % kMarkRingLength;
}

// Every trigger field is written on each call, so walking off a trigger clears it: the messages,
// kind and index go back to -1. A list without records gives the same result as a miss. A record
// that only carries a window message leaves present at 0 and kind at -1.
void WorldMapState::checkTriggers(const WorldMapTask& task, s32 list)
{
    const auto& records = scene->triggerLists[list];
    const RegionHit hit = records ? findRegionAt(*records, task.x(), task.z()) : RegionHit{};
    trigger.nameMessage = hit.firstMessage;
    trigger.windowMessage = hit.secondMessage;
    trigger.place = hit.record;
    trigger.present = hit.found;
    trigger.kind = hit.found ? list : -1;
    trigger.index = hit.index;
}

void WorldMapState::groundEffect(s32 group, const WorldMapTask& task)
{
    // The ground is asked again on each call, so the group stops as soon as the task stands on
    // another kind.
    if (terrain.groundKind(task.x(), task.z()) != kDustyGround) {
        stopEmitterGroup(emitters, group);
        return;
    }
    const ShortVector rotation{0, static_cast<s16>(task.moreWork[kSpriteFacing]), 0};
    startEmitterGroup(emitters, group, emitterPlaceOf(task.x(), task.y(), task.z()), rotation);
}

// Null covers three cases: an index of -1, an index past the table, and a table entry that was
// never filled. Callers must test for it.
SpriteObject* WorldMapState::taskSprite(const WorldMapTask& task) const
{
    if (task.spriteIndex < 0 || task.spriteIndex >= static_cast<s32>(spriteObjects.size()))
        return nullptr;
    return spriteObjects[task.spriteIndex].get();
}

// A task without a sprite plays nothing: it answers -1 and starts nothing.
s32 WorldMapState::taskAnimation(const WorldMapTask& task) const
{
    const SpriteObject* object = taskSprite(task);
    return object ? object->animation : -1;
}

void WorldMapState::startTaskAnimation(const WorldMapTask& task, s32 animation)
{
    if (SpriteObject* object = taskSprite(task))
        sprites.startAnimation(*object, animation);
}

void WorldMapState::createTaskSprite(s32 slot, const SpriteFile& file, u32 baseOffset, std::array<u16, 4> words,
                                     s32 animation, s32 scale)
{
    // Growing the table leaves empty pointers in the slots between. The objects are held by
    // pointer, so they stay where they are when the table moves.
    if (spriteObjects.size() <= static_cast<size_t>(slot))
        spriteObjects.resize(slot + 1);
    // A sprite already in this slot is destroyed here, so pointers to it from taskSprite must not
    // be kept across this call.
    spriteObjects[slot] = std::make_unique<SpriteObject>();
    SpriteObject& object = *spriteObjects[slot];
    // The caller's words are recorded even when the fixed values are used for the set-up below.
    creationWords[slot] = words;
    // The offset is widened before the 1 is added, so the sum cannot wrap at 32 bits.
    const bool fixed = loadAt<u8>(file.bytes, u64{baseOffset} + 1) & kFixedSetupBit;
    const std::array<u16, 4> setup = fixed ? kFixedSetup : words;
    sprites.setupObject(object, file, setup[0], setup[1], setup[2], setup[3], 0);
    sprites.startAnimation(object, animation);
    object.setUniformScale(scale);
    object.flags.clear(SpriteFlag::CastsShadow);
    // The sprite index equals the slot number, which is how taskSprite finds the object again.
    tasks[slot].spriteIndex = slot;
}

void WorldMapState::playSong(s32 song)
{
    if (!sound)
        return;
    // The old song is stopped and dropped before the new one is loaded.
    sound->stopAllSongs();
    sound->dropSong();
    sound->loadSong(song);
    sound->startSong(127, 0);
}

void WorldMapState::setSongVolume(s32 level, s32 ticks)
{
    if (sound)
        sound->setSongVolume(level, ticks);
}

void WorldMapState::playEffect(s32 effect)
{
    if (sound)
        sound->playEffect(effect);
}

// Compares each party slot's riding byte with the one from the last look, and on a change hands
// the position over between the member's task and the gear's. The last look is only read here. The
// travel mode is then worked out again from the number of riders.
void WorldMapState::syncPartyGear()
{
    s32 riders = 0;
    for (s32 i = 0; i < 3; ++i) {
        const u8 riding = partyMemberInGear(i);
        const u8 was = loadAt<u8>(gameState->block(), kRidingBytes + 2 * i);
        WorldMapTask& member = tasks[kMemberTasks + i];
        WorldMapTask& gear = tasks[kGearTasks + i];
        if (riding != was) {
            if (riding != 0) {
                // Three variables of two bytes each separate the party slots: slot 2 writes at
                // 6490 + 12 = 6502, which is variable 27.
                setGameWord(kBoardedGearVariables + 6 * i, kBoardedGearValue);
                gear.hidden = 0;
                // The gear appears where its rider stood. Only x, y and z are copied; the fourth
                // word of the position stays the gear's own.
                std::copy_n(member.position.begin(), 3, gear.position.begin());
                gear.moreWork[2] = member.moreWork[2];
            } else {
                // On leaving, the copy runs the other way, so the member steps out where the gear
                // stands.
                std::copy_n(gear.position.begin(), 3, member.position.begin());
                member.moreWork[2] = gear.moreWork[2];
            }
        }
        // A rider counts only when the slot has a member and the byte is exactly 1, while the
        // change above accepts any nonzero byte.
        riders += partyMember(i) != kNoMember && riding == 1;
    }
    const bool aboard = !vehicleAway && (gameWord(world_words::kVehicleWord) & world_words::kAboardBit);
    // Aboard the vehicle the travel mode is left as it is; otherwise a single rider is enough for
    // InGears.
    if (!aboard)
        travelMode = static_cast<s32>(riders >= 1 ? TravelMode::InGears : TravelMode::OnFoot);
}

// Aboard the vehicle the period is 768 steps, otherwise 384; a vehicle that is away counts as not
// aboard.
void WorldMapState::resetEncounters()
{
    const bool longPeriod = !vehicleAway && (gameWord(world_words::kVehicleWord) & world_words::kAboardBit);
    resetEncounterCounter(encounters, longPeriod);
}

} // namespace corvath
