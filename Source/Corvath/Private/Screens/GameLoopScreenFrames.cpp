// The screen's work in each frame: console time, core frames, and the picture between two of them.
#include "CorvathLog.h"
#include "Input/PadActions.h"
#include "Rendering/Interpolation.h"
#include "Screens/ExpansionStory.h"
#include "Screens/GameLoopScreen.h"
#include "Screens/ProgramPictures.h"
#include "arena/host/SkirrowProgram.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/Kernel.h"
#include "worldmaprunner/WorldMapProgram.h"

namespace corvath {

bool FGameLoopScreen::AllowsFastForward() const
{
    // The runner is tested first because a failed restart leaves both it and the kernel null.
    return runner_ && allowsExplorationFastForward(*runner_, kernel_->settings());
}

void FGameLoopScreen::PointerInput(const ViewInput& view)
{
    // The open message log takes only the wheel.
    if (messageLog_) {
        ScrollMessageLog(view.Wheel);
        return;
    }
    if (!IsPlaying())
        return;
    if (FieldProgram* field = runner_->fieldProgram())
        field->addViewInput({.turn = view.Turn, .tilt = view.Tilt, .zoom = view.Zoom, .reset = view.ResetPressed});
    else if (WorldMapProgram* worldMap = runner_->worldMapProgram())
        worldMap->addViewInput(
            {.turn = view.Turn, .tilt = view.Tilt, .zoom = view.Zoom, .reset = view.ResetPressed ? u8{1} : u8{0}});
}

bool FGameLoopScreen::ArenaWantsPort2() const
{
    const SkirrowProgram* arena = IsPlaying() ? runner_->arenaProgram() : nullptr;
    return arena && arena->readsSecondPort();
}

void FGameLoopScreen::SetPort2(const FPort2Input& input)
{
    // An inactive port gets a neutral sample whatever `State` holds, so no button of a pad that
    // has gone stays down. The sampler takes it even without a kernel; only the port flags below
    // need one.
    port2_.SetState(input.Active ? input.State : PadSample{});
    if (!kernel_)
        return;
    auto& [first, second] = kernel_->pad.ports;
    first.connected = input.DevicePresent;
    first.portStatus = input.GamepadInUse;
    second.connected = input.Active;
    second.portStatus = input.Active;
}

FRumbleBits FGameLoopScreen::RumbleBits() const
{
    // The motors rest while the log is open, since no core frame runs then to change the kernel's
    // vibration.
    return IsPlaying() && !messageLog_ ? kernel_->vibration.running : FRumbleBits{};
}

void FGameLoopScreen::Tick(const PadSample& port1, double seconds)
{
    // Ahead of the returns below, so that a notice's time runs on under the open log and after a
    // stop.
    if (pictures_)
        pictures_->StateNotice().Advance(seconds);
    if (story_)
        story_->Poll();
    if (messageLog_) {
        StepMessageLog(port1, seconds);
        return;
    }
    if (!IsPlaying())
        return;
    // The sample must be in place before the blanks are run, since each blank queues a sample from
    // the sampler.
    port1_.SetState(port1, ButtonsHeldSinceTheLog(port1));
    RunVblanks(seconds);
    WriteBackSettings();
}

void FGameLoopScreen::RunVblanks(double seconds)
{
    // Asked again after a core frame, because that frame may have changed the program or the
    // settings on which the speed depends.
    const auto speedNow = [this] { return runner_->speedMultiplier(kernel_->settings()); };
    const s32 speed = speedNow();
    const u32 programStarts = runner_->programStarts();
    kernel_->setVblanksPerFrame(speed);

    // `IsPlaying` is tested before each blank: a core frame may stop the game, or restart it and
    // leave no runner.
    for (s32 due = stepFramePacer(pacer_, seconds, speed); due > 0 && IsPlaying(); --due) {
        port1_.QueueSample();
        port2_.QueueSample();
        // A core frame takes one queued sample per blank. At two blanks per frame, three due
        // blanks run one frame and leave one sample queued, which counts towards the next frame in
        // a later tick.
        if (std::ssize(port1_.Queued()) < runner_->vblanksPerFrame())
            continue;
        RunCoreFrame();
        // Blanks that were due at the faster speed must not hurry what comes after it.
        if (speed > 1 && runner_ && (runner_->programStarts() != programStarts || speedNow() == 1))
            break;
    }
}

void FGameLoopScreen::RunCoreFrame()
{
    if (FieldProgram* field = runner_->fieldProgram())
        field->setWideView(wideView_);
    const Outcome ran = runner_->runFrame(port1_.Queued(), port2_.Queued());
    port2_.ClearQueue();
    if (ran.failed())
        ReportStop(ran);
    for (const std::string& notice : kernel_->notices.takePending())
        LogCorvath.warning("The game carried on past a case no script reaches: %s", notice.c_str());
    TakeMenuNotice();
    port1_.ClearQueue();

    if (runner_->state() == RunnerState::RestartAsked) {
        // The restart replaces the runner or leaves none, so nothing below may go on with the
        // frame that asked for it.
        RestartConsole();
        return;
    }
    // An empty optional differs from every count, so the first core frame after a boot reports a
    // start even if the count has not moved. With counts of 1, 1 and 2 after a boot, the result is
    // true, false, true.
    const bool programStarted = std::exchange(lastProgramStarts_, runner_->programStarts()) != runner_->programStarts();
    LogProgramStarts(programStarted);
    FollowPrograms(programStarted);
}

void FGameLoopScreen::LogProgramStarts(bool programStarted)
{
    const bool running = runner_->state() == RunnerState::Running;
    if (programStarted && running)
        LogCorvath.log("Now running %s", std::string(programName(runner_->programId())).c_str());
    // The Field and the world map run the Menu inside themselves, and the log says so as it does for the others.
    const bool menuOpen = CurrentMenu() != nullptr;
    // The exchange stands first so that the flag is updated on every call, whatever the later
    // conditions say. A Menu that stays open is therefore logged once.
    if (!std::exchange(menuWasOpen_, menuOpen) && menuOpen && running && runner_->programId() != ProgramId::Menu)
        LogCorvath.log("Now running %s", std::string(programName(ProgramId::Menu)).c_str());
}

void FGameLoopScreen::RestartConsole()
{
    LogCorvath.display("The console starts again");
    if (const Outcome booted = BootCore(); booted.failed())
        ReportStop(booted);
}

void FGameLoopScreen::ReportStop(const Outcome& stop) const
{
    LogCorvath.error("The game stopped: %s", stop.error().c_str());
    if (services_.OnStop)
        services_.OnStop(stop);
}

void FGameLoopScreen::FollowPrograms(bool programStarted)
{
    if (!pictures_)
        return;
    // The world map's wide drawing leaves out nothing that lies beside the console's screen, which a window wider
    // than 4:3 shows, and so does a view that the player turns between two core frames, at any aspect.
    if (WorldMapProgram* worldMap = runner_->worldMapProgram())
        worldMap->setDrawingMode(1);
    pictures_->FollowPrograms(*kernel_, *runner_, programStarted, CurrentMenu());
}

FScreenPicturePtr FGameLoopScreen::MakePicture()
{
    if (!pictures_ || !runner_)
        return nullptr;
    // The samples still queued tell how far console time has moved into the next core frame, and
    // so where between two frames the picture lies.
    return pictures_->MakePicture(*kernel_, *runner_, InterpolationFraction(*runner_, pacer_, port1_.Queued().size()),
                                  messageLog_.get());
}

} // namespace corvath
