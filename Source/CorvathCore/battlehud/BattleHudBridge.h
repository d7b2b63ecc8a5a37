// The HUD as the stage holds it: it keeps the `BattleHud`, rebuilt by every open, the two message tables that
// the HUD types from, and a fault byte of its own; it routes the stage's requests, the rules' 56 numbered commands
// and the battle events' operations to the HUD.
#pragma once

#include "battlehud/BattleHud.h"
#include "battleview/HudBridge.h"
#include "text/tables/MessageTable.h"

#include <memory>
#include <optional>

namespace corvath {

class NoticeSet;
struct BattleEventObjects;

/// The bridge's own faults; the HUD's are `HudFault`.
enum class BridgeFault : u8 {
    None = 0,
    MessageMissing = 5,
    PortraitUnavailable = 9,
};

class BattleHudBridge final : public HudBridge {
public:
    /// `eventObjects` (through which portraits are read) and `notices` may be null.
    BattleHudBridge(const HudResources& resources, const TextContext* textContext, const HudOptions& options,
                    const BattleEventObjects* eventObjects, NoticeSet* notices);
    ~BattleHudBridge() override;

    void open(BattleKernel& kernel, Vram& vram) override;
    void rebuildPanels() override;
    void toggleShown() override;
    void update(GpuPrimitiveList& list, u8 suspended) override;
    void setLayout(u8 kind) override;
    void messageText(u8 line, u8 index) override;
    void secondMessageText(u8 index) override;
    void showMessage(u8 index) override;
    void setMarker(u8 line, bool on) override;
    void clear() override;
    void runCommand(u8 command, u8 a, u8 b) override;
    void runEventCommand(const EventOpRecord& op) override;
    bool isBusy() const override;
    u8 faultCode() const override;
    std::span<const TextureRef> sheetTextureRegions() const override;

    /// Present between the first open and the bridge's end.
    BattleHud* hud() { return hud_ ? &*hud_ : nullptr; }
    BridgeFault fault() const { return fault_; }
    /// The messages of the battle's scene and the HUD's own; absent until a table parses.
    const std::optional<MessageTable>& sceneMessages() const { return sceneMessages_; }
    const std::optional<MessageTable>& hudMessages() const { return hudMessages_; }

private:
    /// The message's text, or none (and fault 5) when the table cannot give it.
    std::optional<ByteSpan> lookUp(const std::optional<MessageTable>& table, u8 index);
    void showEventPortrait(const EventOpRecord& op);

    const HudResources& resources_;
    const TextContext* textContext_;
    HudOptions options_;
    const BattleEventObjects* eventObjects_;
    NoticeSet* notices_;
    BattleKernel* kernel_ = nullptr;
    std::optional<BattleHud> hud_;
    std::optional<MessageTable> sceneMessages_;
    std::optional<MessageTable> hudMessages_;
    BridgeFault fault_ = BridgeFault::None;
};

/// The game's HUD for one battle, as the presentation hands it to the stage.
std::unique_ptr<HudBridge> makeHudBridge(const HudResources& resources, const TextContext* textContext,
                                         const HudOptions& options, const BattleEventObjects* eventObjects,
                                         NoticeSet* notices);

} // namespace corvath
