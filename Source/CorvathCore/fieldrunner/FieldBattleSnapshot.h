// The field as it was when it left for a battle or the arena. On its return the map is loaded afresh, and this is
// laid over it.
#pragma once

#include "base/Result.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteEngine.h"

namespace corvath {

struct ActorSave {
    ShortVector rotation{};
    SlotFlags status;
    SpriteAnimationState sprite;
    FieldActor actor;
};

/// The members of `FieldState` that a battle leaves as they were, under the same names and with the same defaults.
struct SavedFieldValues {
    ScriptVariables variables;
    FieldCamera camera;

    Rgb clearColor{};
    u16 backdropDepth = SceneLook().backdropDepth;
    FieldFogSettings fog;
    Skybox sky;
    bool backdropHidden = false;
    std::array<s16, 32> lightMatrices = SceneLook().lightMatrices;
    Rgb ambientColor = SceneLook().ambientColor;
    std::array<PointLight, 3> pointLights{};
    std::array<std::array<s16, 3>, 3> pointLightColour{};
    u8 sceneryDrift = 0;
    ShortVector sceneryScroll{};
    LongVector driftSum{};
    ColourTween fade, screenFade;
    SixValueTween screenWave;

    s32 encounterPeriod = 0, encounterCount = 0, encounterCountdown = 0;
    std::array<s16, EncounterSchedule::kMaxCount> encounterMarks{};

    GameButtons scriptPadMask = kEveryGameButton;
    bool reverseControls = false;
    bool followersOff = false, followTight = false, followersStand = false;
    PlayerAction action;
    s16 floorPushAngle = 0;
    u16 walkSpeedScale = MovementRules().walkSpeedScale;
    bool checksRan = false;
    SoundListener soundListener = SoundListener::Leader;
    s16 soundRange = FieldSounds().soundRange;
    u16 soundKeepMask = 0;
    FieldGearSlots gears;

    s16 exitArea = 0;
    bool menuDisabled = false;
    u8 compassHidden = 0;
    bool pauseDisabled = false;
    u8 encounterBattleKind = 0;
    u8 scriptBattleKind = FieldDepartures().scriptBattleKind;
    u16 gearModeOverride = FieldParty().gearModeOverride;
    u16 modelTurnSpeed = MovementRules().modelTurnSpeed;
    bool partyActorsPaused = false;
    u16 noTalkChecks = 0;
    s16 messageInterval = 8;
    s32 extraFrameLength = 0;

    u8 leader = 0;
    u8 partyGearMode = 0;
    u16 snapParty = 0;
    u32 savedLeaderFlags = 0;
    PartySlots partyCharacters = FieldParty().partyCharacters;
    PartySlots partySlots = FieldParty().partySlots;
    PartySlots parkedGearActors = FieldParty().parkedGearActors;

    // Not of the state itself.
    std::array<s32, kPartySize> partySpriteNumbers{255, 255, 255};
    std::array<u8, kPartySize> riding{};
};

struct FieldBattleSnapshot {
    u32 scriptCrc = 0;
    std::vector<ActorSave> actors;
    std::vector<u32> walkmeshAttributes;
    SavedFieldValues block;
};

Outcome saveForBattle(const FieldState& state, FieldBattleSnapshot& snapshot);

// The three steps of the return: in place of the init scripts, once the slots are turned, and as the entry ends.
Outcome restoreAfterBattle(FieldState& state, const FieldBattleSnapshot& snapshot);
Outcome restoreActorSprites(FieldState& state, const FieldBattleSnapshot& snapshot);
Outcome resumeAfterBattle(FieldState& state);

} // namespace corvath
