/*
 * Lists the replacement pictures and sheets of a textures folder, and decodes them later on
 * demand. Load fills the maps from one listing of the files, and MakeLoader turns a key into a job
 * that calls LoadSheetPicture or LoadReplacementPicture. Both loaders open the file through
 * OpenTexturePng, hold the header's size against the scale limit and the pixel budget, and only
 * then decode. A job carries what it needs by value or shared pointer, so it does not touch the
 * index that made it.
 */
#include "Rendering/TexturePacks/TexturePackIndex.h"

#include "CorvathLog.h"
#include "Platform/Image/ImageFile.h"
#include "Rendering/TexturePacks/TexturePaths.h"
#include "Shell/TextFile.h"
#include "base/Sha1.h"

namespace corvath {
namespace fs = std::filesystem;
namespace {

/// The file's bytes with the size that its header gives, or none after one warning.
struct FOpenedPng {
    Bytes File;
    platform::Size Size;
};

std::optional<FOpenedPng> OpenTexturePng(const fs::path& path, const fs::path& canonicalFolder)
{
    std::optional<Bytes> file = ReadTexturePackFile(path, canonicalFolder);
    if (!file)
        return std::nullopt;
    const platform::Expected<platform::ImageHeader> header = platform::readImageHeader(*file);
    if (!header || header->format != platform::ImageFormat::Png) {
        LogCorvath.warning("Cannot read texture replacement: %s", path.string().c_str());
        return std::nullopt;
    }
    return FOpenedPng{std::move(*file), header->size};
}

// Each side is held to the limit by itself and no common ratio is asked for: a 64 x 32 texture
// takes any picture from 1 x 1 up to 1024 x 512.
bool FitsScale(platform::Size size, s64 width, s64 height)
{
    return size.width >= 1 && size.height >= 1 && size.width <= kLargestPictureScale * width &&
           size.height <= kLargestPictureScale * height;
}

/// From description units to the PNG's pixels, halves rounded up.
s64 ScaleEdge(s64 edge, s64 pixels, s64 units)
{
    // With 100 units across 250 pixels, edge 33 lies at 82.5 and gives (16500 + 100) / 200 = 83.
    // The callers scale edges and not widths, so a picture that ends at 33 and a neighbour that
    // begins there meet at pixel 83 without gap or overlap.
    return (2 * pixels * edge + units) / (2 * units);
}

// The right and lower edges are exclusive, and the caller must keep the rectangle inside the
// sheet, since no bounds are tested here. The rows are copied, so that a cut can outlive the
// decoded sheet.
std::shared_ptr<FTexturePicture> CutPicture(const platform::Image& sheet, s64 x0, s64 y0, s64 x1, s64 y1)
{
    auto picture = std::make_shared<FTexturePicture>();
    picture->Width = static_cast<s32>(x1 - x0);
    picture->Height = static_cast<s32>(y1 - y0);
    for (s64 y = y0; y < y1; ++y) {
        const u8* row = sheet.pixel(static_cast<int>(x0), static_cast<int>(y));
        picture->Rgba.insert(picture->Rgba.end(), row, row + (x1 - x0) * platform::Image::kBytesPerPixel);
    }
    return picture;
}

} // namespace

void FTexturePackIndex::Reset()
{
    Pictures.clear();
    Sheets.clear();
    SheetPictures.clear();
    CanonicalFolder.clear();
    BeetlePack.Reset(CanonicalFolder);
}

void FTexturePackIndex::Load(const fs::path& folder, const fs::path& canonicalFolder, std::string_view excluded)
{
    Reset();
    // Set again straight after Reset has cleared it, because AddSheets holds each description's
    // path against it.
    CanonicalFolder = canonicalFolder;
    BeetlePack.Reset(CanonicalFolder);
    // Listed once for the pictures, the sheets and the other layout's names alike, so that a folder that cannot be
    // walked is warned of once.
    const std::vector<fs::path> files = FindTexturePackFiles(folder, excluded, "");
    const int duplicates = AddPictures(files) + AddSheets(files);
    LogCorvath.log("Texture replacements found in %s: %d, and %d on %d sheets", folder.string().c_str(),
                   int(Pictures.size()), int(SheetPictures.size()), int(Sheets.size()));
    if (duplicates > 0)
        LogCorvath.warning("%d texture replacements repeat another's key; the first by path is used", duplicates);
    BeetlePack.Scan(folder, files);
}

int FTexturePackIndex::AddPictures(const std::vector<fs::path>& files)
{
    int duplicates = 0;
    for (const fs::path& file : files) {
        if (!HasExtension(file, "png"))
            continue;
        const std::optional<u64> key = parseHexKeySuffix(file.stem().string());
        if (key && !Pictures.emplace(*key, file).second)
            ++duplicates;
    }
    return duplicates;
}

// A sheet is a .tsv description with a .png of the same name beside it. Only the description is
// read here; whether the PNG's size fits it is found out when LoadSheetPicture opens it.
int FTexturePackIndex::AddSheets(const std::vector<fs::path>& files)
{
    int duplicates = 0;
    for (const fs::path& file : files) {
        if (!HasExtension(file, "tsv"))
            continue;
        fs::path png = file;
        png.replace_extension(".png");
        std::error_code error;
        // The error code makes a PNG that cannot be examined count as absent instead of throwing.
        // The folder test is for the description, which is read at once.
        if (!fs::is_regular_file(png, error) || !IsPathInsideFolder(file, CanonicalFolder))
            continue;
        const auto text = ReadTextFile(file.string());
        if (!text.ok() || !*text)
            continue;
        Result<SheetDescription> description = readSheetDescription(**text);
        if (!description.ok()) {
            LogCorvath.warning("Texture sheet layout %s: %s", file.string().c_str(), description.error().c_str());
            continue;
        }
        // Taken before push_back, so the count is the new sheet's own position. Sheets only grows
        // until Reset, which keeps the stored numbers valid.
        const auto sheet = static_cast<s32>(Sheets.size());
        Sheets.push_back(std::make_shared<FTextureSheet>(FTextureSheet{png, std::move(*description)}));
        const std::vector<SheetPicture>& pictures = Sheets.back()->Description.pictures;
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (Pictures.contains(pictures[i].key) ||
                !SheetPictures.emplace(pictures[i].key, FSheetPlace{sheet, s32(i)}).second)
                ++duplicates;
        }
    }
    return duplicates;
}

