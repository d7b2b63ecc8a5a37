#include "Rendering/Field/FieldScreen.h"

#include "Rendering/CachedPictures.h"
#include "Rendering/DrawList/KeptTexels.h"
#include "Rendering/DrawList/ScreenDrawList.h"
#include "Rendering/Field/FieldPicturePass.h"
#include "Rendering/Field/FieldScenePasses.h"
#include "Rendering/Field/FieldScreenUnits.h"
#include "Rendering/ScreenDraw/ScreenDrawPass.h"
#include "Rendering/ScreenDraw/ScreenVertices.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Rendering/VramMirror.h"
#include "field/FieldMovie.h"
#include "fielddraw/FieldViewCamera.h"
#include "fielddraw/gears/GearTextureUses.h"
#include "fielddraw/scene/SceneModels.h"
#include "fieldprogram/FieldProgram.h"
#include "graphics/screen/ScreenFit.h"
#include "kernel/Kernel.h"
#include "options/glyphs/PromptGlyphs.h"

#include <cmath>

namespace corvath {

namespace {

/// The static scene keeps a word of the scenery's digest, read most significant byte first.
s32 LeadingWord(const Sha1Digest& digest)
{
    return static_cast<s32>(u32{digest[0]} << 24 | u32{digest[1]} << 16 | u32{digest[2]} << 8 | digest[3]);
}

/// The area whose right edge the compass keeps to.
AreaAspect CompassArea(CompassPlace place)
{
    switch (place) {
    case CompassPlace::FourByThree: return AreaAspect::FourByThree;
    case CompassPlace::SixteenByNine: return AreaAspect::SixteenByNine;
    case CompassPlace::TwentyOneByNine: return AreaAspect::TwentyOneByNine;
    default: return AreaAspect::WholeWidth;
    }
}

/// The free view that the picture was made with, between the two frames' when it blends them.
FreeViewAmounts PictureView(const FieldFrameRecord& newest, const FieldFrameRecord* previous, float fraction)
{
    const FreeViewAmounts& to = newest.view.amounts;
    if (!previous)
        return to;
    const FreeViewAmounts& from = previous->view.amounts;
    const float turned = std::remainder(to.turn - from.turn, 360.0f);
    return {from.zoom + (to.zoom - from.zoom) * fraction, from.tilt + (to.tilt - from.tilt) * fraction,
            to.turn - (1 - fraction) * turned};
}

bool UpscalesTextures(const FieldSettings& settings)
{
    return settings.sceneryFilter == TextureFilter::Upscaled || settings.spriteFilter == TextureFilter::Upscaled;
}

/// What a movie on the field shows: in place of the scene, with the field's windows over it, or nothing, since it
/// plays inside the scene's own textures.
enum class FieldMovieShows : u8 { InPlaceOfScene, FillsScreen, Nothing };

FieldMovieShows FieldMovieShowsFor(const FieldProgram& field)
{
    switch (field.runner().state.movie.onlyFirstActor) {
    case MovieMode::FullScreen: return FieldMovieShows::FillsScreen;
    case MovieMode::InScene: return FieldMovieShows::Nothing;
    default: return FieldMovieShows::InPlaceOfScene;
    }
}

/// A copy as the console's VRAM holds it: what runs past the right or the bottom edge goes on at the left or the top,
/// and never into the rows below, which are the system's own.
void AppendWrappedPieces(const VramArea& copy, std::vector<VramArea>& pieces)
{
    const VramRect rect = copy.rect.wrapped();
    const int width = std::min<int>(rect.width, kVramWidth), height = std::min<int>(rect.height, kVramHeight);
    const int inside = std::min(width, kVramWidth - rect.x), above = std::min(height, kVramHeight - rect.y);
    struct Piece {
        int x, y, width, height, offsetX, offsetY;
    };
    const Piece cut[]{{rect.x, rect.y, inside, above, 0, 0},
                      {0, rect.y, width - inside, above, inside, 0},
                      {rect.x, 0, inside, height - above, 0, above},
                      {0, 0, width - inside, height - above, inside, above}};
    for (const Piece& piece : cut) {
        if (piece.width <= 0 || piece.height <= 0)
            continue;
        VramArea& part = pieces.emplace_back(copy);
        part.rect = VramRect::of(piece.x, piece.y, piece.width, piece.height);
        part.sourceX = static_cast<s16>(copy.sourceX + piece.offsetX);
        part.sourceY = static_cast<s16>(copy.sourceY + piece.offsetY);
    }
}

} // namespace

int FFieldScreenPicture::CompassShift(const FScreenPictureTarget& area) const
{
    if (CompassMode == CompassPlace::Off || Movie || DrawList.AreaIsPartial || area.bTouchOverlay)
        return 0;
    const platform::Size window = area.Rect.size();
    const int right = area.Rect.x + aspectAreaRightEdge(window.width, window.height, CompassArea(CompassMode));
    // A scene that stretches across a wide window is laid out for no more than 21:9, which the compass keeps to.
    const platform::Rect picture = area.FitRect(GetSize());
    const platform::Rect scene = area.FitSpan(GetSize());
    const int widest = static_cast<int>(std::floor(scene.height * 2.3333333f + 0.5f));
    const int limit =
        DrawList.WideScene && scene.width > widest ? scene.x + widest + (scene.width - widest) / 2 : scene.right();
    return std::min(right, limit) - picture.right();
}

void FFieldScreenPicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    Mirror->RunEnqueuedDraws(gpu);
    const platform::Texture* cover = nullptr;
    if (ScreenCopy.active && ScreenCopy.held && Cover)
        cover = Cover->Draw(gpu, {platform::Rect::covering(area.Rect.size()), area.Scale, area.bTouchOverlay});

