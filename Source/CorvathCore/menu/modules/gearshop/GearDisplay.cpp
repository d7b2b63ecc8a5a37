// The gear on display: its model files read and shown, its textures carried into the module's VRAM, the stat panel
// beside it, the move into the place each screen gives it, and the decorations that play while a screen opens.
#include "menu/modules/gearshop/GearShopModule.h"

#include "base/Random.h"
#include "graphics/vram/Vram.h"
#include "kernel/state/GameState.h"
#include "menufiles/MenuFiles.h"

#include <algorithm>
#include <cstdlib>

namespace corvath {

namespace {

constexpr s32 kFullScale = 4096;
// The model slot whose root bone stepPlacementMotion turns.
constexpr u32 kShownSlot = 1;
constexpr s32 kRestDepth = 1024;
constexpr s32 kRestHeight = 0;
constexpr s32 kRestTurn = -1024;
// Bit 1 stands for the depth, bit 2 for the height and bit 4 for the turn; a bit is cleared when
// its value arrives.
constexpr u8 kAllMoving = 7;
constexpr size_t kHeightCount = 208;
constexpr s32 kTriadX = 24;
constexpr s32 kTriadY = 110;
constexpr int kFirstFlashFrame = 370;
constexpr int kFirstTriadFrame = 359;
constexpr s16 kNameImageX = 384;
constexpr s16 kNameImageY = 72;
/// The gears' names follow the characters' in the state's name records.
constexpr u32 kFirstGearName = 11;

/// Steps of `step` after the first that it takes to go `distance`, kept in a byte as the original keeps it. A step
/// of 0 never arrives: it counts 0, and the other axis sets the pace.
s32 framesFor(s32 distance, s32 step)
{
    if (step <= 0 || distance <= step)
        return 0;
    // A distance of 10 at a step of 3 gives 9 / 3 = 3: three steps reach 9 after the first three
    // units are counted, and the next lands on 10. A quotient of 260 is kept as 4.
    return static_cast<u8>((distance - 1) / step);
}

/// One value's step toward its target: false once it is there.
bool stepToward(s32& current, s32 start, s32 target, bool smaller, s32& accumulator, s32 grow)
{
    // The accumulator is 16.16 fixed point and its whole part is measured from the start, so
    // fractions are not lost. Growing by 98304, or 1.5, moves the value 1 after the first step and
    // 3 after the second.
    accumulator += grow;
    const s32 moved = accumulator >> 16;
    const s32 next = smaller ? start - moved : start + moved;
    // Reaching the target exactly counts as arriving, and a step past it is cut back to it.
    if (smaller ? next > target : next < target) {
        current = next;
        return true;
    }
    current = target;
    return false;
}

} // namespace

// The first of two steps: the files are read into gearFiles here, and showReadGear uses them up.
// It fails for a gear out of range or without a model, and when there is no disc or file index.
Outcome GearShopModule::readShownGearFiles(u8 gear)
{
    if (gear >= kGearShopGearCount || !menuFiles || menuFiles->gearShopModels[gear].model == GearShopGear::kNoModel)
        return failure("the gear shop shows gear ", u32{gear}, ", which has no model");
    if (!services.disc || !services.fileIndex)
        return failure("the gear shop reads its gears' files from a disc it was not given");
    CORVATH_TRY(files, loadFieldGearModel(*services.disc, *services.fileIndex,
                                          static_cast<u32>(menuFiles->gearShopModels[gear].model)));
    gearFiles = std::move(files);
    return {};
}

Outcome GearShopModule::showReadGear(u8 gear)
{
    if (!gearFiles)
        return failure("the gear shop shows a gear whose files it has not read");
    // Taken out and reset before use, so one read serves one showing; a second call without a new
    // read fails.
    LoadedGearModel files = std::move(*gearFiles);
    gearFiles.reset();
    CORVATH_CHECK(showGearShopModel(models, menuFiles->gearShopModels[gear], std::move(files)));
    // Runs after the model is shown, because it carries out the uploads and moves that the module
    // holds by then.
    uploadGearTextures();
    drawGearStatPanel();
    panelShown = 1;
    return {};
}

// The uploads go first, since a move may copy from an area that they have just written.
void GearShopModule::uploadGearTextures()
{
    GearModule& module = models.module();
    const ScopedSourceKind gearTextures(vram, SourceKind::Model);
    for (const VramImage& upload : module.textureUploads)
        vram.writeImage(upload);
    for (const GearVramMove& move : module.vramMoves) {
        if (move.source.width < 1 || move.source.height < 1)
            continue;
        // The whole source is read before anything is written, so source and destination may
        // overlap.
        VramImage copy = vram.readImage(move.source);
        copy.rect = VramRect{move.destinationX, move.destinationY, move.source.width, move.source.height};
        vram.writeCopiedImage(copy, move.source);
    }
    // Without this the next gear's upload would repeat this one's writes.
    module.clearVramUploads();
}

void GearShopModule::drawGearStatPanel()
{
    const GameState* game = services.gameState;
    // The range test comes before the gear's record is indexed; on this return the old panel
    // stays.
    if (!menuFiles || !game || shownGear >= kGearCount)
        return;
    panel.clear();
    for (size_t i = 0; i < layout.panelFrames.size(); ++i)
        menuFiles->sheet.drawFrame(layout.panelFrames[i], layout.panelX[i], layout.panelY[i], kFullScale, panel);
    centreLayerEntries(panel, 0);

    const GearRecord& gear = game->gear(shownGear);
    struct Figure {
        u32 value;
        s32 digits;
        bool packed;
    };
    const std::array<Figure, 5> figures{{{gear.hp, 5, false},
                                         {gear.maxHp, 5, true},
                                         {gear.fuel, 4, false},
                                         {gear.maxFuel, 4, true},
                                         {gear.firstPartWord, 5, false}}};
    for (size_t k = 0; k < figures.size(); ++k) {
        std::vector<GpuPrimitive>& list = panelNumbers[k];
        list.clear();
        setNumberDigits(figures[k].value);
        s32 x = layout.panelNumbers[k][0];
        const s32 y = layout.panelNumbers[k][1];
        // Takes the last digits of the array, so the number's units are always in the last place
        // drawn.
        for (size_t d = digits.size() - static_cast<size_t>(figures[k].digits); d < digits.size(); ++d) {
            // A blank takes no room in a packed number. With two leading blanks its first figure
            // stands at x, while an unpacked one's stands at x + 16 and so keeps its right edge.
            if (digits[d] == kBlankDigit && figures[k].packed)
                continue;
            if (digits[d] != kBlankDigit)
                menuFiles->sheet.drawFrame(digits[d], x, y, kFullScale, list);
            x += 8;
        }
        centreLayerEntries(list, 0);
    }

    // The image is shared with other texts and has to be emptied before the name is rendered.
    std::fill(textImageMedium.pixels.begin(), textImageMedium.pixels.end(), u16{0});
    const ByteSpan name = const_cast<GameState*>(game)->name(kFirstGearName + shownGear);
    nameLabel.width = static_cast<u8>(renderTextImage(textLineMedium, textImageMedium, name, 0));
    textImageMedium.rect = VramRect::of(kNameImageX, kNameImageY, 40, 13);
    loadImage(textImageMedium, SourceKind::Text);
}

// Gives the longer axis the full speed and the other its share, so that both arrive at about the
// same time. With depth 300, height 100 and speed 10, heightFraction is 21845; depth needs 299 /
// 10 = 29 frames, height 99 / 3 = 33, and the turn is spread over 33.
void GearShopModule::planPlacementMotion()
{
    Placement& p = placement;
    p.towardsSmaller[0] = p.targetDepth < p.startDepth;
    p.towardsSmaller[1] = p.targetHeight < p.startHeight;
    const s32 e = std::abs(p.targetDepth - p.startDepth);
    const s32 f = std::abs(p.targetHeight - p.startHeight);
    if (e < f) {
        p.depthFraction = static_cast<s32>(s64{e} * 65536 / f);
        p.heightFraction = 65536;
    } else {
        // Depth is the longer or equal axis here, so e of 0 means that neither moves, and the
        // division has to be avoided.
        p.heightFraction = e == 0 ? 0 : static_cast<s32>(s64{f} * 65536 / e);
        p.depthFraction = 65536;
    }
    const s32 depthFrames = framesFor(e, p.depthFraction * p.speed / 65536);
    const s32 heightFrames = framesFor(f, p.heightFraction * p.speed / 65536);
    p.towardsSmaller[2] = p.targetTurn < p.startTurn;
    // With neither depth nor height needing more than one step, the original's turn step is 0 and the turn never
    // arrives, which keeps the shop from being left; here it arrives in that one step.
    const s32 frames = std::max({depthFrames, heightFrames, 1});
    // The product is formed in 64 bits because a difference of 32768 or more would overflow 32.
    p.turnStep = static_cast<s32>(s64{std::abs(p.targetTurn - p.startTurn)} * 65536 / frames);
    // stepToward measures from the start values, so a new motion must begin with nothing
    // accumulated.
    p.accumulators.fill(0);
}

// Speed times fraction is the 16.16 step: speed 10 at the full fraction of 65536 moves 10 units a
// call. An axis that has arrived is left alone.
void GearShopModule::stepPlacementMotion()
{
    Placement& p = placement;
    if (p.moving & 1 && !stepToward(p.depth, p.startDepth, p.targetDepth, p.towardsSmaller[0], p.accumulators[0],
                                    p.speed * p.depthFraction))
        p.moving &= ~1;
    if (p.moving & 2 && !stepToward(p.height, p.startHeight, p.targetHeight, p.towardsSmaller[1], p.accumulators[1],
                                    p.speed * p.heightFraction))
        p.moving &= ~2;
    if (p.moving & 4) {
        s32 turn = 0;
        if (!stepToward(turn, p.startTurn, p.targetTurn, p.towardsSmaller[2], p.accumulators[2], p.turnStep))
            p.moving &= ~4;
        // The turn goes straight to the root bone. Without a model in the slot the motion still
        // runs to its end, but nothing is turned.
        GearSlotModel* model = models.module().modelIn(kShownSlot);
        if (model && !model->bones.empty())
            model->root().angles.y = static_cast<s16>(turn);
    }
}

MenuScreen GearShopModule::startPlacementMotion()
{
    Placement& p = placement;
    // The motion starts from the last targets, not from where the gear stands, so one that is
    // still running would jump to its end.
    p.startDepth = p.targetDepth;
    p.startHeight = p.targetHeight;
    p.startTurn = p.targetTurn;
    p.targetDepth = layout.gearDepths[shownGear % layout.gearDepths.size()];
    // A gear has 12 heights, four for each topCursor: gear 3 with topCursor 2 and subCursor 1
    // reads entry 1 + 36 + 8 = 45. An index past the table gives height 0.
    const size_t heightAt = static_cast<size_t>(subCursor + 12 * shownGear + 4 * topCursor);
    p.targetHeight = heightAt < kHeightCount ? layout.gearHeights[heightAt] : 0;
    p.targetTurn = layout.gearTurns[static_cast<size_t>(subCursor + 4 * topCursor) % layout.gearTurns.size()];
    planPlacementMotion();
    p.moving = kAllMoving;

    Decorations& d = decorations;
    d.triadOn = 1;
    // Phase 1 is the opening; a countdown of 0 lets the first frame be drawn on the next step.
    for (Emitter* e : {&d.emitters[0], &d.emitters[1], &d.flash}) {
        e->phase = 1;
        e->countdown = 0;
        e->frame = 0;
    }
    d.triadCountdown = 0;
    d.triadX = kTriadX;
    d.triadY = kTriadY;
    d.on = 1;
    co_await suspendUntilNextFrame();
    // Waits until the opening has played. stepDecorations has to run on the frames between, since
    // it is what moves the phases from 1 to 2.
    while (d.emitters[0].phase != 2)
        co_await suspendUntilNextFrame();
    while (d.flash.phase != 2)
        co_await suspendUntilNextFrame();
}

// Starts the way back and the closing decorations without waiting for either. The frame numbers
// are kept, so the closing plays down from wherever the emitters are.
void GearShopModule::returnGearToRest()
{
    Decorations& d = decorations;
    for (Emitter* e : {&d.emitters[0], &d.emitters[1], &d.flash}) {
        e->phase = 3;
        e->countdown = 0;
    }
    d.triadCountdown = 0;
    d.on = 1;
    Placement& p = placement;
    p.startDepth = p.targetDepth;
    p.startHeight = p.targetHeight;
    p.startTurn = p.targetTurn;
    p.targetDepth = kRestDepth;
    p.targetHeight = kRestHeight;
    p.targetTurn = kRestTurn;
    planPlacementMotion();
    p.moving = kAllMoving;
}

// An emitter opens in phase 1, flickers in 2, closes in 3 and is off in 0; the flash has a phase 4
// for the rest of its closing. Lists are redrawn when a countdown has run out and are kept
// between, so they can be queued on each frame.
void GearShopModule::stepDecorations()
{
    Decorations& d = decorations;
    u32* seed = services.randomSeed;
    if (!d.on || !menuFiles || !seed)
        return;
    const SpriteSheet& sheet = menuFiles->sheet;
    const u8 pick = layout.motionPick[static_cast<size_t>(4 * topCursor + subCursor) % layout.motionPick.size()] % 6;
    for (size_t n = 0; n < d.emitters.size(); ++n) {
        Emitter& e = d.emitters[n];
        if (e.phase == 0)
            continue;
        // Drawn on each call in phase 2, before the countdown is looked at, so the place may
        // change some calls before the list shows it.
        if (e.phase == 2 && randomInRange(*seed, 0, 255) <= 15) {
            e.x = layout.emitterX[n];
            e.y = layout.emitterY[n][randomInRange(*seed, 0, 5)];
        } else if (e.phase == 1) {
            e.x = layout.emitterX[n];
            e.y = layout.emitterY[n][pick];
        }
        if (e.countdown > 0) {
            --e.countdown;
            continue;
        }
        e.list.clear();
        const size_t frame = static_cast<size_t>(std::clamp<s16>(e.frame, 0, 4));
        for (const u16 sprite : layout.emitterFrames[n][frame]) {
            if (sprite != GearShopLayout::kNoFrame)
                sheet.drawFrame(sprite, e.x, e.y, kFullScale, e.list);
        }
        centreLayerEntries(e.list, 0);
        if (e.phase == 1) {
            // The opening draws frames 0 to 3. The test sees 3 before the increment, so phase 2
            // starts at frame 4 and then alternates 3 and 4.
            if (e.frame++ == 3)
                e.phase = 2;
            // Two calls use up the countdown, so the next frame is drawn on the third.
            e.countdown = 2;
        } else if (e.phase == 2) {
            e.frame = e.frame == 3 ? 4 : 3;
            // Closing from frame 3 draws 3, 2, 1 and 0. Going below 0 turns the emitter off, and
            // the triad with it.
            e.countdown = 8;
        } else if (--e.frame < 0) {
            e.phase = 0;
            d.triadOn = 0;
            e.countdown = 2;
        } else {
            e.countdown = 2;
        }
    }

    Emitter& flash = d.flash;
    if (flash.phase != 0) {
        if (flash.countdown > 0) {
            --flash.countdown;
        } else {
            if (flash.phase == 2 && randomInRange(*seed, 0, 255) <= 3) {
                flash.x = layout.flashX[randomInRange(*seed, 0, 5)];
                flash.y = layout.flashY[randomInRange(*seed, 0, 5)];
            } else if (flash.phase == 1) {
                flash.x = layout.flashX[pick];
                flash.y = layout.flashY[pick];
            }
            flash.list.clear();
            sheet.drawFrame(kFirstFlashFrame + flash.frame, flash.x, flash.y, kFullScale, flash.list);
            centreLayerEntries(flash.list, 0);
            flash.countdown = 1;
            switch (flash.phase) {
            case 1:
                // The opening draws flash frames 0, 1 and 2; phase 2 then goes round from 3 to 10.
                if (++flash.frame > 2)
                    flash.phase = 2;
                break;
            case 2:
                if (++flash.frame > 10)
                    flash.frame = 3;
                break;
            case 3:
                // The current frame has been drawn once more; phase 4 then draws 2, 1 and 0 and
                // turns the flash off.
                flash.frame = 2;
                flash.phase = 4;
                break;
            default:
                if (--flash.frame < 0)
                    flash.phase = 0;
                break;
            }
        }
    }

    if (d.triadOn) {
        if (d.triadCountdown > 0) {
            --d.triadCountdown;
        } else {
            // Unlike the emitters' draw, this one is made when the triad is redrawn, on every
            // fifth call.
            if (randomInRange(*seed, 0, 255) <= 7) {
                d.triadX = layout.triadX[randomInRange(*seed, 0, 5)];
                d.triadY = layout.triadY[randomInRange(*seed, 0, 5)];
            }
            for (size_t k = 0; k < d.triad.size(); ++k) {
                d.triad[k].clear();
                const s32 step = static_cast<s32>(k);
                // The toggle alternates frames 359 and 360, and each part stands 8 right of and 10
                // below the one before.
                sheet.drawFrame(kFirstTriadFrame + d.triadToggle, d.triadX + 8 * step, d.triadY + 10 * step, kFullScale,
                                d.triad[k]);
                centreLayerEntries(d.triad[k], 0);
            }
            d.triadToggle ^= 1;
            d.triadCountdown = 4;
        }
    }
}

void GearShopModule::queueDecorations()
{
    const Decorations& d = decorations;
    if (d.on) {
        if (d.triadOn) {
            for (const std::vector<GpuPrimitive>& list : d.triad)
                queueLayerEntries(list);
        }
        // An emitter that is off keeps its last list, so the phase has to be tested before
        // queueing.
        for (const Emitter& e : d.emitters) {
            if (e.phase != 0)
                queueLayerEntries(e.list);
        }
        if (d.flash.phase != 0)
            queueLayerEntries(d.flash.list);
    }
    // The panel has its own flag and is queued whether or not the decorations are on.
    if (panelShown) {
        if (nameLabel.width != 0)
            transformEntry(nameLabel.front, true, LayerLists::kSpriteLayer);
        queueLayerEntries(panel);
        for (const std::vector<GpuPrimitive>& list : panelNumbers)
            queueLayerEntries(list);
    }
}

} // namespace corvath
