// Where the picture strip goes: back and forth one page a tick, never past an end, and the
// direction a drag leaves behind.
#include "property/detail/CarouselPaging.h"

#include <gtest/gtest.h>
#include <vector>

using property::CarouselPaging;

namespace {

std::vector<int> ticks(CarouselPaging& p, int n)
{
    std::vector<int> pages;
    for (int i = 0; i < n; ++i) pages.push_back(p.tick());
    return pages;
}

TEST(CarouselPaging, TicksRunBackAndForthAndStayPutWithOnePicture)
{
    struct Case {
        int count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, {0, 0, 0}},
        {1, {0, 0, 0}},
        {2, {1, 0, 1, 0}},
        {3, {1, 2, 1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        CarouselPaging p(c.count);
        EXPECT_EQ(ticks(p, int(c.expected.size())), c.expected) << c.count << " pictures";
    }
}

TEST(CarouselPaging, DragsSetTheDirectionAndTheRestingPage)
{
    constexpr double W = 320;
    // Three pictures, dragged from page 1 onto page 2: still forward, and the next tick turns back
    // rather than running past the last picture.
    CarouselPaging p(3);
    p.tick();
    p.dragEnded(W, W + 200, 2 * W, W);
    EXPECT_EQ(p.page(), 2);
    EXPECT_EQ(p.tick(), 1);

    // A drag that ends where it began on the last picture turns backward.
    CarouselPaging last(3);
    last.dragEnded(2 * W, 2 * W, 2 * W, W);
    EXPECT_TRUE(last.backward());
    // Elsewhere it goes forward.
    CarouselPaging middle(3);
    middle.dragEnded(W, W, W, W);
    EXPECT_FALSE(middle.backward());

    // A short backward drag that springs back keeps the page and turns the direction.
    CarouselPaging spring(3);
    spring.tick();
    spring.dragEnded(W, W - 30, W, W);
    EXPECT_EQ(spring.page(), 1);
    EXPECT_TRUE(spring.backward());
    EXPECT_EQ(spring.tick(), 0);
}

}  // namespace
