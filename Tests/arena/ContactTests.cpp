#include "arena/gears/SkirrowContact.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

struct ContactCase {
    s32 cx, cz, radius;
    std::optional<s32> entryX;
};

// Along a segment of 1,024 on x: the entry is the centre's place along it less the half chord.
TEST(SkirrowContact, ASegmentEntersTheCircleWhereItsChordBegins)
{
    const ContactCase cases[] = {
        {512, 30, 50, 472},          // half chord 40
        {512, -30, 50, 472},         // either side
        {512, 50, 50, std::nullopt}, // grazing is no touch
        {-10, 0, 50, std::nullopt},  // behind the start
        {1080, 0, 64, 1016},         // the far end within a radius
        {1090, 0, 64, std::nullopt}, // beyond it
    };
    for (const ContactCase& c : cases) {
        const std::optional<SkirrowContact> contact = segmentTouchesCircle(0, 0, 1024, 0, c.cx, c.cz, c.radius);
        ASSERT_EQ(contact.has_value(), c.entryX.has_value()) << c.cx << ", " << c.cz;
        if (contact) {
            EXPECT_EQ(contact->x, *c.entryX);
            EXPECT_EQ(contact->z, 0);
        }
    }
    EXPECT_FALSE(segmentTouchesCircle(7, 7, 7, 7, 7, 7, 50));
}

} // namespace
} // namespace corvath