    const platform::Rect picture = area.FitRect(GetSize());
    if (Movie)
        DrawMovieFrame(gpu, *Movie, target, picture, GetSize(), platform::Rect::covering(GetSize()));
    else
        AddFieldScenePasses(gpu, *Scenery, *Mirror, DrawList, target, area.FitSpan(GetSize()));

    const size_t beneath = std::min<size_t>(Quads.size(), ScreenCopy.quadsBeneath);
    AddQuadPasses(gpu, target, area, 0, beneath);
    if (cover) {
        // Across the whole width that the scene took, and growing about the centre as the console's quads of the
        // held picture would.
        const platform::Rect span = area.FitSpan(GetSize());
        const float scale = static_cast<float>(ScreenCopy.scale) / kFixedOne;
        const float width = span.width * scale, height = span.height * scale;
        const float coverWidth = static_cast<float>(cover->size().width);
        const float coverHeight = static_cast<float>(cover->size().height);
        AddFieldPicturePass(
            gpu, *cover, target,
            {.Vertices = UnitQuadVertices(),
             .Placement = {width, height, span.x + (span.width - width) / 2, span.y + (span.height - height) / 2},
             .SourcePlacement = {span.width / coverWidth, span.height / coverHeight,
                                 (span.x - area.Rect.x) / coverWidth, (span.y - area.Rect.y) / coverHeight},
             .ColorScale = ScreenCopy.level / 128.0f,
             .Mode = ScreenCopy.blended ? FieldPictureMode::Add : FieldPictureMode::ReplaceButBlack,
             .bScissor = true,
             .ScissorRect = span});
    }
    AddQuadPasses(gpu, target, area, beneath, Quads.size());
}

void FFieldScreenPicture::AddQuadPasses(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area,
                                        size_t first, size_t end) const
{
    if (first >= end)
        return;
    ScreenQuadRun run{.Quads = Quads,
                      .Fraction = Fraction,
                      .First = first,
                      .End = end,
                      .Shift = CompassShift(area),
                      .SkipShifted = CompassMode == CompassPlace::Off};
    if (bInterpolateQuads) {
        run.PreviousQuads = PreviousQuads;
        run.Matches = QuadMatches;
    }
    AddScreenDrawPasses(gpu, *Mirror, GlyphMirror.get(), run, target, area.FitRect(GetSize()), GetSize());
}

