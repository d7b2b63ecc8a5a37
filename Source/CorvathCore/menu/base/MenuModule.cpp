// The module's construction, its waits and frame step, transitions, fades, numbers and drawing into layers.
#include "menu/base/MenuModule.h"

#include "kernel/geometry/Matrix.h"
#include "kernel/pad/Pad.h"
#include "kernel/state/GameState.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

constexpr s32 kScreenCentreX = 160;
constexpr s32 kScreenCentreY = 112;
constexpr u16 kProjection = 512;
constexpr s32 kFullScale = 4096;
constexpr s32 kDigitStep = 8;

// The spin in moves nearer and turns about x; the spin out moves away and turns about y.
constexpr s32 kSpinInDepthStep = 48;
constexpr s16 kSpinInTurn = 124;
constexpr s32 kSpinInLastDepth = 559;
constexpr s32 kSpinOutDepthStep = 64;
constexpr s16 kSpinOutTurn = 96;
constexpr s32 kSpinOutLastDepth = 3520;

constexpr u8 kFadeCommand = gpu::kFlatQuad | gpu::kSemiTransparent;
constexpr u32 kFadeKey = 1;
/// Page 6 of the texture pages, blended by subtraction.
constexpr u32 kFadeDrawMode = 0x46;
constexpr u32 kTextPagesDrawMode = 5;

GteContext makeContext(const MenuTransition& pose)
{
    GteContext context;
    context.rotation = makeRotationMatrix({pose.angleX, pose.angleY, pose.angleZ});
    context.rotation.t = {pose.offsetX, pose.offsetY, pose.depth};
    // The GTE takes the screen offset as 16.16 fixed point, hence the shift. With a projection
    // distance of 512, a point at z 0 keeps its size at the rest depth of 512 and shrinks to a
    // quarter at a depth of 2048.
    context.offsetX = kScreenCentreX << 16;
    context.offsetY = kScreenCentreY << 16;
    context.projection = kProjection;
    return context;
}

VramImage makeTextImage(s16 width)
{
    VramImage image;
    image.rect = {0, 0, width, 13};
    image.pixels.assign(image.rect.area(), 0);
    return image;
}

} // namespace

void* takeScreenFrame(MenuModule& module, size_t frameSize) noexcept
{
    void* frame = module.arena().take(frameSize);
    // The sentence is recorded on the module because this function cannot throw; the null still
    // goes back to the caller.
    if (!frame)
        module.stopWithError("a Menu screen does not fit in the 65,536 bytes that the Menu's screens share");
    return frame;
}

MenuModule::MenuModule(const MenuServices& services, const MenuRequest& request)
    : services(services), request(request), menuFiles(services.menuFiles),
      screenContext(makeContext({.depth = kTransitionRestDepth})), textImageSmall(makeTextImage(28)),
      textImageMedium(makeTextImage(40)), textImageWide(makeTextImage(58))
{
    // `transition` starts at the far depth, so entries that follow it are projected from there
    // even before the first spin.
    rebuildTransitionContext();
}

MenuModule::~MenuModule() = default;

void MenuModule::NextFrame::await_suspend(std::coroutine_handle<> screen) noexcept
{
    // The handle is stored before the frame step runs, so the module already knows where to
    // resume. The step then runs with the screen suspended, and control goes back to whoever
    // resumed it.
    module.resumeHandle = screen;
    module.runFrameWait();
}

void MenuModule::runFrameWait()
{
    // A missing pad service counts as a connected controller. When the controller is away, the
    // frame step is not run here but is owed until `checkPadPause` sees it return.
    if (!services.pad || services.pad->ports[0].connected) {
        finishFrame();
        return;
    }
    padPaused = 1;
    if (services.gameState)
        savedFrameCounter = services.gameState->frameCounter;
    if (services.sound)
        services.sound->pause();
}

bool MenuModule::checkPadPause()
{
    if (!padPaused)
        return false;
    if (services.pad && services.pad->ports[0].connected) {
        padPaused = 0;
        if (services.sound)
            services.sound->resume();
        // The counter goes back to its value at the disconnection before the owed frame step runs,
        // so that step sees no time lost.
        if (services.gameState)
            services.gameState->frameCounter = savedFrameCounter;
        finishFrame();
    }
    // This is also true on the frame of the return: the owed step has just used that frame, and
    // the screen is resumed on the next one.
    return true;
}

