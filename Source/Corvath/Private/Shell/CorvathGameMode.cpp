#include "Shell/CorvathGameMode.h"

#include "CorvathLog.h"
#include "Rendering/CorvathViewportClient.h"
#include "Shell/NoticePanel.h"
#include "Shell/PlayerFolders.h"
#include "base/Strings.h"

namespace corvath {

ACorvathGameMode::ACorvathGameMode(const PlayerFolders& folders, FBugReportFacts facts,
                                   UCorvathViewportClient* viewport)
    : folders_(folders), facts_(std::move(facts)), viewport_(viewport)
{
}

void ACorvathGameMode::StartPlay()
{
    LogCorvath.error("No disc of the game is in %s", folders_.GamesFolder().c_str());
    ShowDiscSearch();
}

void ACorvathGameMode::EndPlay()
{
    HideNotice();
}

void ACorvathGameMode::ShowDiscSearch()
{
    ShowNotice(DiscSearchText(), false, {});
}

std::string ACorvathGameMode::DiscSearchText() const
{
    return concat("No Tessarine discs found.\n\n",
                  "Put your disc images of the USA release (BIN/CUE, CHD, ISO or IMG) in this folder:\n",
                  folders_.GamesFolder(), "\nThe game starts as soon as one is found.");
}

void ACorvathGameMode::ShowNotice(std::string text, bool translucent, const std::vector<FNoticeButton>& buttons)
{
    const FGameNoticeWidgets widgets = MakeGameNotice(std::move(text), translucent, buttons);
    noticeBody_ = widgets.MessageText;
    if (viewport_)
        viewport_->SetNotice(widgets.Root);
    if (!widgets.Buttons.empty())
        widgets.Root->SetFocus(0);
}

void ACorvathGameMode::HideNotice()
{
    noticeBody_.reset();
    if (viewport_)
        viewport_->SetNotice(nullptr);
}

void ACorvathGameMode::ShowStopNotice(const std::string& sentence, bool stopped)
{
    ShowNotice(GameNoticeText(sentence, stopped, false, facts_), stopped, {});
}

} // namespace corvath
