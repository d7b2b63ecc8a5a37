#include "Game/Figures.h"

#include "Formats/SlotScriptWriter.h"
#include "Game/Guardian.h"

#include "field/state/FieldActor.h"
#include "graphics/sprite/SpriteVariables.h"

#include <array>
#include <functional>
#include <map>

namespace sample {
namespace {

enum Paint { Clear, Outline, Skin, Hair, Coat, CoatShade, Trim, Legs, Shoes, Eye };

constexpr int kWidth = 24;
constexpr int kHeight = 48;
constexpr s8 kGravity = 24; // Three quarters of a unit in a tick.
constexpr int kWalkSpeed = 3;
constexpr int kRunSpeed = 6;

enum class View { Front, Side, Back };
/// The order of a four-way animation's direction lists: the first is shown while the figure walks away from the
/// camera, the second while it walks to the right (and, mirrored, to the left), the third while it comes closer.
constexpr std::array kListedViews{View::Back, View::Side, View::Front};
/// A stride: standing, or the left or the right leg forward.
enum class Pose { Stand, LeftStep, RightStep };

std::vector<Colour15> paletteOf(const FigureLook& look)
{
    const auto darker = [](u32 rgb) { return rgb >> 1 & 0x7F7F7F; };
    std::vector<Colour15> palette{kTransparentColour, colourOf(0x181018)};
    for (const u32 rgb : {look.skin, look.hair, look.coat, darker(look.coat), look.trim, look.legs, look.shoes})
        palette.push_back(colourOf(rgb));
    palette.push_back(colourOf(0x201828));
    return palette;
}

void drawLegs(IndexedPicture& figure, View view, Pose pose)
{
    const int lift = pose == Pose::Stand ? 0 : 2;
    if (view == View::Side) {
        const int reach = pose == Pose::Stand ? 0 : 3;
        figure.fillRect({10 - reach, 31, 4, 13}, Legs);
        figure.fillRect({10 + reach, 31, 4, 13 - lift}, Legs);
        figure.fillRect({10 - reach, 44, 5, 2}, Shoes);
        figure.fillRect({10 + reach, 44 - lift, 5, 2}, Shoes);
        return;
    }
    const int left = pose == Pose::LeftStep ? lift : 0, right = pose == Pose::RightStep ? lift : 0;
    figure.fillRect({7, 31, 4, 13 - left}, Legs);
    figure.fillRect({13, 31, 4, 13 - right}, Legs);
    figure.fillRect({7, 44 - left, 4, 2}, Shoes);
    figure.fillRect({13, 44 - right, 4, 2}, Shoes);
}

void drawBody(IndexedPicture& figure, View view, Pose pose)
{
    const int swing = pose == Pose::LeftStep ? 1 : pose == Pose::RightStep ? -1 : 0;
    if (view == View::Side) {
        figure.fillRect({8, 16, 8, 16}, Coat);
        figure.fillRect({8, 29, 8, 2}, Trim);
        figure.fillRect({11 + 2 * swing, 17, 3, 11}, CoatShade);
        figure.fillRect({11 + 3 * swing, 28, 3, 2}, Skin);
        return;
    }
    figure.fillRect({6, 16, 12, 16}, Coat);
    figure.fillRect({6, 29, 12, 2}, Trim);
    if (view == View::Front)
        figure.fillRect({11, 16, 2, 13}, Trim);
    figure.fillRect({3, 17 + swing, 3, 11}, CoatShade);
    figure.fillRect({18, 17 - swing, 3, 11}, CoatShade);
    figure.fillRect({3, 28 + swing, 3, 2}, Skin);
    figure.fillRect({18, 28 - swing, 3, 2}, Skin);
}

void drawHead(IndexedPicture& figure, const FigureLook& look, View view)
{
    figure.fillRect({10, 13, 4, 3}, Skin);
    figure.fillEllipse({6, 2, 12, 12}, Skin);
    figure.fillEllipse({5, 0, 14, 7}, Hair);
    // Long hair falls behind the head: over the whole back, but only down the nape of a head seen from the side.
    if (look.longHair && view == View::Back)
        figure.fillRect({5, 4, 14, 12}, Hair);
    else if (look.longHair)
        figure.fillRect({5, 4, view == View::Front ? 14 : 7, 3}, Hair);
    switch (view) {
    case View::Front:
        figure.fillRect({5, 4, 2, look.longHair ? 12 : 5}, Hair);
        figure.fillRect({17, 4, 2, look.longHair ? 12 : 5}, Hair);
        figure.fillRect({9, 8, 2, 2}, Eye);
        figure.fillRect({13, 8, 2, 2}, Eye);
        break;
    case View::Side:
        figure.fillRect({5, 3, 7, look.longHair ? 13 : 7}, Hair);
        figure.fillRect({15, 8, 2, 2}, Eye);
        figure.set(18, 10, Skin);
        break;
    case View::Back: figure.fillEllipse({5, 1, 14, 12}, Hair); break;
    }
}

IndexedPicture drawFigure(const FigureLook& look, View view, Pose pose)
{
    IndexedPicture figure(kWidth, kHeight, paletteOf(look));
    drawLegs(figure, view, pose);
    drawBody(figure, view, pose);
    drawHead(figure, look, view);
    return figure.outlined(Outline);
}

/// Frames are numbered from 1, three poses to a view.
u16 frameOf(View view, Pose pose)
{
    return static_cast<u16>(3 * static_cast<int>(view) + static_cast<int>(pose) + 1);
}

/// A direction list for each view: `listOf` gives the list's frames.
std::vector<std::vector<u16>> directionLists(const std::function<std::vector<u16>(View)>& listOf)
{
    std::vector<std::vector<u16>> lists;
    for (const View view : kListedViews)
        lists.push_back(listOf(view));
    return lists;
}

std::vector<std::vector<u16>> strides()
{
    return directionLists([](View view) {
        return std::vector{frameOf(view, Pose::LeftStep), frameOf(view, Pose::Stand), frameOf(view, Pose::RightStep),
                           frameOf(view, Pose::Stand)};
    });
}

/// A sprite's script sets its speed, in eighths of a unit.
SpriteAnimationArt moving(int unitsPerTick, int unitsPerStep)
{
    return {.script = SpriteScript()
                          .op(SpriteOp::SetSpeed, 8 * unitsPerTick)
                          .step(SpriteStep::NextInList, unitsPerStep)
                          .op(SpriteOp::Restart),
            .directions = strides()};
}

/// Every animation stands still in `standing` until it is given something better.
SpriteArt standingArt(std::vector<SpriteFrameArt> frames, std::vector<Colour15> palette,
                      std::vector<std::vector<u16>> standing)
{
    SpriteArt art;
    art.frames = std::move(frames);
    art.animations.assign(8, SpriteAnimationArt::cycle(std::move(standing), 8));
    art.paletteSets = {std::move(palette)};
    return art;
}

Bytes writeFalling(SpriteArt art)
{
    for (SpriteAnimationArt& animation : art.animations)
        animation.gravity = kGravity;
    return writeSpriteFile(art);
}

/// The guardian as a figure twice a person's height: a helmet with a glowing visor, broad shoulders, a breastplate
/// with its sun, and the red cape down its back, in the paints of its own texture.
class GuardianFigure {
public:
    GuardianFigure(View view, Pose pose) : view_(view), pose_(pose) {}

