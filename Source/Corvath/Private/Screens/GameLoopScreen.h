// The owner of the running game. It boots the core, turns the application's frames into the console's vertical blanks
// and core frames, and makes each frame's picture.
#pragma once

#include "Rendering/ScreenPicture.h"
#include "Screens/PlayedDiscs.h"
#include "Screens/PortSampler.h"
#include "kernel/pad/BindingAction.h"
#include "kernel/runner/FramePacer.h"
#include "kernel/runner/ProgramRunner.h"
#include "options/DisplayChoices.h"
#include "text/window/MessageLog.h"

namespace corvath {

class AssetExports;
class FProgramPictures;
class MenuHost;
class MenuProgramFactory;
class FTexturePacks;
class KeyCaptureSource;
class MessageLogOverlay;
class PromptGlyphSource;
class SaveFolder;
class SaveStateSlots;
struct ModsReport;
enum class ExampleCopy : u8;
struct SaveState;
struct SlotNotice;

/// The movie subtitles of the Quillmark Build that is in use; null for a disc that has none.
struct FQuillmarkSubtitles {
    const QuillmarkDiscPart* Disc1 = nullptr;
    const QuillmarkDiscPart* Disc2 = nullptr;
    bool ByDefault = false;
};

/// What the application lends to the game, for longer than the screen lives. Only the first must be set.
struct FScreenServices {
    /// Called at every boot, when nothing uses the last sound any more. A failure says why the sound cannot start.
    std::function<Result<GameSound*>()> SoundStarter;
    /// A quick load boots beside the game in progress, which plays on when the state cannot start. The first makes
    /// a sound that is not heard yet; the second says whether it takes the place of the sound in play or is dropped.
    /// Without both, such a load ends the game in progress and starts afresh.
    std::function<Result<GameSound*>()> SoundBeside{};
    std::function<void(bool taken)> KeepSoundBeside{};
    FDiscFinder DiscProvider{};
    FQuillmarkSubtitles QuillmarkFiles{};
    /// The memory-card saves, which every boot hands to the kernel.
    SaveFolder* SaveStore = nullptr;
    /// The quick-save slots; without them the state actions do nothing.
    SaveStateSlots* StateSlots = nullptr;
    /// Without a window no picture is asked for, and none is prepared.
    bool HasWindow = false;
    /// The pictures look their textures up there, when it is set; their tables stay within the GPU's largest texture.
    FTexturePacks* TexturePacks = nullptr;
    int MaxTextureSize = 0;
    /// Prompts show the player's own controls from it, when it is set.
    const PromptGlyphSource* GlyphSource = nullptr;

    // Settings that the player changes in play.
    std::function<void(const CameraSettings&)> OnCameraSettings{};
    /// The Options pages change the settings with the first and store and save them with the second; without the
    /// second the Menu offers no Options.
    std::function<void(const PlayerSettings&)> StoreSettings{};
    std::function<void(const PlayerSettings&)> StoreSettingsNow{};
    /// The window sizes that the Display page offers.
    std::function<DisplayChoices()> WindowSizes{};
    /// The exports that the Options' Assets and Mods pages start, and what the Mods folder holds for the Mods page.
    AssetExports* Exports = nullptr;
    std::function<void(ModsReport&)> ReportMods{};
    /// The port's own story documents, and the Mods folder whose Disc 2 expansions the screen reads at its first
    /// boot; empty names read none.
    std::string StoryFolder{};
    std::string ModsFolder{};
    /// The Mods page offers to copy the example scenes when they are there.
    bool HasExampleScenes = false;
    std::function<ExampleCopy(bool replace)> CopyExampleScenes{};
    /// The Options' Controls page captures the keys to rebind through it; without it there is no Controls page.
    KeyCaptureSource* KeyCapture = nullptr;
    std::function<void(BattleSpeed)> OnBattleSpeed{};
    /// Ends the program as closing its window does; without it the start screen offers no way to quit.
    std::function<void()> Quit{};

    /// The game has stopped for good.
    std::function<void(const Outcome&)> OnStop{};
    /// A state was loaded after a stop: play goes on, and the stop notice must go.
    std::function<void()> OnResume{};
};

/// The second controller port, with what the pad model is told of the devices.
struct FPort2Input {
    bool DevicePresent = true;
    bool GamepadInUse = false;
    /// Whether port 2 has a pad; without one `State` is ignored.
    bool Active = false;
    PadSample State{};
};

/// Whether each of the two motors runs.
using FRumbleBits = std::array<bool, VibrationTimers::kMotorCount>;

struct ViewInput;

class FExpansionStory;

class FGameLoopScreen {
public:
    /// Boots the game from `disc`. `otherDisc` may be null.
    static Result<std::unique_ptr<FGameLoopScreen>> Create(const DiscImage& disc, FScreenServices services,
                                                           const PlayerSettings& settings, const DiscImage* otherDisc);
    ~FGameLoopScreen();

    void ApplySettings(const PlayerSettings& settings);

