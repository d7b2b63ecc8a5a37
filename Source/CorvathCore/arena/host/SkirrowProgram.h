// The arena as one of the game's programs: it owns the arena object, its sound, its VRAM, its renderer, the match's
// two gear files and the two frame records the picture is made from. Each frame it runs the visit's phase (the
// arena's own menus, the short presentation before a bout, or the bout), turns the pad's queue into the bout's input,
// passes the bout's rumble to the pad, reports a fault, and on leaving writes the arena's results into the game state
// and asks for the Field.
#pragma once

#include "arena/data/SkirrowGearFile.h"
#include "arena/drawing/SkirrowFrameRecord.h"
#include "arena/host/SkirrowMatchRequest.h"
#include "arena/state/SkirrowInput.h"
#include "graphics/vram/Vram.h"
#include "kernel/Program.h"
#include "text/TextContext.h"

#include <memory>
#include <vector>

namespace corvath {

class Kernel;
class SkirrowArena;
class SkirrowSound;
struct SkirrowRenderer;

enum class SkirrowProgramPhase : u8 { Menus, Presentation, Bout };

/// A match's gear textures, gear pictures and portraits are recorded with the menus and the HUD.
inline constexpr SourceKind kSkirrowMatchGearKind = SourceKind::Interface;

/// The runner's factory for program 4.
Result<std::unique_ptr<Program>> createSkirrowProgram(Kernel& kernel);

class SkirrowProgram final : public Program {
public:
    static Result<std::unique_ptr<SkirrowProgram>> start(Kernel& kernel);

    explicit SkirrowProgram(Kernel& kernel);
    ~SkirrowProgram() override;

    s32 vblanksPerFrame() const override { return frameLength_; }
    Outcome runFrame(std::span<const PadSample> samples) override;
    ProgramStatus status() const override { return status_; }

    /// Whether a second pad plays: in a bout of two players, or in practice against the second controller.
    bool readsSecondPort() const;

    const SkirrowArena& arena() const { return *arena_; }
    SkirrowArena& arena() { return *arena_; }
    SkirrowProgramPhase phase() const { return phase_; }
    const Vram& vram() const { return vram_; }
    /// The gear file of the match being fought on `side`.
    const SkirrowGearFile& gearFile(size_t side) const { return gearFiles_[side]; }
    /// The arena's drawing state: the gears' draw lists, the scene's lists and the HUD's.
    const SkirrowRenderer& renderer() const;
    /// Null before the first picture.
    const SkirrowFrameRecord* newerRecord() const;
    const SkirrowFrameRecord* olderRecord() const;
    /// The older record was built for the arena frame just before the newer one's.
    bool continuous() const { return continuous_; }

private:
    Outcome startVisit(const SkirrowMatchRequest& request);
    void copySettings(const SkirrowMatchRequest& request);
    Outcome startOneMatch(SkirrowMatchRequest& request);
    Outcome startScriptVisit();
    void writePictures();
    /// Puts both gears into their sides, with their textures and draw lists; the first failure is returned.
    Outcome loadSkirrowMatchGears();

    void collectSkirrowInput();
    Outcome menusFrame();
    Outcome presentationFrame();
    Outcome boutFrame();
    void enterBout();
    /// Ticks the bout on the frame's input and passes on what it asks; a fault stops it.
    Outcome tickBout();
    /// What the arena's menus asked for once their frame or a scripted match is over.
    Outcome followSkirrowScript();
    void storeChoices();
    void passRumble();
    void publishSkirrowFrame(bool held);
    void presentSkirrowMatch(bool done);
    /// The older record, emptied for a 2-D frame of the arena's frame number.
    SkirrowFrameRecord& flatRecord(u32 frameNumber);
    void saveSkirrowPicture();
    void publishSkirrowScreens(bool held);
    void layOverSavedPicture(SkirrowFrameRecord& record);
    void writeFlamePicture(size_t bytes);
    SkirrowFrameRecord& olderSlot();
    void makeNewer(SkirrowFrameRecord& record);
    void leaveForField();

    Kernel& kernel_;
    TextContext text_;
    std::array<u8, 2> matchGears_{};
    // Declared so that they go in this order: the records, the renderer, the arena, the sound, the VRAM, the files.
    std::array<SkirrowGearFile, 2> gearFiles_{};
    Vram vram_;
    std::unique_ptr<SkirrowSound> sound_;
    std::unique_ptr<SkirrowArena> arena_;
    std::unique_ptr<SkirrowRenderer> renderer_;
    /// What the captions and the message windows drew in the frame, to be written.
    std::vector<VramImage> captionPictures_;
    std::array<SkirrowFrameRecord, 2> records_{};
    s32 newer_ = -1;
    /// The last 3-D picture before the menus opened, which a menu over the bout is drawn on.
    SkirrowFrameRecord savedPicture_;
    bool savedValid_ = false;
    u32 savedOverlayCount_ = 0;
    bool continuous_ = false;

    /// Of every gear, palette then pixels, for the menus of a visit that they run.
    std::vector<VramImage> portraits_;
    std::vector<SkirrowInput> inputs_;
    bool padOverflow_ = false;

    SkirrowProgramPhase phase_ = SkirrowProgramPhase::Bout;
    s32 presentationCounter_ = 0;
    bool presentationDone_ = false;
    s32 countdown_ = 0;
    bool versusComputer_ = false;
    bool boutEntered_ = false;
    bool scriptMode_ = false;
    s32 frameLength_ = 2;
    ProgramStatus status_ = ProgramStatus::KeepRunning;
};

} // namespace corvath
