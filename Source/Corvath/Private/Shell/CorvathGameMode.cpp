/*
 * Play starts with a disc or with a search for one. StartPlay boots the disc that DiscToPlay
 * picks, or shows the search notice and lets a timer call RetryDiscSearch until a disc turns up.
 * Both ways meet in StartGame, which creates the game screen with callbacks into the application's
 * services and then follows the settings. Notices share one text block, noticeBody_, which is set
 * exactly while a notice is up. EndPlay takes all this down again, and its order matters.
 */
#include "Shell/CorvathGameMode.h"

#include "CorvathLog.h"
#include "Platform/Loop/FrameLoop.h"
#include "Platform/System/Folders.h"
#include "Rendering/CorvathViewportClient.h"
#include "Screens/GameLoopScreen.h"
#include "Shell/DiscSearchText.h"
#include "Shell/GameInstance.h"
#include "Shell/NoticePanel.h"
#include "Shell/StoryDocuments.h"
#include "menu/base/MenuServices.h"

namespace corvath {
namespace {

constexpr double kDiscSearchSeconds = 2;

// A disc's part is null when the subtitles are switched off or when the files hold none for that
// disc. The switch is tested first, so the files are not looked at while it is off.
FQuillmarkSubtitles QuillmarkSubtitlesOf(const UGameModsSubsystem& mods)
{
    const QuillmarkSettings& choices = mods.Settings().quillmark;
    const auto part = [&](size_t index) -> const QuillmarkDiscPart* {
        if (!choices.enabled || !mods.Quillmark()->discParts[index])
            return nullptr;
        return &*mods.Quillmark()->discParts[index];
    };
    return {part(0), part(1), choices.script};
}

/// The player may have added the disc since the last look.
const DiscImage* FindDiscAnew(FGameInstance& game, DiscRelease release)
{
    // The rescan comes first, so that the mods are also applied to a disc that it has just found,
    // and before the caller gets to read that disc.
    game.Discs.Rescan();
    game.Assets.RefreshAssetFolders();
    game.Mods.ApplyModsToDiscs();
    return game.Discs.Discs().find(release);
}

/// What the check codes of the sectors read so far said of each disc; each damaged one is logged.
u32 CountDamagedSectorsRead(const DiscSet& discs)
{
    // Two discs with 3 and 2 damaged sectors give two log lines and a total of 5; a disc without
    // damage gives no line.
    u32 total = 0;
    for (const DiscRelease release : discs.releases()) {
        const DamagedSectorsRead& damaged = *discs.find(release)->damagedSectors;
        if (damaged.count == 0)
            continue;
        LogCorvath.error("The disc image %s looks damaged: %u of the sectors read from it do not match their check "
                         "codes, the first of them sector %u",
                         discs.pathOf(release).c_str(), damaged.count.load(), damaged.first.load());
        total += damaged.count;
    }
    return total;
}

} // namespace

ACorvathGameMode::ACorvathGameMode(FGameInstance& game, FBugReportFacts facts, UCorvathViewportClient* viewport)
    : game_(game), facts_(std::move(facts)), viewport_(viewport)
{
}

void ACorvathGameMode::StartPlay()
{
    game_.PlayerController.BeginPlay();
    if (const DiscImage* disc = DiscToPlay()) {
        StartGame(*disc);
        return;
    }
    // Logged once here; RetryDiscSearch writes no such line each time it finds nothing.
    LogCorvath.error("No disc of the game is in %s", game_.Folders.GamesFolder().c_str());
    ShowDiscSearch();
}

void ACorvathGameMode::EndPlay()
{
    // Stopped first, so that no later look for a disc can start a game once play has ended.
    retryTimer_.stop();
    HideNotice();
    // Dropped before the screen is cleared: the listener uses the current screen without a check,
    // and a settings change after ClearScreen must not reach it.
    settingsFollowHandle_.reset();
    game_.Screen.ClearScreen();
    game_.PlayerController.EndPlay();
}

const DiscImage* ACorvathGameMode::DiscToPlay() const
{
    const DiscSet& discs = game_.Discs.Discs();
    const DiscImage* first = discs.findForDiscNumber(1);
    return first ? first : discs.findForDiscNumber(2);
}

void ACorvathGameMode::StartGame(const DiscImage& disc)
{
    game_.Mods.ApplyModsToDiscs();
    const DiscImage* second = game_.Discs.Discs().findForDiscNumber(2);
    // When only disc 2 is there, `disc` is itself disc 2, and the game is created without a second
    // disc.
    auto screen = FGameLoopScreen::Create(disc, MakeScreenServices(disc), game_.Settings.Settings(),
                                          second == &disc ? nullptr : second);
    // No screen is set and no settings are followed after a failure; the notice alone tells the
    // player.
    if (screen.failed()) {
        LogCorvath.error("The game cannot start: %s", screen.error().c_str());
        ShowStopNotice(screen.error(), false);
        return;
    }
    // The screen must be in place before the listener below is added, since that asks for it at
    // each change of the settings.
    game_.Screen.SetScreen(*std::move(screen));
    // The event holds its listeners weakly, so this handle is what keeps the listener alive, until
    // EndPlay or the next StartGame replaces it.
    settingsFollowHandle_ = game_.Settings.OnSettingsChanged.Add(
        [this] { game_.Screen.Screen()->ApplySettings(game_.Settings.Settings()); });
}

// The callbacks hold `this`, and two of them also hold `disc` by reference, so both must live for
// as long as the screen may call them. Without a viewport the screen is told that it has no
// window, and gets 0 as the largest texture size.
FScreenServices ACorvathGameMode::MakeScreenServices(const DiscImage& disc)
{
    return {
        .SoundStarter = [this, &disc] { return game_.Sound.StartSound(disc); },
        .SoundBeside = [this, &disc] { return game_.Sound.PrepareSound(disc); },
        .KeepSoundBeside = [this](bool taken) { game_.Sound.KeepPreparedSound(taken); },
        .DiscProvider = [this](DiscRelease release) { return FindDiscAnew(game_, release); },
        .QuillmarkFiles = QuillmarkSubtitlesOf(game_.Mods),
        .SaveStore = &*game_.SaveStore.Saves,
        .StateSlots = &*game_.SaveStore.States,
        .HasWindow = viewport_ != nullptr,
        .TexturePacks = &game_.Assets.TexturePacks(),
        .MaxTextureSize = viewport_ ? viewport_->MaxTextureSize() : 0,
        .GlyphSource = &game_.ButtonGlyphs,
        .OnCameraSettings = [this](const CameraSettings& camera) { game_.Settings.KeepCameraSettings(camera); },
        .StoreSettings = [this](const PlayerSettings& settings) { game_.Settings.SetSettings(settings); },
        .StoreSettingsNow = [this](const PlayerSettings& settings) { game_.Settings.SetSettingsAndSave(settings); },
        .WindowSizes = [this] { return game_.Window.ListWindowSizes(); },
        .Exports = &game_.Assets,
        .ReportMods =
            [this](ModsReport& report) {
                // Asked anew for each report, so it tells what is found at that moment and not
                // what was there when the game booted.
                const std::optional<QuillmarkFiles>& quillmark = game_.Mods.Quillmark();
                report.quillmarkFound = quillmark ? 1 : 0;
                report.quillmarkBuild = quillmark ? quillmark->version : std::string();
                report.italianFound = game_.Mods.HasItalian() ? 1 : 0;
            },
        .StoryFolder = platform::joinPath(game_.Discs.ContentFolder(), "Story"),
        .ModsFolder = game_.Folders.ModsFolder(),
        .HasExampleScenes = HasExampleScenes(ExamplesFolder(game_.Discs.ContentFolder())),
        .CopyExampleScenes =
            [this](bool replace) {
                return CopyExampleScenes(ExamplesFolder(game_.Discs.ContentFolder()), game_.Folders.ModsFolder(),
                                         replace);
            },
        .KeyCapture = &game_.KeyListener,
        .OnBattleSpeed = [this](BattleSpeed speed) { game_.Settings.KeepBattleSpeed(speed); },
        .Quit =
            [this] {
                // A player who reads the log after the window closed learns that it was asked for.
                LogCorvath.log("The player chose Exit on the start screen, and the game ends");
                game_.Platform.Loop.requestQuit();
            },
        .OnStop = [this](const Outcome& stop) { ShowStopNotice(stop.error(), true); },
        .OnResume = [this] { HideNotice(); },
    };
}

void ACorvathGameMode::ShowDiscSearch()
{
    // The notice goes up before the timer starts, because RetryDiscSearch writes to noticeBody_
    // without a check. Nothing may hide the notice while the timer runs.
    ShowNotice(SearchNoticeText(), false, {});
    retryTimer_ = game_.Platform.Loop.timers().every(kDiscSearchSeconds, [this] { RetryDiscSearch(); });
}

void ACorvathGameMode::RetryDiscSearch()
{
    game_.Discs.Rescan();
    const DiscImage* disc = DiscToPlay();
    if (!disc) {
        // Only the text is replaced and the notice itself stays, so the listed discs and problems
        // keep up with the folder.
        noticeBody_->Text = SearchNoticeText();
        return;
    }
    // Timer and notice both go before StartGame. If the boot fails, its stop notice then stays up,
    // and the same disc is not tried again every 2 seconds.
    retryTimer_.stop();
    HideNotice();
    // Before the boot, which reads the font and the names through the player's assets.
    game_.Assets.RefreshAssetFolders();
    StartGame(*disc);
}

std::string ACorvathGameMode::SearchNoticeText() const
{
    return DiscSearchText(game_.Folders.GamesFolder(), game_.Discs.Discs(), game_.Discs.Problems());
}

void ACorvathGameMode::ShowNotice(std::string text, bool translucent, const std::vector<FNoticeButton>& buttons)
{
    const FGameNoticeWidgets widgets = MakeGameNotice(std::move(text), translucent, buttons);
    // Kept even when there is no viewport to show the notice, so NoticeText still gives its text.
    noticeBody_ = widgets.MessageText;
    if (viewport_)
        viewport_->SetNotice(widgets.Root);
    if (!widgets.Buttons.empty())
        widgets.Root->SetFocus(0);
}

void ACorvathGameMode::HideNotice()
{
    // From here on NoticeText is empty.
    noticeBody_.reset();
    if (viewport_)
        viewport_->SetNotice(nullptr);
}

void ACorvathGameMode::ShowStopNotice(const std::string& sentence, bool stopped)
{
    // `stopped` also makes the notice translucent, so one about a game that stopped in play lets
    // the picture behind it through, while one about a game that could not start does not.
    // Counting the damaged sectors also logs each damaged disc.
    ShowNotice(GameNoticeText(sentence, stopped, false, facts_, CountDamagedSectorsRead(game_.Discs.Discs())), stopped,
               {});
}

} // namespace corvath
