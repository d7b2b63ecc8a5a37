// The play that the field's replay was recorded from.
#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "Playthrough/ReplayRoutes.h"
#include "field/windows/FieldMessageWindows.h"
#include "kernel/Kernel.h"

namespace corvath::test {
namespace {

} // namespace

void playTheField(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.startNewGame());
    ASSERT_EQ(pilot.field().map.mapNumber12, sample::kSquareMap);

    ASSERT_TRUE(pilot.walkUpTo(sample::square::Greeter));
    ASSERT_TRUE(pilot.talk());

    // Round the well, up the stair in the east, and up to the chest on the terrace.
    ASSERT_TRUE(pilot.walkTo(-60, -200));
    ASSERT_TRUE(pilot.walkTo(150, -200));
    ASSERT_TRUE(pilot.walkTo(320, 60));
    ASSERT_TRUE(pilot.walkTo(320, 260));
    ASSERT_TRUE(pilot.walkUpTo(sample::square::Chest));
    ASSERT_TRUE(pilot.talk());
    EXPECT_TRUE(sample::hasStoryFlag(pilot.field().variables, sample::StoryFlag::ChestOpened));

    // Down the stair again, and west south of the child.
    ASSERT_TRUE(pilot.walkTo(320, 260));
    ASSERT_TRUE(pilot.walkTo(320, 60));
    ASSERT_TRUE(pilot.walkTo(-60, 60));
    ASSERT_TRUE(pilot.walkInto(PadButton::Up, sample::kCottageMap));
    ASSERT_TRUE(pilot.walkTo(0, -60));
    ASSERT_TRUE(pilot.walkInto(PadButton::Down, sample::kSquareMap));
    pilot.wait(kSecond);
}

} // namespace corvath::test
