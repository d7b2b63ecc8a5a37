// How the numbers' set is drawn into a battle frame: each popup where its fighter stands, each echo as six
// shrinking copies, and the total with its label.
#pragma once

#include "battleview/frame/BattleFrameData.h"

namespace corvath {

class BattleNumbers;
class NumberEcho;
class NumberPopup;
struct GteContext;

/// The geometry state `screen` with the camera's view in it projects the popup's place.
void emitPopupPicture(const NumberPopup& popup, const GteContext& screen, BattleFrameData& frame,
                      std::vector<BattleDrawEntry>& order);
void emitEchoPictures(const NumberEcho& echo, const GteContext& screen, BattleFrameData& frame,
                      std::vector<BattleDrawEntry>& order);
/// False, with nothing drawn, when the HUD sheet has no label frame.
bool emitTotalPicture(BattleNumbers& numbers, const GteContext& screen, BattleFrameData& frame,
                      std::vector<BattleDrawEntry>& order);

} // namespace corvath
