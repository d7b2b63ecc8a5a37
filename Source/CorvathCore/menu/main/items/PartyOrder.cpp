// The party order screen over the party panels: swapping two members' places, going back to the party's own order,
// and switching a member between his two forms. The Menu's copy of the party changes at once and the panels glide to
// their new places; the game state keeps the new order in its party-order record, not in its party list.
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"

namespace corvath {

namespace {

using namespace main_command;

struct Point {
    s32 x = 0;
    s32 y = 0;
};
// Each slot lies 8 pixels right of and 56 below the one above it.
constexpr std::array<Point, 3> kSlotHome{{{96, 6}, {104, 62}, {112, 118}}};
constexpr s32 kGlideSpeed = 8;
/// The two slot cursors are corner markers 0 and 1, drawn this far from a slot's home.
constexpr Point kCursorOffset{-4, 36};
constexpr Rgb kPickedColour = Rgb::grey(80);
// In homeOrder, marks a slot without a place in the party's own order; restorePartyOrder sorts it
// behind the three real places.
constexpr u8 kNoOrderSlot = 255;
constexpr s32 kNoPick = -1;

// The masks in this file have one bit per slot: slots 0 and 2 together are 0x5, all three 0x7.
u8 slotBit(s32 slot)
{
    return static_cast<u8>(1 << slot);
}

} // namespace

// A lone character 9 or 10 also opens the screen, because switching form needs no second member;
// confirm is then refused for want of a partner.
bool MainMenu::partyOrderAllowed() const
{
    // The switch of characters 0 and 1 waits on a byte that allows it, which no field of the game state holds: it
    // never opens the screen, and square refuses them.
    if (memberCount > 1)
        return true;
    return std::any_of(partySlots.begin(), partySlots.end(), [](u8 c) { return c == 9 || c == 10; });
}

// The mask names the panels that stay bright. Each occupied panel is rebuilt before it is tinted,
// which takes off the tint of the last call and also moves the panel along while it glides.
void MainMenu::dimOtherPanels(u8 mask)
{
    for (s32 s = 0; s < kSlotCount; ++s) {
        if (!occupied(s))
            continue;
        buildPartyPanel(s, partySlots[static_cast<size_t>(s)]);
        if (mask & slotBit(s))
            continue;
        PartyPanel& panel = partyPanels[static_cast<size_t>(s)];
        for (GpuPrimitive& primitive : panel.slotFrame)
            tintPrimitive(primitive, 1);
        tintPrimitive(panel.nameQuad, 1);
        for (GpuPrimitive& primitive : panel.decorations)
            tintPrimitive(primitive, 1);
        for (std::vector<GpuPrimitive>& field : panel.fields) {
            for (GpuPrimitive& primitive : field)
                tintPrimitive(primitive, 1);
        }
    }
}

// order[k] is the old slot whose member comes to slot k. With {2, 1, 0} the outer two change
// places and only they glide. With nothing to move it returns without waiting a frame.
MenuScreen MainMenu::applyPartyOrder(std::array<u8, kSlotCount> order)
{
    // Copies are needed because the slots are overwritten one by one: in a swap, the second slot
    // would otherwise read what the first has just received.
    const std::array<u8, kSlotCount> party = partySlots;
    const std::array<u8, kSlotCount> gears = hasGear;
    const std::array<u8, kSlotCount> homes = homeOrder;
    u8 moving = 0;
    for (s32 i = 0; i < kSlotCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        partySlots[k] = party[order[k]];
        hasGear[k] = gears[order[k]];
        // The home place travels with its member; restorePartyOrder depends on that to find the
        // way back after any number of swaps.
        homeOrder[k] = homes[order[k]];
        if (order[k] != i && occupied(i)) {
            moving |= slotBit(i);
            loadPortrait(i, partySlots[k]);
        }
    }
    if (moving)
        loadPartyNameImages();
    // The old selection may now be a slot without a member, so it goes to the first occupied one.
    selectedSlot = occupied(0) ? 0 : occupied(1) ? 1 : 2;
    for (s32 i = 0; i < kSlotCount; ++i) {
        if (!(moving & slotBit(i)))
            continue;
        // The bits of `moving` are new slots, so the start is looked up through `order`: slot 0
        // with order[0] = 2 glides from (112, 118) to (96, 6).
        const Point from = kSlotHome[order[static_cast<size_t>(i)]];
        const Point to = kSlotHome[static_cast<size_t>(i)];
        startPanelMotion(from.x, from.y, to.x, to.y, kGlideSpeed, i);
    }
    while (moving) {
        bool allDone = true;
        for (s32 i = 0; i < kSlotCount; ++i) {
            PanelMotion& motion = panelMotion[static_cast<size_t>(i)];
            // A panel that has arrived is left out without clearing allDone, so the loop ends in
            // the pass in which the last one arrives.
            if (!(moving & slotBit(i)) || motion.done)
                continue;
            stepPanelMotion(i);
            allDone = allDone && motion.done;
        }
        dimOtherPanels(moving);
        if (allDone) {
            for (s32 i = 0; i < kSlotCount; ++i) {
                if (!(moving & slotBit(i)))
                    continue;
                const Point home = kSlotHome[static_cast<size_t>(i)];
                // A motion from home to home replaces the finished one, so start and end are both
                // the slot's resting place.
                startPanelMotion(home.x, home.y, home.x, home.y, 0, i);
            }
            co_return;
        }
        co_await suspendUntilNextFrame();
    }
}

// The new list is worked out from partySlots as they are before the swap, so the game's record has
// to be made before applyPartyOrder changes them.
MenuScreen MainMenu::swapPartySlots(s32 a, s32 b)
{
    std::array<u8, kSlotCount> order{0, 1, 2};
    std::swap(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
    if (GameState* game = services.gameState) {
        std::array<u8, kSlotCount> shownParty{};
        for (size_t i = 0; i < shownParty.size(); ++i)
            shownParty[i] = partySlots[order[i]];
        game->partyOrder = partyOrderFromList(game->party(), shownParty);
    }
    co_await applyPartyOrder(order);
}

// Sorts the slots by the home place each member carries: homeOrder {2, 0, 255} has the keys 2, 0,
// 3 and gives the order {1, 0, 2}. The sort is stable, so members without a home place keep their
// order among themselves.
MenuScreen MainMenu::restorePartyOrder()
{
    if (services.gameState)
        services.gameState->partyOrder = {};
    std::array<u8, kSlotCount> order{0, 1, 2};
    const auto key = [&](u8 slot) { return homeOrder[slot] == kNoOrderSlot ? 3 : homeOrder[slot]; };
    std::stable_sort(order.begin(), order.end(), [&](u8 x, u8 y) { return key(x) < key(y); });
    co_await applyPartyOrder(order);
}

MenuScreen MainMenu::runPartyOrder()
{
    GameState* game = services.gameState;
    s32 cursor = selectedSlot;
    s32 picked = kNoPick;
    const auto placeCursor = [&](s32 n, s32 slot) {
        const Point home = kSlotHome[static_cast<size_t>(slot)];
        drawCornerMarker(n, home.x + kCursorOffset.x, home.y + kCursorOffset.y);
        targetMarks[static_cast<size_t>(n)] = 1;
    };
    const auto hideCursors = [&] {
        targetMarks[0] = targetMarks[1] = 0;
        showTargetMarks();
    };
    /// The next slot in the order of the steps that holds a member and is not the picked one.
    const auto stepFrom = [&](s32 from, bool back) {
        // The step of 0 comes last, so the cursor stays put only when no other slot will do. From
        // slot 2, going down tries 0, 1 and then 2.
        for (const s32 step : back ? std::array<s32, 3>{2, 1, 0} : std::array<s32, 3>{1, 2, 0}) {
            const s32 slot = (from + step) % kSlotCount;
            if (occupied(slot) && slot != picked)
                return slot;
        }
        return from;
    };
    commandListHidden = 1;
    hideCommandLists();
    shown[main_shown::kCursorLists] = 1;
    targetMarks = {};
    placeCursor(0, cursor);
    showTargetMarks();
    dimOtherPanels(slotBit(cursor));
    for (;;) {
        co_await suspendUntilNextFrame();
        // Copied because a swap or a restore suspends inside the switch, and padCommand may change
        // in those frames.
        const u8 command = padCommand;
        // Left leaves even while a member is picked; cancel leaves only without a pick and
        // otherwise drops it in the switch below.
        if (command == kLeft || (command == kCancel && picked == kNoPick))
            break;
        switch (command) {
        case kDown: cursor = stepFrom(cursor, false); break;
        case kUp: cursor = stepFrom(cursor, true); break;
        case kConfirm:
            if (picked == kNoPick) {
                const s32 next = stepFrom(cursor, false);
                // Nobody to swap with, so picking would lead nowhere.
                if (next == cursor) {
                    playSoundCue(menu_cue::kRefused);
                    break;
                }
                placeCursor(1, cursor);
                for (GpuPrimitive& primitive : cornerMarkers[1]) {
                    // The GPU ignores a primitive's colour while its raw texture bit is set, so
                    // the bit has to be cleared for the grey to show. This comes after
                    // placeCursor, which draws the marker anew.
                    primitive.command &= static_cast<u8>(~gpu::kRawTexture);
                    primitive.setColour(kPickedColour);
                }
                picked = cursor;
                cursor = next;
            } else {
                // The markers sit at the slots' homes and do not follow the gliding panels, so
                // they are hidden until the end of the pass puts them back.
                hideCursors();
                co_await swapPartySlots(cursor, picked);
                picked = kNoPick;
            }
            break;
        case kTriangle:
            // A count of 0 means that no changed order is recorded, so there is nothing to go back
            // to.
            if (game && game->partyOrder.count != 0) {
                playSoundCue(menu_cue::kConfirm);
                hideCursors();
                co_await restorePartyOrder();
            } else {
                playSoundCue(menu_cue::kRefused);
            }
            break;
        case kSquare: {
            const u8 member = partySlots[static_cast<size_t>(cursor)];
            // Characters 9 and 10 have a second form; 0 and 1 would need the byte that partyOrderAllowed lacks.
            if (!game || (member != 9 && member != 10) || !game->characterForms.toggle(member)) {
                playSoundCue(menu_cue::kRefused);
                break;
            }
            loadPortrait(cursor, member);
            loadPartyNameImages();
            playSoundCue(menu_cue::kTakesEffect);
            break;
        }
        case kCancel: picked = kNoPick; break;
        default: break;
        }
        // Marker 1 keeps the place it was given at the pick; here it is only switched on or off to
        // match the pick.
        targetMarks[1] = picked != kNoPick ? 1 : 0;
        placeCursor(0, cursor);
        showTargetMarks();
        dimOtherPanels(static_cast<u8>(slotBit(cursor) | (picked != kNoPick ? slotBit(picked) : 0)));
    }
    hideCursors();
    shown[main_shown::kCursorLists] = 0;
    // All three bits set: every panel is rebuilt without a tint before the command list returns.
    dimOtherPanels(0x7);
    commandListHidden = 0;
}

} // namespace corvath
