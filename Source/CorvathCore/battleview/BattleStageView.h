// The presentation's side of the stage: the one object through which the battle's rules reach what the player
// sees and hears. It holds the objects world and the two bridges, and adds the battle-start sounds, the stage
// record and scene graphics, the once-per-battle extra sound bank and the stop-code check.
#pragma once

#include "base/Result.h"
#include "battle/session/BattleStage.h"
#include "battleview/BattleMachine.h"
#include "battleview/BattleStartSounds.h"
#include "battleview/files/BattleStageData.h"
#include "battleview/files/SceneGraphics.h"
#include "battleview/files/VelkBattleSprite.h"

#include <memory>
#include <optional>

namespace corvath {

struct ArctangentTable;
struct BattleHudSheet;
struct BattleSpriteSources;
struct DiscFileIndex;
struct DiscImage;
struct ExeImage;
struct GearModelFiles;
struct MarkerModel;

/// What the stage is made from besides its bridges: the disc, and the parts of the battle data it draws with.
/// Nothing of it is owned; all of it outlives the stage.
struct BattleStageInputs {
    const DiscImage* disc = nullptr;
    const DiscFileIndex* index = nullptr;
    const ArctangentTable* arctangent = nullptr;
    const BattleSpriteSources* spriteSources = nullptr;
    const BattleHudSheet* hudSheet = nullptr;
    const MarkerModel* markerModel = nullptr;
    const GearModelFiles* modelFiles = nullptr;
    const BattleEventObjects* eventObjects = nullptr; ///< The battle events' objects.
    const CharacterEffectTable* effectTables = nullptr;
    const BattleStartSounds* startSounds = nullptr;
};

class BattleStageView final : public BattleStage {
public:
    /// The built flag is clear until stage control 2 has set the objects world up.
    BattleStageView(const BattleStageInputs& inputs, SoundBridge* sound, HudBridge* hud);
    ~BattleStageView() override;

    u16 frameSlots(u16 mask) override;
    void messageText(u8 line, u8 message) override;
    void showMessage(u8 message) override;
    void startShowPerformance(u8 a, u32 b, u8 c, u8 d) override;
    void stopShowPerformance() override;
    void markSlots(u16 mask) override;
    void playStageEffect(u8 effect) override;
    void pushObject(u32 value) override;
    void pushObjectWith(u8 value, const StatusLosses& losses) override;
    void attachEventObjects() override;
    void loadExtraSoundBank() override;
    EventOpResult runEventOp(const EventOpRecord& op) override;
    bool isShowRunning() override;
    s32 hudControl(u8 kind, s32 value) override;
    void hudCommand(u8 command, u8 a, u8 b) override;
    void showControl(u8 kind, s32 value) override;
    void setKernel(BattleKernel& kernel) override;
    void stageControl(u8 kind, s32 value) override;
    void update() override;
    bool isScreenWaveRunning() override;
    void stepScreenWave() override;
    s32 screenWaveValue() override;
    bool isEvenFrame() override;
    u8 stepShow() override;
    bool runShow() override;
    bool isReady() override;
    void hudLayout(u8 kind) override;
    void setPaused(bool paused) override;
    bool hasStopped() override;

    /// The latched stop code; else 16 when the HUD holds a fault; else 0.
    u8 stopCode() const;

    BattleMachine& machine() { return machine_; }
    const BattleMachine& machine() const { return machine_; }

private:
    void prepareBattleStart(u8 transitionKind);
    void releaseEffectSet(bool stopSounds);
    void buildObjectsWorld(bool eventBattle);
    /// Velk's sprite, once a party slot holds character 0 while the switch for it is set; false when it cannot
    /// be read.
    Outcome loadSpecialSprites();

    BattleMachine machine_;
    BattleStageInputs inputs_;
    SoundBridge* sound_;
    HudBridge* hud_;
    BattleKernel* kernel_ = nullptr;
    u8 transitionKind_ = 0;
    Bytes effectSet_; ///< Directory 12 file 2, kept while the sound driver holds it.
    std::optional<BattleStageData> stage_;
    std::optional<SceneGraphics> sceneGraphics_;
    std::optional<VelkBattleSprite> specialSprites_;
    u8 built_ = 0;
    u8 paused_ = 0;
};

/// The stage a Battle program drives.
std::unique_ptr<BattleStageView> makeBattleStage(const BattleStageInputs& inputs, SoundBridge* sound, HudBridge* hud);

} // namespace corvath
