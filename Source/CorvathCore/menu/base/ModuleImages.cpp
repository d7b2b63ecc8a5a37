// The Menu's pictures into the module's own VRAM: the archive, the party's portraits and character pictures.
#include "graphics/images/Tim.h"
#include "kernel/state/GameState.h"
#include "kernel/state/StateBlock.h"
#include "menu/base/MenuModule.h"
#include "menufiles/MenuFiles.h"
#include "text/faces/VelkFaces.h"

namespace corvath {

namespace {

// Uploads the Menu's pictures to the module's VRAM through `loadImage`, which sees that an image
// carries a source kind before it is written. The archive's images go up first, then single
// character pictures are written over them where a character has another form. These rewrites
// start from the archive's pixels in `menuFiles`, not from VRAM, so repeating one does not filter
// a picture twice. Portraits are read from their own files and take their places from the sprite
// sheet's frames.
constexpr int kFirstPortraitFrame = 331;
constexpr int kFirstCharacterPictureFrame = 334;
constexpr u8 kLastCharacterPicture = 10;
/// The second portrait slot lies this many units right of the first's texture.
constexpr s16 kSecondPortraitShift = 12;
// Widths count 16-bit VRAM units: at 8 bits per pixel 12 units hold 24 texels, while each of the
// 256 palette colours takes a whole unit.
constexpr s16 kCharacterPictureWidth = 12;
constexpr s16 kCharacterPictureHeight = 24;
constexpr s16 kPaletteWidth = 256;

// Touching edges count as inside, so a rectangle contains itself.
bool containsRect(const VramRect& outer, const VramRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

VramImage placed(VramImage image, s32 x, s32 y)
{
    image.rect.x = static_cast<s16>(x);
    image.rect.y = static_cast<s16>(y);
    return image;
}

} // namespace

// `kind` is only a default: an image that names its own kind goes up unchanged. The label is set
// on a copy because the caller's image is const.
void MenuModule::loadImage(const VramImage& image, SourceKind kind)
{
    if (image.sourceKind != SourceKind::Unspecified) {
        vram.writeImage(image);
        return;
    }
    VramImage copy = image;
    copy.sourceKind = kind;
    vram.writeImage(copy);
}

void MenuModule::loadMenuImages()
{
    if (!menuFiles)
        return;
    for (const VramImage& image : menuFiles->images)
        loadImage(image, SourceKind::Interface);
    if (!services.gameState)
        return;
    // The changed pictures lie within the archive's images, so they must follow the upload above,
    // which would otherwise cover them.
    const CharacterForms& forms = services.gameState->characterForms;
    if (forms.oneRecoloured)
        loadCharacterPicture(1);
    if (forms.zeroAlternate && !menuFiles->velkFace.empty())
        loadCharacterPicture(0);
}

// The forms are tested on the base character, not on the number passed in. A portrait that cannot
// be read, or has no palette, leaves VRAM as it was.
void MenuModule::loadPortrait(s32 slot, u8 character)
{
    if (!menuFiles)
        return;
    const u8 base = baseCharacterOf(character);
    const CharacterForms* forms = services.gameState ? &services.gameState->characterForms : nullptr;
    const bool alternate = base == 0 && forms && forms->zeroAlternate && !menuFiles->velkFace.empty();
    Result<Tim> tim = alternate ? makeVelkPortrait(menuFiles->velkFace) : readTim(menuFiles->portrait(base));
    if (tim.failed() || !tim->clut)
        return;
    if (base == 1 && forms && forms->oneRecoloured)
        tim->filterIndexedPixels();
    const FrameBounds bounds = menuFiles->sheet.frameBounds(kFirstPortraitFrame + slot);
    // The shift is added to the bounds of the slot's own frame, 332 for slot 1, and moves the
    // texture only; the palette stays where that frame has it.
    const s32 shift = slot == 1 ? kSecondPortraitShift : 0;
    loadImage(placed(tim->image, bounds.textureX + shift, bounds.textureY), SourceKind::Portrait);
    loadImage(placed(*tim->clut, bounds.paletteX, bounds.paletteY), SourceKind::Portrait);
}

void MenuModule::loadCharacterPicture(u8 which)
{
    if (which > kLastCharacterPicture || !services.gameState || !menuFiles)
        return;
    // Pictures 0 to 10 use frames 334 to 344. A frame without parts gives no bounds to work from.
    const std::span<const SpritePart> parts = menuFiles->sheet.frameParts(kFirstCharacterPictureFrame + which);
    if (parts.empty())
        return;
    const FrameBounds bounds = menuFiles->sheet.frameBounds(kFirstCharacterPictureFrame + which);
    Tim picture{.bitsPerPixel = 8};
    picture.image = copyImageRegion(
        VramRect::of(bounds.textureX, bounds.textureY, kCharacterPictureWidth, kCharacterPictureHeight));
    picture.clut = copyImageRegion(VramRect::of(bounds.paletteX, bounds.paletteY, kPaletteWidth, 1));
    // Where the archive lacks the picture there is no place to put one.
    if (picture.image.pixels.empty() || picture.clut->pixels.empty())
        return;
    const CharacterForms& forms = services.gameState->characterForms;
    if (which == 1 && forms.oneRecoloured)
        picture.filterIndexedPixels();
    // The small face is the picture's own size, 24 x 24 texels; the portrait would run over its neighbours.
    if (which == 0 && forms.zeroAlternate) {
        // If the small face cannot be made, the picture copied from the archive stays. Otherwise
        // the face takes over the copied positions and keeps its own size.
        if (Result<Tim> velk = makeSmallVelkFace(menuFiles->velkFace); velk.ok() && velk->clut) {
            picture.image = placed(velk->image, picture.image.rect.x, picture.image.rect.y);
            picture.clut = placed(*velk->clut, picture.clut->rect.x, picture.clut->rect.y);
        }
    }
    loadImage(picture.image, SourceKind::Portrait);
    loadImage(*picture.clut, SourceKind::Portrait);
}

// Searches the archive in order and copies from the first image that holds the whole rectangle and
// has all its pixels. A rectangle spread over two images is not pieced together; the result is
// then empty, which callers test by its pixels.
VramImage MenuModule::copyImageRegion(const VramRect& rect) const
{
    VramImage copy;
    if (!menuFiles)
        return copy;
    for (const VramImage& image : menuFiles->images) {
        if (!containsRect(image.rect, rect) || image.pixels.size() < image.rect.area())
            continue;
        copy.rect = rect;
        for (s32 row = 0; row < rect.height; ++row) {
            // For an image at (320, 256), 64 wide, and a rectangle at (332, 260), the first row
            // starts at pixel 4 * 64 + 12 = 268.
            const auto from =
                image.pixels.begin() + (rect.y - image.rect.y + row) * image.rect.width + (rect.x - image.rect.x);
            copy.pixels.insert(copy.pixels.end(), from, from + rect.width);
        }
        return copy;
    }
    return copy;
}

u8 MenuModule::baseCharacterOf(u8 character) const
{
    return services.gameState ? services.gameState->characterForms.baseCharacter(character) : character;
}

// Names lie one after another from the start of the state block, `kNameSize` bytes each. Character
// 2 therefore needs a block of at least three names, and a shorter one gives an empty name.
ByteSpan MenuModule::characterName(u8 character) const
{
    if (!services.gameState)
        return {};
    if (character == 0 && services.gameState->characterForms.zeroAlternate)
        return velkNameText();
    const auto block = services.gameState->block();
    if ((character + 1u) * kNameSize > block.size())
        return {};
    return ByteSpan(block).subspan(character * kNameSize, kNameSize);
}

} // namespace corvath
