#include "Shell/GameNotice.h"

#include "Shell/NoticePanel.h"
#include "base/Strings.h"

namespace corvath {
namespace {

constexpr FNoticeFont kTextFont{platform::Typeface::Regular, 16};
constexpr FNoticeFont kButtonFont{platform::Typeface::Bold, 18};
constexpr float kTranslucentAlpha = 0.85f;

std::string AsFullSentence(std::string sentence)
{
    if (sentence.empty())
        return sentence;
    sentence.replace(0, 1, toUpperAscii(sentence.substr(0, 1)));
    return sentence.ends_with('.') ? sentence : sentence + '.';
}

std::string DetailsParagraph(bool canSaveLog, const std::string& logPath)
{
    if (canSaveLog)
        return "Details are in the log. Tap \"Save the log\" to save a copy for your bug report.";
    return concat("Details are in the log file:\n", logPath,
                  "\nPlease attach it to your bug report. When the game starts again, the log is kept in the same "
                  "folder under a name with the date, for a few days.");
}

} // namespace

FGameNoticeWidgets MakeGameNotice(std::string text, bool translucent, const std::vector<FNoticeButton>& buttons)
{
    FGameNoticeWidgets widgets;
    widgets.MessageText = MakeNoticeTextBlock(kTextFont, std::move(text));
    for (const FNoticeButton& button : buttons) {
        const FNoticeButtonWidget widget{{kButtonFont, button.Label}, button.Action};
        widgets.Buttons.push_back(std::make_shared<FNoticeButtonWidget>(widget));
    }
    if (!buttons.empty())
        widgets.StatusText = MakeNoticeTextBlock(kTextFont, "");

    const FNoticePanel::FContent content{widgets.MessageText, widgets.Buttons, widgets.StatusText};
    widgets.Root = std::make_shared<FNoticePanel>(content, translucent ? kTranslucentAlpha : 1.0f);
    return widgets;
}

std::shared_ptr<FNoticeTextBlock> MakeNoticeTextBlock(FNoticeFont font, std::string text)
{
    return std::make_shared<FNoticeTextBlock>(FNoticeTextBlock{font, std::move(text)});
}

std::string GameNoticeText(std::string sentence, bool stopped, bool canSaveLog, const FBugReportFacts& facts)
{
    std::string text = concat(stopped ? "The game has stopped." : "The game can't start.", "\n\n",
                              AsFullSentence(std::move(sentence)), "\n\n", DetailsParagraph(canSaveLog, facts.LogPath));
    if (stopped)
        text += "\n\nYour saves are safe. Restart the game to continue from your last save.";
    return concat(text, "\n\nCorvath ", facts.Version);
}

} // namespace corvath
