// The disc's own message tables, as map mods take messages from them: a battle event's or a field map's, each read
// at most once and kept while the source lives.
#pragma once

#include "base/Types.h"

#include <map>
#include <memory>

namespace corvath {

struct BattleEventArchive;
struct DiscFileIndex;
struct DiscImage;

class DiscTextSource {
public:
    /// Both are lent and must outlive the source.
    DiscTextSource(const DiscImage& disc, const DiscFileIndex& index);
    virtual ~DiscTextSource();

    /// Empty when the disc's battle events cannot be read or lack the event. The archive is read once at most.
    virtual ByteSpan battleEventMessage(s32 event);
    /// Empty when the map's messages cannot be read; a failure is kept too, and not tried again.
    virtual ByteSpan mapMessages(s32 map);

private:
    const DiscImage& disc_;
    const DiscFileIndex& index_;
    std::unique_ptr<BattleEventArchive> battleEvents_;
    bool triedBattleEvents_ = false;
    std::map<s32, Bytes> mapTables_;
};

} // namespace corvath
