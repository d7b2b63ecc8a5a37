// The battle frame's order: what one update steps and emits, and how the built frame is published.
#include "battleview/BattleMachine.h"

#include "battle/data/BattleProgramTables.h"
#include "battle/session/BattleKernel.h"
#include "battleview/HudBridge.h"
#include "battleview/drawing/ObjectDrawing.h"
#include "battleview/effects/EffectTasks.h"
#include "battleview/files/StageRecord.h"
#include "battleview/frame/BattleDrawOrder.h"
#include "battleview/frame/SpriteEmitters.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/objects/StageClutFade.h"
#include "battleview/show/NumberPictures.h"
#include "battleview/slots/BattleObjectExtras.h"

namespace corvath {

// Builds one frame into `building_` and leaves the published frame alone until `publishFrame`
// swaps them. The camera moves first, because objects, panels and sprites are all drawn through
// its view; the tasks are drawn before they step, so a frame shows the state they had on entry.
void BattleMachine::update()
{
    slots.drawBuffer ^= 1;
    frameParity = static_cast<u8>(slots.drawBuffer & 1);
    modelDrawer.frameParity = frameParity;
    if (hud)
        hud->toggleShown();
    // After a swap `building_` holds an older published frame, so its lists must be emptied before
    // anything is added. The counter rises first, which numbers a battle's first frame 1.
    building_.frameNumber = ++frameCounter;
    building_.clearLists();
    unsortedOrder_.clear();

    stepCamera();
    // The shake enters the view here, ahead of the objects, so everything drawn this frame shakes
    // together.
    camera.updateView(screenShake.tween.output);
    const bool stageShown = slots.stageHidden == 0;
    // Packets are begun and taken even when the stage is hidden; only the stepping and tinting
    // between the two calls are skipped.
    beginObjectPackets(objects, camera.view, stageShown);
    if (stageShown) {
        updateObjects(*this, camera.view, stepCount, frameParity);
        stepStageClutAnimations(*this, stepCount);
        applyStageTints(stageTint, tintLayers, *this, stagePanels, slots.backgroundColour.colour);
    }
    takeObjectPackets(objects, building_.objectPackets);
    const u32 splitIndex = static_cast<u32>(building_.objectPackets.order.size());
    if (stageShown && setup.arctangents) {
        // The panels are seen through the frame's view, as the rest of the stage is.
        GteContext view = gte;
        view.rotation = camera.view;
        drawStagePanels(stagePanels, camera.eye, camera.target, view, *setup.arctangents, building_.stageDraw);
    } else {
        // The frame record is reused, so placements left from an older frame are cleared when no
        // panels are drawn.
        building_.stageDraw.placements = {};
    }
    building_.view = camera.view;
    building_.eye = camera.eye;
    building_.target = camera.target;
    building_.stageShown = stageShown ? 1 : 0;
    appendObjectRecords(unsortedOrder_, building_.objectPackets.order, splitIndex, stageShown);

    sprites.flushFrameChanges();
    building_.screenOffset = {gte.offsetX >> 16, gte.offsetY >> 16};
    building_.projectionDistance = gte.projection;
    // Must precede `runTasks`, which moves the tasks on to their next state.
    buildStageDrawList();
    sprites.runTasks();
    // Extra passes advance camera and tasks without drawing. With `extraSteps` at 4, both step
    // five times for one frame, and since the frame's view is already stored, the added camera
    // movement shows from the next update.
    for (s32 pass = 0; pass < extraSteps; ++pass) {
        stepCamera();
        sprites.runTasks();
    }

    // Checked once after all passes. If sprites and objects both fault in one update, the sprite
    // fault is the one kept, unless an earlier stop is already latched.
    if (sprites.faulted())
        latchStopCode(StopCode::SpriteFault);
    if (objects.faulted())
        latchStopCode(StopCode::ObjectsFault);
    if (hud) {
        // The HUD receives the second byte of the preset: 0x0300 passes 3. Its entry can be
        // appended last because `publishFrame` sorts the list.
        hud->update(building_.hud, static_cast<u8>(slots.soundPreset >> 8));
        unsortedOrder_.push_back({BattleDrawKind::Hud, 0, kHudDepth});
    }
}

/// The camera moves toward what the battle slots show it.
void BattleMachine::stepCamera()
{
    // Without the arctangent table the camera does not step, though `update` still rebuilds its
    // view.
    if (setup.arctangents)
        camera.step(slots.snapshotSlots(), gte, *setup.arctangents);
}

namespace {

WaveStripParams waveStripsOf(const WaveParameters& wave)
{
    // The names shift by one level: a growth value of the task is the step of the strip's own
    // value, so `phaseStepGrowth` changes `phaseStep`, which in turn changes the phase.
    return {.amplitude = wave.amplitude,
            .amplitudeStep = wave.amplitudeGrowth,
            .phaseStep = wave.phaseStep,
            .phaseStepStep = wave.phaseStepGrowth,
            .phase = wrap16(wave.phase)};
}

/// The row's scroll and vertical offset are the whole parts of the task's offsets; the object is drawn from the
/// position the task saved, which is none but in mode 5.
RepeatingStripParams repeatingStripOf(const ScrollTask& task)
{
    // The shift rounds down, also below zero: an offset of 0x58000 (5.5) gives 5, and -0x8000
    // (-0.5) gives -1.
    return {.mode = task.mode,
            .scroll = wrap16(task.offsetX >> 16),
            .verticalOffset = wrap16(task.offsetY >> 16),
            .x = task.savedPosition.x,
            .y = task.savedPosition.y,
            .z = task.savedPosition.z};
}

// Finds the task by comparing addresses, which yields a pointer of the full type without a cast,
// or null when the callback belongs to something else.
template <typename Task, size_t Count>
const Task* taskAmong(const std::array<Task, Count>& tasks, const SpriteTaskCallback* callback)
{
    for (const Task& task : tasks)
        if (&task == callback)
            return &task;
    return nullptr;
}

} // namespace

/// Every task's drawing, in the order the sprite engine runs them.
void BattleMachine::buildStageDrawList()
{
    // Works on a copy, so putting the camera's rotation in does not disturb the shared `gte`.
    GteContext screen = gte;
    screen.rotation = camera.view;
    const SpriteEmitTarget target{screen, building_, unsortedOrder_, this};
    // A stop does not end the loop; the remaining tasks are still drawn and the first code is
    // kept.
    const auto latchIfStopped = [this](StopCode code) {
        if (code != StopCode::None)
            latchStopCode(code);
    };
    // An entry with a node is a sprite; others are recognised by which known task their callback
    // is. A callback that matches no branch draws nothing and is no error.
    for (const SpriteTask& task : sprites.tasks) {
        if (task.node) {
            SpriteObject& object = task.node->object;
            // A battle slot's sprite stands as tall as its object slot's model does this frame.
            if (slots.handlerClassOf(object) == SlotDrawClass::SlotModel) {
                // The size is refreshed before `emitSprite`, so the sprite is emitted with this
                // frame's height and not the last one's.
                BattleObjectExtras& extras = slots.extrasOf(object);
                extras.size = objectHeight(*this, static_cast<u32>(BattleSlots::slotOf(object)));
                extras.halfSize = extras.size / 2;
            }
            latchIfStopped(spriteEmitter.emitSprite(target, slots, object));
        } else if (!task.callback) {
            // Stands ahead of the branches below because the trail test dereferences the callback.
            continue;
        } else if (task.callback == &colourFade) {
            const ColourFade& fade = colourFade.fade;
            building_.fade = {.kind = fade.kind, .colour = fade.current, .extra = fade.extra, .shown = true};
            unsortedOrder_.push_back({BattleDrawKind::Fade, 0, kFadeDepth});
        } else if (task.callback == &levelFade) {
            // Adds no drawing of its own. `applyStageTints` has already run in this update, so the
            // layers written here tint the stage from the next one.
            levelFade.tween.writeLook(tintLayers);
        } else if (task.callback == &numbers.total) {
            if (!emitTotalPicture(numbers, screen, building_, unsortedOrder_))
                latchFirstError(StopCode::BattleFileMissing, "the HUD's picture sheet has no label for the total");
        } else if (const SlotMarker* marker = markers.findMarker(task.callback)) {
            latchIfStopped(spriteEmitter.emitMarker(target, setup.markerModel, *marker));
        } else if (const TrailDrawRecord trail = trailDrawRecord(slots, *task.callback); trail.valid) {
            // A valid trail without its tables is passed over with no stop. The last argument is
            // the lowest render-state byte.
            if (const BattleProgramTables* tables = kernel ? kernel->links.tables : nullptr;
                tables && setup.arctangents)
                spriteEmitter.emitTrail(target, trail, tables->effectsTable, *setup.arctangents,
                                        static_cast<u8>(fixFlags & 0xFF));
        } else if (const ModelPiecesTask* pieces = objectTasks.findModelTask(task.callback)) {
            modelDrawer.drawPieceObject({pieces->baseTransform, pieces->serial, pieces->pieces});
        } else if (const WaveTask* wave = objectTasks.findWave(task.callback)) {
            emitChannelDrawing(wave->target, [&](SpriteObject& object, BattleSpriteDepth& depth) {
                return channelRenderer.drawWaveStrips(object, depth, waveStripsOf(wave->wave));
            });
        } else if (const ScrollTask* scroll = objectTasks.findScroll(task.callback)) {
            emitChannelDrawing(scroll->target, [&](SpriteObject& object, BattleSpriteDepth& depth) {
                return channelRenderer.drawRepeatingStrip(object, depth, repeatingStripOf(*scroll));
            });
        } else if (const NumberPopup* popup = taskAmong(numbers.popups, task.callback)) {
            emitPopupPicture(*popup, screen, building_, unsortedOrder_);
        } else if (const NumberEcho* echo = taskAmong(numbers.echoes, task.callback)) {
            emitEchoPictures(*echo, screen, building_, unsortedOrder_);
        }
    }
}

// Dereferences `modelFile`, so the extras must hold a model; `drawSpritePerformer` checks this
// first. The object's blend fills two fields, and bit 0 of its command selects the raw texture:
// 0x65 sets it, 0x64 does not.
PerformerLook performerLookOf(const SpriteObject& object, const BattleObjectExtras& extras)
{
    return {.modelFile = extras.modelFile->bytes,
            .modelPlace = extras.modelEntry,
            .modelSerial = extras.modelNumber,
            .blendMode = object.blend,
            .colourState = {.semiTransparent = object.blend,
                            .rawTexture = static_cast<u8>(object.command & 1),
                            .red = object.modelColour[0],
                            .green = object.modelColour[1],
                            .blue = object.modelColour[2]}};
}

// Returns its stop code without latching it, which is left to the caller. An object without a
// model is no failure and gives `None`.
StopCode BattleMachine::drawSpritePerformer(SpriteObject& object, bool screenAligned)
{
    const BattleObjectExtras* extras = slots.findExtras(object);
    if (!extras || !extras->hasModel())
        return StopCode::None;
    // The light is disarmed for each performer and armed again below only if the settings and a
    // stage record allow it. Values other than 0 and 1 are left as they are by both tests.
    if (modelDrawer.stageLightArmed == 1)
        modelDrawer.stageLightArmed = 0;
    // The second render-state byte must be exactly 1, as it is in the default flags.
    if (((fixFlags >> 8) & 0xFF) == 1 && objects.stageRecord) {
        modelDrawer.stageLight = objects.lightMatrix;
        modelDrawer.stageColour = objects.colourMatrix;
        const u32 back = objects.stageRecord->backColour();
        // Each 8-bit part is multiplied by 16: 0x804020 gives 512, 1024 and 2048, and the highest
        // possible part is 4080.
        modelDrawer.stageBackColour = {static_cast<s32>(back & 0xFF) * 16, static_cast<s32>((back >> 8) & 0xFF) * 16,
                                       static_cast<s32>((back >> 16) & 0xFF) * 16};
        if (modelDrawer.stageLightArmed == 0)
            modelDrawer.stageLightArmed = 1;
    }
    const PerformerLook look = performerLookOf(object, *extras);
    if (!modelDrawer.drawPerformer(object, look, spriteBaseTransform(object), object.ownerId(), screenAligned))
        return StopCode::DrawingRefused;
    return StopCode::None;
}

/// A wave or scroll task's object drawn by the channel renderer into the sprite quads, then as one header of
/// them; a drawing the renderer refuses stops the show.
void BattleMachine::emitChannelDrawing(const ChannelTarget& target,
                                       const std::function<bool(SpriteObject&, BattleSpriteDepth&)>& draw)
{
    // The task may outlast its object; then there is nothing to draw, and this is not an error.
    SpriteObject* object = objectTasks.liveObject(target);
    if (!object)
        return;
    // The list is shared scratch space, so quads of an earlier drawing must go before `draw` fills
    // it.
    spriteQuads.clear();
    // An object without a node counts as visible.
    BattleSpriteDepth depth{.hidden = object->node && !object->node->visible};
    if (!draw(*object, depth)) {
        latchStopCode(StopCode::WrongEffectPhase);
        return;
    }
    const ShortVector at = object->wholePosition();
    emitDrawObject(building_, unsortedOrder_,
                   {BattleDrawTag::Channel + object->ownerId(), BattleObjectKind::Channel, at.x, at.y, at.z},
                   spriteQuads);
}

// Finishes the built frame and exchanges it with the published one. Everything written to
// `building_` must come before the swap, since afterwards that name means the old frame.
void BattleMachine::publishFrame()
{
    waveCount = kWaveIdle;
    // A request for extra passes serves one update: a pending 4 gives the next update 4 object
    // steps and 4 extra task passes, and the publish after that returns both to 0 unless more were
    // asked for.
    stepCount = pendingExtraSteps;
    extraSteps = pendingExtraSteps;
    pendingExtraSteps = 0;
    {
        const ScopedSourceKind kind(vram, SourceKind::Sprite);
        // The waiting images go in before the generation is read below, so the number the frame
        // carries includes them.
        sprites.flushImages(vram);
    }
    building_.vram = &vram;
    building_.vramGeneration = vram.generation();
    const BattleBackgroundColour& background = slots.backgroundColour;
    // The stage's fill flag takes precedence for the mode, but bit 0 of the one-frame value still
    // forces black. With the flag set, colour {16, 32, 48} and a value of 1, this frame is mode 1
    // in black and the next has its colour back.
    building_.backgroundMode = background.flag != 0 ? 1 : oneFrameBackground;
    building_.backgroundColour = (oneFrameBackground & 1) != 0 ? std::array<u8, 3>{} : background.colour;
    oneFrameBackground = 0;
    sortDrawOrder(unsortedOrder_, building_.order);
    // A copy, so the next update can change the objects' lights while the published frame is still
    // being read.
    frameLights_ = {.light = objects.lightMatrix,
                    .colour = objects.colourMatrix,
                    .backColour = gte.backColor,
                    .pointLights = objects.pointLights};
    building_.lights = &frameLights_;
    // The contents change places and not the objects, so a reference from `publishedFrame` remains
    // valid but now shows the new frame.
    std::swap(building_, published_);
    // The model drawer's scratch list is emptied here with the drawer.
    checkChannelPhase();
}

void BattleMachine::checkChannelPhase()
{
    // A changed step length while an object task is active stops the show; with none active it is
    // merely recorded. The new length is stored either way, so one change is reported once.
    const s32 stepLength = static_cast<s32>(sprites.fileParameter);
    if (stepLength != channelPhase && objectTasks.anyActive())
        latchStopCode(StopCode::WrongEffectPhase);
    channelPhase = stepLength;
}

bool BattleMachine::stepShow()
{
    // Publishing comes first, so what the routines change can only appear in a frame built later.
    publishFrame();
    const bool ended = show.runMainRoutines();
    if (objects.faulted())
        latchStopCode(StopCode::ObjectsFault);
    return ended;
}

bool BattleMachine::runShow()
{
    // Unlike `stepShow` this publishes nothing. The objects are checked again because the routines
    // run outside `update` and its own check.
    const bool ended = show.runRequestRoutines();
    if (objects.faulted())
        latchStopCode(StopCode::ObjectsFault);
    return ended;
}

void BattleMachine::stepScreenWave()
{
    // A run started at 0 lasts 334 calls; the one with count 333 leaves the counter at 334, which
    // is `kWaveIdle`.
    if (waveCount > 333)
        return;
    const s32 count = waveCount++;
    // Only odd counts up to 327 step the wave, 164 times in a full run; the last calls just count
    // out.
    if (count > 328 || count % 2 == 0)
        return;
    // The argument alternates between steps: count 1 gives 1, count 3 gives 0, count 5 gives 1.
    wave.step(static_cast<u8>(((count + 1) >> 1) & 1));
}

} // namespace corvath
