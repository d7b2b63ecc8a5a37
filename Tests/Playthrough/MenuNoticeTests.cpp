#include "Playthrough/Harness/Playthrough.h"
#include "kernel/Kernel.h"
#include "menu/program/MenuProgramFactory.h"

namespace corvath::test {
namespace {

TEST(MenuNotice, WhatAMenuLeftToSayIsShownOverTheGameOnce)
{
    Playthrough game({.discs = {1}, .window = false});
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field));
    auto& factory = dynamic_cast<MenuProgramFactory&>(*game.kernel().menuFactory);
    factory.pendingNotice.emplace("Expansion missing: original Disc 2.", "the save was made with an expansion");
    game.runFrames(2);
    EXPECT_EQ(game.screen().StateNoticeText(), "Expansion missing: original Disc 2.");
    EXPECT_FALSE(factory.pendingNotice);
}

} // namespace
} // namespace corvath::test
