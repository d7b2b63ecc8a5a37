// The start and the end of play: it finds a disc, boots the game and connects it to the application's services, and
// shows a notice when there is no game to play.
#pragma once

#include "Platform/Loop/Timers.h"
#include "Shell/ChangeEvent.h"
#include "Shell/GameNotice.h"

namespace corvath {

class UCorvathViewportClient;
struct DiscImage;
struct FGameInstance;
struct FScreenServices;

class ACorvathGameMode {
public:
    /// `viewport` is null when there is no window.
    ACorvathGameMode(FGameInstance& game, FBugReportFacts facts, UCorvathViewportClient* viewport);

    void StartPlay();
    void EndPlay();

    /// Replaces the notice that is up.
    void ShowNotice(std::string text, bool translucent, const std::vector<FNoticeButton>& buttons);
    void HideNotice();
    /// About a core that `stopped` in play, or else one that cannot start.
    void ShowStopNotice(const std::string& sentence, bool stopped);

    /// The text of the notice that is up; empty when there is none.
    std::string NoticeText() const { return noticeBody_ ? noticeBody_->Text : ""; }

private:
    /// Disc 1, else disc 2, else null.
    const DiscImage* DiscToPlay() const;
    void StartGame(const DiscImage& disc);
    FScreenServices MakeScreenServices(const DiscImage& disc);

    void ShowDiscSearch();
    void RetryDiscSearch();
    std::string SearchNoticeText() const;

    FGameInstance& game_;
    FBugReportFacts facts_;
    UCorvathViewportClient* viewport_;
    FChangeEvent::FHandle settingsFollowHandle_;
    platform::Timers::Handle retryTimer_;
    std::shared_ptr<FNoticeTextBlock> noticeBody_;
};

} // namespace corvath
