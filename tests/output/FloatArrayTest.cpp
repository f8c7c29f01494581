/*
 * Checks CFloatArray's inserting, finding, removing and copying in one sequence of calls.
 */
#include <gtest/gtest.h>

#include "output/FloatArray.h"

namespace {
std::vector<float> Values(const CFloatArray& a)
{
    std::vector<float> out;
    for (unsigned i = 0; i < a.GetCount(); ++i)
        out.push_back(a[i]);
    return out;
}
} // namespace

TEST(FloatArray, InsertBeforeRemoveAndFind)
{
    CFloatArray a;
    a.Add(1);
    a.Add(4, 2);
    // Two 2s go in before index 1, and index 99, past the end, appends.
    a.Insert(2, 1, 2);
    a.Insert(9, 99);
    EXPECT_EQ(Values(a), (std::vector<float>{1, 2, 2, 4, 4, 9}));
    EXPECT_EQ(a.Index(4), 3);
    EXPECT_EQ(a.Index(4, true), 4);
    EXPECT_EQ(a.Index(5), -1);
    // A count that runs past the end stops at the end, and an index past the end removes nothing.
    a.RemoveAt(4, 10);
    a.RemoveAt(10);
    EXPECT_EQ(Values(a), (std::vector<float>{1, 2, 2, 4}));
    const CFloatArray copy = a;
    a[0] = 7;
    a.Empty();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(Values(copy), (std::vector<float>{1, 2, 2, 4}));
}
