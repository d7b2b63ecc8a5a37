// The pictures that the field lays over its scene. Each function appends its quads, or none while its picture is off.
#pragma once

#include "graphics/screen/ScreenQuad.h"

namespace corvath {

struct CockpitInstruments;
struct CompassQuad;
struct FieldDrawingTables;
struct FieldVramRequests;
struct FrameFade;
struct ScenePicture;

/// The instruments of a gear's cockpit.
void addOverlayLayoutQuads(const FieldDrawingTables& tables, const CockpitInstruments& instruments,
                           std::vector<ScreenQuad>& quads);

/// The compass, moved from the middle of the screen to its lower right corner.
void addSceneOverlayQuads(std::span<const CompassQuad> compass, std::vector<ScreenQuad>& quads);

void addStillPictureStrips(std::vector<ScreenQuad>& quads);
void addIconMarkQuads(const FieldVramRequests& screen, std::vector<ScreenQuad>& quads);
void addCaptureFadeQuads(const FrameFade& fade, std::vector<ScreenQuad>& quads);
/// The paused frame's picture, which `drawField` writes into the display page that the frame shows; the game draws it
/// as it draws a movie's frame.
void addFieldMovieFrameQuad(const FieldDrawingTables& tables, u8 parity, std::vector<ScreenQuad>& quads);
void addScenePictureQuads(const ScenePicture& picture, std::vector<ScreenQuad>& quads);

} // namespace corvath