s32 FTexturePackIndex::SheetOf(TextureKey key) const
{
    const auto found = SheetPictures.find(key);
    return found == SheetPictures.end() ? -1 : found->second.Sheet;
}

std::optional<FTexturePackLoadJob> FTexturePackIndex::MakeLoader(TextureKey key, u32 drawnWidth, u32 drawnHeight,
                                                                 u64 pixelBudget) const
{
    if (const auto place = SheetPictures.find(key); place != SheetPictures.end()) {
        // The job shares ownership of the sheet and copies the folder, so a Reset of the index
        // while it runs does not pull either from under it.
        return [sheet = Sheets[place->second.Sheet], folder = CanonicalFolder, key, drawnWidth, drawnHeight,
                pixelBudget] { return LoadSheetPicture(*sheet, folder, key, drawnWidth, drawnHeight, pixelBudget); };
    }
    if (const auto path = Pictures.find(key); path != Pictures.end()) {
        return [path = path->second, folder = CanonicalFolder, key, drawnWidth, drawnHeight, pixelBudget] {
            return LoadReplacementPicture(path, folder, key, drawnWidth, drawnHeight, pixelBudget);
        };
    }
    return std::nullopt;
}

FTexturePackLoadResult LoadReplacementPicture(const fs::path& path, const fs::path& canonicalFolder, TextureKey key,
                                              u32 drawnWidth, u32 drawnHeight, u64 pixelBudget)
{
    FTexturePackLoadResult result{.Key = key};
    const std::optional<FOpenedPng> png = OpenTexturePng(path, canonicalFolder);
    if (!png) {
        result.bFailed = true;
        return result;
    }
    if (!FitsScale(png->Size, drawnWidth, drawnHeight)) {
        LogCorvath.warning("Texture replacement must be at most %d times %d x %d pixels: %s", kLargestPictureScale,
                           int(drawnWidth), int(drawnHeight), path.string().c_str());
        result.bFailed = true;
        return result;
    }
    result.Width = png->Size.width;
    result.Height = png->Size.height;
    // A picture too large for this budget is not marked as failed: the result goes back with its
    // size and no pixels. A sheet over the budget, by contrast, stays failed.
    if (png->Size.area() > pixelBudget)
        return result;
    platform::Expected<platform::Image> image = platform::decodeImage(png->File, png->Size.area());
    if (!image || image->size != png->Size) {
        LogCorvath.warning("Cannot decode texture replacement: %s", path.string().c_str());
        result.bFailed = true;
        return result;
    }
    result.Picture =
        std::make_shared<FTexturePicture>(FTexturePicture{result.Width, result.Height, std::move(image->rgba)});
    return result;
}

