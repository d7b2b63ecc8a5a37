/*
 * Turns the bytes of a bank file into an instrument bank, or into a failure that says what is
 * wrong. The header is checked before its lengths are used, and an instrument's packed envelope
 * words are split into fields only when its envelope is asked for.
 */
#include "sound/driver/InstrumentBank.h"

#include "base/Arithmetic.h"
#include "base/ByteReader.h"

#include <algorithm>

namespace corvath {

namespace {

Result<InstrumentBank> readBank(ByteSpan file)
{
    ByteReader in(file);
    const auto header = in.read<BankHeader>();
    if (in.overran() || header.magic != BankHeader::kMagic)
        return failure("not an instrument bank");
    // The lower bound keeps the subtraction below from wrapping round to a huge record count.
    if (header.headerLength < sizeof header || header.headerLength > file.size())
        return failure("the header runs past the file");

    InstrumentBank bank;
    bank.id = header.id;
    bank.address = header.address;
    // A header length of 96 leaves 48 bytes, so three records; a remainder shorter than a record
    // is dropped.
    const size_t records = (header.headerLength - sizeof header) / sizeof(InstrumentRecord);
    bank.instruments = in.array<InstrumentRecord>(std::min(records, kMaxInstruments));
    in.seek(header.sampleOffset);
    bank.samples = in.array<u8>(header.sampleLength);
    if (in.overran())
        return failure("the sample data runs past the file");
    return bank;
}

} // namespace

InstrumentEnvelope InstrumentRecord::envelope() const
{
    const auto field = [](u32 word, int first, int width) { return static_cast<u8>(bitField(word, first, width)); };
    return {.attackMode = field(modes, 0, 3),
            .sustainMode = field(modes, 4, 3),
            .releaseMode = field(modes, 8, 3),
            .attackRate = field(rates, 0, 7),
            .decayRate = field(rates, 8, 4),
            .sustainRate = field(rates, 16, 7),
            .releaseRate = field(rates, 24, 5),
            .sustainLevel = field(rates, 12, 4)};
}

Result<InstrumentBank> parseInstrumentBank(ByteSpan file)
{
    return readBank(file).withContext("wds file");
}

} // namespace corvath
