// The full-screen message that is shown when the game cannot run: its wording, and the making of its window.
#pragma once

#include "Shell/NoticeWidgets.h"
#include "base/Types.h"

#include <memory>
#include <vector>

namespace corvath {

class FNoticePanel;

struct FGameNoticeWidgets {
    std::shared_ptr<FNoticePanel> Root;
    std::shared_ptr<FNoticeTextBlock> MessageText;
    std::shared_ptr<FNoticeTextBlock> StatusText; ///< Under the buttons, and null without any.
    std::vector<std::shared_ptr<FNoticeButtonWidget>> Buttons;
};

/// Through a translucent notice the game's last picture is still dimly seen.
FGameNoticeWidgets MakeGameNotice(std::string text, bool translucent, const std::vector<FNoticeButton>& buttons);

std::shared_ptr<FNoticeTextBlock> MakeNoticeTextBlock(FNoticeFont font, std::string text);

struct FBugReportFacts {
    std::string LogPath;
    std::string Version;
};

/// The notice about one of the core's sentences: of a game that `stopped` in play, or else of one that cannot start.
/// With `damagedSectors`, the sectors read that their check codes find damaged, it says that the disc image is at
/// fault, and that starting again will not help.
std::string GameNoticeText(std::string sentence, bool stopped, bool canSaveLog, const FBugReportFacts& facts,
                           u32 damagedSectors = 0);

} // namespace corvath
