#pragma once

#include <vector>

#include "base/index_check.h"

namespace kovalt {

/// First in, first out. Its memory is that of all values that entered since it was last empty.
class tiqueue {
public:
    bool isempty() const { return head_ == values_.size(); }
    void clear() {
        values_.clear();
        head_ = 0;
    }

    void enqueue(int value) {
        if (isempty()) clear();
        values_.push_back(value);
    }
    /// 0 if the queue is empty.
    int dequeue() { return isempty() ? 0 : values_[head_++]; }

private:
    std::vector<int> values_;
    std::size_t head_ = 0;
};

/// Last in, first out.
class tistack {
public:
    bool isempty() const { return values_.empty(); }
    void clear() { values_.clear(); }

    void push(int value) { values_.push_back(value); }
    /// The stack must not be empty.
    int pop() {
        assert_index(1, std::ssize(values_));
        const int top = values_.back();
        values_.pop_back();
        return top;
    }

private:
    std::vector<int> values_;
};

}  // namespace kovalt
