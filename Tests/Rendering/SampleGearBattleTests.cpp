// The sample's guardian in the iron hound's battle as the window shows it: a figure of plates on its legs, its head
// above its shoulders, lit as the field lights it.
#include "Pictures.h"
#include "Screens/ProgramPictures.h"
#include "Support/HeldPrograms.h"
#include "Support/Results.h"
#include "battleview/BattleStageView.h"

namespace corvath::test {
namespace {

using platform::Image;

constexpr platform::Size kWindow{960, 672};
constexpr u32 kGuardianSlot = 0;

struct SampleGearBattle : PictureTest {
    /// The ring waiting in the hound's battle, drawn; with the guardian's object left undrawn in its last frame.
    Image draw(bool withTheGuardian)
    {
        HeldProgram held;
        EXPECT_OK(held.reach(HeldMoment::GearBattle));
        BootedGame& game = held.game();
        FProgramPictures pictures(nullptr, gpu().maxTextureSize(), nullptr);
        pictures.FollowPrograms(*game.kernel, *game.runner, true, nullptr);
        if (!withTheGuardian)
            static_cast<BattleStageView&>(*held.battle()->session().kernel().links.stage)
                .machine()
                .objects.slots[kGuardianSlot]
                .active = 0;
        EXPECT_OK(held.runFrame());
        pictures.FollowPrograms(*game.kernel, *game.runner, false, nullptr);
        return render(*pictures.MakePicture(*game.kernel, *game.runner, 0.5f, nullptr), kWindow);
    }
};

TEST_F(SampleGearBattle, TheGuardianStandsOnItsLegsLitAsTheFieldLightsIt)
{
    const Image with = draw(true), without = draw(false);
    ASSERT_EQ(with.size, without.size);
    int left = with.size.width, top = with.size.height, right = 0, bottom = 0;
    size_t pixels = 0, white = 0;
    std::vector<int> rowWidths(with.size.height);
    for (int y = 0; y < with.size.height; ++y)
        for (int x = 0; x < with.size.width; ++x) {
            const std::uint8_t* shown = with.pixel(x, y);
            if (std::equal(shown, shown + 3, without.pixel(x, y)))
                continue;
            ++pixels;
            ++rowWidths[y];
            white += shown[0] == 255 && shown[1] == 255 && shown[2] == 255;
            left = std::min(left, x), right = std::max(right, x + 1);
            top = std::min(top, y), bottom = y + 1;
        }
    ASSERT_GT(pixels, 0u) << "the guardian is not drawn";
    const int width = right - left, height = bottom - top;
    // Unposed, every part hangs from the root: a box as wide as it is tall, sunk below the ground.
    EXPECT_GT(3 * height, 4 * width) << width << " x " << height << " at (" << left << ", " << top << ")";
    EXPECT_LT(bottom, with.size.height) << "its feet are below the picture";
    // Its head stands above its shoulders, narrower than they are.
    const auto widest = [&](int from, int to) {
        return *std::max_element(rowWidths.begin() + from, rowWidths.begin() + to);
    };
    EXPECT_LT(2 * widest(top, top + height / 10), widest(top, bottom)) << "its top is as wide as its body";
    // A light as strong as the texture's own colours doubles them, and its plates show white.
    EXPECT_LT(100 * white, pixels) << white << " of its " << pixels << " pixels are white";
}

// It breathes on as the ring waits, its idle playing round and round rather than once.
TEST(SampleGearBattleIdle, TheGuardianBreathesOnWhileTheRingWaits)
{
    HeldProgram held;
    ASSERT_OK(held.reach(HeldMoment::GearBattle));
    const auto& slot =
        static_cast<BattleStageView&>(*held.battle()->session().kernel().links.stage).machine().objects.slots[0];
    const auto angles = [&] {
        std::vector<ShortVector> all;
        for (const ModelBone& bone : slot.bones)
            all.push_back(bone.angles);
        return all;
    };
    // Past two rounds of the idle, 64 frames each, and through a third.
    for (int frame = 0; frame < 140; ++frame)
        ASSERT_OK(held.runFrame());
    const std::vector<ShortVector> before = angles();
    int changed = 0;
    for (int frame = 0; frame < 64; ++frame) {
        ASSERT_OK(held.runFrame());
        changed += angles() != before;
    }
    EXPECT_GT(changed, 32) << "the guardian stands still";
}

} // namespace
} // namespace corvath::test
