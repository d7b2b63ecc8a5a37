// A loaded instrument bank: everything the driver needs once the samples are in sound RAM.
#pragma once

#include "sound/driver/InstrumentBank.h"

namespace corvath {

struct BankSlot {
    u16 id = 0;
    u32 address = 0;
    bool inUse = false;

    /// Effects played from it follow the volume of voices.
    bool flagged = false;
    std::array<InstrumentRecord, kMaxInstruments> instruments{};
};

} // namespace corvath
