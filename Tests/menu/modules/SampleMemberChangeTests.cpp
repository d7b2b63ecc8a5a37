// Member Change on the sample disc's Menu files: each panel's figures read as they do on the Menu's pages.
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "menu/modules/members/MemberChangeModule.h"
#include "menu/program/MenuProgramFactory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

// Boots the sample disc's game, creates its Menu program with a Member Change module inside, and
// measures the panels that module draws. The factory's hook has to be set before createMenu(),
// because it is the hook that builds the module and notes its address. The program owns the
// module, and `module` merely points at it. The hook captures `this`, so the struct must stay
// where it was constructed.
struct SampleMemberChange {
    SampleMemberChange()
    {
        factory.makeModule = [this](const MenuServices& services,
                                    const MenuRequest& request) -> Result<std::unique_ptr<MenuModule>> {
            auto made = std::make_unique<MemberChangeModule>(services, request);
            module = made.get();
            return std::unique_ptr<MenuModule>(std::move(made));
        };
        program = sample::require(factory.createMenu(*game.kernel, {.mode = 1}));
    }

    BootedGame game;
    MenuProgramFactory factory{game.disc.executable};
    std::unique_ptr<Program> program;
    MemberChangeModule* module = nullptr;
};

s32 leftOf(const std::vector<GpuPrimitive>& list)
{
    // Starts far to the right so that the first vertex replaces it; an empty list would return
    // 1048576, hence the test's checks for empty numbers.
    s32 x = 1 << 20;
    for (const GpuPrimitive& quad : list)
        for (const auto& v : quad.vertices)
            x = std::min<s32>(x, v.x);
    return x;
}

s32 rightOf(const std::vector<GpuPrimitive>& list)
{
    s32 x = -(1 << 20);
    for (const GpuPrimitive& quad : list)
        for (const auto& v : quad.vertices)
            x = std::max<s32>(x, v.x);
    return x;
}

// "60/60" as on the Menu's pages: a mark stands between each figure and its most, touching neither.
TEST(SampleMemberChange, ASlashStandsBetweenEachFigureAndItsMost)
{
    SampleMemberChange sample;
    MemberChangeModule& module = *sample.module;
    for (const bool party : {true, false}) {
        SCOPED_TRACE(party ? "party" : "bench");
        MemberChangePanel panel;
        // The layout and the row height belong together, so both follow `party`. Character 0 is
        // drawn in row 0.
        module.drawPanel(panel, 0, 0, party ? module.layout.party : module.layout.bench,
                         party ? MemberChangeModule::kPartyRowHeight : MemberChangeModule::kBenchRowHeight);
        // Numbers 1 and 3 are the figures, 2 and 4 the most each can reach.
        for (const auto& [figure, most] : {std::pair<size_t, size_t>{1, 2}, {3, 4}}) {
            SCOPED_TRACE(figure);
            ASSERT_FALSE(panel.numbers[figure].empty());
            ASSERT_FALSE(panel.numbers[most].empty());
            const s32 gapLeft = rightOf(panel.numbers[figure]);
            const s32 gapRight = leftOf(panel.numbers[most]);
            const s32 row = panel.numbers[most].front().vertices[0].y;
            EXPECT_TRUE(std::ranges::any_of(panel.decorations,
                                            [&](const GpuPrimitive& mark) {
                                                const std::vector<GpuPrimitive> one{mark};
                                                // A mark may share an edge with its neighbours: with
                                                // a figure ending at 40 and its most starting at 48,
                                                // a mark from 40 to 48 passes.
                                                return mark.vertices[0].y == row && leftOf(one) >= gapLeft &&
                                                       rightOf(one) <= gapRight;
                                            }))
                << "nothing stands between " << gapLeft << " and " << gapRight;
        }
    }
}

} // namespace
} // namespace corvath::test
