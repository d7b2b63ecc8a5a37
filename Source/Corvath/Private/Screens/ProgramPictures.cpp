/*
 * Chooses what the screen shows from the running program's views and lays the overlays over it.
 * After a core frame `FollowPrograms` lets the views take up what their programs did;
 * `MakePicture` then asks one of them for a picture at a fraction between frames. The choice stays
 * in `currentPicture_`, which the field, battle and world map views get at the next core frame.
 * While the Menu is open, what lies under it is kept as a still picture with a key of what it was
 * made from.
 */
#include "Screens/ProgramPictures.h"

#include "Rendering/CachedPictures.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "arena/host/SkirrowProgram.h"
#include "battleprogram/BattleProgram.h"
#include "field/PictureLevel.h"
#include "fieldprogram/FieldProgram.h"
#include "fieldrunner/FieldRunner.h"
#include "kernel/Kernel.h"
#include "kernel/runner/ProgramRunner.h"
#include "movieprogram/MovieProgram.h"
#include "worldmaprunner/WorldMapProgram.h"

namespace corvath {
namespace {

/// A follower lives for as long as its notice does.
void FollowNotice(std::optional<ScreenFollower>& follower, const BootNotice* notice)
{
    if (!notice) {
        follower.reset();
        return;
    }
    // The follower is made when the notice first appears and then fed at each call, so it keeps
    // what it gathered until the notice goes.
    if (!follower)
        follower.emplace(*notice);
    follower->Follow(*notice);
}

/// The title's map shows our name and version, fading with its picture; 0 hides it.
constexpr s32 kTitleMap = 490;

s32 VersionLabelLevel(const FieldProgram& field, bool underMenu)
{
    const FieldRunner& runner = field.runner();
    // Bits of `mapNumber` outside the mask do not count. A movie, or the way out of the map, gives
    // 0 as well, so the label is gone before the next map comes.
    if ((runner.state.map.mapNumber & FieldMap::kNumberMask) != kTitleMap || field.movie() ||
        runner.frameState == FrameState::MapChangeOut)
        return 0;
    return fieldPictureLevel(runner.state.vramRequests, underMenu);
}

} // namespace

void FProgramPictures::FollowPrograms(const Kernel& kernel, const ProgramRunner& runner, bool programStarted,
                                      MenuHost* menu)
{
    FollowNotice(bootNotice_, runner.bootNotice());

    // The reset comes before the new stream is followed. A stream without a frame leaves the old
    // textures in place, so without it the last movie's picture would show until the new one had a
    // frame.
    if (programStarted)
        movie_.Reset();
    if (const MovieProgram* movie = runner.movieProgram(); movie && movie->stream())
        movie_.Follow(*movie->stream(), kernel.settings().field.movieFilter);

    const FieldProgram* field = runner.fieldProgram();
    FollowNotice(fieldNotice_, field ? field->notice() : nullptr);
    // `currentPicture_` is what was last chosen for the screen, without the speed badge, the
    // notice and the message log.
    if (field)
        fieldScreen_.AfterCoreFrame(kernel, *field, programStarted, currentPicture_);
    if (const BattleProgram* battle = runner.battleProgram())
        FollowBattle(*battleScreen_, kernel, *battle, programStarted, currentPicture_);
    if (const WorldMapProgram* worldMap = runner.worldMapProgram())
        worldMapPicture_.AfterCoreFrame(kernel.settings().field, *worldMap, programStarted, currentPicture_);
    if (const SkirrowProgram* arena = runner.arenaProgram())
        arenaScreen_.AfterCoreFrame(kernel.settings().field, ViewOfSkirrow(*arena), programStarted);

    if (menu)
        menuView_.Follow(kernel.settings().field, kernel.textAssets.font, *menu);
    else
        menuView_.Clear();
    // The keys are made of counters, levels and an address, which another program could repeat, so
    // a new program drops the kept pictures instead of trusting the comparison.
    if (!menu || programStarted) {
        fieldUnderMenu_.reset();
        worldMapUnderMenu_.reset();
    }
}

void FProgramPictures::DropFollowers()
{
    bootNotice_.reset();
    fieldNotice_.reset();
    menuView_.Clear();
    fieldUnderMenu_.reset();
    worldMapUnderMenu_.reset();
    // A new boot, a loaded state's among them, is a cut: what the game showed before it is nothing to fade from.
    currentPicture_ = emptyPicture_;
}

FScreenPicturePtr FProgramPictures::MakePicture(const Kernel& kernel, const ProgramRunner& runner, float fraction,
                                                MessageLogOverlay* messageLog)
{
    const FScreenPicturePtr picked = PickProgramPicture(kernel, runner, fraction);
    // Kept before the badge, notice and log go on, because the world map can answer with this same
    // picture at the next call; with them already in it they would be drawn twice. The empty
    // picture stands in for null, so the overlays have something to lie over.
    currentPicture_ = picked ? picked : emptyPicture_;
    const MessageFont& font = kernel.textAssets.font;
    FScreenPicturePtr picture = speedBadge_.Wrap(runner.speedIndex(kernel.settings()), font, currentPicture_);
    picture = stateNotice_.Wrap(font, std::move(picture));
    // Wrapped last, so the message log lies over the badge and the notice.
    return messageLog_.Wrap(glyphSource_, messageLog, std::move(picture));
}

FScreenPicturePtr FProgramPictures::PickProgramPicture(const Kernel& kernel, const ProgramRunner& runner,
                                                       float fraction)
{
    // The runner's state is asked before its programs, so a boot notice wins over them. Until its
    // follower exists the answer is null, which `MakePicture` turns into the empty picture.
    if (runner.state() == RunnerState::BootNotice)
        return bootNotice_ ? bootNotice_->MakePicture(fraction) : nullptr;
    if (runner.movieProgram())
        return movie_.MakePicture();
    if (const FieldProgram* field = runner.fieldProgram())
        return PickFieldPicture(kernel, *field, fraction);
    if (const BattleProgram* battle = runner.battleProgram())
        return MakeBattlePicture(*battleScreen_, kernel, *battle, fraction);
    if (const WorldMapProgram* worldMap = runner.worldMapProgram()) {
        const FieldSettings& settings = kernel.settings().field;
        // The world map stands still under the Menu.
        if (worldMap->menu()) {
            // The Menu's view gives null until it holds a frame; the map's own picture below is
            // then shown, so opening the Menu leaves no gap.
            if (FScreenPicturePtr picture = menuView_.MakePicture(WorldMapUnderMenu(kernel, *worldMap), fraction))
                return picture;
        }
        // On the frame that a fade starts, before it has a level, the screen shows what it showed.
        const WorldMapScreenFade& fade = worldMap->fade();
        if (fade.kind != WorldMapScreenFade::kNone && fade.level < 0)
            return currentPicture_;
        const FScreenPicturePtr picture = worldMapPicture_.MakePicture(settings, *worldMap, fraction);
        return picture ? chapterCard_.Wrap(kernel, picture) : nullptr;
    }
    if (const SkirrowProgram* arena = runner.arenaProgram())
        return arenaScreen_.MakePicture(kernel.settings().field, ViewOfSkirrow(*arena), fraction);
    return nullptr;
}

FScreenPicturePtr FProgramPictures::PickFieldPicture(const Kernel& kernel, const FieldProgram& field, float fraction)
{
    // A notice goes before the Menu and the map. Both conditions are needed, since the follower is
    // made in `FollowPrograms` and may not exist yet when the field already has its notice.
    if (field.notice() && fieldNotice_)
        return fieldNotice_->MakePicture(fraction);
    if (field.menu()) {
        if (FScreenPicturePtr picture = menuView_.MakePicture(FieldUnderMenu(kernel, field), fraction))
            return picture;
    }
    // Before the map has a picture there is nothing for the chapter card to lie over.
    const FScreenPicturePtr picture = fieldScreen_.MakePicture(kernel, field, fraction);
    if (!picture)
        return nullptr;
    // The chapter card goes on first and the version label over it. The label follows the
    // picture's level here, as the Menu is not what is being shown.
    return versionLabel_.Wrap(VersionLabelLevel(field, false), kernel.textAssets.font,
                              chapterCard_.Wrap(kernel, picture));
}

FScreenPicturePtr FProgramPictures::FieldUnderMenu(const Kernel& kernel, const FieldProgram& field)
{
    // The field stands still under the Menu, and our version label with it, as bright as the title without the
    // Menu's fade.
    const s32 labelLevel = VersionLabelLevel(field, true);
    // What the still picture depends on, as far as it can change under an open Menu. If the
    // settings' generation goes from 3 to 4 while the field has drawn no new frame, the keys
    // differ and the picture is made again with the new settings.
    const FFieldUnderMenuKey key{.FramesDrawn = field.framesDrawn(),
                                 .MapStamp = field.scene().mapStamp,
                                 .VramGeneration = field.scene().vram.generation(),
                                 .SettingsGeneration = kernel.settingsGeneration(),
                                 .GlyphGeneration = glyphSource_ ? glyphSource_->generation() : 0,
                                 .LabelLevel = labelLevel};
    // The key alone is not enough: it is stored even when no still picture was kept.
    if (fieldUnderMenu_ && key == fieldUnderMenuKey_)
        return fieldUnderMenu_;
    // Fraction 1 asks for the newest frame itself, since nothing moves on from it. The chapter
    // card is left out beneath the Menu.
    FScreenPicturePtr under = fieldScreen_.MakePicture(kernel, field, 1);
    if (under)
        under = versionLabel_.Wrap(labelLevel, kernel.textAssets.font, std::move(under));
    // A movie moves.
    const bool stays = TexturesStay() && !field.movie();
    // When the picture may not stay, nothing is kept, and the next call finds no still picture and
    // makes the field's anew whatever the key says.
    fieldUnderMenu_ = under && stays ? std::make_shared<FStillPicture>(under) : nullptr;
    fieldUnderMenuKey_ = key;
    return fieldUnderMenu_ ? fieldUnderMenu_ : under;
}

FScreenPicturePtr FProgramPictures::WorldMapUnderMenu(const Kernel& kernel, const WorldMapProgram& worldMap)
{
    const RenderFrame* frame = worldMap.currentFrameRecord();
    const Vram* vram = worldMap.drawing() ? &worldMap.drawing()->vram : nullptr;
    // The frame's number stands beside its address, because a record at the same address can hold
    // a later frame. Without a frame or a `Vram` the fields are 0, so a first frame that arrives
    // under the Menu changes the key.
    const FWorldMapUnderMenuKey key{.Frame = frame,
                                    .FrameNumber = frame ? frame->frameNumber : 0,
                                    .VramSerial = vram ? vram->serial() : 0,
                                    .VramGeneration = vram ? vram->generation() : 0,
                                    .SettingsGeneration = kernel.settingsGeneration(),
                                    .FadeKind = worldMap.fade().kind,
                                    .FadeLevel = worldMap.fade().level,
                                    .FadeBlend = worldMap.fade().blend};
    if (worldMapUnderMenu_ && key == worldMapUnderMenuKey_)
        return worldMapUnderMenu_;
    const FScreenPicturePtr under = worldMapPicture_.MakePicture(kernel.settings().field, worldMap, 1);
    // As for the field, a null here makes the next call start afresh; `under` itself is then the
    // answer for this one.
    worldMapUnderMenu_ = under && TexturesStay() ? std::make_shared<FStillPicture>(under) : nullptr;
    worldMapUnderMenuKey_ = key;
    return worldMapUnderMenu_ ? worldMapUnderMenu_ : under;
}

bool FProgramPictures::TexturesStay() const
{
    // True without texture packs, or when neither replacement nor capture is on. With either of
    // them on, the picture under the Menu is made anew at each call.
    return !(texturePacks_ && (texturePacks_->ReplacementsOn() || texturePacks_->CaptureOn()));
}

} // namespace corvath
