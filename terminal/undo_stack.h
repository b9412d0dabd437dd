#pragma once
// Every change made to the terminal or the process on the way in, each with
// the step that takes it back; the steps run in reverse order, once.

#include <functional>
#include <utility>
#include <vector>

namespace abacora {

class UndoStack {
public:
    UndoStack() = default;
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;
    ~UndoStack() { undo_all(); }

    void push(std::function<void()> step) { steps_.push_back(std::move(step)); }

    void undo_all() {
        while (!steps_.empty()) {
            const std::function<void()> step = std::move(steps_.back());
            steps_.pop_back();
            step();
        }
    }

private:
    std::vector<std::function<void()>> steps_;
};

}  // namespace abacora