    // Once a frame, in this order.
    bool AllowsFastForward() const;
    /// The view controls' input of this frame, for the running program's camera.
    void PointerInput(const ViewInput& view);
    /// Whether the running game plays a second pad: the arena in a bout of two players, or in practice against the
    /// second controller.
    bool ArenaWantsPort2() const;
    void SetPort2(const FPort2Input& input);
    void Tick(const PadSample& port1, double seconds);
    FRumbleBits RumbleBits() const;
    /// Null when there is nothing to show.
    FScreenPicturePtr MakePicture();
    /// Whether the pictures are shown wider than the console's screen; the core frames that follow are told.
    void SetWideView(bool wide) { wideView_ = wide; }

    /// The port's own actions: the save-state slots and the message log. Others are ignored.
    void HandlePortAction(BindingAction action);
    /// The core stands still meanwhile, and so should its sound.
    bool IsMessageLogOpen() const { return messageLog_ != nullptr; }
    /// Null while the log is closed.
    const MessageLogOverlay* MessageLogView() const { return messageLog_.get(); }
    void ToggleMessageLog();
    void LoadState();
    void ShowStateNotice(const SlotNotice& notice);
    /// What the last notice said; it is shown for a while.
    const std::string& StateNoticeText() const { return stateNotice_; }

    /// Both are replaced by a restart, and null after one that failed.
    Kernel* GetKernel() const { return kernel_.get(); }
    ProgramRunner* GetRunner() const { return runner_.get(); }

private:
    FGameLoopScreen(std::unique_ptr<FPlayedDiscs> discs, FScreenServices services, const PlayerSettings& settings);

    /// A kernel and its runner, with the Menu factory that the kernel points to.
    struct FCore {
        std::unique_ptr<MenuProgramFactory> MenuFactory;
        std::unique_ptr<Kernel> CoreKernel;
        std::unique_ptr<ProgramRunner> Runner;
    };

    /// Ends the game in progress and boots afresh, into `state` when one is given.
    Outcome BootCore(const SaveState* state = nullptr);
    /// Boots into `state` beside the game in progress, which it replaces only once the state has started.
    Outcome BootBeside(const SaveState& state);
    Result<FCore> BootKernelAndRunner(GameSound& sound, const SaveState* state);
    void TakeCore(FCore core);
    bool IsPlaying() const { return runner_ && runner_->state() != RunnerState::Stopped; }
    void RunVblanks(double seconds);
    void RunCoreFrame();
    void RestartConsole();
    void ReportStop(const Outcome& stop) const;
    void WriteBackSettings();
    /// On the first disc the kernel holds, with the kernel's fixes.
    void StartExpansionTrials();

    /// With the application's services that the Options pages need.
    std::unique_ptr<MenuProgramFactory> MakeMenuFactory() const;
    void FollowPrograms(bool programStarted);
    /// The host of the Menu that lives now; null while none does.
    MenuHost* CurrentMenu() const;
    /// Logs the program that has started, and a Menu that the running program has opened inside itself.
    void LogProgramStarts(bool programStarted);
    /// What a Menu has left to say is logged, and its title shown over the game.
    void TakeMenuNotice();
    void StepMessageLog(const PadSample& port1, double seconds);
    /// Three rows for each whole notch.
    void ScrollMessageLog(double notches);
    /// The buttons held without a break since the log closed, which the game must not see; notes what is held now.
    PadButtons ButtonsHeldSinceTheLog(const PadSample& port1);

    FScreenServices services_;
    /// As the application last knew them. The kernel has a copy, which the game may change.
    PlayerSettings settings_;
    std::unique_ptr<FPlayedDiscs> discs_;
    /// Before the kernel, which points to it, so that it outlives the kernel and the Menu programs.
    std::unique_ptr<MenuProgramFactory> menuFactory_;
    std::unique_ptr<Kernel> kernel_;
    std::unique_ptr<ProgramRunner> runner_;

    FramePacer pacer_;
    FPortSampler port1_;
    FPortSampler port2_;
    /// The runner's count of started programs after the last core frame; none right after a boot.
    std::optional<u32> lastProgramStarts_;
    /// Whether a Menu lived after the last core frame.
    bool menuWasOpen_ = false;

    /// Kept across boots, so that a reboot does not forget what was said.
    MessageLog messageLogRecord_;
    /// Null while the log is closed.
    std::unique_ptr<MessageLogOverlay> messageLog_;
    /// Buttons that closed the log, which the game does not see until they are let go.
    PadButtons heldButtons_{};
    PadButtons lastButtons_{};
    /// The part of a wheel notch that has not scrolled the log yet.
    double wheelRemainder_ = 0;
    std::string stateNotice_;
    bool wideView_ = false;

    /// Null without a window.
    std::unique_ptr<FProgramPictures> pictures_;
    /// Read at the first boot and kept for the screen's life; the kernel points to it.
    std::unique_ptr<FExpansionStory> story_;
};

} // namespace corvath
