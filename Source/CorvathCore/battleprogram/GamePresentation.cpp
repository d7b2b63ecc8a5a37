/*
 * Builds the game's own presentation of a battle. The parts are made in the order they depend on
 * each other: sound, names, text context and HUD, then the stage, which is given the sound and the
 * HUD. Three callables let the battle program reach the stage without knowing its concrete type:
 * one reports why it stopped, one renews its settings and one fetches its light.
 * createBattleProgram passes this maker to BattleProgram::start.
 */
#include "battleprogram/GamePresentation.h"

#include "battlehud/BattleHudBridge.h"
#include "battleprogram/BattleData.h"
#include "battleprogram/BattleProgram.h"
#include "battleview/BattleStageView.h"
#include "battleview/sound/DriverSoundBridge.h"
#include "graphics/sprite/SpriteEngine.h"
#include "kernel/Kernel.h"
#include "kernel/state/GameStateNames.h"
#include "sound/GameSound.h"
#include "text/TextContext.h"
#include "worldmap/sound/WorldMapSound.h"

namespace corvath {

namespace {

/// The four render-state bytes, lowest first, as the objects world takes them.
u32 renderStateWord(const BattleFixes& fix)
{
    // With only the second and third fixes on, the word is 0x00010100.
    return u32{fix.trailsBlend} | u32{fix.unlitModelsTakeStageLight} << 8 | u32{fix.tintKeepsStagePalettes} << 16 |
           u32{fix.eventWaitedStartNamesActor} << 24;
}

/// The settings the stage draws with, taken again each frame so that the options change it mid-battle.
void copySettings(BattleStageView& stage, const PlayerSettings& settings)
{
    BattleMachine& machine = stage.machine();
    machine.objects.primitiveSelection = static_cast<u8>(settings.field.culling);
    machine.fixFlags = renderStateWord(settings.fix.battle);
    machine.sprites.trimCells = settings.fix.field.spriteFrames;
}

/// The text context every program builds from the kernel's text, as the HUD's message lines type with it.
std::unique_ptr<TextContext> battleTextContext(const Kernel& kernel, const NameProvider& names)
{
    // Font, name tables and names are borrowed and must outlive the context. Text speed and
    // auto-advance are read once here; copySettings does not renew them.
    auto text = std::make_unique<TextContext>();
    text->font = &kernel.textAssets.font;
    text->nameTables = &kernel.textAssets.nameTables;
    text->nameProvider = &names;
    text->messageLog = kernel.messageLog;
    text->textSpeed = kernel.settings().game.textSpeed;
    text->autoAdvance = kernel.settings().game.autoAdvance;
    return text;
}

StageStopReport stopReportOf(BattleStageView& stage, const HudBridge* hud)
{
    BattleMachine& machine = stage.machine();
    StageStopReport report;
    report.code = stage.stopCode();
    report.spriteFault = describeSpriteFault(machine.sprites).value_or("");
    report.objectsFault = machine.objects.fault.value_or("");
    // The message may be null, which a std::string must not be assigned from.
    report.message = machine.stopMessage() ? machine.stopMessage() : "";
    report.hudFault = hud ? hud->faultCode() : u8{0};
    return report;
}

} // namespace

HudOptions battleHudOptions(const Kernel& kernel)
{
    const u32 options = kernel.request.gameOptions;
    // One byte each from the lowest up: 0x01804020 gives red 0x20, green 0x40, blue 0x80 and blend
    // 0x01.
    return {.windowRed = static_cast<u8>(options),
            .windowGreen = static_cast<u8>(options >> 8),
            .windowBlue = static_cast<u8>(options >> 16),
            .windowBlend = static_cast<u8>(options >> 24),
            .daravuvadNames = 1,
            .buttonLayout = static_cast<u8>(kernel.pad.exchangeFaceButtons ? 1 : 0)};
}

Result<BattlePresentation> makeGamePresentation(Kernel& kernel, const BattleData& data)
{
    BattlePresentation presentation;
    // Without a song player the bridge stays null and the battle is built without sound; the stage
    // is then handed a null pointer.
    if (kernel.sound && kernel.sound->songPlayer()) {
        const WorldMapSound* worldMapSound = kernel.sound->worldMapSound();
        presentation.sound = makeDriverSoundBridge(*kernel.sound, kernel.request.battleSoundSource == 1,
                                                   worldMapSound ? worldMapSound->currentSong() : nullptr);
    }
    // The text context points at the names and the HUD at the text context, so this order is
    // needed. Each is a heap object of its own, so those pointers still hold when the presentation
    // is moved into the program.
    presentation.names = std::make_unique<GameStateNames>(kernel.gameState);
    presentation.text = battleTextContext(kernel, *presentation.names);
    presentation.hud = makeHudBridge(data.hudResources, presentation.text.get(), battleHudOptions(kernel),
                                     &data.eventObjects, &kernel.notices);
    CORVATH_TRY(disc, kernel.currentDisc());
    const BattleStageInputs inputs{.disc = disc.image,
                                   .index = disc.fileIndex,
                                   .arctangent = &kernel.arctangentTable,
                                   .spriteSources = &data.effects,
                                   .hudSheet = &data.hudSheet,
                                   .markerModel = &data.markerModel,
                                   .modelFiles = &data.modelFiles,
                                   .eventObjects = &data.eventObjects,
                                   .effectTables = &data.programTables.effectCodes,
                                   .startSounds = &data.startSounds};
    std::unique_ptr<BattleStageView> stage = makeBattleStage(inputs, presentation.sound.get(), presentation.hud.get());
    // The field's light block becomes the objects world's light matrix, and goes back to the request each frame.
    copySettings(*stage, kernel.settings());
    stage->machine().gte.light = kernel.request.battleParameters;
    // Taken before the stage is moved away below, which leaves `stage` null but the object where
    // it was. The callables hold these plain pointers, so they must not be called once the stage
    // or the HUD is destroyed.
    BattleStageView* view = stage.get();
    const HudBridge* hud = presentation.hud.get();
    presentation.stopReport = [view, hud] { return stopReportOf(*view, hud); };
    presentation.copySettings = [view](const PlayerSettings& settings) { copySettings(*view, settings); };
    presentation.returnLight = [view](Matrix& block) { block = view->machine().gte.light; };
    presentation.stage = std::move(stage);
    return presentation;
}

Result<std::unique_ptr<Program>> createBattleProgram(Kernel& kernel)
{
    CORVATH_TRY(program, BattleProgram::start(kernel, makeGamePresentation));
    return std::unique_ptr<Program>(std::move(program));
}

} // namespace corvath