void WriteFieldScreensIntoVram(const std::shared_ptr<FVramMirror>& mirror, std::span<const VramArea> copies,
                               const FFieldFramePictures& framePictures)
{
    std::vector<VramArea> pieces;
    for (const VramArea& copy : copies)
        AppendWrappedPieces(copy, pieces);
    std::vector<VramRect> drawn;
    for (const VramArea& piece : pieces)
        drawn.push_back(piece.rect);
    // Texture replacement leaves alone what these areas show.
    if (drawn != mirror->GpuDrawnAreas)
        mirror->GpuDrawnAreas = std::move(drawn);
    // The copies are the frame's whole set. Those of an earlier frame that no picture has drawn yet would otherwise
    // pile up while nothing is drawn, and write over an upload made since, which the core wrote over them.
    mirror->DropEnqueuedDraws();

    struct Entry {
        FFieldScreenUnitsDraw Draw;
        std::shared_ptr<const FCoverPicture> Picture;
    };
    std::vector<Entry> entries;
    for (const VramArea& copy : pieces) {
        const auto found = framePictures.find(copy.tag);
        entries.push_back({{.X0 = copy.rect.x,
                            .Y0 = copy.rect.y,
                            .X1 = copy.rect.x + copy.rect.width,
                            .Y1 = copy.rect.y + copy.rect.height,
                            .ScreenOffset = {copy.sourceX, copy.sourceY},
                            .Brightness = copy.brightness},
                           found != framePictures.end() ? found->second : nullptr});
    }
    if (entries.empty())
        return;
    mirror->EnqueueDraw([entries = std::move(entries)](platform::Gpu& gpu, platform::Texture& vram) {
        for (const Entry& entry : entries) {
            const platform::Texture* picture =
                entry.Picture ? entry.Picture->Draw(gpu, {platform::Rect::covering(kGameScreenSize)}) : nullptr;
            AddFieldScreenUnitsPass(gpu, picture, vram, entry.Draw);
        }
    });
}

FFieldScreen::FFieldScreen(FTexturePacks* texturePacks, int maxTextureSize, const PromptGlyphSource* glyphSource)
    : TexturePacks(texturePacks), MaxTextureSize(maxTextureSize), Mirror(std::make_shared<FVramMirror>()),
      GlyphSource(glyphSource), Glyphs(drawPromptGlyph), GlyphMirror(std::make_shared<FVramMirror>())
{
}

FFieldScreen::~FFieldScreen() = default;

void FFieldScreen::AfterCoreFrame(const Kernel& kernel, const FieldProgram& field, bool programStarted,
                                  FScreenPicturePtr lastPicture)
{
    if (programStarted) {
        StartCover = std::move(lastPicture);
        Scenery.reset();
        SceneryId = -1;
        Movie.Reset();
        ShownMovie.reset();
        PreviousPicture.reset();
        CapturedPicture.reset();
        PictureFrame.reset();
        FramePictures.clear();
        ScreenCopies.clear();
        Pictures.Empty();
    }
    const FieldSceneState& scene = field.scene();
    const FieldFrameRecord* newest = field.currentFrameRecord();
    if (!newest || !scene.scenery)
        return;
    // Before the scene is rebuilt, so that the last frame of the map before is drawn with that map's scene.
    if (PictureFrame != newest->fade.captureSerial) {
        PictureFrame = newest->fade.captureSerial;
        BeginFieldPicture(kernel, field, *PictureFrame);
    }
    // Each map load builds its own scene, even of the scenery that the map before had.
    if (!Scenery || SceneryId != scene.mapStamp || SceneryHash != scene.sceneryDigest) {
        SceneryModels = collectSceneryModels(field.runner().state);
        auto built = std::make_shared<FFieldStaticScene>();
        built->BuildFromSceneryAndModels(*scene.scenery, SceneryModels, LeadingWord(scene.sceneryDigest), {});
        Scenery = std::move(built);
        SceneryId = scene.mapStamp;
        SceneryHash = scene.sceneryDigest;
        // Their pictures hold the scene of the map before.
        Pictures.Empty();
    }

    Mirror->SetKeepChanges(UpscalesTextures(kernel.settings().field));
    // An upload undoes what was drawn into VRAM, so the copies are drawn again after every one.
    if (Mirror->FollowVram(scene.vram) || newest->vramAreas != ScreenCopies) {
        ScreenCopies = newest->vramAreas;
        WriteFieldScreensIntoVram(Mirror, ScreenCopies, FramePictures);
    }
    std::erase_if(FramePictures, [&](const auto& entry) {
        return entry.first != *PictureFrame &&
               std::ranges::none_of(ScreenCopies, [&](const VramArea& copy) { return copy.tag == entry.first; });
    });

    QuadMatches.clear();
    if (const FieldFrameRecord* previous = field.previousFrameRecord())
        matchQuadsWithPrevious(previous->screenQuads, newest->screenQuads, QuadMatches, QuadKeys);
    FollowFieldMovie(kernel, field);
}

