/*
 * Turns a `SaveState` into the bytes of a state file and back. Most of the body goes through
 * `code...` templates that both directions share; the game state has a separate writer and reader,
 * whose steps must match one for one. The writer leaves the CRC at zero until the body is
 * complete. The reader checks the header and the CRC before it decodes anything, then decodes to
 * the end and only afterwards asks whether the bytes sufficed, whether some are left and whether
 * the values are in range.
 */
#include "saves/state/SaveState.h"

#include "base/Crc32.h"
#include "fieldrunner/FieldBattleSnapshot.h"
#include "saves/state/FieldSnapshotSection.h"
#include "saves/state/StateCoding.h"
#include "saves/state/StateRanges.h"

#include <algorithm>

namespace corvath {
namespace {

// After the 8 bytes of the magic and the 4 of the version; its own 4 bytes complete the 16-byte
// header.
constexpr size_t kCrcOffset = 12;

template <typename Coder, typename Game>
void codeGameHeader(Coder& coder, Game& game)
{
    code(coder, game.entryMode, game.headerWord, game.headerKind);
}

template <typename Coder, typename Request>
void codeRequestHead(Coder& coder, Request& r)
{
    code(coder, r.nextProgram, r.movieKind, r.movieNumber, r.afterMovie, r.movieFlag, r.movieExtra, r.discIndex,
         r.battleParameters, r.battleByte, r.noBattlePrepared, r.chainedBattle, r.battleOneShot, r.battleSoundSource,
         r.battleSetups);
}

template <typename Coder, typename Record>
void codeFieldReturn(Coder& coder, Record& f)
{
    code(coder, f.groupWeights, f.drawnGroup, f.leaderGearForm, f.skirrowResult, f.timerCounter, f.timerMode, f.menuArg,
         f.menuPending, f.spriteKeptValues);
}

template <typename Coder, typename Request>
void codeRequestClosing(Coder& coder, Request& r)
{
    code(coder, r.fieldEntered, r.fieldCounter, r.arenaReturnCount, r.fieldFlag, r.menuMode, r.arenaToField,
         r.arenaSetup, r.menuParameter, r.gameOptions);
}

template <typename Coder, typename Time>
void codePlayTime(Coder& coder, Time& t)
{
    code(coder, t.frames, t.seconds, t.minutes, t.hours, t.stopped);
}

// The party order and the character forms are stored packed, so they need a conversion each way
// and cannot use a shared template. `readGameState` must follow the same order and widths.
void writeGameState(StateWriter& out, const GameState& game)
{
    out.bytes().bytes(game.block());
    code(out, game.extraVariables, game.frameCounter, game.expansionMode);
    out.value(static_cast<u32>(game.expansionName.size()));
    out.bytes().text(game.expansionName);
    out.value(packPartyOrder(game.partyOrder));
    out.value(game.characterForms.pack());
    out.value(game.startKind);
    codeGameHeader(out, game);
}

void readGameState(StateReader& in, GameState& game)
{
    const ByteSpan block = in.bytes().bytes(kStateBlockSize);
    // A body that ends early gives a shorter span, and taking a fixed-size part of that would be
    // undefined. The game then keeps its default block until `readSaveState` refuses the file.
    if (block.size() == kStateBlockSize)
        game.setBlock(block.first<kStateBlockSize>());
    code(in, game.extraVariables, game.frameCounter, game.expansionMode);
    const ByteSpan name = in.bytes().bytes(in.count());
    game.expansionName.assign(name.begin(), name.end());
    game.partyOrder = parsePartyOrder(in.bytes().bytes(4));
    u8 forms = 0;
    in.value(forms);
    game.characterForms = CharacterForms::unpack(forms);
    in.value(game.startKind);
    codeGameHeader(in, game);
}

} // namespace

Bytes writeSaveState(const SaveState& state)
{
    ByteWriter bytes;
    bytes.text(kStateMagic);
    bytes.write<u32>(kStateVersion);
    // Holds the CRC's place, since the sum is known only once the body has been written.
    bytes.write<u32>(0);

    StateWriter out(bytes);
    writeGameState(out, state.game);
    codeRequestHead(out, state.request);
    const FieldReturnRecord& handOver = state.request.fieldHandOver;
    codeFieldReturn(out, handOver);
    // The reader needs this flag to know whether a snapshot section follows or the closing fields
    // come next.
    out.value(handOver.battleSnapshot != nullptr);
    if (handOver.battleSnapshot)
        writeFieldBattleSnapshot(bytes, *handOver.battleSnapshot);
    codeRequestClosing(out, state.request);
    code(out, state.randomSeed);
    codePlayTime(out, state.playTime);

    // The sum leaves out the 16 header bytes, so filling in the CRC does not change what it
    // covers.
    bytes.writeAt<u32>(kCrcOffset, crc32(ByteSpan(bytes.data()).subspan(kStateHeaderSize)));
    return bytes.take();
}

namespace {

StateFault refused(StateFault fault, std::string* damage, std::string what)
{
    if (damage)
        *damage = std::move(what);
    return fault;
}

StateFault damaged(std::string* damage, std::string what)
{
    return refused(StateFault::Damaged, damage, std::move(what));
}

} // namespace

std::variant<SaveState, StateFault> readSaveState(ByteSpan bytes, std::string* damage)
{
    // The size test comes first because the magic, version and CRC are read without further
    // checks. A 15-byte file stops here.
    if (bytes.size() < kStateHeaderSize || asText(bytes.first(kStateMagic.size())) != kStateMagic)
        return refused(StateFault::NotAState, damage, "it is no state file");
    // Tested before the CRC, so a file of another version is reported as that whatever its body
    // holds. `damage` is left untouched.
    if (loadAt<u32>(bytes, kStateMagic.size()) != kStateVersion)
        return StateFault::OtherVersion;
    const ByteSpan body = bytes.subspan(kStateHeaderSize);
    if (crc32(body) != loadAt<u32>(bytes, kCrcOffset))
        return damaged(damage, "its CRC-32 does not hold");

    StateReader in(body);
    SaveState state;
    readGameState(in, state.game);
    codeRequestHead(in, state.request);
    FieldReturnRecord& handOver = state.request.fieldHandOver;
    codeFieldReturn(in, handOver);
    bool hasSnapshot = false;
    in.value(hasSnapshot);
    if (hasSnapshot) {
        auto snapshot = std::make_shared<FieldBattleSnapshot>();
        readFieldBattleSnapshot(in, *snapshot);
        handOver.battleSnapshot = std::move(snapshot);
    }
    codeRequestClosing(in, state.request);
    code(in, state.randomSeed);
    codePlayTime(in, state.playTime);
    // One test covers every read above, because a read past the end only sets the flag. It
    // precedes the test for leftover bytes, which means something only if no read fell short.
    if (in.failed())
        return damaged(damage, "its fields run past its end");
    if (in.remaining() != 0)
        return damaged(damage, concat("it has ", in.remaining(), " bytes past its last field"));
    // A matching CRC shows only that the bytes are as they were summed, so the values still need
    // their own check, made on the complete state.
    if (const Outcome ranges = checkStateRanges(state); ranges.failed())
        return damaged(damage, ranges.error());
    return state;
}

} // namespace corvath
