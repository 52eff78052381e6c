/*
 * A std::vector of object pointers that keeps the reference counts in step with its contents. T is
 * the pointer type itself, not the class it points to. Adding retains and removing releases, while
 * swapping, reversing and sorting just move pointers and leave the counts alone. The adding
 * methods refuse null, which is why the releasing code does not test for it. An object held twice
 * carries two references from the list.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// A list of reference-counted objects that retains what it holds and releases
// it when the element leaves the list or the list goes away.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    // Sets aside room; the list still starts empty.
    explicit Vector(std::size_t capacity) { data_.reserve(capacity); }
    Vector(std::initializer_list<T> items) {
        for (T item : items) pushBack(item);
    }
    Vector(const Vector& other) : data_(other.data_) { retainAll(); }
    Vector(Vector&& other) noexcept : data_(std::move(other.data_)) { other.data_.clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The new elements are retained before the old ones are released, so an object in both
            // lists cannot drop to zero in between.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            // The references pass over with the pointers, so no counts change; the other list is
            // left empty.
            data_.swap(other.data_);
        }
        return *this;
    }
    ~Vector() { clear(); }

    iterator begin() { return data_.begin(); }
    iterator end() { return data_.end(); }
    const_iterator begin() const { return data_.begin(); }
    const_iterator end() const { return data_.end(); }

    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    void reserve(std::size_t n) { data_.reserve(n); }
    std::size_t capacity() const { return data_.capacity(); }

    // Out of range gives null instead of failing, so callers should test the result.
    T at(std::size_t index) const { return index < data_.size() ? data_[index] : nullptr; }
    T front() const { return data_.empty() ? nullptr : data_.front(); }
    T back() const { return data_.empty() ? nullptr : data_.back(); }
    // Index of the object, or -1.
    long getIndex(const T object) const {
        // Compares pointers one by one from the front: the cost grows with the list, and equal but
        // distinct objects do not match.
        auto it = std::find(data_.begin(), data_.end(), object);
        return it == data_.end() ? -1 : static_cast<long>(it - data_.begin());
    }
    bool contains(const T object) const { return getIndex(object) >= 0; }

    void pushBack(T object) {
        if (!object) return;
        object->retain();
        data_.push_back(object);
    }
    void pushBack(const Vector& other) {
        for (T o : other.data_) pushBack(o);
    }
    void insert(std::size_t index, T object) {
        if (!object) return;
        // An index past the end appends instead of failing.
        if (index > data_.size()) index = data_.size();
        object->retain();
        data_.insert(data_.begin() + static_cast<long>(index), object);
    }
    void popBack() {
        if (data_.empty()) return;
        // Taken off the list before the release, so a destructor that looks at the list no longer
        // finds the object there.
        T last = data_.back();
        data_.pop_back();
        last->release();
    }
    // Removes the first occurrence (or all of them); false when absent.
    bool eraseObject(T object, bool removeAll = false) {
        bool found = false;
        for (auto it = data_.begin(); it != data_.end();) {
            if (*it == object) {
                it = data_.erase(it);
                // One release per removed entry. With removeAll, the entries still ahead hold
                // their own references and keep the object alive until the last is erased.
                object->release();
                found = true;
                if (!removeAll) break;
            } else {
                ++it;
            }
        }
        return found;
    }
    iterator erase(iterator position) {
        T object = *position;
        auto next = data_.erase(position);
        object->release();
        // The iterator after the erased element, so a loop can go on from it; the old position is
        // no longer valid.
        return next;
    }
    void erase(std::size_t index) {
        if (index < data_.size()) erase(data_.begin() + static_cast<long>(index));
    }
    void replace(std::size_t index, T object) {
        if (index >= data_.size() || !object) return;
        // Retained before the old object is released: replacing an object by itself when the list
        // holds the last reference would otherwise delete it.
        object->retain();
        data_[index]->release();
        data_[index] = object;
    }
    void clear() {
        std::vector<T> old;
        // The elements move to a local list first, so a destructor run by these releases sees this
        // list already empty and can change it without disturbing the loop.
        old.swap(data_);
        for (T o : old) o->release();
    }
    // clear() that keeps the list's room, for a caller that holds every object meanwhile (so
    // no release here frees one that could reach back into this list).
    void clearKeepingRoom() {
        for (T o : data_) o->release();
        data_.clear();
    }
    void swap(Vector& other) noexcept { data_.swap(other.data_); }
    void reverse() { std::reverse(data_.begin(), data_.end()); }

    const std::vector<T>& raw() const { return data_; }
    // Reorders in place; the comparison sees the objects.
    template <class Compare>
    void stableSort(Compare cmp) {
        std::stable_sort(data_.begin(), data_.end(), cmp);
    }

private:
    void retainAll() {
        // Adds the references for pointers that were copied directly, without going through
        // pushBack.
        for (T o : data_) o->retain();
    }
    std::vector<T> data_;
};

}  // namespace engine
