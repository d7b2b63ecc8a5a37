// The driver's hold on what lies behind the voices: the main and CD volumes, the reverb with its work area, and
// the queue of transfers into sound RAM.
#pragma once

#include "sound/driver/Fade.h"
#include "sound/driver/SoundDriver.h"
#include "sound/driver/SoundRamAllocator.h"

#include <optional>

namespace corvath {

struct ReverbSettings {
    u8 type = 0;
    s16 depth = 0;
    s32 delay = 0;
    s32 feedback = 0;
};

class OutputStage {
public:
    static constexpr s32 kFullMasterVolume = 0x3FFF;

    OutputStage(SpuControl& spu, SoundRamAllocator& ram, const DriverTables& tables)
        : spu_(spu), ram_(ram), tables_(tables)
    {
    }

    /// Starts silent; the full volumes reach the sound unit with the first `stepFades`.
    void resetVolumes();
    void stepFades();
    void setCdVolume(s32 volume, s32 ticks);
    s32 masterVolume() const { return master_.whole(); }

    void setMode(OutputMode mode);
    OutputMode mode() const { return mode_; }

    /// A type whose work area collides with a bank switches the reverb off. A new type is heard once its area has
    /// been zeroed, which takes a `flushTransfers`.
    void setReverb(ReverbSettings wanted);
    const ReverbSettings& reverb() const { return reverb_; }

    /// `data` must live until the next `flushTransfers`.
    void queueTransfer(u32 address, ByteSpan data) { transfers_.append({address, data, false}); }
    void flushTransfers();

private:
    struct Transfer {
        u32 address = 0;
        ByteSpan data;
        bool clearsReverb = false;
    };

    void refreshMainVolume();
    void refreshCdVolume();
    bool moveReverbArea(u32 size);
    void clearNextReverbChunk();
    void sendReverbDepth();
    void sendReverbSettings();

    SpuControl& spu_;
    SoundRamAllocator& ram_;
    const DriverTables& tables_;

    OutputMode mode_ = OutputMode::Stereo;
    CommonAttributes attributes_;
    Fade master_;
    Fade cd_;

    ReverbSettings reverb_;

    /// 0 when there is none.
    u32 reverbArea_ = 0;
    u32 clearingCursor_ = 0;
    u32 clearingLeft_ = 0;
    ShortList<Transfer, 8> transfers_;
};

} // namespace corvath