    IndexedPicture draw()
    {
        drawUpright();
        return picture_.outlined(index(Seam));
    }

    /// Down on its knees where its rider left it: the body from the waist up, lowered onto the folded legs, which
    /// leaves it about three quarters of its height.
    IndexedPicture drawKneeling()
    {
        drawUpright();
        IndexedPicture kneeling(kWidth, kKneelingHeight, guardianColours());
        const auto fillKneeling = [&](PixelRect rect, GuardianPaint paint) { kneeling.fillRect(rect, index(paint)); };
        const int knees = kKneelingHeight - kFoldedLegs;
        if (view_ == View::Side) {
            fillKneeling({22, knees, 20, 4}, Plate);
            fillKneeling({40, knees, 7, 6}, Joint);
            fillKneeling({18, knees + 4, 28, 4}, PlateDark);
        } else {
            for (const int x : {18, 34}) {
                fillKneeling({x, knees, 12, 5}, Joint);
                fillKneeling({x - 1, knees + 5, 14, 3}, PlateDark);
            }
        }
        kneeling.draw(picture_.cropped({0, 0, kWidth, kWaist}), 0, knees - kWaist + 2);
        return kneeling.outlined(index(Seam));
    }

private:
    using enum GuardianPaint;
    static constexpr int kWidth = 64, kHeight = 88;
    /// Everything above the legs, and how tall the folded legs stand under it when it kneels.
    static constexpr int kWaist = 58, kFoldedLegs = 8, kKneelingHeight = kWaist - 2 + kFoldedLegs;

    void drawUpright()
    {
        switch (view_) {
        case View::Front:
            drawCape();
            drawLegs();
            drawBody();
            drawHead();
            drawArms(0);
            break;
        case View::Side:
            drawLegs();
            drawCape();
            drawArms(-1);
            drawBody();
            drawHead();
            drawArms(1);
            break;
        case View::Back:
            drawLegs();
            drawBody();
            drawHead();
            drawCape();
            drawArms(0);
            break;
        }
    }

    static int index(GuardianPaint paint) { return static_cast<int>(paint); }
    int swing() const { return pose_ == Pose::LeftStep ? 2 : pose_ == Pose::RightStep ? -2 : 0; }
    void fill(PixelRect rect, GuardianPaint paint) { picture_.fillRect(rect, index(paint)); }
    void ellipse(PixelRect box, GuardianPaint paint) { picture_.fillEllipse(box, index(paint)); }