void FFieldScreen::BeginFieldPicture(const Kernel& kernel, const FieldProgram& field, u32 captureSerial)
{
    const FieldFrameRecord* older = field.lastFrameRecord();
    const FieldSceneState& scene = field.scene();
    FScreenPicturePtr earlier;
    if (!older || !Scenery) {
        earlier = StartCover;
        CapturedPicture.reset();
    } else {
        StartCover.reset();
        const FieldSettings& settings = kernel.settings().field;
        // In the frame that starts a map, VRAM has already taken the new map's images; the older frame needs it
        // as it was before them, and the scenery of the map that was left.
        const Vram& vram = scene.mapStartedThisFrame ? scene.mapStartVram : scene.vram;
        const MapScenery& scenery = scene.previousScenery ? *scene.previousScenery : *scene.scenery;
        auto mirror = std::make_shared<FVramMirror>();
        mirror->SetKeepChanges(UpscalesTextures(settings));
        mirror->FollowVram(vram);
        WriteFieldScreensIntoVram(mirror, older->vramAreas, FramePictures);

        auto picture = std::make_shared<FFieldScreenPicture>();
        picture->Mirror = mirror;
        picture->Scenery = Scenery;
        PrepareFieldPicture(settings, *picture, scenery, vram, *older, nullptr, 1, nullptr);
        if (TexturePacks) {
            const FScreenDrawListData* drawLists[] = {&picture->DrawList};
            const std::vector<ScreenQuad>* quads[] = {&older->screenQuads};
            mirror->FollowVramWithReplacements(*TexturePacks, MaxTextureSize, vram,
                                               {.Scenery = Scenery.get(), .DrawLists = drawLists, .Quads = quads});
        }
        // A capture that shows the one before it would otherwise hold every capture of the game; the one before
        // has been drawn by now, and keeps its texture.
        if (CapturedPicture)
            CapturedPicture->Cover.reset();
        CapturedPicture = picture;
        earlier = std::move(picture);
    }
    PreviousPicture = std::make_shared<FCoverPicture>(earlier);
    // Copies into VRAM draw it at the console's size and covers at the window's, so each keeps a texture of its own.
    FramePictures[captureSerial] = std::make_shared<FCoverPicture>(std::move(earlier));
}

bool FFieldScreen::PrepareFieldPicture(const FieldSettings& settings, FFieldScreenPicture& picture,
                                       const MapScenery& scenery, const Vram& vram, const FieldFrameRecord& record,
                                       const FieldFrameRecord* previous, float fraction,
                                       const std::vector<s32>* matches)
{
    // A picture comes back from the pool as its last user left it.
    picture.Movie = ShownMovie;
    picture.CompassMode = settings.compass;
    picture.Fraction = fraction;
    picture.ScreenCopy = {};
    picture.Cover.reset();
    picture.GlyphMirror.reset();
    picture.bInterpolateQuads = false;
    picture.PreviousQuads.clear();
    picture.QuadMatches.clear();
    picture.Quads.clear();

    if (ShownMovie) {
        if (bMovieFillsScreen) {
            picture.Quads = record.screenQuads;
            AddPromptGlyphs(picture, record);
        }
        picture.Fraction = 1;
        return false;
    }

    // The texel classes are those of the core's VRAM only while nothing else is drawn into it.
    const bool replaces = TexturePacks && TexturePacks->ReplacementsOn();
    TexelClassCache* texels = nullptr;
    if (!replaces && record.vramAreas.empty()) {
        Texels.bindVram(vram);
        texels = &Texels;
    }
    const bool blended = BuildScreenDrawList(scenery, record, previous, *Scenery, SceneryId, settings, picture.DrawList,
                                             fraction, texels);
    if (texels)
        TexelKinds.bindVram(vram);
    FindPassesThatKeepEveryTexel(picture.DrawList, *Scenery, texels ? &TexelKinds : nullptr);

    picture.Quads = record.screenQuads;
    if (previous && matches) {
        picture.bInterpolateQuads = true;
        picture.PreviousQuads = previous->screenQuads;
        picture.QuadMatches = *matches;
    }
    picture.ScreenCopy = record.fade;
    AddPromptGlyphs(picture, record);
    if (texels)
        SettleTexelKinds(picture.Quads, *texels);
    if (picture.ScreenCopy.active && picture.ScreenCopy.held)
        picture.Cover = PreviousPicture;
    return blended;
}

