// The stage's hold on the battle's HUD. The HUD implements it and sees the stage's side, never the other way
// round; the stage and the objects world only forward to it. No operation fails: the HUD keeps a fault byte.
#pragma once

#include "base/Types.h"

#include <span>

namespace corvath {

class BattleKernel;
class Vram;
struct GpuPrimitiveList;
struct EventOpRecord;
struct TextureRef;

class HudBridge {
public:
    virtual ~HudBridge() = default;

    /// Builds the HUD into the stage's VRAM, once the stage has one.
    virtual void open(BattleKernel& kernel, Vram& vram) = 0;
    virtual void rebuildPanels() = 0;
    /// Flips which of each element's two primitives is built and shown.
    virtual void toggleShown() = 0;
    /// Empties `list` and fills it with this frame's HUD primitives.
    virtual void update(GpuPrimitiveList& list, u8 suspended) = 0;
    virtual void setLayout(u8 kind) = 0;
    virtual void messageText(u8 line, u8 index) = 0;
    virtual void secondMessageText(u8 index) = 0;
    virtual void showMessage(u8 index) = 0;
    virtual void setMarker(u8 line, bool on) = 0;
    virtual void clear() = 0;
    /// One of the 56 HUD commands.
    virtual void runCommand(u8 command, u8 a, u8 b) = 0;
    /// A battle event's operations 26 to 31.
    virtual void runEventCommand(const EventOpRecord& op) = 0;
    /// The HUD has stopped: the stage reports it as stopped too.
    virtual bool isBusy() const = 0;
    /// Why the HUD stopped, 0 while it runs.
    virtual u8 faultCode() const = 0;
    /// The texture regions of the sheet the HUD draws from now, for the battle's picture; none before it opens.
    virtual std::span<const TextureRef> sheetTextureRegions() const = 0;
};

} // namespace corvath