    void drawLeg(int x, int lift, int reach)
    {
        fill({x + reach, 57, 10, 13 - lift}, Plate);
        fill({x + reach, 70 - lift, 10, 10}, Joint);
        for (int row = 71 - lift; row < 80 - lift; row += 3)
            picture_.drawLine(x + reach, row, x + reach + 9, row, index(Seam));
        fill({x + reach - 2, 80 - lift, 14, 7}, PlateDark);
        picture_.paint({x + reach - 2, 82 - lift, 14, 3},
                       [&](int across, int) { return index(across % 4 < 2 ? PlateDark : Trim); });
    }

    void drawLegs()
    {
        const int lift = pose_ == Pose::Stand ? 0 : 3;
        if (view_ == View::Side) {
            const int reach = pose_ == Pose::Stand ? 0 : 5;
            drawLeg(27, lift, reach);
            drawLeg(27, 0, -reach);
            return;
        }
        drawLeg(20, pose_ == Pose::LeftStep ? lift : 0, 0);
        drawLeg(34, pose_ == Pose::RightStep ? lift : 0, 0);
    }

    /// An arm with its shoulder plate, the hand lowered by `shift` as it swings.
    void drawArm(int x, int shift)
    {
        fill({x, 30 + shift, 8, 22}, Joint);
        fill({x - 1, 52 + shift, 10, 9}, PlateDark);
        ellipse({x - 4, 20, 16, 14}, PlateDark);
        picture_.set(x + 3, 24, index(Rivet));
    }

    /// Both arms of the front or back view; with `side` -1 the far arm, and 1 the near arm, of the side view.
    void drawArms(int side)
    {
        if (side != 0)
            return drawArm(29, side * 3 * swing() / 2);
        drawArm(10, swing());
        drawArm(46, -swing());
    }

    void drawBody()
    {
        const bool side = view_ == View::Side;
        const int left = side ? 23 : 18, width = side ? 18 : 28;
        fill({left, 21, width, 30}, Plate);
        fill({left, 21, width, 2}, Trim);
        fill({left, 48, width, 2}, Trim);
        fill({left + 2, 50, width - 4, 8}, PlateDark);
        if (view_ == View::Front) {
            fill({22, 26, 20, 17}, Plate);
            picture_.drawLine(22, 43, 41, 43, index(Seam));
            ellipse({27, 29, 10, 10}, Gold);
            for (const int x : {21, 42})
                for (const int y : {25, 45})
                    picture_.set(x, y, index(Rivet));
        } else if (side) {
            fill({38, 26, 4, 17}, Plate);
            picture_.drawLine(38, 26, 38, 42, index(Seam));
        }
    }

    void drawHead()
    {
        fill({28, 17, 8, 5}, Joint);
        const int left = view_ == View::Side ? 25 : 24;
        fill({left, 2, 16, 17}, Plate);
        fill({left + 8, 2, 8, 17}, PlateDark);
        fill({left, 2, 16, 2}, Trim);
        switch (view_) {
        case View::Front:
            fill({26, 8, 12, 6}, Visor);
            fill({27, 10, 10, 2}, VisorGlow);
            break;
        case View::Side:
            fill({35, 8, 6, 6}, Visor);
            fill({37, 10, 4, 2}, VisorGlow);
            break;
        case View::Back: picture_.drawLine(32, 4, 32, 18, index(Seam)); break;
        }
    }

    /// Seen from the front only its edges show past the shoulders; from the side it falls behind the back; from
    /// behind it covers the body down to the knees.
    void drawCape()
    {
        const auto folds = [&](PixelRect rect) {
            picture_.paint(rect, [&](int x, int) { return index(x % 8 < 6 ? Cape : CapeDark); });
            fill({rect.x, rect.y + rect.height - 4, rect.width, 4}, Gold);
        };
        switch (view_) {
        case View::Front: folds({14, 24, 36, 40}); break;
        case View::Side: folds({15, 22, 10, 46}); break;
        case View::Back: folds({15, 22, 34, 46}); break;
        }
    }

    View view_;
    Pose pose_;
    IndexedPicture picture_{kWidth, kHeight, guardianColours()};
};

enum class FramePaint : u8 { Clear, Brass, BrassDark, Iron, Rivet, Seat, SeatDark, Lamp, Glow, Outline };

std::vector<Colour15> frameColours()
{
    return {kTransparentColour,        colourOf(0xC89048), colourOf(0x7C5428), colourOf(0x383C44), colourOf(0xE8D8A8),
            colourOf(kTobinLook.coat), colourOf(0x561C18), colourOf(0x282420), colourOf(0xF8E088), colourOf(0x1C140C)};
}

/// The lamplighter's little gear as its rider walks it on the island: no plates, only brass struts round a seat
/// cushioned in red, on long bare legs, with her lamp hung from a post over the seat and a red pennant flying from
/// it. It stands as tall as the guardian, which it must not be taken for.
class FrameGearFigure {
public:
    FrameGearFigure(View view, Pose pose) : view_(view), pose_(pose) {}

