// The steps that take back the program's changes to the terminal and the
// process: the last change made is the first undone, each step once.

#include <gtest/gtest.h>

#include <vector>

#include "terminal/undo_stack.h"

namespace abacora {
namespace {

TEST(UndoStack, StepsRunInReverseOrderOnce) {
    std::vector<int> undone;
    UndoStack undo;
    for (int step = 1; step <= 3; ++step) undo.push([&undone, step] { undone.push_back(step); });
    undo.undo_all();
    EXPECT_EQ(undone, (std::vector<int>{3, 2, 1}));
    undo.undo_all();
    EXPECT_EQ(undone, (std::vector<int>{3, 2, 1}));
}

TEST(UndoStack, StepsLeftAtTheEndRunInReverseOrder) {
    std::vector<int> undone;
    {
        UndoStack undo;
        undo.push([&undone] { undone.push_back(1); });
        undo.push([&undone] { undone.push_back(2); });
    }
    EXPECT_EQ(undone, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace abacora