void MenuModule::stopWithError(std::string sentence)
{
    if (failed)
        return;
    errorText = std::move(sentence);
    failed = 1;
}

void MenuModule::readPadCommand(std::span<const PadCommandRow> table)
{
    // The command is reset first, so one from an earlier frame cannot act twice when no sample
    // matches.
    padCommand = kNoPadCommand;
    if (!services.pad)
        return;
    Pad& pad = *services.pad;
    // After an overflow the queue is no longer a full record of the presses, so it is dropped
    // whole, and the held buttons with it. This frame then has no command.
    if (pad.overflow()) {
        pad.clearQueue();
        heldButtons = 0;
        return;
    }
    // Samples that match no row are used up. `heldButtons` follows the last sample taken and keeps
    // its value when the queue is empty.
    while (const std::optional<PadReading> entry = pad.popSample()) {
        heldButtons = entry->held.bits();
        // The order has to stay that of `PadCommandRow::Word`, whose values index this array: 0
        // pressed, 1 repeat, 2 stick.
        const std::array<u16, 3> words{entry->pressed.bits(), entry->repeat.bits(), entry->stick.bits()};
        // The order of the table is the priority when a sample holds buttons of several rows.
        for (const PadCommandRow& row : table) {
            if (row.word < words.size() && (row.buttons & words[row.word]) != 0) {
                padCommand = row.command;
                if (row.soundCue != 0)
                    playSoundCue(row.soundCue);
                return;
            }
        }
    }
}

void MenuModule::playSoundCue(u16 cue)
{
    // Only the value 1 turns the cues on; any other value is silent.
    if (soundCuesOn == 1 && services.sound)
        services.sound->playCue(cue);
}

bool MenuModule::checkResetButtons()
{
    if (heldButtons != kMenuResetButtons)
        return false;
    restartAsked = 1;
    return true;
}

bool MenuModule::beginFrameStep(std::span<const PadCommandRow> table)
{
    // The pad is read first because the reset check looks at the `heldButtons` that this call
    // updates. The parity flips only in steps that go on.
    readPadCommand(table);
    if (checkResetButtons())
        return false;
    frameParity ^= 1;
    return true;
}

void MenuModule::startSpinIn()
{
    transitionState = TransitionState::SpinInAsked;
    playSoundCue(menu_cue::kSpinIn);
}

void MenuModule::startSpinOut()
{
    transitionState = TransitionState::SpinOutAsked;
    playSoundCue(menu_cue::kSpinOut);
}

void MenuModule::stepTransition()
{
    MenuTransition& pose = transition;
    switch (transitionState) {
    case TransitionState::SpinInAsked:
    case TransitionState::SpinOutAsked: {
        const bool in = transitionState == TransitionState::SpinInAsked;
        // This step only sets the starting pose, with all angles and offsets at 0; the movement
        // begins with the next call.
        pose = {.depth = in ? kTransitionFarDepth : kTransitionRestDepth};
        transitionState = in ? TransitionState::SpinningIn : TransitionState::SpinningOut;
        break;
    }
    case TransitionState::SpinningIn:
        // From 2048, 32 steps of 48 reach 512, with the x angle at 3968 of 4096. The next call
        // finds the depth under the limit and sets the exact rest pose, which removes the
        // remaining angle.
        if (pose.depth <= kSpinInLastDepth) {
            pose = {.depth = kTransitionRestDepth};
            transitionState = TransitionState::Idle;
        } else {
            pose.depth -= kSpinInDepthStep;
            pose.angleX = static_cast<s16>(pose.angleX + kSpinInTurn);
        }
        break;
    case TransitionState::SpinningOut: {
        // The limit is tested before the move, so the step that ends the spin still moves. From
        // 512, the 48th step starts at 3520 and ends at 3584, and that pose stays until another
        // spin is asked for.
        const bool last = pose.depth >= kSpinOutLastDepth;
        pose.depth += kSpinOutDepthStep;
        pose.angleY = static_cast<s16>(pose.angleY - kSpinOutTurn);
        if (last)
            transitionState = TransitionState::Idle;
        break;
    }
    case TransitionState::Idle: break;
    }
}

void MenuModule::rebuildTransitionContext()
{
    // `transformEntry` reads this context and not the pose, so a changed `transition` has no
    // effect on the entries until this has run.
    transitionContext = makeContext(transition);
}

