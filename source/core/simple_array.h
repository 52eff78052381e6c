#pragma once

#include <cstring>

// An array of pointer-sized elements that grows in blocks of 16. It never moves an
// element once stored and never gives storage back: erase and pop_back only lower
// the size. Holds the singleton registry and each event's handler list.
template <class T>
class SimpleArray {
public:
    explicit SimpleArray(int n = 0) { alloc(n ? n : 16); }
    ~SimpleArray() { clear(); }
    SimpleArray(const SimpleArray&) = delete;
    SimpleArray& operator=(const SimpleArray&) = delete;

    // Makes room for n elements; when more blocks are needed the array is emptied
    // first and comes back with n zeroed places.
    void alloc(int n) {
        if (n < 1) n = 1;
        int needed = (n - 1) / 16 + 1;
        if (blockCount_ >= needed) return;
        clear();
        blocks_ = new T*[needed];
        for (int i = 0; i < needed; ++i) blocks_[i] = newBlock();
        blockCount_ = needed;
        size_ = 0;
    }

    void push_back(const T& v) {
        int b = size_ >> 4;
        if (b >= blockCount_) {
            T** grown = new T*[blockCount_ + 2];
            for (int i = 0; i < blockCount_; ++i) grown[i] = blocks_[i];
            grown[blockCount_] = newBlock();
            grown[blockCount_ + 1] = newBlock();
            delete[] blocks_;
            blocks_ = grown;
            blockCount_ += 2;
        }
        (*this)[size_] = v;
        ++size_;
    }

    T& operator[](int i) { return blocks_[i >> 4][i & 15]; }
    const T& operator[](int i) const { return blocks_[i >> 4][i & 15]; }

    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int blockCount() const { return blockCount_; }
    int blockSize() const { return blockSize_; }

    void erase(int pos) {
        if (pos < 0 || pos >= size_) return;
        for (int i = pos; i + 1 < size_; ++i) (*this)[i] = (*this)[i + 1];
        --size_;
    }

    void pop_back() {
        if (size_ > 0) --size_;
    }

    void clear() {
        for (int i = 0; i < blockCount_; ++i) delete[] blocks_[i];
        delete[] blocks_;
        blocks_ = nullptr;
        blockCount_ = 0;
        size_ = 0;
    }

private:
    static T* newBlock() {
        T* block = new T[16];
        for (int i = 0; i < 16; ++i) block[i] = T();
        return block;
    }

    T** blocks_ = nullptr;
    int blockCount_ = 0;
    int blockSize_ = 16;
    int size_ = 0;
};