FTexturePackLoadResult LoadSheetPicture(const FTextureSheet& sheet, const fs::path& canonicalFolder, TextureKey key,
                                        u32 drawnWidth, u32 drawnHeight, u64 pixelBudget)
{
    // Starts out as failed, so that early returns and skipped places need no handling of their
    // own; only a cut for the asked key clears it.
    FTexturePackLoadResult result{.Key = key, .bFailed = true};
    const std::optional<FOpenedPng> png = OpenTexturePng(sheet.PngPath, canonicalFolder);
    if (!png)
        return result;
    const s64 units = sheet.Description.width, rows = sheet.Description.height;
    const s64 width = png->Size.width, height = png->Size.height;
    if (!FitsScale(png->Size, units, rows)) {
        LogCorvath.warning("Texture sheet must be at most %d times %d x %d pixels: %s", kLargestPictureScale,
                           int(units), int(rows), sheet.PngPath.string().c_str());
        return result;
    }
    // The budget holds for the whole sheet as its header gives it, before anything is decoded.
    if (png->Size.area() > pixelBudget) {
        LogCorvath.warning("Texture sheet is larger than the %llu pixels that a sheet may have: %s",
                           static_cast<unsigned long long>(pixelBudget), sheet.PngPath.string().c_str());
        return result;
    }
    const platform::Expected<platform::Image> image = platform::decodeImage(png->File, png->Size.area());
    if (!image || image->size != png->Size)
        return result;

    // However the cuts overlap, together they take no more pixels than the budget allows.
    u64 pixelsCut = 0;
    for (const SheetPicture& place : sheet.Description.pictures) {
        const s64 x0 = ScaleEdge(place.x, width, units), y0 = ScaleEdge(place.y, height, rows);
        if (x0 >= width || y0 >= height)
            continue;
        // A shrunken place keeps at least one pixel. With 100 units on 10 pixels, x 41 and width 2
        // put both edges at 4, and x1 becomes 5. Since x0 is below the width by now, x0 + 1 cannot
        // pass the sheet's edge.
        const s64 x1 = std::max(std::min(ScaleEdge(place.x + place.width, width, units), width), x0 + 1);
        const s64 y1 = std::max(std::min(ScaleEdge(place.y + place.height, height, rows), height), y0 + 1);
        const auto pixels = static_cast<u64>((x1 - x0) * (y1 - y0));
        // Places are taken in the description's order, and after one that does not fit a smaller
        // one still may. With a budget of 1,500,000, two places that each cover a 1000 x 1000
        // sheet yield one cut, and a 500 x 500 place after them brings the sum to 1,250,000.
        if (pixelsCut + pixels > pixelBudget)
            continue;
        if (place.key != key) {
            pixelsCut += pixels;
            result.ExtraPictures.emplace_back(place.key, CutPicture(*image, x0, y0, x1, y1));
            continue;
        }
        // Compared in description units, not PNG pixels: a 32 x 32 place on a sheet drawn at twice
        // the size matches a 32 x 32 texture and yields a 64 x 64 picture.
        if (u32(place.width) != drawnWidth || u32(place.height) != drawnHeight) {
            LogCorvath.warning("Texture sheet %s holds key %s at %d x %d, where it is drawn %d x %d",
                               sheet.PngPath.string().c_str(), formatHexKey(key).c_str(), int(place.width),
                               int(place.height), int(drawnWidth), int(drawnHeight));
            continue;
        }
        pixelsCut += pixels;
        result.Picture = CutPicture(*image, x0, y0, x1, y1);
        result.Width = static_cast<s32>(x1 - x0);
        result.Height = static_cast<s32>(y1 - y0);
        result.bFailed = false;
    }
    return result;
}

} // namespace corvath
