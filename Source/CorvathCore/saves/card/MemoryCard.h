// The console's memory card: 16 blocks of 8,192 bytes, the first a directory of 64 frames of 128 bytes, the others
// holding saves chained through the directory. Reads raw cards, cards behind the common tools' headers and single
// saves, and writes raw cards. It knows nothing of what the saves hold.
#pragma once

#include "base/Result.h"
#include "saves/card/CardSave.h"

#include <vector>

namespace corvath {

inline constexpr size_t kCardBlockSize = 8192;
inline constexpr size_t kCardBlockCount = 16;
inline constexpr size_t kMemoryCardSize = kCardBlockSize * kCardBlockCount;

/// The saves in directory order, whichever kind of file `bytes` is.
Result<std::vector<CardSave>> readMemoryCardImage(ByteSpan bytes);

/// The saves of a raw card of whole blocks. A damaged directory only ends chains early.
std::vector<CardSave> parseRawMemoryCard(ByteSpan card);

/// A raw card holding the saves in order, or no card at all.
Result<Bytes> writeMemoryCardImage(const std::vector<CardSave>& saves);

} // namespace corvath
