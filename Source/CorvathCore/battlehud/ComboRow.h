// The row of pressed attack-button icons under the acting member, with the names and values of its hints.
#pragma once

#include "battlehud/HudPrimPair.h"

namespace corvath {

struct ComboRow {
    std::array<HudPrimPair, 3> comboNameQuads{};
    std::array<HudPrimPair, 20> comboIcons{};
    std::array<HudPrimPair, 3> comboValueQuads{};
    s32 nameCount = 0, iconCount = 0, valueCount = 0;
    u8 nameParity = 0, iconParity = 0, valueParity = 0;
    u8 comboRowShown = 0;
    /// Command 0 prepared the party slots' turn panels.
    u8 turnPanelsReady = 0;
};

} // namespace corvath
