// The changes of the arena's state and the work some of them do, and the frames of the three states that follow a
// knock-out: the replay of the bout's last seconds, the round result with the winner's camera, and the match winner
// page with its text of the match.
#pragma once

#include "arena/state/SkirrowArena.h"

namespace corvath {

/// Every change of state goes through here.
void setSkirrowArenaState(SkirrowArena& arena, SkirrowArenaState state);

void runReplayFrame(SkirrowArena& arena, const SkirrowPadSummary& pads);
/// Poses a gear from the entry of its replay ring that the replay has reached.
void replayPose(SkirrowArena& arena, SkirrowGear& gear);
void runRoundResultFrame(SkirrowArena& arena, const SkirrowPadSummary& pads);
void runMatchWinnerFrame(SkirrowArena& arena, const SkirrowPadSummary& pads);
/// Back from the winner page to the end of the match.
void leaveMatchWinner(SkirrowArena& arena);

/// The port whose pad these frames read: port 2 after a knock-out of side 0 by a second player.
const SkirrowPadPort& drivingPort(const SkirrowArena& arena, const SkirrowPadSummary& pads);

/// The winner page's time: minutes, seconds and hundredths of the bout's frames at 30 a second.
std::string skirrowMatchTime(const SkirrowArena& arena, s32 frames);

} // namespace corvath