void FFieldScreen::AddPromptGlyphs(FFieldScreenPicture& picture, const FieldFrameRecord& record)
{
    if (record.textSprites.empty() || !GlyphSource)
        return;
    const size_t before = picture.Quads.size();
    Glyphs.overlayButtonGlyphs(picture.Quads, record.textSprites, *GlyphSource,
                               picture.bInterpolateQuads ? &picture.QuadMatches : nullptr,
                               &picture.ScreenCopy.quadsBeneath);
    if (picture.Quads.size() == before)
        return;
    GlyphMirror->FollowVram(Glyphs.vram());
    picture.GlyphMirror = GlyphMirror;
}

void FFieldScreen::FollowFieldMovie(const Kernel& kernel, const FieldProgram& field)
{
    const FieldMovie* movie = field.movie();
    if (!movie) {
        Movie.Reset();
        ShownMovie.reset();
        return;
    }
    Movie.Update(movie->stream(), kernel.settings().field.movieFilter);
    const FieldMovieShows shows = FieldMovieShowsFor(field);
    if (shows != FieldMovieShows::Nothing && Movie.Textures()) {
        ShownMovie = Movie.Textures();
        bMovieFillsScreen = shows == FieldMovieShows::FillsScreen;
    } else {
        ShownMovie.reset();
    }
}

void FFieldScreen::ListGearTextures(const FieldProgram& field)
{
    GearTextures.clear();
    listFieldGearTextures(field.runner().state, GearTextures);
}

FScreenPicturePtr FFieldScreen::MakePicture(const Kernel& kernel, const FieldProgram& field, float fraction)
{
    const FieldFrameRecord* newest = field.currentFrameRecord();
    const FieldSceneState& scene = field.scene();
    if (!newest || !Scenery || !scene.scenery)
        return nullptr;

    const std::shared_ptr<FFieldScreenPicture> picture = Pictures.Acquire();
    picture->Scenery = Scenery;
    picture->Mirror = Mirror;
    const FieldSettings& settings = kernel.settings().field;
    const FieldFrameRecord* previous = field.previousFrameRecord();
    const bool matched = previous && QuadMatches.size() == newest->screenQuads.size();
    const bool blended = PrepareFieldPicture(settings, *picture, *scene.scenery, scene.vram, *newest, previous,
                                             fraction, matched ? &QuadMatches : nullptr);
    if (picture->Movie)
        return picture;
    RebaseToCamera(picture->DrawList, *newest, blended ? previous : nullptr, fraction);

    // The player's camera control moves the view between core frames too.
    const FieldViewCamera& camera = field.viewCamera();
    const FreeViewAmounts shown = PictureView(*newest, blended ? previous : nullptr, fraction);
    if (const FreeViewAmounts wanted = camera.currentView(); wanted != shown)
        RebaseFromTo(picture->DrawList, camera.viewTransform(shown).toMatrix(),
                     camera.viewTransform(wanted).toMatrix());

    if (TexturePacks) {
        const FScreenDrawListData* drawLists[] = {&picture->DrawList};
        const std::vector<ScreenQuad>* quads[] = {&newest->screenQuads};
        ListGearTextures(field);
        Mirror->FollowVramWithReplacements(
            *TexturePacks, MaxTextureSize, scene.vram,
            {.Scenery = Scenery.get(), .DrawLists = drawLists, .Quads = quads, .ModelUses = GearTextures});
    }
    return picture;
}

} // namespace corvath
