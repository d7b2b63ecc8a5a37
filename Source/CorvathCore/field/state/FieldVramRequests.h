// The field's screen block: what the field asks of VRAM and of the screen during a frame. The
// field only fills it in; drawing carries it out.
#pragma once

#include "field/state/ColourTween.h"
#include "field/state/SceneLook.h"
#include "field/state/ScreenEffects.h"

namespace corvath {

struct VramImage;

enum class VramRequestKind : u8 { Copy, Clear, Upload, KeepArea, RestoreArea, KeepForRowFade, FadeRow };

struct VramRequest {
    VramRequestKind kind = VramRequestKind::Copy;
    VramRect rect{}; ///< A copy's source.
    s16 destinationX = 0, destinationY = 0;
    u32 firstPixel = 0; ///< Of an upload, in `pixels`.
    s32 row = 0;        ///< Of a row fade.
    s32 factor = 0;
    u8 brightness = 128; ///< Of a copy; 128 leaves it as it is.
};

/// The last picture, held over the next one and faded: in map changes and screen transitions.
struct PictureHold {
    /// Where the captured picture lies in VRAM.
    static constexpr VramRect kArea{704, 256, 320, 224};

    /// Shows the picture at its own size and brightness.
    void restart(bool blended)
    {
        zoom = blended;
        alpha = {0x80, 0x80};
        scale = 4096;
    }
    void askForCapture()
    {
        capture = true;
        ++captureSerial;
    }

    bool active = false;                 ///< Cleared at the start of every frame.
    bool zoom = false;                   ///< Blended over the scene rather than opaque.
    bool capture = true;                 ///< Nothing has been written over the captured picture.
    std::array<u8, 2> alpha{0x80, 0x80}; ///< The brightness, by frame parity.
    s32 scale = 4096;
    u32 captureSerial = 0; ///< Counts up when a new capture is wanted.
};

/// The floor plan that Select shows on a few maps.
struct ScenePicture {
    bool shown = false;
    u32 file = 0; ///< The field image's file number.
    u8 floor = 0; ///< A mask of the five regions to draw in.
    s16 markerX = 0, markerY = 0;
    u8 level = 0; ///< 0 to 128.
};

struct MenuFade {
    bool shown = false;
    u8 level = 0; ///< 0 to 63.
};

struct ScreenMarker {
    u8 marker = 0;
    s16 x = 0, y = 0;
};

struct FieldVramRequests {
    static constexpr size_t kMarkerCount = 33;
    static constexpr size_t kMaxLineScrollers = 32;
    /// The scrollers share one band buffer of 32 bytes a band. At 2 MiB it would fill all of the console's memory,
    /// so the original cannot allocate it, and the bands of all scrollers together stay below that.
    static constexpr size_t kBandEntryBytes = 32;
    static constexpr size_t kMaxScrollerBands = (size_t{2} << 20) / kBandEntryBytes - 1;

    void resetFrame();
    /// Drops the captured picture when `rect` touches it.
    void noteWrite(const VramRect& rect);
    void queueUpload(const VramImage& image);
    /// Keeps VRAM's corner, and writes it back; each does nothing a second time.
    void saveAreaOnce();
    void writeBackArea();

    void fadeInFromBlack(s32 frames);
    void fadeOutToBlack(s32 frames);
    void fadeInFromWhite(s32 frames);
    void fadeOutToWhite(s32 frames);
    void stepFades(bool slowFadesFix);

    std::vector<VramRequest> requests;
    std::vector<VramRequest> copyRequests; ///< The frame driver's own, carried out after `requests`.
    std::vector<u16> pixels;
    bool areaKept = false;  ///< Meanwhile the field is busy and its particles rest.
    u32 mapImageSerial = 0; ///< Counts up when the map's images must be written again.

    ColourTween fade;       ///< Below the message windows.
    ColourTween screenFade; ///< Above them.
    bool fadedOut = true;
    PictureHold pictureHold;
    ScenePicture mapPicture;
    MenuFade menuFade;

    u16 compassAngle = 0;
    bool compassShown = false;
    bool hiResStill = false;     ///< The screen is laid out 640 wide.
    bool hiResStillHold = false; ///< The still picture is shown.

    SixValueTween screenWave;
    std::vector<VramScroller> lineScrollers;
    std::vector<VramRequest> scrollerRequests; ///< Refilled every tick.
    ModelUvScroll modelUvScroll;

    bool rowFadeOn = false;
    VramRect rowFadeArea{};
    bool rowFadeStepped = false;
    bool rowFadeSteppedBefore = false; ///< By the last tick: drawing writes the faded rows.

    bool markersMade = false;
    std::array<Rgb, kMarkerCount> markerColours{};
    std::vector<ScreenMarker> markerList;
};

} // namespace corvath
