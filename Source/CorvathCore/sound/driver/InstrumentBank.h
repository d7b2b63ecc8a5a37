// A "wds" file: ADPCM samples for sound RAM, and a record for each instrument made of them.
#pragma once

#include "base/Result.h"

#include <array>

namespace corvath {

constexpr size_t kMaxInstruments = 256;

/// An envelope as the driver holds it. A mode's bit 2 makes it exponential; the sustain mode's bit 1 makes it fall.
struct InstrumentEnvelope {
    u8 attackMode = 0;
    u8 sustainMode = 0;
    u8 releaseMode = 0;
    u8 attackRate = 0;
    u8 decayRate = 0;
    u8 sustainRate = 0;
    u8 releaseRate = 0;
    u8 sustainLevel = 0;
};

/// As the file holds it.
struct InstrumentRecord {
    /// In sound RAM units: the start from the bank's address, the loop from the start.
    u32 start = 0;
    u16 loopStart = 0;

    /// In 256ths of a semitone.
    s16 tuning = 0;
    u32 rates = 0;
    u16 modes = 0;
    u16 unused = 0;

    InstrumentEnvelope envelope() const;
};

/// As the file holds it. The records follow, up to `headerLength`.
struct BankHeader {
    static constexpr std::array<char, 4> kMagic{'w', 'd', 's', ' '};

    std::array<char, 4> magic = kMagic;
    std::array<u32, 3> unused1{};
    u32 headerLength = 0;
    u32 sampleLength = 0;
    u32 sampleOffset = 0;
    u32 unused2 = 0;
    u16 id = 0;
    std::array<u16, 3> unused3{};
    s32 address = 0;
    u32 unused4 = 0;
};

static_assert(sizeof(InstrumentRecord) == 16 && sizeof(BankHeader) == 48);

struct InstrumentBank {
    u16 id = 0;

    /// Where in sound RAM the samples want to be; 0 is anywhere.
    s32 address = 0;
    std::vector<InstrumentRecord> instruments;
    Bytes samples;
};

Result<InstrumentBank> parseInstrumentBank(ByteSpan file);

} // namespace corvath
