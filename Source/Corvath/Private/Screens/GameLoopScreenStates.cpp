// The port's own actions on the running game: quick-save states in their slots, and the message log, which holds the
// core still while it is open.
#include "CorvathLog.h"
#include "Screens/GameLoopScreen.h"
#include "Screens/ProgramPictures.h"
#include "base/Strings.h"
#include "kernel/overlays/MessageLogOverlay.h"
#include "saves/state/SaveStateSlots.h"

#include <cmath>

namespace corvath {
namespace {

/// The window colour that the game keeps in bytes 0 to 2 of its options.
Rgb windowColourOf(const Kernel& kernel)
{
    const u32 options = kernel.request.gameOptions;
    return {static_cast<u8>(options), static_cast<u8>(options >> 8), static_cast<u8>(options >> 16)};
}

/// The notice's words, its own full stop giving way to the reason: "Slot 3 can't be read: the state ... is damaged".
std::string ForTheLog(const SlotNotice& notice)
{
    std::string_view text = notice.text;
    if (text.ends_with('.'))
        text.remove_suffix(1);
    return concat(text, ": ", notice.detail);
}

} // namespace

void FGameLoopScreen::HandlePortAction(BindingAction action)
{
    if (action == BindingAction::MessageLog) {
        ToggleMessageLog();
        return;
    }
    SaveStateSlots* slots = services_.StateSlots;
    if (!slots || !kernel_ || !runner_ || messageLog_)
        return;
    switch (action) {
    case BindingAction::SaveState:
        if (runner_->state() != RunnerState::Stopped)
            ShowStateNotice(slots->saveSlot(*runner_, *kernel_));
        return;
    case BindingAction::LoadState: LoadState(); return;
    case BindingAction::NextStateSlot: ShowStateNotice(slots->moveSlot(+1)); return;
    case BindingAction::PreviousStateSlot: ShowStateNotice(slots->moveSlot(-1)); return;
    default: return;
    }
}

void FGameLoopScreen::ShowStateNotice(const SlotNotice& notice)
{
    if (!notice.detail.empty())
        LogCorvath.warning("%s", ForTheLog(notice).c_str());
    stateNotice_ = notice.text;
    if (pictures_)
        pictures_->StateNotice().Show(notice.text);
}

void FGameLoopScreen::LoadState()
{
    SaveStateSlots& slots = *services_.StateSlots;
    std::variant<SaveState, SlotNotice> read = slots.readSlot();
    if (const SlotNotice* refused = std::get_if<SlotNotice>(&read)) {
        ShowStateNotice(*refused);
        return;
    }
    const SaveState state = std::get<SaveState>(std::move(read));
    if (!kernel_->requestDisc(state.request.discIndex)) {
        ShowStateNotice(slots.needsDiscNotice(state.request.discIndex));
        return;
    }
    // A game in play goes on as it was when the state cannot start; one that has stopped starts afresh, and plays on
    // either way, not under the notice of the stop.
    const bool wasStopped = runner_->state() == RunnerState::Stopped;
    const bool beside = !wasStopped && services_.SoundBeside && services_.KeepSoundBeside;
    if (const Outcome booted = beside ? BootBeside(state) : BootCore(&state); booted.failed()) {
        ShowStateNotice(slots.needsFilesNotice(booted.error()));
        if (kernel_)
            return;
        if (const Outcome fresh = BootCore(); fresh.failed()) {
            ReportStop(fresh);
            return;
        }
    } else {
        LogCorvath.log("Save state slot %d loaded", slots.currentSlot());
        ShowStateNotice(slots.loadedNotice());
    }
    if (wasStopped && services_.OnResume)
        services_.OnResume();
}

void FGameLoopScreen::ToggleMessageLog()
{
    if (messageLog_) {
        messageLog_.reset();
        heldButtons_ = lastButtons_;
        return;
    }
    if (!kernel_ || !IsPlaying())
        return;
    messageLog_ = std::make_unique<MessageLogOverlay>(messageLogRecord_, kernel_->textAssets, windowColourOf(*kernel_));
    wheelRemainder_ = 0;
}

void FGameLoopScreen::ScrollMessageLog(double notches)
{
    constexpr s32 kRowsPerNotch = 3;
    wheelRemainder_ += notches;
    const double whole = std::trunc(wheelRemainder_);
    wheelRemainder_ -= whole;
    messageLog_->scrollRows(static_cast<s32>(whole) * kRowsPerNotch);
}

void FGameLoopScreen::StepMessageLog(const PadSample& port1, double seconds)
{
    lastButtons_ = port1.buttons;
    if (!messageLog_->step(port1.buttons, seconds))
        ToggleMessageLog();
}

PadButtons FGameLoopScreen::ButtonsHeldSinceTheLog(const PadSample& port1)
{
    lastButtons_ = port1.buttons;
    heldButtons_ = heldButtons_ & port1.buttons;
    return heldButtons_;
}

} // namespace corvath
