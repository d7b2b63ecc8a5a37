// Every value of the wave fits 16 bits; the flung model's first three are whole words.
#include "battleview/effects/ChannelRecords.h"

namespace corvath {

namespace {

// Writes the low `width` bytes of `value`, least significant first, whatever the host's byte
// order. With a width of 2 the upper half is dropped, so only values that fit an s16 come back
// unchanged from take().
void put(ChannelRecord& record, size_t at, s32 value, size_t width)
{
    for (size_t byte = 0; byte < width; ++byte)
        record[at + byte] = static_cast<u8>(value >> (8 * byte));
}

s32 take(const ChannelRecord& record, size_t at, size_t width)
{
    u32 value = 0;
    for (size_t byte = 0; byte < width; ++byte)
        value |= u32{record[at + byte]} << (8 * byte);
    // Two-byte fields are widened with their sign: the bytes FF FF make 65535 in `value` and come
    // back as -1.
    return width == 2 ? static_cast<s16>(value) : static_cast<s32>(value);
}

} // namespace

ChannelRecord packWave(const WaveParameters& wave)
{
    ChannelRecord record{};
    const std::array<s32, 6> values{wave.phase,     wave.amplitude,       wave.amplitudeGrowth,
                                    wave.phaseStep, wave.phaseStepGrowth, wave.phaseSpeed};
    // Value i lies at byte 2 * i, the order unpackWave() reads; bytes 12 to 15 stay zero.
    for (size_t i = 0; i < values.size(); ++i)
        put(record, 2 * i, values[i], 2);
    return record;
}

WaveParameters unpackWave(const ChannelRecord& record)
{
    return {take(record, 0, 2), take(record, 2, 2), take(record, 4, 2),
            take(record, 6, 2), take(record, 8, 2), take(record, 10, 2)};
}

ChannelRecord packModelPieces(const ModelPieceParameters& pieces)
{
    ChannelRecord record{};
    // These offsets fill all sixteen bytes and must match those in unpackModelPieces().
    put(record, 0, pieces.gravity, 4);
    put(record, 4, pieces.speedBase, 4);
    put(record, 8, pieces.speedRange, 4);
    put(record, 12, pieces.spinRange, 2);
    put(record, 14, pieces.lifetime, 2);
    return record;
}

ModelPieceParameters unpackModelPieces(const ChannelRecord& record)
{
    return {take(record, 0, 4), take(record, 4, 4), take(record, 8, 4), take(record, 12, 2), take(record, 14, 2)};
}

} // namespace corvath
