// The closing events: as the battle ends, how it ended goes into the game state for the programs after it, an
// event battle's scripts run once more, and the show plays the end.
#include "battle/events/ScriptMachine.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

constexpr u8 kEscapedBit = 0x40;
constexpr u8 kFirstLostCode = 0x80;
constexpr u8 kLostWithSongFade = 0x81;
constexpr u8 kWonCode = 1;
constexpr u8 kNoEndKind = 0xFF;
constexpr s16 kEventsEnding = 0xFF;
/// Variables 16 to 18: whether party slot 0 to 2 is down, in bit 15.
constexpr u32 kFirstDownVariable = 16;

/// How the battle ended, for the programs after it.
namespace EndKind {
constexpr u8 Won = 0, Escaped = 1, Lost = 2, LostInEvent = 3;
} // namespace EndKind

/// What the game state's header byte says of it, where the programs after the battle read their way in.
namespace HeaderEnd {
constexpr EntryMode Won = EntryMode::Ordinary, Lost = EntryMode::AtStart, Escaped = EntryMode::SaveLoaded,
                    LostInEvent = EntryMode::LostInEvent;
} // namespace HeaderEnd

namespace ShowControl {
constexpr u8 Begin = 0, PlayEnd = 1, DimField = 2, FadeSong = 3;
} // namespace ShowControl

namespace DriverState {
constexpr u8 Done = 0, Scripts = 1, Begin = 2, PlayEnd = 3, AfterEnd = 4;
} // namespace DriverState

bool hasEventScripts(const BattleKernel& kernel)
{
    return kernel.party.eventBattle != 0;
}

/// The header byte that the programs after the battle read; the game keeps it in the state's first byte.
void writeHeader(BattleKernel& kernel, EntryMode value)
{
    if (kernel.links.game)
        kernel.links.game->entryMode = value;
}

void showControl(BattleKernel& kernel, u8 kind, s32 value)
{
    if (kernel.links.stage)
        kernel.links.stage->showControl(kind, value);
}

/// The scripts run once more, with the battle's end code kept aside and the party's falls in variables.
void setUpClosingRun(BattleKernel& kernel)
{
    const EndRequests& ends = kernel.endRequests;
    if (ends.requests[EndRequests::kWin] && !ends.requests[EndRequests::kEndEvents])
        return;
    kernel.script.stop = 0;
    kernel.closing.savedEndCode = kernel.endCode;
    kernel.endCode = 0;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        const Combatant& member = kernel.combatants[s];
        const u16 down = (member.status0 | member.gearStatus) & static_cast<u16>(StatusBit::Down);
        kernel.script.variables[kFirstDownVariable + s] = static_cast<s16>(down);
    }
    kernel.startScriptRun();
    kernel.closing.state = DriverState::Scripts;
}

void beginLost(BattleKernel& kernel)
{
    ClosingDriver& closing = kernel.closing;
    if (!hasEventScripts(kernel)) {
        closing.endKind = EndKind::Lost;
        writeHeader(kernel, HeaderEnd::Lost);
    } else if (kernel.endRequests.requests[EndRequests::kAllowDefeat]) {
        writeHeader(kernel, HeaderEnd::LostInEvent);
        kernel.endCode = kWonCode;
        closing.endKind = EndKind::LostInEvent;
        kernel.script.variables[0] = kEventsEnding;
        setUpClosingRun(kernel);
    } else if (kernel.options.unscriptedDefeatIsLost) {
        closing.endKind = EndKind::Lost;
        writeHeader(kernel, HeaderEnd::Lost);
    } else {
        closing.endKind = kNoEndKind;
    }
}

} // namespace

void BattleKernel::beginClosingEvents()
{
    closing = {.running = 1, .state = DriverState::Begin, .endKind = 0, .showArgument = 1};
    if (endCode < kEscapedBit) {
        closing.endKind = EndKind::Won;
        writeHeader(*this, HeaderEnd::Won);
        closing.showArgument = 0;
        if (hasEventScripts(*this)) {
            script.variables[0] = kEventsEnding;
            setUpClosingRun(*this);
        }
    } else if (endCode & kEscapedBit) {
        closing.endKind = EndKind::Escaped;
        writeHeader(*this, HeaderEnd::Escaped);
        closing.showArgument = 2;
    } else if (endCode >= kFirstLostCode) {
        beginLost(*this);
    }
}

bool BattleKernel::runClosingEvents()
{
    while (closing.running && !failed()) {
        switch (closing.state) {
        case DriverState::Scripts:
            if (runBattleScripts(*this))
                return true;
            endCode = closing.savedEndCode;
            closing.state = DriverState::Begin;
            break;
        case DriverState::Begin:
            showControl(*this, ShowControl::Begin, 0);
            if (endRequests.requests[EndRequests::kSkipDisplay])
                closing.showArgument = 1;
            closing.state = DriverState::PlayEnd;
            if (isStageBusy())
                return true;
            break;
        case DriverState::PlayEnd:
            if (isStageBusy())
                return true;
            showControl(*this, ShowControl::PlayEnd, closing.showArgument);
            closing.state = DriverState::AfterEnd;
            if (isStageBusy())
                return true;
            break;
        case DriverState::AfterEnd:
            if (isStageBusy())
                return true;
            if (!hasEventScripts(*this) && !(endCode & kEscapedBit) && !setup.flags.has(BattleFlag::ClosingEvents))
                showControl(*this, ShowControl::DimField, 0);
            if (hasEventScripts(*this)) {
                closing.notedMusic = script.musicPlaying;
                startScriptClose();
            }
            closing.state = DriverState::Done;
            break;
        default:
            if (hasEventScripts(*this) && runBattleScripts(*this))
                return true;
            if (!closing.notedMusic && endCode == kLostWithSongFade)
                showControl(*this, ShowControl::FadeSong, 0);
            closing.running = 0;
            return false;
        }
    }
    return false;
}

} // namespace corvath
