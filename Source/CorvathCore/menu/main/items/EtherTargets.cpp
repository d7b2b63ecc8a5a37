// Casting from the ether list: the player picks who receives the ether, and each confirm casts it on the targets that
// need it and pays for it, until he cancels or the caster can no longer pay. Outside battle ethers only heal.
#include "kernel/state/Attributes.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/main/items/MenuRecords.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

using namespace main_command;

constexpr s32 kTargetWindow = 2;
/// Where a member's ethers start in his command section.
constexpr size_t kEthersAt = 880;

/// The gear record a gear byte names, when it is one of the twenty.
GearRecord* gearRecord(GameState& game, u8 gear)
{
    return gear < kGearCount ? &game.gear(gear) : nullptr;
}

} // namespace

void MainMenu::castOnTarget(u8 caster, u8 target, s32 row, EtherListKind kind)
{
    GameState* game = services.gameState;
    if (!game || caster >= kCharacterCount || target >= kCharacterCount)
        return;
    const CharacterRecord& casting = game->character(caster);
    if (kind != EtherListKind::Ethers) {
        if (GearRecord* gear = gearRecord(*game, casting.gear))
            gear->hp = std::min(gear->hp + gear->maxHp / 10, gear->maxHp);
        return;
    }
    const ByteSpan commands = menuFiles ? menuFiles->characterCommands(caster) : ByteSpan{};
    const s32 power = commandHealPower(commands, kEthersAt + sizeof(CommandRecord) * static_cast<size_t>(row));
    CharacterRecord& receiving = game->character(target);
    s32 heal = 0;
    if (services.menuFixes.etherHealsAsBattle) {
        const s32 strength = static_cast<u8>(casting.ether + casting.bonuses.ether);
        heal = scaleStatProduct(strength, power, casting.status[3].fromEquipment,
                                static_cast<u16>(receiving.status[4].fromEquipment | receiving.status[4].current));
    } else {
        heal = casting.ether * power;
    }
    u16& hp = receiving.stat(CharacterStat::Hp);
    const s32 healed = std::min<s32>(hp + heal, receiving.stat(CharacterStat::MaxHp));
    // A product that wraps negative takes hit points away; it never takes them below none.
    hp = static_cast<u16>(std::max(healed, 0));
}

MenuScreen MainMenu::startEtherTargets(s32 slot, s32 row, EtherListKind kind)
{
    GameState* game = services.gameState;
    const std::optional<CommandRecord> entry = readMenuRecord<CommandRecord>(commandEntry(slot, row, kind));
    const bool allTargets = !entry || !(entry->attributes & CommandRecord::kOneTarget);
    const bool repair = kind == EtherListKind::GearAbilities;
    s32 target = repair ? slot : selectedSlot;
    openWindow(kTargetWindow, 16, 14, repair ? 168 : 144, 176, false, false, 4, false);
    const u8 caster = partySlots[static_cast<size_t>(slot)];
    const u8 casterGear = game && caster < kCharacterCount ? game->character(caster).gear : kNoGear;
    bool refresh = true;
    co_await suspendUntilNextFrame();
    for (;;) {
        if (refresh) {
            buildEtherList(slot, kind);
            showEtherDetails(slot, row, kind);
            dimEtherList(true);
            buildMemberCards(repair ? 2 : 0);
        }
        const u8 targets = markTargets(allTargets, target);
        if (!game || caster >= kCharacterCount)
            break;
        CharacterRecord& casting = game->character(caster);
        GearRecord* ownGear = gearRecord(*game, casterGear);
        const s32 cost = repair ? gearAbilityCost(slot, 0) : commandCost(slot, row, kind);
        const s32 left = repair ? (ownGear ? ownGear->fuel : 0) - cost : casting.stat(CharacterStat::Ep) - cost;
        if (left < 0 || targets == 0)
            break;
        refresh = false;
        if (padCommand == kCancel)
            break;
        switch (padCommand) {
        case kDown:
        case kUp:
            if (kind == EtherListKind::Ethers)
                target = nextPartySlot(target, padCommand == kUp, false);
            break;
        case kConfirm: {
            bool cast = false;
            for (s32 s = 0; s < kSlotCount; ++s) {
                if (!(targets & (1 << s)))
                    continue;
                const u8 character = partySlots[static_cast<size_t>(s)];
                const CharacterRecord& member = game->character(character);
                bool wanted = false;
                if (!repair) {
                    wanted = member.stat(CharacterStat::Hp) != member.stat(CharacterStat::MaxHp);
                } else if (const GearRecord* gear = gearRecord(*game, member.gear)) {
                    // As released, the repair is measured against the gear of the member in the slot numbered
                    // by the list's row.
                    const GearRecord* measure = gear;
                    if (!services.menuFixes.gearRepairOwnGear && row < kSlotCount && occupied(row))
                        measure = gearRecord(*game, game->character(partySlots[static_cast<size_t>(row)]).gear);
                    wanted = measure && gear->hp != measure->maxHp;
                }
                if (wanted) {
                    castOnTarget(caster, character, row, kind);
                    cast = true;
                }
            }
            if (cast) {
                if (repair && ownGear)
                    ownGear->fuel = static_cast<u16>(ownGear->fuel - cost);
                else if (!repair)
                    casting.stat(CharacterStat::Ep) = static_cast<u16>(casting.stat(CharacterStat::Ep) - cost);
                playSoundCue(menu_cue::kTakesEffect);
            } else {
                playSoundCue(menu_cue::kRefused);
            }
            refresh = true;
            break;
        }
        default: break;
        }
        co_await suspendUntilNextFrame();
    }
    targetMarks = {};
    showTargetMarks();
    dimEtherList(false);
    shown[main_shown::kMemberCardsBuilt] = 0;
    co_await suspendUntilNextFrame();
    // The cards go with their window, a frame after the marks.
    memberCardsShown = 0;
    closeWindow(kTargetWindow);
}

} // namespace corvath
