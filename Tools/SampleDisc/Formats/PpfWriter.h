// Writes PPF 3.0 patches.
#pragma once

#include "Formats/BuildError.h"

namespace sample {

struct PpfRecord {
    u64 offset = 0;
    Bytes data; ///< At most 255 bytes.
};

struct PpfPatch {
    std::vector<PpfRecord> records;
    std::string description;
    Bytes validationBlock; ///< 1,024 bytes, or none.
    bool withUndo = false;
    std::string fileId; ///< The text of a FILE_ID.DIZ block, or none.
};

Bytes writePpf(const PpfPatch& patch);

} // namespace sample