    IndexedPicture draw()
    {
        drawUpright();
        return picture_.outlined(index(Outline));
    }

    /// Down on its knees where its rider left it: the seat and the lamp lowered onto the folded legs.
    IndexedPicture drawKneeling()
    {
        drawUpright();
        IndexedPicture kneeling(kWidth, kKneelingHeight, frameColours());
        const auto fillKneeling = [&](PixelRect rect, FramePaint paint) { kneeling.fillRect(rect, index(paint)); };
        const int knees = kKneelingHeight - kFoldedLegs;
        if (view_ == View::Side) {
            fillKneeling({22, knees + 5, 16, 3}, BrassDark);
            fillKneeling({18, knees + 4, 5, 5}, Iron);
            fillKneeling({24, knees, 14, 3}, Brass);
            kneeling.fillEllipse({35, knees - 1, 6, 6}, index(Iron));
        } else {
            for (const int x : {23, 37}) {
                fillKneeling({x - 2, knees + 5, 10, 4}, Iron);
                kneeling.fillEllipse({x, knees, 6, 6}, index(Iron));
                kneeling.set(x + 2, knees + 2, index(Rivet));
            }
        }
        kneeling.draw(picture_.cropped({0, 0, kWidth, kWaist}), 0, knees - kWaist + 2);
        return kneeling.outlined(index(Outline));
    }

private:
    using enum FramePaint;
    static constexpr int kWidth = 64, kHeight = 88;
    /// Everything down to the hips' joints, and how tall the folded legs stand under it when it kneels.
    static constexpr int kWaist = 56, kFoldedLegs = 9, kKneelingHeight = kWaist - 2 + kFoldedLegs;

    static int index(FramePaint paint) { return static_cast<int>(paint); }
    int swing() const { return pose_ == Pose::LeftStep ? 2 : pose_ == Pose::RightStep ? -2 : 0; }
    void fill(PixelRect rect, FramePaint paint) { picture_.fillRect(rect, index(paint)); }
    void joint(PixelRect box)
    {
        picture_.fillEllipse(box, index(Iron));
        picture_.set(box.x + box.width / 2, box.y + box.height / 2, index(Rivet));
    }
    void line(int fromX, int fromY, int toX, int toY, FramePaint paint)
    {
        picture_.drawLine(fromX, fromY, toX, toY, index(paint));
    }

    void drawUpright()
    {
        if (view_ == View::Side) {
            drawArm(30, -swing(), BrassDark);
            drawLegs();
            drawLamp();
            drawCage();
            drawArm(30, swing(), Brass);
            return;
        }
        drawLegs();
        drawLamp();
        drawCage();
        drawArm(14, swing(), Brass);
        drawArm(47, -swing(), view_ == View::Front ? BrassDark : Brass);
    }

    /// A bare leg from the hip's joint: thigh, knee, shin and a flat iron foot, lifted by `lift` in a stride and
    /// reaching forward by `reach` in the side view.
    void drawLeg(int x, int lift, int reach)
    {
        fill({x + 1 + reach / 2, 55, 3, 12 - lift}, Brass);
        joint({x + reach / 2, 65 - lift, 6, 6});
        fill({x + 1 + reach, 70 - lift, 3, 12}, Brass);
        fill({x - 2 + reach, 82 - lift, view_ == View::Side ? 10 : 9, 4}, Iron);
    }

    void drawLegs()
    {
        const int lift = pose_ == Pose::Stand ? 0 : 3;
        if (view_ == View::Side) {
            const int reach = pose_ == Pose::Stand ? 0 : 5;
            drawLeg(29, lift, reach);
            drawLeg(29, 0, -reach);
            fill({22, 50, 20, 3}, BrassDark);
            joint({27, 51, 7, 7});
            return;
        }
        drawLeg(23, pose_ == Pose::LeftStep ? lift : 0, 0);
        drawLeg(37, pose_ == Pose::RightStep ? lift : 0, 0);
        fill({22, 50, 20, 3}, BrassDark);
        for (const int x : {21, 36})
            joint({x, 51, 7, 7});
    }

