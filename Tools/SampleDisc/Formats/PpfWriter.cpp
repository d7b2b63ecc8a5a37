/*
 * Lays out a PPF 3.0 patch in one pass: a 60-byte header, the optional validation block, the
 * records and the optional FILE_ID.DIZ text.
 */
#include "Formats/PpfWriter.h"

#include "base/ByteWriter.h"

namespace sample {

Bytes writePpf(const PpfPatch& patch)
{
    ByteWriter out;
    out.text("PPF30\2");
    out.text(patch.description);
    out.padTo(56);
    out.bytes(Bytes{0, !patch.validationBlock.empty(), patch.withUndo, 0});
    out.bytes(patch.validationBlock);
    for (const PpfRecord& record : patch.records) {
        out.write<u64>(record.offset);
        out.write<u8>(record.data.size());
        out.bytes(record.data);
        // The undo area matches the data in length but holds only filler.
        out.fill(patch.withUndo ? record.data.size() : 0, 0xEE);
    }
    if (!patch.fileId.empty()) {
        out.text("@BEGIN_FILE_ID.DIZ" + patch.fileId + "@END_FILE_ID.DIZ");
        out.write<u16>(patch.fileId.size());
    }
    return out.take();
}

} // namespace sample
