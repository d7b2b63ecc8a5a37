// What a field state is given rather than keeps: the services around it, its map, and the player's
// settings. No link is owned, and any may be null.
#pragma once

#include "field/map/MapZone.h"
#include "kernel/settings/FixSettings.h"
#include "kernel/settings/GameSettings.h"

namespace corvath {

class EventScriptImage;
class FieldDiscFiles;
class FieldMusicService;
class FieldSpriteInterface;
class GearFileSource;
class GameSoundService;
class GameState;
class NoticeSet;
class PartySpriteFiles;
struct ArctangentTable;
struct MdlModel;
struct Walkmesh;

struct FieldLinks {
    GameState* gameState = nullptr;
    const ArctangentTable* atanTable = nullptr;
    u32* randomSeed = nullptr;
    NoticeSet* notices = nullptr;
    FieldMusicService* music = nullptr;
    GameSoundService* soundService = nullptr; ///< Plays the effects and swaps their bank.
    FieldSpriteInterface* spriteSystem = nullptr;
    PartySpriteFiles* partySpriteFiles = nullptr;
    FieldDiscFiles* fileSource = nullptr;
    GearFileSource* gearFileSource = nullptr;
};

struct FieldMap {
    /// In `mapNumber`.
    static constexpr s32 kNumberMask = 0x0FFF;
    static constexpr s32 kGearMapBits = 0xC000;

    /// The party is shown as its gears.
    bool isGearMap() const { return (mapNumber & kGearMapBits) != 0; }

    s32 mapNumber = 0;   ///< With its flag bits; a script that asks for another map overwrites it.
    s32 mapNumber12 = 0; ///< The map that is loaded, for sentences.
    const EventScriptImage* scriptImage = nullptr;
    u32 scriptCrc = 0;
    Walkmesh* walkmesh = nullptr; ///< Scripts change its attributes.
    std::span<const MapZone> zones;
    const std::vector<MdlModel>* models = nullptr;
};

struct FieldOptions {
    FieldFixes fixes;
    EncounterRate encounterBalance = EncounterRate::Original;
    bool alwaysRun = false;
    bool analogMovement = false;
    bool walkIntoDoors = false;
    u8 discNumber = 1;
};

} // namespace corvath
