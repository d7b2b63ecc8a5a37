// The start and the end of play, and the notices that are shown when there is no game to play.
#pragma once

#include "Shell/GameNotice.h"

namespace corvath {

class PlayerFolders;
class UCorvathViewportClient;

class ACorvathGameMode {
public:
    /// `viewport` is null when there is no window.
    ACorvathGameMode(const PlayerFolders& folders, FBugReportFacts facts, UCorvathViewportClient* viewport);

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
    void ShowDiscSearch();
    std::string DiscSearchText() const;

    const PlayerFolders& folders_;
    FBugReportFacts facts_;
    UCorvathViewportClient* viewport_;
    std::shared_ptr<FNoticeTextBlock> noticeBody_;
};

} // namespace corvath
