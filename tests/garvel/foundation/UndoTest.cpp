#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "garvel/foundation/Undo.h"

namespace {
void Push(CUndo& u, const std::string& image)
{
    EXPECT_TRUE(u.SaveUndo(image.data(), int(image.size())));
}

// Frees the buffer with std::free, so these tests take ownership of what Undo and Redo return.
std::string Take(char* data, int length)
{
    std::string s(data, size_t(length));
    std::free(data);
    return s;
}

std::string DoUndo(CUndo& u)
{
    char* data = nullptr;
    int length = -1;
    u.Undo(&data, &length);
    return data ? Take(data, length) : "<none>";
}

std::string DoRedo(CUndo& u)
{
    char* data = nullptr;
    int length = -1;
    u.Redo(&data, &length);
    return data ? Take(data, length) : "<none>";
}
} // namespace

TEST(Undo, OnePushHasNothingToUndoOrRedo)
{
    CUndo u;
    EXPECT_FALSE(u.CanUndo());
    Push(u, "first");
    // The pushed image is the current state, so a single image leaves nothing before it to go back
    // to.
    EXPECT_FALSE(u.CanUndo());
    EXPECT_FALSE(u.CanRedo());
}

TEST(Undo, StepsBackAndForth)
{
    CUndo u;
    Push(u, "one");
    Push(u, "two");
    Push(u, std::string("th\0ree", 6));
    EXPECT_EQ(DoUndo(u), "two");
    EXPECT_EQ(DoUndo(u), "one");
    EXPECT_FALSE(u.CanUndo());
    EXPECT_TRUE(u.CanRedo());
    EXPECT_EQ(DoRedo(u), "two");
    EXPECT_EQ(DoRedo(u), std::string("th\0ree", 6));
    EXPECT_FALSE(u.CanRedo());
}

TEST(Undo, PushAfterUndoDropsTheRedoStates)
{
    CUndo u;
    Push(u, "1");
    Push(u, "2");
    Push(u, "3");
    DoUndo(u);
    DoUndo(u);
    Push(u, "4");
    EXPECT_FALSE(u.CanRedo());
    EXPECT_EQ(u.GetTop(), 1);
    EXPECT_EQ(DoUndo(u), "1");
    EXPECT_FALSE(u.CanUndo());
}

TEST(Undo, KeepsTheNewestFiftyStates)
{
    CUndo u;
    for (int i = 1; i <= 51; ++i)
        Push(u, std::to_string(i));
    // The stack holds fifty images, indices 0 to 49: the 51st push drops the first, so 49 undos
    // walk from slot 49 back to slot 0.
    EXPECT_EQ(u.GetTop(), 49);
    EXPECT_FALSE(u.CanRedo());
    std::string last;
    int undos = 0;
    while (u.CanUndo())
    {
        last = DoUndo(u);
        ++undos;
    }
    EXPECT_EQ(undos, 49);
    EXPECT_EQ(last, "2"); // slot 0 holds the second image pushed
}

TEST(Undo, NothingToUndoLeavesTheOutputsAlone)
{
    CUndo u;
    Push(u, "only");
    char marker = 0;
    char* data = &marker;
    int length = 77;
    u.Undo(&data, &length);
    EXPECT_EQ(data, &marker);
    EXPECT_EQ(length, 77);
    u.Redo(&data, &length);
    EXPECT_EQ(data, &marker);
    EXPECT_EQ(length, 77);
}

TEST(Undo, EmptyImageIsAState)
{
    CUndo u;
    Push(u, "");
    Push(u, "x");
    EXPECT_EQ(DoUndo(u), "");
}

TEST(Undo, CopiesAreDeepAndSelfAssignmentKeepsTheStack)
{
    CUndo u;
    Push(u, "a");
    Push(u, "b");
    CUndo copy(u);
    CUndo assigned;
    assigned = u;
    u.Destroy();
    EXPECT_FALSE(u.CanUndo());
    EXPECT_EQ(DoUndo(copy), "a");
    EXPECT_EQ(DoUndo(assigned), "a");

    CUndo& same = assigned;
    // Assigning the object to itself must leave both images and the current position in place.
    assigned = same;
    EXPECT_EQ(DoRedo(assigned), "b");
}