void MenuModule::initFadeOverlay()
{
    fadeQuad = {};
    fadeQuad.command = kFadeCommand;
    setQuadVertices(fadeQuad, 0, 0, 320, 224);
    fadeQuad.setColour(kNeutralColour);
    fadeQuad.key = kFadeKey;
    fadeQuad.coversDisplay = true;
    fadeMode = makeDrawModePacket(kFadeDrawMode);
}

void MenuModule::buildTextPagesDrawMode()
{
    drawModePacket = makeDrawModePacket(kTextPagesDrawMode);
}

void MenuModule::queueFadeOverlay()
{
    for (const GpuPrimitive* primitive : {&fadeQuad, &fadeMode}) {
        if (primitive->command != gpu::kEmpty)
            layers.append(LayerLists::kFadeLayer, *primitive);
    }
}

void MenuModule::publishFrame()
{
    // The list is emptied first, so the output holds this frame's primitives alone.
    frameOutput.primitives.clear();
    layers.flushInto(frameOutput.primitives);
    frameOutput.transition = transition;
    ++frameOutput.frameNumber;
}

void MenuModule::setNumberDigits(u32 number)
{
    // Number 1203 gives five blanks and then 1, 2, 0, 3; the zero inside stays because a digit has
    // come before it. Above nine digits the top is lost: 1234567890 gives 234567890.
    u32 divisor = 100000000;
    bool leading = true;
    for (size_t digit = 0; digit < digits.size(); ++digit, divisor /= 10) {
        const u8 value = static_cast<u8>(number / divisor % 10);
        // The test on the position keeps the last digit, so 0 shows as a single 0 and not as
        // nothing.
        leading = leading && value == 0 && digit + 1 < digits.size();
        digits[digit] = leading ? kBlankDigit : value;
    }
}

void MenuModule::drawDigits(std::vector<GpuPrimitive>& list, u32 number, s32 first, s32 count, s32 x, s32 y,
                            bool packed)
{
    if (!menuFiles)
        return;
    setNumberDigits(number);
    // With 1203, `first` 6 and `count` 3 draw 203. A negative `first` starts at digit 0, but the
    // end is still counted from `first`, so fewer digits are drawn.
    for (s32 d = std::max(first, 0); d < first + count && static_cast<size_t>(d) < digits.size(); ++d) {
        const u8 digit = digits[static_cast<size_t>(d)];
        if (digit != kBlankDigit)
            menuFiles->sheet.drawFrame(digit, x, y, kFullScale, list);
        // For the number 7 with the last three digits asked for, the 7 stands at x + 16, or at x
        // when `packed`.
        if (digit != kBlankDigit || !packed)
            x += kDigitStep;
    }
    centreLayerEntries(list, 0);
}

// The corners are only read and the results go into the vertices, so the same entry can be
// projected anew each frame without errors adding up. An empty entry is projected too, but not
// queued.
void MenuModule::transformEntry(GpuPrimitive& primitive, bool followsTransition, size_t layer)
{
    primitive.transformKind = followsTransition ? TransformKind::Camera : TransformKind::View;
    const GteContext& context = followsTransition ? transitionContext : screenContext;
    for (size_t corner = 0; corner < primitive.corners.size(); ++corner) {
        const ProjectedVertex projected = projectVertex(context, primitive.corners[corner]);
        primitive.vertices[corner].x = projected.x;
        primitive.vertices[corner].y = projected.y;
    }
    if (primitive.command != gpu::kEmpty)
        layers.append(layer, primitive);
}

void MenuModule::transformEntries(std::span<GpuPrimitive> list)
{
    for (GpuPrimitive& primitive : list)
        transformEntry(primitive, true, LayerLists::kSpriteLayer);
}

// Nothing is projected here: the primitives are queued with the vertices that they already have.
void MenuModule::queueLayerEntries(std::span<const GpuPrimitive> list)
{
    for (const GpuPrimitive& primitive : list) {
        if (primitive.command != gpu::kEmpty)
            layers.append(LayerLists::kSpriteLayer, primitive);
    }
}

// `bit` is the number of the bit and not a mask, so L2 is 8 and not 0x100.
std::array<u8, 4> shoulderPair(u16 bit)
{
    switch (bit) {
    case 8: return {0, 1, 3, 0};
    case 9: return {3, 1, 1, 0};
    case 10: return {1, 1, 2, 0};
    case 11: return {2, 1, 0, 0};
    default: return {};
    }
}

} // namespace corvath
