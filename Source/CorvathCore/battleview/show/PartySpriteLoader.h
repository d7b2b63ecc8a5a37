// The battle-start task that reads the fighters' battle sprites, lays them into VRAM as the slots' sprite
// objects, places the common effects and loads the party's gear models, one state a frame, then sets the objects
// world's ready byte.
#pragma once

#include "battleview/files/BattleSpriteFile.h"
#include "graphics/sprite/SpriteTask.h"

#include <array>
#include <memory>

namespace corvath {

class BattleMachine;
struct BattleMachineSetup;
struct BattleSpriteSources;
struct SceneGraphics;
struct VelkBattleSprite;
enum class StopCode : u8;

/// The loader's states, one a frame; a failure goes straight to `Done`.
enum class SpriteLoaderState : u8 {
    ReadSprites = 0,
    PlaceParty = 1,
    PlaceCommonEffects = 2,
    QueueGearModels = 3,
    AwaitGearModels = 4,
    AwaitLanding = 5,
    Done = 6,
};

/// A battle slot's sprite: the file its object shows and where that file's images lie in VRAM.
struct SlotSprite {
    BattleSpriteFile* file = nullptr; ///< Owned by the loader's places, not by the entry.
    u16 x = 0, y = 0;
    u8 cellSet = 0;
};

class PartySpriteLoader final : public SpriteTaskCallback {
public:
    static constexpr u32 kSceneFilePlaces = 8;
    /// Entries 0 to 2 for the party slots, 3 to 10 for the scene's entries 0 to 7.
    static constexpr u32 kSlotSprites = 11;
    /// Frames to wait once the gear models are in.
    static constexpr u32 kLandingWait = 16;
    /// The animation that brings a party member down onto the floor.
    static constexpr s32 kLandingAnimation = 23;

    PartySpriteLoader(BattleMachine& machine, const BattleMachineSetup& setup);
    /// Leaves the sprite engine's task list, if it is still on it.
    ~PartySpriteLoader() override;
    PartySpriteLoader(const PartySpriteLoader&) = delete;
    PartySpriteLoader& operator=(const PartySpriteLoader&) = delete;

    /// One state of the loader.
    void run() override;
    void removed() override {}

    BattleMachine& machine;
    const BattleSpriteSources* spriteSources;
    const SceneGraphics* scene;
    const VelkBattleSprite* velkSprite; ///< None when the battle has no such sprite.
    u8 objectSetByte;
    SpriteLoaderState state = SpriteLoaderState::ReadSprites;
    u32 countdown = 0; ///< Frames still to wait for the landing.
    std::array<SlotSprite, kSlotSprites> slotSprites{};
    std::array<std::unique_ptr<BattleSpriteFile>, kSceneFilePlaces> sceneFiles;
    std::array<u32, kSceneFilePlaces> sceneFileKeys{}; ///< The sprite offset each place was parsed from.
    u32 sceneFileCount = 0;
    std::array<std::unique_ptr<BattleSpriteFile>, 4> partyFiles; ///< Three are used.
    std::unique_ptr<BattleSpriteFile> commonEffects;
    Bytes commonEffectImages;
    Bytes commonSoundFile; ///< The common effect set, its id at byte 20.

private:
    void readSprites();
    Outcome prepareSceneSprites();
    void spawnEnemySprites();
    bool readPartyFiles();
    bool placePartySprites();
    bool readCommonFiles();
    bool placeCommonEffects();
    void queueGearModels();
    void awaitLanding();
    /// The scene's sprite at `offset`, parsed once; null when it does not parse or a ninth would be needed.
    Result<BattleSpriteFile*> cachedSceneSprite(u32 offset);

    bool isPresent(u32 slot) const;
    bool showsVelk(u32 slot) const;
    void spawn(u32 slot, const SlotSprite& sprite);
    /// Latches the stop code, and the loader stops where it stands.
    void fail(StopCode code, std::string message = {});
    void finish();
};

} // namespace corvath
