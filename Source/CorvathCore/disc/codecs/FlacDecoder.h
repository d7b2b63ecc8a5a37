// FLAC frames, with no stream header before them, into 16-bit stereo samples.
#pragma once

#include "base/Types.h"

#include <array>
#include <bit>
#include <optional>

namespace corvath {

/// One frame's samples by channel, kept from one hunk to the next.
using FlacChannels = std::array<std::vector<s32>, 2>;

/// Decodes frames until the output is full, and gives the number of input bytes they took.
std::optional<size_t> decodeFlacHunk(FlacChannels& channels, ByteSpan input, std::span<u8> output, std::endian order);

} // namespace corvath