    /// The open cage of struts, braced across, with the red seat in it: from the front its cushion under the
    /// darker back, from behind the back alone, from the side both.
    void drawCage()
    {
        const bool side = view_ == View::Side;
        const int left = side ? 20 : 19, width = side ? 24 : 26, right = left + width - 2;
        line(left + 2, 24, right, 47, BrassDark);
        line(right, 24, left + 2, 47, BrassDark);
        switch (view_) {
        case View::Front:
            fill({24, 27, 16, 12}, SeatDark);
            fill({24, 38, 16, 6}, Seat);
            break;
        case View::Side:
            fill({23, 26, 4, 17}, SeatDark);
            fill({23, 38, 17, 5}, Seat);
            break;
        case View::Back:
            fill({24, 27, 16, 17}, Seat);
            for (const int y : {31, 36, 41})
                line(24, y, 39, y, SeatDark);
            break;
        }
        fill({left, 22, width, 2}, Brass);
        fill({left, 48, width, 2}, Brass);
        fill({left, 22, 2, 28}, Brass);
        fill({right, 22, 2, 28}, BrassDark);
        for (const int x : {left, right + 1})
            for (const int y : {22, 49})
                picture_.set(x, y, index(Rivet));
    }

    /// The post rises from the cage's back; the lamp hangs on the far side of it, from the front on the right.
    void drawLamp()
    {
        const bool back = view_ == View::Back;
        const int post = view_ == View::Side ? 24 : 31, out = back ? -1 : 1;
        const int lamp = view_ == View::Side ? 34 : back ? 21 : 36;
        fill({post, 4, 2, 19}, BrassDark);
        line(post, 4, lamp + 3, 4, BrassDark);
        fill({lamp - 1, 5, 9, 2}, Lamp);
        fill({lamp, 7, 7, 9}, Lamp);
        fill({lamp + 1, 8, 5, 6}, Glow);
        // The pennant flies from the post's other side, its tail the shorter.
        const int pennant = out > 0 ? post - 7 : post + 2;
        fill({pennant, 8, 7, 3}, Seat);
        fill({out > 0 ? pennant : pennant + 3, 11, 4, 2}, Seat);
    }

    /// An arm of two struts from its shoulder's joint, its claw lowered by `shift` as it swings.
    void drawArm(int x, int shift, FramePaint paint)
    {
        const int reach = view_ == View::Side ? shift : 0;
        fill({x, 29, 3, 10}, paint);
        joint({x - 1, 37, 5, 5});
        fill({x + reach, 41, 3, 10 + (view_ == View::Side ? 0 : shift)}, paint);
        fill({x - 2 + reach, 51 + (view_ == View::Side ? 0 : shift), 7, 3}, Iron);
        joint({x - 3, 21, 9, 9});
    }

