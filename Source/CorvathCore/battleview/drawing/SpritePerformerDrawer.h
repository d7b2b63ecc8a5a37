// The objects world's model drawer: it draws the small lit polygon models that sprite performers and model
// tasks show in place of flat cells, into the battle frame's transforms, model primitives and order. The light a
// performer was drawn under is kept per model and per frame parity, so that the pieces a performer breaks into
// keep the colours it had.
#pragma once

#include "battleview/files/TmdObject.h"
#include "battleview/frame/BattleFrameData.h"

namespace corvath {

struct GteContext;
struct ModelPiece;
struct SpriteObject;

/// What the drawer reads of a performer beside its sprite object: where its model lies, its light and colours.
struct PerformerLook {
    ByteSpan modelFile; ///< Empty: no model.
    u32 modelPlace = 0;
    s32 modelSerial = 0;
    bool ownLight = false;
    ShortVector lightAngles{};
    std::array<s16, 3> lightColour{};
    s16 depthOffset = 0;
    bool centredOffset = false; ///< The screen's centre is the performer's screen offset.
    u8 blendMode = 0;           ///< 0: none; else the blend plus 1.
    ColourOffsets colourState;
};

/// The light a model was last drawn under, in even and in odd frames.
struct PerformerLightRecord {
    struct Half {
        u8 hasLight = 0;
        u8 coloursChanged = 0; ///< The performer was recoloured since.
        Matrix light{}, colour{};
        std::array<s32, 3> backColour{};
    };
    s32 modelSerial = 0;
    std::array<Half, 2> halves{};
};

/// A performer broken into its polygons.
struct PieceObjectView {
    Matrix placement{};
    u32 id = 0;
    std::span<const ModelPiece> pieces;
};

class SpritePerformerDrawer {
public:
    GteContext* geometry = nullptr;
    const Matrix* view = nullptr;
    BattleFrameData* frame = nullptr;
    std::vector<BattleDrawEntry>* order = nullptr;
    u32 frameParity = 0;

    /// The stage's light, armed for the performer being drawn while `stageLightArmed` is 1.
    Matrix stageLight{}, stageColour{};
    std::array<s32, 3> stageBackColour{};
    u8 stageLightArmed = 0;

    TmdObject store; ///< The model loaded last.
    std::vector<PerformerLightRecord> lightRecords;

    /// Links set, every per-battle count back to its start.
    void reset();

    /// False, with nothing emitted, when the model cannot be loaded.
    bool drawPerformer(const SpriteObject& object, const PerformerLook& look, const Matrix& base, u32 tag,
                       bool screenAligned);
    /// The emission through the transform already in the geometry state.
    void emitModel(const SpriteObject& object, const PerformerLook& look, u32 tag, u32 shift, s32 bias);

    /// Marks the object's entries and recomputes its model's colours; false when it refuses.
    bool refreshColours(const SpriteObject& object, const PerformerLook& look);

    /// Fills one piece of a performer from primitive `n` of the loaded model, both colour sets.
    void buildPieceColours(const PerformerLook& look, const TmdObject& model, size_t n, ModelPiece& piece) const;
    void drawPieceObject(const PieceObjectView& pieces);

private:
    PerformerLightRecord* findLightRecord(s32 serial);
    const PerformerLightRecord* findLightRecord(s32 serial) const;
};

} // namespace corvath
