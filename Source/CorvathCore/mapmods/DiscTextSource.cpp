/*
 * Reads message tables from the disc on first request and answers later requests from memory.
 * Failures are remembered as well, as a flag for the battle archive and as an empty table for a
 * map.
 */
#include "mapmods/DiscTextSource.h"

#include "battle/events/BattleEventArchive.h"
#include "field/map/MapArchive.h"

namespace corvath {

DiscTextSource::DiscTextSource(const DiscImage& disc, const DiscFileIndex& index) : disc_(disc), index_(index) {}

// Defined here because destroying the unique_ptr needs the complete BattleEventArchive, which the
// header only declares.
DiscTextSource::~DiscTextSource() = default;

ByteSpan DiscTextSource::battleEventMessage(s32 event)
{
    if (!triedBattleEvents_) {
        triedBattleEvents_ = true;
        if (Result<BattleEventArchive> archive = loadBattleEventArchive(disc_, index_); archive.ok())
            battleEvents_ = std::make_unique<BattleEventArchive>(std::move(*archive));
    }
    if (!battleEvents_ || event < 0 || static_cast<size_t>(event) >= battleEvents_->scripts.size() ||
        static_cast<size_t>(event) >= battleEvents_->messages.size())
        return {};
    return battleEvents_->messages[static_cast<size_t>(event)];
}

ByteSpan DiscTextSource::mapMessages(s32 map)
{
    if (const auto found = mapTables_.find(map); found != mapTables_.end())
        return found->second;
    // The entry exists before the read, so a failure leaves it empty. Map nodes do not move, so
    // spans handed out earlier survive later insertions.
    Bytes& table = mapTables_[map];
    if (map >= 0) {
        if (Result<Bytes> read = readFieldMapMessages(disc_, index_, static_cast<u32>(map)); read.ok())
            table = std::move(*read);
    }
    return table;
}

} // namespace corvath
