/*
 * Stands between the battle's rules and the HUD, turning their numbered calls into HUD calls. open
 * builds a fresh HUD for a battle and parses two message tables, one from the enemy scene block
 * and one from the HUD resources; before it, most calls simply return. Texts pass through lookUp,
 * which checks the index and yields nothing once a bridge fault is set. Bridge faults and the
 * HUD's own are kept apart and merged in isBusy and faultCode.
 */
#include "battlehud/BattleHudBridge.h"

#include "base/ByteReader.h"
#include "base/NoticeSet.h"
#include "battle/data/BattleEventObjects.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battlehud/resources/HudResources.h"
#include "graphics/images/Tim.h"

namespace corvath {

namespace {

/// Where a scene block keeps the offset of its message table.
constexpr size_t kSceneMessagesAt = 48;
constexpr std::string_view kPastEndNotice = "a battle message that starts past its table, typed as none";
// Has static storage, so the span that lookUp returns to it stays valid after the call.
constexpr std::array<u8, 1> kEmptyMessage{0};

/// A table that does not parse leaves the one kept before.
void parseInto(std::optional<MessageTable>& table, ByteSpan bytes)
{
    if (Result<MessageTable> parsed = parseMessageTable(bytes); parsed.ok())
        table = *parsed;
}

} // namespace

// The event objects and notices may be null; both are tested before use.
BattleHudBridge::BattleHudBridge(const HudResources& resources, const TextContext* textContext,
                                 const HudOptions& options, const BattleEventObjects* eventObjects, NoticeSet* notices)
    : resources_(resources), textContext_(textContext), options_(options), eventObjects_(eventObjects),
      notices_(notices)
{
}

BattleHudBridge::~BattleHudBridge() = default;

std::unique_ptr<HudBridge> makeHudBridge(const HudResources& resources, const TextContext* textContext,
                                         const HudOptions& options, const BattleEventObjects* eventObjects,
                                         NoticeSet* notices)
{
    return std::make_unique<BattleHudBridge>(resources, textContext, options, eventObjects, notices);
}

void BattleHudBridge::open(BattleKernel& kernel, Vram& vram)
{
    kernel_ = &kernel;
    // The old HUD goes before the new one is built, so nothing of an earlier battle's panels,
    // windows or HUD fault carries over.
    hud_.reset();
    hud_.emplace(resources_, textContext_, vram);
    hud_->init(kernel, options_);
    const ByteSpan scene = kernel.enemyScripts.scriptBytes;
    // The offset is a u16 at byte 48, so the block needs at least 50 bytes. A shorter block, or an
    // offset at or past its end, leaves the scene table as it was.
    if (scene.size() >= kSceneMessagesAt + 2) {
        const size_t offset = loadAt<u16>(scene, kSceneMessagesAt);
        if (scene.size() > offset)
            parseInto(sceneMessages_, scene.subspan(offset));
    }
    parseInto(hudMessages_, resources_.battleMessages);
}

void BattleHudBridge::rebuildPanels()
{
    if (hud_)
        hud_->resetPanels();
}

// Switches between the two halves of the primitive pairs, 0 and 1; it hides nothing. What is
// composed next goes into the other half, while an emitted run uses the parity passed for it.
void BattleHudBridge::toggleShown()
{
    if (hud_)
        hud_->parity ^= 1;
}

void BattleHudBridge::update(GpuPrimitiveList& list, u8 suspended)
{
    // Without a HUD the list is left untouched, not emptied.
    if (!hud_)
        return;
    // Must be set before the update, which reads it to decide whether the full HUD is drawn.
    hud_->suspended = suspended;
    hud_->update(list);
}

void BattleHudBridge::setLayout(u8 kind)
{
    if (!hud_)
        return;
    // Kinds other than 1 and 2 do nothing.
    if (kind == 1)
        hud_->animate();
    else if (kind == 2)
        hud_->paletteCycle();
}

std::optional<ByteSpan> BattleHudBridge::lookUp(const std::optional<MessageTable>& table, u8 index)
{
    std::optional<ByteSpan> text;
    // An entry starting past its table counts as an empty message when there is a notice set and
    // its report call returns true. Otherwise the next branch makes it a fault, together with a
    // missing table or an index the table lacks.
    if (table && table->startsPastEnd(index) && notices_ && notices_->report(kPastEndNotice))
        text = ByteSpan(kEmptyMessage);
    else if (!table || !table->contains(index) || table->startsPastEnd(index))
        fault_ = BridgeFault::MessageMissing;
    else
        text = table->message(index);
    // Tests the stored fault, not just this lookup's, so a fault left by an earlier message or
    // portrait also holds this text back.
    if (fault_ != BridgeFault::None || !hud_)
        return std::nullopt;
    return text;
}

void BattleHudBridge::messageText(u8 line, u8 index)
{
    // A text is returned only when a HUD exists, so no further test is needed here or in the two
    // methods below.
    if (const std::optional<ByteSpan> text = lookUp(sceneMessages_, index))
        hud_->setLineText(line, *text);
}

void BattleHudBridge::secondMessageText(u8 index)
{
    if (const std::optional<ByteSpan> text = lookUp(hudMessages_, index))
        hud_->setLineText(kSecondMessageLine, *text);
}

void BattleHudBridge::showMessage(u8 index)
{
    if (const std::optional<ByteSpan> text = lookUp(sceneMessages_, index))
        hud_->showLabel(*text);
}

void BattleHudBridge::setMarker(u8 line, bool on)
{
    if (!hud_)
        return;
    if (on)
        hud_->showLine(line);
    else
        hud_->hideLine(line);
}

void BattleHudBridge::clear()
{
    if (hud_)
        hud_->hideLines();
}

void BattleHudBridge::runCommand(u8 command, u8 a, u8 b)
{
    if (hud_)
        hud_->runCommand(command, a, b);
}

void BattleHudBridge::runEventCommand(const EventOpRecord& op)
{
    if (!hud_)
        return;
    const std::array<u16, 5>& operand = op.operands;
    // Operands are unsigned 16-bit words; positions are cast to signed, so 0xFFF0 means -16.
    // Operations 29 and 31 open and close the same window, 0.
    switch (op.operation) {
    case 26: hud_->prepareTurnDisplay(static_cast<u8>(operand[0])); break;
    case 27: hud_->hideTurnPanels(); break;
    case 29:
        hud_->openWindow(0, static_cast<s16>(operand[0]), static_cast<s16>(operand[1]), operand[2], operand[3],
                         operand[4] != 0);
        // A frame opened at once is open now; the rules count out the opening of a frame that grows.
        if (operand[4] == 0 && kernel_)
            kernel_->presentation.frameReady = 1;
        break;
    case 30: showEventPortrait(op); break;
    case 31: hud_->closeWindow(0); break;
    default: break;
    }
}

void BattleHudBridge::showEventPortrait(const EventOpRecord& op)
{
    // Only the lowest bit of the second operand counts: it picks the picture's variant and also
    // mirrors it on the screen. An operand of 3 therefore acts as 1.
    const u32 portrait = op.operands[0], variant = op.operands[1] & 1u;
    // Each failure returns before the HUD is called, so a portrait shown earlier stays as it was.
    if (!eventObjects_ || portrait >= kPortraitCount) {
        fault_ = BridgeFault::PortraitUnavailable;
        return;
    }
    const Result<Bytes> bytes = readBattleEventPortrait(*eventObjects_, portrait, variant);
    if (!bytes.ok()) {
        fault_ = BridgeFault::PortraitUnavailable;
        return;
    }
    const Result<Tim> picture = readTim(*bytes);
    // A picture without its own palette is refused like one that cannot be read.
    if (!picture.ok() || !picture->clut) {
        fault_ = BridgeFault::PortraitUnavailable;
        return;
    }
    const std::array<u16, 5>& operand = op.operands;
    hud_->showEventPortrait(*picture, variant != 0, static_cast<s16>(operand[2]), static_cast<s16>(operand[3]),
                            static_cast<s16>(operand[4]));
}

// True means that a fault is recorded here or in the HUD, not that work is in progress.
bool BattleHudBridge::isBusy() const
{
    return fault_ != BridgeFault::None || (hud_ && hud_->fault != HudFault::None);
}

u8 BattleHudBridge::faultCode() const
{
    // The bridge's fault hides the HUD's. With none here, a HUD fault such as TextMissing comes
    // back as its own code, 5, and 0 stands for no fault or no HUD.
    if (fault_ != BridgeFault::None)
        return static_cast<u8>(fault_);
    return hud_ ? static_cast<u8>(hud_->fault) : 0;
}

std::span<const TextureRef> BattleHudBridge::sheetTextureRegions() const
{
    if (!hud_)
        return {};
    // Follows the sheet the HUD points to at the moment of the call, so the answer can change when
    // that sheet does.
    return hud_->sheetIsHudSheet() ? resources_.sheetTextureRegions : resources_.resultSheetTextureRegions;
}

} // namespace corvath
