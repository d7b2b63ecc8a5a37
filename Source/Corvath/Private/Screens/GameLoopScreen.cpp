// The screen's making, the boot, and the settings that go to the core and come back from it.
#include "Screens/GameLoopScreen.h"
#include "CorvathLog.h"

#include "Screens/ExpansionStory.h"
#include "Screens/ProgramPictures.h"
#include "boot/BootLoader.h"
#include "kernel/overlays/MessageLogOverlay.h"
#include "menu/program/MenuProgramFactory.h"
#include "options/hub/OptionsScreen.h"
#include "options/start/NewGameFlow.h"
#include "saves/state/StateCapture.h"

namespace corvath {

// A failed boot destroys the half-made screen and returns the error, so a caller never holds a
// screen whose first boot failed.
Result<std::unique_ptr<FGameLoopScreen>> FGameLoopScreen::Create(const DiscImage& disc, FScreenServices services,
                                                                 const PlayerSettings& settings,
                                                                 const DiscImage* otherDisc)
{
    CORVATH_TRY(discs, FPlayedDiscs::Open(disc, otherDisc, services.DiscProvider));
    std::unique_ptr<FGameLoopScreen> screen(new FGameLoopScreen(std::move(discs), std::move(services), settings));
    CORVATH_CHECK(screen->BootCore());
    return screen;
}

// `pictures_` is null without a window, so each use of it needs a test. The callback set below
// holds `this`, which ties it to this screen's address.
FGameLoopScreen::FGameLoopScreen(std::unique_ptr<FPlayedDiscs> discs, FScreenServices services,
                                 const PlayerSettings& settings)
    : services_(std::move(services)), settings_(settings), discs_(std::move(discs)),
      pictures_(services_.HasWindow ? std::make_unique<FProgramPictures>(
                                          services_.TexturePacks, services_.MaxTextureSize, services_.GlyphSource)
                                    : nullptr)
{
    // A disc found in play may be the first one, which the expansions are tried on.
    discs_->OnOtherDiscFound = [this] { StartExpansionTrials(); };
}

FGameLoopScreen::~FGameLoopScreen() = default;

// Gives up the old core before the new one is made, so after a failure there is no kernel or
// runner. The live settings must be copied out before the kernel goes.
Outcome FGameLoopScreen::BootCore(const SaveState* state)
{
    // What was changed in play survives a restart.
    WriteBackSettings();
    if (kernel_)
        settings_ = kernel_->settings();
    runner_.reset();
    kernel_.reset();

    CORVATH_TRY(sound, services_.SoundStarter());
    CORVATH_TRY(core, BootKernelAndRunner(*sound, state));
    TakeCore(std::move(core));
    return {};
}

// Boots the new core while the old one still stands, so that a state that cannot be restored
// leaves the game in play as it was. It needs a kernel already running, whose settings it reads.
Outcome FGameLoopScreen::BootBeside(const SaveState& state)
{
    WriteBackSettings();
    settings_ = kernel_->settings();
    CORVATH_TRY(sound, services_.SoundBeside());
    Result<FCore> core = BootKernelAndRunner(*sound, &state);
    if (core.failed()) {
        services_.KeepSoundBeside(false);
        // The discs have just served the boot of the kernel that failed, so they are told to
        // answer for the one that stays.
        discs_->AnswerFor(*kernel_);
        return Failure{core.error()};
    }
    // The sound in play goes only once nothing plays from it.
    runner_.reset();
    kernel_.reset();
    services_.KeepSoundBeside(true);
    TakeCore(*std::move(core));
    return {};
}

Result<FGameLoopScreen::FCore> FGameLoopScreen::BootKernelAndRunner(GameSound& sound, const SaveState* state)
{
    FCore core;
    CORVATH_ASSIGN(core.CoreKernel, discs_->BootKernel(sound));
    Kernel& kernel = *core.CoreKernel;
    kernel.applySettings(settings_);
    // Read at the first boot only; later boots reuse it. It must come before `MakeMenuFactory`,
    // which captures the story's address for the Mods page.
    if (!story_)
        CORVATH_ASSIGN(story_, FExpansionStory::Read(services_.StoryFolder, services_.ModsFolder));
    kernel.expansions = &story_->Lookup();
    const FQuillmarkSubtitles& subtitles = services_.QuillmarkFiles;
    kernel.setQuillmarkFiles(subtitles.Disc1, subtitles.Disc2, subtitles.ByDefault);
    kernel.notices.strict = false;
    kernel.messageLog = &messageLogRecord_;
    kernel.saveStore = services_.SaveStore;
    core.MenuFactory = MakeMenuFactory();
    // The kernel holds a bare pointer, so the factory travels with it in `FCore`. Moving the
    // owning pointer later does not change the factory's address.
    kernel.menuFactory = core.MenuFactory.get();

    if (state)
        CORVATH_ASSIGN(core.Runner, restoreSaveState(kernel, *state, gameProgramFactories()));
    else
        CORVATH_ASSIGN(core.Runner,
                       ProgramRunner::createWithBootNotice(kernel, discs_->Executable(), gameProgramFactories()));
    return core;
}

void FGameLoopScreen::TakeCore(FCore core)
{
    // The runner goes before the kernel it was made on, and both go before `menuFactory_` is
    // replaced, because the old kernel still points to the old factory. After either boot these
    // resets find nothing left to do.
    runner_.reset();
    kernel_.reset();
    menuFactory_ = std::move(core.MenuFactory);
    kernel_ = std::move(core.CoreKernel);
    runner_ = std::move(core.Runner);
    // Has to follow the assignment of `kernel_`, from which it takes the disc and the field fixes.
    StartExpansionTrials();
    port1_.ClearQueue();
    port2_.ClearQueue();
    lastProgramStarts_.reset();
    if (pictures_)
        pictures_->DropFollowers();
    FollowPrograms(true);
}

std::unique_ptr<MenuProgramFactory> FGameLoopScreen::MakeMenuFactory() const
{
    auto factory = std::make_unique<MenuProgramFactory>(discs_->Executable());
    factory->saveSettings = services_.StoreSettingsNow;
    factory->settingsChanged = services_.StoreSettings;
    if (services_.WindowSizes) {
        // Keeps its own copy of the function and calls it at each request, so the menu sees the
        // sizes offered at that moment.
        factory->displayModes = [list = services_.WindowSizes](DisplayModes& modes) {
            const DisplayChoices choices = list();
            for (const WindowSizeSetting size : choices.windowSizes)
                modes.fullScreen.push_back({size.width, size.height, 0});
            modes.desktop = {choices.defaultSize.width, choices.defaultSize.height, 0};
            modes.flag = choices.offersFullScreen ? 1 : 0;
        };
    }
    factory->keyListener = services_.KeyCapture;
    factory->openOptions = openOptionsMenu;
    factory->startNewGameFlow = startNewGameFlow;
    factory->assetExports = services_.Exports;
    // The service's report comes first because the story clears `entries` before it fills in its
    // own rows; other fields that the service set are left as they are.
    factory->modsReport = [report = services_.ReportMods, story = story_.get()](ModsReport& mods) {
        if (report)
            report(mods);
        if (story)
            story->FillModsReport(mods);
    };
    factory->hasExampleScenes = services_.HasExampleScenes;
    factory->copyExampleScenes = services_.CopyExampleScenes;
    factory->quitGame = services_.Quit;
    return factory;
}

void FGameLoopScreen::StartExpansionTrials()
{
    // The discs' callback can ask for trials at a time when no core stands. Nothing is lost by
    // returning, since `TakeCore` asks again.
    if (!kernel_ || !story_)
        return;
    const GameDisc disc = kernel_->firstDisc();
    if (disc.image && disc.fileIndex)
        story_->StartTrials(*disc.image, *disc.fileIndex, kernel_->settings().fix.field);
}

MenuHost* FGameLoopScreen::CurrentMenu() const
{
    return menuFactory_ ? menuFactory_->currentHost : nullptr;
}

void FGameLoopScreen::TakeMenuNotice()
{
    if (!menuFactory_)
        return;
    // The exchange empties the list as it is read, so a warning is logged only once.
    for (const std::string& line : std::exchange(menuFactory_->pendingWarnings, {}))
        LogCorvath.warning("%s", line.c_str());
    if (!menuFactory_->pendingNotice)
        return;
    const auto [title, detail] = *std::exchange(menuFactory_->pendingNotice, std::nullopt);
    // The log gets both parts, the screen only the title: "Saved" with the detail "Slot 2" is
    // logged as "Saved: Slot 2" and shown as "Saved".
    LogCorvath.log("%s", (detail.empty() ? title : concat(title, ": ", detail)).c_str());
    stateNotice_ = title;
    if (pictures_)
        pictures_->StateNotice().Show(title);
}

void FGameLoopScreen::ApplySettings(const PlayerSettings& settings)
{
    // Stored even without a kernel, because the next boot applies `settings_` to the kernel it
    // makes.
    settings_ = settings;
    if (!kernel_)
        return;
    if (!settings.balance.explorationFastForward)
        runner_->resetSpeedChoice();
    kernel_->applySettings(settings);
}

void FGameLoopScreen::WriteBackSettings()
{
    if (!kernel_)
        return;
    // Takes over the live value and tells whether it differed from the known one. With 3 known and
    // 5 live it stores 5 and returns true; the next call finds 5 on both sides and returns false,
    // so one change is passed on once.
    const auto takeChange = [](auto& known, const auto& live) { return std::exchange(known, live) != live; };
    const PlayerSettings& live = kernel_->settings();
    if (takeChange(settings_.sound.voices, live.sound.voices))
        discs_->LoadVoiceDiscs(*kernel_);
    if (services_.OnCameraSettings && takeChange(settings_.camera, live.camera))
        services_.OnCameraSettings(live.camera);
    // The change is taken before the callback is tested, so the known speed stays current even
    // when nobody listens.
    if (takeChange(settings_.game.battleSpeed, live.game.battleSpeed) && services_.OnBattleSpeed)
        services_.OnBattleSpeed(live.game.battleSpeed);
}

} // namespace corvath
