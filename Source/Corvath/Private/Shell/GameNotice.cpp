/*
 * Words the full-screen notice and makes its widgets. GameNoticeText joins the paragraphs into one
 * string, which MakeGameNotice can take as its text. The panel and the returned struct share the
 * same text blocks and buttons, so a status text written through the struct is what the panel lays
 * out at its next painting.
 */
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
    // Without this an empty sentence would come out as a lone full stop.
    if (sentence.empty())
        return sentence;
    sentence.replace(0, 1, toUpperAscii(sentence.substr(0, 1)));
    return sentence.ends_with('.') ? sentence : sentence + '.';
}

std::string DetailsParagraph(bool canSaveLog, const std::string& logPath)
{
    // The quoted label has to match the button that the caller offers. The log's path is left out
    // in this case.
    if (canSaveLog)
        return "Details are in the log. Tap \"Save the log\" to save a copy for your bug report.";
    return concat("Details are in the log file:\n", logPath,
                  "\nPlease attach it to your bug report. When the game starts again, the log is kept in the same "
                  "folder under a name with the date, for a few days.");
}

/// The game read the damage as the disc's own data, and will read it so again.
std::string DamagedDiscParagraph(u32 damagedSectors)
{
    return concat("The disc image looks damaged: ", damagedSectors, damagedSectors == 1 ? " sector" : " sectors",
                  " that the game read from it did not hold what their check codes say. Restarting will not mend "
                  "this: make the image again from the disc.");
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
    // FNoticePanel::Arrange reads the status block whenever there are buttons, so the two must be
    // present or absent together.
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

std::string GameNoticeText(std::string sentence, bool stopped, bool canSaveLog, const FBugReportFacts& facts,
                           u32 damagedSectors)
{
    std::string text = concat(stopped ? "The game has stopped." : "The game can't start.", "\n\n",
                              AsFullSentence(std::move(sentence)), "\n\n");
    // This paragraph brings the blank line after it, and the one about the saves brings the blank
    // line before it, so either can be left out without leaving a gap.
    if (damagedSectors > 0)
        text += DamagedDiscParagraph(damagedSectors) + "\n\n";
    text += DetailsParagraph(canSaveLog, facts.LogPath);
    // The advice to restart is withheld here, since the paragraph on the damaged disc says that
    // restarting will not help. A game that could not start gets neither ending.
    if (stopped && damagedSectors > 0)
        text += "\n\nYour saves are safe.";
    else if (stopped)
        text += "\n\nYour saves are safe. Restart the game to continue from your last save.";
    return concat(text, "\n\nCorvath ", facts.Version);
}

} // namespace corvath
