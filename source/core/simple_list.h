/*
 * Links pooled nodes between two sentinels that live inside the list, so adding and erasing never
 * meet a null neighbour. push_back takes a node from the pool and overwrites whatever its last use
 * left there; erase unlinks the node and gives it back. An element stays at one address while it
 * is linked.
 */
#pragma once

#include "core/object_pool.h"

// A doubly linked list whose nodes come from its own pool (the event queue).
template <class T>
class SimpleList {
public:
    struct ListNode {
        ListNode* next = nullptr;
        ListNode* prev = nullptr;
        T value{};
    };

    class iterator {
    public:
        iterator() = default;
        explicit iterator(ListNode* n, bool reverse = false) : node_(n), reverse_(reverse) {}
        T& operator*() const { return node_->value; }
        iterator& operator++() {
            node_ = reverse_ ? node_->prev : node_->next;
            return *this;
        }
        bool operator==(const iterator& o) const { return node_ == o.node_; }
        bool operator!=(const iterator& o) const { return node_ != o.node_; }
        ListNode* node() const { return node_; }

    private:
        ListNode* node_ = nullptr;
        bool reverse_ = false;
    };

    explicit SimpleList(int chunk = 32) {
        head_ = &headNode_;
        tail_ = &tailNode_;
        head_->next = tail_;
        tail_->prev = head_;
        // Growth is on, so push_back fails only when the shared store has no node for another
        // chunk.
        pool_.Init(chunk, true, true);
        end_ = iterator(tail_);
        rend_ = iterator(head_, true);
    }
    ~SimpleList() {
        while (count_ > 0) erase(begin());
        pool_.Destroy();
    }
    SimpleList(const SimpleList&) = delete;
    SimpleList& operator=(const SimpleList&) = delete;

    // False when no node was available (nothing is added).
    bool push_back(const T& v) {
        ListNode* n = pool_.GetObject();
        if (n == nullptr) return false;
        n->value = v;
        n->prev = tail_->prev;
        n->next = tail_;
        tail_->prev->next = n;
        tail_->prev = n;
        ++count_;
        return true;
    }

    iterator begin() { return iterator(head_->next); }
    iterator end() { return end_; }
    iterator rbegin() { return iterator(tail_->prev, true); }
    iterator rend() { return rend_; }

    // A sentinel or an empty iterator removes nothing and returns an empty iterator, which is not
    // equal to end(). Otherwise the result moves forward, even if the argument came from rbegin().
    iterator erase(iterator it) {
        ListNode* n = it.node();
        if (n == nullptr || n == head_ || n == tail_) return iterator();
        // Read before the links are cleared, so a loop can go on from the erased place.
        ListNode* next = n->next;
        n->prev->next = n->next;
        n->next->prev = n->prev;
        n->next = n->prev = nullptr;
        pool_.ReleaseObject(n);
        --count_;
        return iterator(next);
    }

    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    // Needs a non-empty list; otherwise this is the head sentinel's value.
    T& back() { return tail_->prev->value; }

private:
    iterator end_;
    iterator rend_;
    ListNode* head_ = nullptr;
    ListNode* tail_ = nullptr;
    ListNode headNode_;
    ListNode tailNode_;
    int count_ = 0;
    ObjectPool<ListNode> pool_;
};