    View view_;
    Pose pose_;
    IndexedPicture picture_{kWidth, kHeight, frameColours()};
};

/// Stands, walks, runs and jumps in the three views that `draw` paints; a walk's stride shows each pose for
/// `strideUnits`, and a run's for half as long.
SpriteArt walkerArt(const std::function<IndexedPicture(View, Pose)>& draw, std::vector<Colour15> palette,
                    int strideUnits)
{
    std::vector<SpriteFrameArt> frames;
    for (const View view : {View::Front, View::Side, View::Back})
        for (const Pose pose : {Pose::Stand, Pose::LeftStep, Pose::RightStep})
            frames.push_back(SpriteFrameArt::standing(draw(view, pose)));
    SpriteArt art = standingArt(std::move(frames), std::move(palette),
                                directionLists([](View view) { return std::vector{frameOf(view, Pose::Stand)}; }));
    art.animations[kWalkAnimation] = art.animations[kFloorAnimation] = moving(kWalkSpeed, strideUnits);
    art.animations[kRunAnimation] = moving(kRunSpeed, strideUnits / 2);
    art.animations[kJumpAnimation] =
        jumpingAnimation(directionLists([](View view) { return std::vector{frameOf(view, Pose::LeftStep)}; }));
    return art;
}

Bytes writeWalker(const std::function<IndexedPicture(View, Pose)>& draw, std::vector<Colour15> palette, int strideUnits)
{
    return writeFalling(walkerArt(draw, std::move(palette), strideUnits));
}

} // namespace

SpriteAnimationArt jumpingAnimation(std::vector<std::vector<u16>> directions)
{
    return {.script = SpriteScript()
                          .op(SpriteOp::SetFallSpeed, -96)
                          .step(SpriteStep::NextInList, 1)
                          .op(SpriteOp::WaitWhileRising)
                          .op(SpriteOp::WaitUntilLanded)
                          .op(SpriteOp::SetOwnerByte, 1)
                          .step(SpriteStep::Wait, 4)
                          .op(SpriteOp::Stop),
            .directions = std::move(directions)};
}

Bytes makeFigureSprite(const FigureLook& look)
{
    return writeWalker([&](View view, Pose pose) { return drawFigure(look, view, pose); }, paletteOf(look), 4);
}

namespace {

/// The battle's own numbers of a fighter's animations.
constexpr size_t kBattleWalk = 2, kBattleRun = 3, kBattleWalkHome = 4;
/// The ones the battle's show leaves a fighter in between actions: they go on until another is played.
constexpr std::array<size_t, 10> kBattleRests{0, 1, 5, 7, 14, 15, 20, 21, 22, 24};
/// Battle walks cover the stage's longer distances.
constexpr int kBattleWalkSpeed = 12, kBattleRunSpeed = 24;
/// Of an animation's header: the show plays the fighter's attack codes from its own file.
constexpr u8 kPerformsFromItsOwnFile = 0x80;

/// One pose for a moment, and the animation ends, so that the show goes on and the fighter takes his rest again.
SpriteAnimationArt briefly(Pose pose, int units)
{
    return {.script = SpriteScript().step(SpriteStep::NextInList, units).op(SpriteOp::End),
            .directions = directionLists([=](View view) { return std::vector{frameOf(view, pose)}; })};
}

/// A stride forward and held: half way through it lands, and the numbers of what it did rise over its targets.
SpriteAnimationArt blow()
{
    return {.script = SlotScript()
                          .step(SpriteStep::NextInList, 8)
                          .op(BattleOp::ShowAllNumbers)
                          .wait(8)
                          .op(BattleOp::End)
                          .script(),
            .directions = directionLists([](View view) { return std::vector{frameOf(view, Pose::RightStep)}; })};
}

/// Stops the fighter and puts him on the goal's x and z, which the script finds in its target point's variables.
/// The variables lie above the stack pointer, and the walk keeps nothing on its stack. An instruction reads three
/// bytes of them, so the goal's z, the last two, is first copied over its y, which the walk no longer needs.
SlotScript& stepOntoTheGoal(SlotScript& script)
{
    constexpr s32 kX = SpriteVariables::kTargetPoint - SpriteVariables::kStackTop, kY = kX + 2, kZ = kX + 4;
    script.code(SlotCode::SpeedTimes, 0);
    for (s32 byte = 0; byte < 2; ++byte)
        script.op(SpriteOp::SetByte, kY + byte).op(SpriteOp::Add, (kY + byte) | (kZ + byte) << 8);
    return script.op(SpriteOp::Indirect, static_cast<u8>(SpriteOp::SetX) | kX << 8)
        .op(SpriteOp::Indirect, static_cast<u8>(SpriteOp::SetZ) | kY << 8);
}

/// Heads for the goal the show gives, strides until it is within half a tick's way of it, or passes it, steps onto
/// it and ends, which tells the show that the fighter has arrived. It keeps to the floor: a leap with no gravity is
/// a straight walk.
SpriteAnimationArt headingForTheGoal(int unitsPerTick, int unitsPerStep)
{
    constexpr s16 kFromWatchToTheGoal = 8, kBackToTheStride = -1;
    SlotScript script = SlotScript()
                            .op(SpriteOp::SetSpeed, 8 * unitsPerTick)
                            .op(BattleOp::LeapToGoal)
                            .watchApproach(kFromWatchToTheGoal, unitsPerTick / 2)
                            .step(SpriteStep::NextInList, unitsPerStep)
                            .jump(kBackToTheStride);
    stepOntoTheGoal(script).op(BattleOp::End);
    return {.script = script.script(), .directions = strides()};
}

/// A fighter's battle animations over the frames of `art`, a walker's.
SpriteArt battleArt(SpriteArt art)
{
    const SpriteAnimationArt stand = art.animations[0];
    // Every animation the show waits on ends: the landing (23) lands at once, reactions and the others show a pose
    // for a moment. The rests stand, and the walks and the run end where the show sends the fighter.
    art.animations.assign(kBattleSpriteAnimations, briefly(Pose::Stand, 12));
    for (const size_t rest : kBattleRests)
        art.animations[rest] = stand;
    art.animations[27] = briefly(Pose::LeftStep, 16);
    for (SpriteAnimationArt& animation : art.animations)
        animation.gravity = kGravity;
    art.animations[kBattleWalk] = art.animations[kBattleWalkHome] = headingForTheGoal(kBattleWalkSpeed, 4);
    art.animations[kBattleRun] = headingForTheGoal(kBattleRunSpeed, 2);
    return art;
}

/// The rests of a friend worn down to his last hit points and of one laid low.
constexpr size_t kBattleWeary = 20, kBattleDefeated = 21;

/// A worn-down fighter stoops: his body sinks onto bent knees, which take the place of his shins.
IndexedPicture stooped(const IndexedPicture& figure)
{
    constexpr int kFeet = 6, kSunk = 8;
    const int width = figure.width(), height = figure.height();
    IndexedPicture bowed(width, height, figure.palette);
    bowed.draw(figure.cropped({0, height - kFeet, width, kFeet}), 0, height - kFeet);
    bowed.draw(figure.cropped({0, 0, width, height - kFeet - kSunk}), 0, kSunk);
    return bowed;
}

/// One laid low lies on his side, his head to the right.
IndexedPicture lyingDown(const IndexedPicture& figure)
{
    IndexedPicture lying(figure.height(), figure.width(), figure.palette);
    for (int y = 0; y < figure.height(); ++y)
        for (int x = 0; x < figure.width(); ++x)
            lying.set(figure.height() - 1 - y, x, figure.at(x, y));
    return lying;
}

/// A friend's rests when worn down, stooping in each view, and when laid low, lying the same from every side.
void addFalls(SpriteArt& art, const std::function<IndexedPicture(View, Pose)>& draw)
{
    std::map<View, u16> stooping;
    for (const View view : kListedViews) {
        art.frames.push_back(SpriteFrameArt::standing(stooped(draw(view, Pose::Stand))));
        stooping[view] = static_cast<u16>(art.frames.size());
    }
    art.frames.push_back(SpriteFrameArt::standing(lyingDown(draw(View::Side, Pose::Stand))));
    const u16 lying = static_cast<u16>(art.frames.size());
    art.animations[kBattleWeary].directions = directionLists([&](View view) { return std::vector{stooping[view]}; });
    art.animations[kBattleDefeated].directions = directionLists([&](View) { return std::vector{lying}; });
}

/// A blow that keeps the battle's picture as it lands and waves it away, which the battle allows only while the
/// effect phase is 6.
SpriteAnimationArt sweepingBlow()
{
    SpriteAnimationArt art = blow();
    art.script = SlotScript()
                     .step(SpriteStep::NextInList, 8)
                     .code(SlotCode::CaptureScreen)
                     .op(BattleOp::ShowAllNumbers)
                     .wait(8)
                     .op(BattleOp::End)
                     .script();
    return art;
}
constexpr u8 kSweepingPhase = 6;

/// An enemy's blows are its own animations: each stands over its target a moment, lunging, and ends; the one
/// `sweeping` names sweeps the picture away.
Bytes writeEnemyBattleSprite(SpriteArt art, std::optional<u8> sweeping = std::nullopt)
{
    art = battleArt(std::move(art));
    for (size_t code = kFirstEnemyBlow; code < kFirstEnemyBlow + kEnemyBlows; ++code) {
        art.animations[code] = code == sweeping ? sweepingBlow() : blow();
        art.animations[code].gravity = kGravity;
    }
    if (sweeping)
        art.fileParameter = kSweepingPhase;
    // The show plays an enemy's attack codes from its own file, which it learns from this bit of whatever
    // animation the enemy plays.
    for (SpriteAnimationArt& animation : art.animations)
        animation.options |= kPerformsFromItsOwnFile;
    return writeSpriteFile(art);
}

enum CritterPaint { Bare, Rim, Fur, FurShade, Belly, Tail, Glint };

std::vector<Colour15> critterPalette(const CritterLook& look)
{
    const auto darker = [](u32 rgb) { return rgb >> 1 & 0x7F7F7F; };
    return {kTransparentColour,   colourOf(0x181018),        colourOf(look.fur), colourOf(darker(look.fur)),
            colourOf(look.belly), colourOf(look.tailColour), colourOf(0x100808)};
}

/// A small beast low in the frame, four legs under a round body, its head to the fore and its tail behind.
IndexedPicture drawCritter(const CritterLook& look, View view, Pose pose)
{
    IndexedPicture critter(kWidth, kHeight, critterPalette(look));
    const int step = pose == Pose::LeftStep ? 1 : pose == Pose::RightStep ? -1 : 0;
    const int top = kHeight - 6 - look.height;
    if (view == View::Side) {
        critter.drawLine(3, top + 3, 0, top - 2 - look.tailLength / 4, Tail);
        for (const int x : {5, 9, 13, 17})
            critter.fillRect({x + (x % 8 == 5 ? step : -step), kHeight - 7, 2, 5}, FurShade);
        critter.fillEllipse({2, top, 18, look.height}, Fur);
        critter.fillRect({6, top + look.height - 3, 10, 2}, Belly);
        critter.fillEllipse({14, top - 3, 9, 8}, Fur);
        critter.fillRect({15, top - 5, 2, 3}, FurShade);
        critter.set(20, top, Glint);
        critter.set(22, top + 2, Rim);
    } else {
        for (const int x : {7, 15})
            critter.fillRect({x, kHeight - 7 + (x == 7 ? step : -step), 2, 5}, FurShade);
        critter.fillEllipse({5, top, 14, look.height}, Fur);
        if (view == View::Back) {
            critter.drawLine(12, top + 2, 12, top - 4 - look.tailLength / 4, Tail);
        } else {
            critter.fillEllipse({7, top - 4, 10, 9}, Fur);
            critter.fillRect({8, top + look.height - 3, 8, 2}, Belly);
            critter.set(10, top - 1, Glint);
            critter.set(13, top - 1, Glint);
        }
        critter.fillRect({6, top - 6, 2, 3}, FurShade);
        critter.fillRect({16, top - 6, 2, 3}, FurShade);
    }
    return critter.outlined(Rim);
}

} // namespace

Bytes makeFigureBattleSprite(const FigureLook& look)
{
    const auto draw = [&](View view, Pose pose) { return drawFigure(look, view, pose); };
    SpriteArt art = battleArt(walkerArt(draw, paletteOf(look), 4));
    addFalls(art, draw);
    return writeSpriteFile(art);
}

Bytes makeEnemyFigureBattleSprite(const FigureLook& look, std::optional<u8> sweepingBlow)
{
    return writeEnemyBattleSprite(
        walkerArt([&](View view, Pose pose) { return drawFigure(look, view, pose); }, paletteOf(look), 4),
        sweepingBlow);
}

Bytes makeCritterBattleSprite(const CritterLook& look)
{
    // Drawn twice the field's size: the battle stands its enemies across the meadow from the camera.
    return writeEnemyBattleSprite(walkerArt(
        [&](View view, Pose pose) { return drawCritter(look, view, pose).enlarged(2); }, critterPalette(look), 2));
}

Bytes makeFigureAttackSprite(const FigureLook& look)
{
    SpriteArt art = walkerArt([&](View view, Pose pose) { return drawFigure(look, view, pose); }, paletteOf(look), 4);
    // A blow for each of the attack codes below the effects' (16).
    art.animations.assign(kAttackAnimations, blow());
    return writeFalling(std::move(art));
}

Bytes makeGuardianSprite()
{
    // Its strides are long and slow, though it keeps its rider's pace.
    return writeWalker([](View view, Pose pose) { return GuardianFigure(view, pose).draw(); }, guardianColours(), 6);
}

namespace {

/// A gear as the island shows it: the walker that `Figure` draws, which kneels while it stands parked.
template <typename Figure>
Bytes writeWorldMapGear(std::vector<Colour15> palette)
{
    SpriteArt art = walkerArt([](View view, Pose pose) { return Figure(view, pose).draw(); }, std::move(palette), 6);
    const u16 firstKneeling = static_cast<u16>(art.frames.size() + 1);
    for (const View view : {View::Front, View::Side, View::Back})
        art.frames.push_back(SpriteFrameArt::standing(Figure(view, Pose::Stand).drawKneeling()));
    // A gear's model crouches only on a frame numbered below the table's count, so one more frame follows them.
    art.frames.push_back(art.frames.front());
    art.animations[kParkedGearAnimation] = SpriteAnimationArt::cycle(
        directionLists([&](View view) { return std::vector{static_cast<u16>(firstKneeling + int(view))}; }), 8);
    return writeFalling(std::move(art));
}

} // namespace

Bytes makeWorldMapGuardianSprite()
{
    return writeWorldMapGear<GuardianFigure>(guardianColours());
}

Bytes makeWorldMapFrameGearSprite()
{
    return writeWorldMapGear<FrameGearFigure>(frameColours());
}

Bytes makeChestSprite()
{
    enum Wood { Empty, Edge, Plank, Grain, Band, Lock };
    const std::vector<Colour15> palette{kTransparentColour, colourOf(0x201008), colourOf(0x9C6430),
                                        colourOf(0x70441C), colourOf(0xC8A040), colourOf(0xF8E8A0)};
    IndexedPicture closed(28, 22, palette);
    closed.fillEllipse({1, 0, 26, 12}, Plank);
    closed.fillRect({1, 6, 26, 15}, Plank);
    for (const int y : {9, 14, 18})
        closed.drawLine(2, y, 25, y, Grain);
    closed.drawLine(1, 8, 26, 8, Edge);
    for (const int x : {4, 22})
        closed.fillRect({x, 1, 2, 20}, Band);
    closed.fillRect({12, 7, 4, 5}, Lock);

    // The lid stands back on its hinges behind the dark mouth of the chest, its lock turned up.
    IndexedPicture open(28, 22, palette);
    open.fillRect({1, 0, 26, 7}, Grain);
    open.drawLine(2, 3, 25, 3, Plank);
    for (const int x : {4, 22})
        open.fillRect({x, 0, 2, 7}, Band);
    open.fillRect({12, 1, 4, 3}, Lock);
    open.fillEllipse({1, 6, 26, 7}, Edge);
    open.fillRect({1, 10, 26, 11}, Plank);
    for (const int y : {14, 18})
        open.drawLine(2, y, 25, y, Grain);
    for (const int x : {4, 22})
        open.fillRect({x, 9, 2, 12}, Band);

    SpriteArt art =
        standingArt({SpriteFrameArt::standing(closed.outlined(Edge)), SpriteFrameArt::standing(open.outlined(Edge))},
                    palette, {{1}});
    art.animations[kOpenChestAnimation] = SpriteAnimationArt::cycle({{2}}, 8);
    return writeFalling(std::move(art));
}

} // namespace sample
