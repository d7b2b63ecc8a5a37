// Puts the sound where the game looks for it: the driver's tables, the resident banks and effects, and the field's
// songs with their table.
#include "Game/Sounds.h"

#include "Formats/DiscBuilder.h"
#include "Formats/DriverTableMaker.h"
#include "disc/files/GameDirectories.h"
#include "sound/ResidentSounds.h"
#include "sound/music/FieldSongTable.h"

namespace sample {

namespace {

constexpr u32 kFirstCueFile = 277;
constexpr u16 kCueFileId = 1;

} // namespace

// Each bank is a leading run of one instrument list, which is why an instrument keeps the same
// number in all of them.
void addSounds(DiscBuilder& disc)
{
    placeDriverTables(disc.executable(), makeDriverTables());

    const std::vector<BankInstrument> instruments = makeInstruments();
    // The last instrument is included, hence the plus one: Shaker is 8 and takes the first nine,
    // Bell is 0 and takes one. The list must be at least that long.
    const auto bankUpTo = [&](BankId id, Instrument last) {
        return writeInstrumentBank(static_cast<u16>(id), std::span(instruments).first(static_cast<size_t>(last) + 1));
    };
    // The position here, not the bank id, picks the file number below, and kSharedBank indexes the
    // same array, so reordering it moves banks to other files.
    const std::array resident{bankUpTo(BankId::Effects, Instrument::Shaker), bankUpTo(BankId::Shared, Instrument::Reed),
                              bankUpTo(BankId::Spare, Instrument::Bell), bankUpTo(BankId::Extra, Instrument::Bell)};
    for (u32 n = 0; n < resident.size(); ++n)
        disc.addFile(kProgramDirectory, ResidentSounds::kFirstBankFile + n, resident[n]);
    disc.addFile(kSongDirectory, kSharedBankFile, resident[ResidentSounds::kSharedBank]);

    const u16 effectBank = static_cast<u16>(BankId::Effects);
    disc.addFile(kFieldDirectory, ResidentSounds::kEffectFile, writeEffectFile(0, effectBank, makeResidentEffects()));
    disc.addFile(kSongDirectory, kFirstCueFile, writeEffectFile(kCueFileId, effectBank, makeEffects()));

    // Bass is 4, so this bank holds instruments 0 to 4 and a song played from it can use no later
    // one.
    disc.addFile(kSongDirectory, songBankFile(0), bankUpTo(BankId::Morning, Instrument::Bass));
    disc.addFile(kSongDirectory, songBankFile(1), bankUpTo(BankId::Road, Instrument::Shaker));
    for (u8 song = 0; song < kFieldSongCount; ++song)
        disc.addFile(kSongDirectory, songSequenceFile(song), writeSong(makeSong(song)));

    // Songs past the first two start with FieldSong's defaults; Beaten, entry 14, then copies
    // Morning's, so the table must have more than 14 entries.
    std::array<FieldSong, kFieldSongCount> table{{{.bank = 0}, {.bank = 1, .sharedBank = SharedBankUse::NeedsItsRoom}}};
    table[static_cast<u8>(SongNumber::Beaten)] = table[static_cast<u8>(SongNumber::Morning)];
    MemoryImage& field = disc.program(kSongTableFile);
    field.place("the song table", field.addressOf(kSongTableOffset), table);
}

} // namespace sample
