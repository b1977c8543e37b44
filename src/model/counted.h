#pragma once
// A counted collection: a growable array used 1-based with element 0 unused and
// a count beside it, the shape every collection of the section model has.
// Setting the count resizes the storage to count + 1 (existing elements keep
// their values, new ones are value-initialised); reset() only zeroes the count
// and keeps the storage, as clearing the model does.

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velt {

template <class T>
class Counted {
public:
    int count() const { return count_; }
    bool empty() const { return count_ == 0; }

    void setCount(int n)
    {
        if (n < 0)
            throw std::length_error("negative count " + std::to_string(n));
        items_.resize(static_cast<std::size_t>(n) + 1);
        count_ = n;
    }

    void reset() { count_ = 0; }

    // Appends one element at count + 1.
    T& append(const T& value = T{})
    {
        setCount(count_ + 1);
        items_[static_cast<std::size_t>(count_)] = value;
        return items_[static_cast<std::size_t>(count_)];
    }

    // Access to any element of the storage (0 … storage size − 1); an index
    // outside the storage throws instead of touching foreign memory.
    T& operator[](int i) { return items_[checked(i)]; }
    const T& operator[](int i) const { return items_[checked(i)]; }

    // The live elements 1 … count.
    std::span<T> live() { return std::span<T>(items_.data() + 1, static_cast<std::size_t>(count_)); }
    std::span<const T> live() const { return std::span<const T>(items_.data() + 1, static_cast<std::size_t>(count_)); }
    auto begin() { return live().begin(); }
    auto end() { return live().end(); }
    auto begin() const { return live().begin(); }
    auto end() const { return live().end(); }

    std::size_t storageSize() const { return items_.size(); }

    // Equal counts and live elements; storage beyond the count does not
    // matter.
    friend bool operator==(const Counted& a, const Counted& b) { return std::ranges::equal(a.live(), b.live()); }

private:
    std::size_t checked(int i) const
    {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size())
            throw std::out_of_range("index " + std::to_string(i) + " outside 0 … " + std::to_string(items_.size() - 1));
        return static_cast<std::size_t>(i);
    }

    std::vector<T> items_ = std::vector<T>(1);
    int count_ = 0;
};

}  // namespace velt
