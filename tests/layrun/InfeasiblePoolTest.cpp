// The pool of overlapped layouts a nesting thread goes on from after a
// failed separation.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "layrun/nest/InfeasiblePool.h"

namespace {
// A layout told apart by the x of its one item.
std::vector<NESTSTATE> Layout(double x)
{
    return {NESTSTATE{0, x, 0}};
}
} // namespace

TEST(LayrunInfeasiblePool, KeepsTheLeastOverlappedAndDrawsThemMostOften)
{
    CInfeasiblePool pool(3);
    EXPECT_TRUE(pool.Empty());
    // Overlap of each layout offered, in order; the pool holds three.
    for (double overlap : {5.0, 2.0, 7.0, 2.0, 1.0, 9.0, 3.0})
        pool.Add(Layout(overlap), overlap);
    ASSERT_EQ(pool.Size(), 3u);
    // 9 was refused (full and worse than all), 7 and 5 pushed out by 1 and
    // 3, the second 2 kept once.
    EXPECT_EQ(pool.Pick(0.0).front().x, 1.0);
    EXPECT_EQ(pool.Pick(0.999).front().x, 3.0);
    std::array<int, 3> drawn{};
    for (int k = 0; k < 1000; ++k)
    {
        const double x = pool.Pick((k + 0.5) / 1000).front().x;
        ++drawn[x == 1.0 ? 0 : x == 2.0 ? 1 : 2];
    }
    EXPECT_GT(drawn[0], drawn[1]);
    EXPECT_GT(drawn[1], drawn[2]);
    EXPECT_GT(drawn[2], 0);

    pool.Clear();
    EXPECT_TRUE(pool.Empty());
    pool.Add(Layout(4), 4);
    EXPECT_EQ(pool.Pick(0.5).front().x, 4.0);
}
