// The picture producers of a running game, and the choice among them: which one follows the core after a core frame,
// whose picture is shown, and what is laid over it. It needs a live GPU.
#pragma once

#include "CorvathModule.h"
#include "Rendering/Arena/SkirrowScreen.h"
#include "Rendering/Battle/BattleScreenFollow.h"
#include "Rendering/Field/FieldScreen.h"
#include "Rendering/WorldMap/WorldMapPicture.h"
#include "Screens/MenuView.h"
#include "Screens/MessageLogView.h"
#include "Screens/MoviePicture.h"
#include "Screens/Overlays.h"
#include "Screens/ScreenFollower.h"

#include <optional>

namespace corvath {

class FieldProgram;
class MenuHost;
class ProgramRunner;
class WorldMapProgram;
struct RenderFrame;

class FProgramPictures {
public:
    /// Without `texturePacks` no texture is replaced; without `glyphSource` prompts show the console's buttons.
    FProgramPictures(FTexturePacks* texturePacks, int maxTextureSize, const PromptGlyphSource* glyphSource)
        : texturePacks_(texturePacks), glyphSource_(glyphSource),
          fieldScreen_(texturePacks, maxTextureSize, glyphSource), menuView_(texturePacks, maxTextureSize, glyphSource),
          battleScreen_(MakeBattleScreen(texturePacks, maxTextureSize, glyphSource)),
          worldMapPicture_(texturePacks, maxTextureSize), arenaScreen_(texturePacks, maxTextureSize, glyphSource)
    {
    }

    /// After each core frame, and after a boot. `programStarted` drops what belonged to the program before. `menu` is
    /// the host of the Menu that lives now, if one does.
    void FollowPrograms(const Kernel& kernel, const ProgramRunner& runner, bool programStarted, MenuHost* menu);
    /// The screens that were followed have gone with their kernel, and no program fades from their last picture.
    void DropFollowers();

    /// `fraction` is how far the display is from the last core frame to the next. The message log, when it is open,
    /// lies over everything.
    FScreenPicturePtr MakePicture(const Kernel& kernel, const ProgramRunner& runner, float fraction,
                                  MessageLogOverlay* messageLog);

    FStateNotice& StateNotice() { return stateNotice_; }

private:
    /// Null when the running program has none.
    FScreenPicturePtr PickProgramPicture(const Kernel& kernel, const ProgramRunner& runner, float fraction);
    FScreenPicturePtr PickFieldPicture(const Kernel& kernel, const FieldProgram& field, float fraction);
    /// The field as it stands still under the Menu, drawn once for as long as nothing that it shows changes.
    FScreenPicturePtr FieldUnderMenu(const Kernel& kernel, const FieldProgram& field);
    /// The world map as it stands still under the Menu, drawn once for as long as nothing that it shows changes.
    FScreenPicturePtr WorldMapUnderMenu(const Kernel& kernel, const WorldMapProgram& worldMap);
    /// Whether a picture may be kept as it was drawn: replaced textures arrive while the game runs, and captures are
    /// taken as pictures are made.
    bool TexturesStay() const;

    /// What the field's picture under the Menu is made from. The field draws no frames while the Menu is up.
    struct FFieldUnderMenuKey {
        u64 FramesDrawn = 0;
        s32 MapStamp = 0;
        u32 VramGeneration = 0;
        s32 SettingsGeneration = 0;
        s32 GlyphGeneration = 0;
        s32 LabelLevel = 0;

        bool operator==(const FFieldUnderMenuKey&) const = default;
    };

    /// What the world map's picture under the Menu is made from. The world map draws no frames while the Menu is up.
    struct FWorldMapUnderMenuKey {
        const RenderFrame* Frame = nullptr;
        s32 FrameNumber = 0;
        u32 VramSerial = 0;
        u32 VramGeneration = 0;
        s32 SettingsGeneration = 0;
        u32 FadeKind = 0;
        s32 FadeLevel = 0;
        u32 FadeBlend = 0;

        bool operator==(const FWorldMapUnderMenuKey&) const = default;
    };

    FTexturePacks* texturePacks_;
    const PromptGlyphSource* glyphSource_;

    std::optional<ScreenFollower> bootNotice_;
    std::optional<ScreenFollower> fieldNotice_;
    FMoviePictureSource movie_;
    FFieldScreen fieldScreen_;
    FMenuView menuView_;
    std::shared_ptr<FBattleScreen> battleScreen_;
    FWorldMapPicture worldMapPicture_;
    FSkirrowScreen arenaScreen_;
    FChapterCardOverlay chapterCard_;
    FVersionLabel versionLabel_{ProjectVersion()};
    FSpeedBadgeOverlay speedBadge_;
    FStateNotice stateNotice_;
    FMessageLogView messageLog_;

    FScreenPicturePtr emptyPicture_ = std::make_shared<FEmptyPicture>();
    /// The last program picture, with no overlay: what a program that starts may fade from.
    FScreenPicturePtr currentPicture_ = emptyPicture_;
    /// Null while the field under the Menu is drawn anew for each picture.
    FScreenPicturePtr fieldUnderMenu_;
    FFieldUnderMenuKey fieldUnderMenuKey_;
    /// Null while the world map under the Menu is drawn anew for each picture.
    FScreenPicturePtr worldMapUnderMenu_;
    FWorldMapUnderMenuKey worldMapUnderMenuKey_;
};

} // namespace corvath
