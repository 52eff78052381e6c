#pragma once

#include <cstddef>
#include <new>

#include "core/singleton.h"

// Node store shared by the pools: each node carries one chunk of a pool and links
// it into that pool's chunk list. The singleton store has 32768 nodes; a pool made
// without the shared flag gets a private store of 1024.
class AddressSlot : public Singleton<AddressSlot> {
public:
    struct Node {
        void* payload = nullptr;
        Node* next = nullptr;
        Node* prev = nullptr;
        Node* nextFree = nullptr;
    };

    explicit AddressSlot(long n = 32768) : capacity_((int)n), freeCount_((int)n) {
        nodes_ = new Node[capacity_];
        for (int i = 0; i < capacity_; ++i) nodes_[i].nextFree = i + 1 < capacity_ ? &nodes_[i + 1] : nullptr;
        freeHead_ = capacity_ > 0 ? &nodes_[0] : nullptr;
    }
    ~AddressSlot() { delete[] nodes_; }
    AddressSlot(const AddressSlot&) = delete;
    AddressSlot& operator=(const AddressSlot&) = delete;

    Node* GetObject() {
        if (freeCount_ == 0 || freeHead_ == nullptr) return nullptr;
        Node* n = freeHead_;
        freeHead_ = n->nextFree;
        --freeCount_;
        *n = Node();
        return n;
    }

    // Nodes of another store (or any other pointer) are ignored.
    void ReleaseObject(Node* node) {
        if (node == nullptr || node < nodes_ || node >= nodes_ + capacity_) return;
        node->payload = nullptr;
        node->next = node->prev = nullptr;
        node->nextFree = freeHead_;
        freeHead_ = node;
        ++freeCount_;
    }

    int capacity() const { return capacity_; }
    int freeCount() const { return freeCount_; }

private:
    int capacity_;
    int freeCount_;
    Node* freeHead_ = nullptr;
    Node* nodes_ = nullptr;
};

// One chunk of records. A record is its owning node, the next free record, then
// the object; the chunk (through the node) is found from the object's address.
template <class T>
class ObjectArray {
public:
    struct Record {
        AddressSlot::Node* owner;
        Record* nextFree;
        alignas(T) unsigned char storage[sizeof(T)];
    };

    ObjectArray(long n, void* node) : capacity_((int)n), freeCount_((int)n) {
        records_ = static_cast<Record*>(::operator new(sizeof(Record) * (size_t)capacity_));
        for (int i = 0; i < capacity_; ++i) {
            Record& r = records_[i];
            r.owner = static_cast<AddressSlot::Node*>(node);
            r.nextFree = i + 1 < capacity_ ? &records_[i + 1] : nullptr;
            new (r.storage) T();  // value-initialised: all zero the first time out
        }
        freeHead_ = capacity_ > 0 ? &records_[0] : nullptr;
    }
    ~ObjectArray() {
        for (int i = 0; i < capacity_; ++i) objectOf(&records_[i])->~T();
        ::operator delete(records_);
    }
    ObjectArray(const ObjectArray&) = delete;
    ObjectArray& operator=(const ObjectArray&) = delete;

    T* GetObject() {
        if (freeHead_ == nullptr) return nullptr;
        Record* r = freeHead_;
        freeHead_ = r->nextFree;
        r->nextFree = nullptr;
        --freeCount_;
        return objectOf(r);
    }
    void ReleaseObject(Record* r) {
        r->nextFree = freeHead_;
        freeHead_ = r;
        ++freeCount_;
    }
    int HasFreeObject() const { return freeCount_; }
    bool IsEmpty() const { return freeCount_ == capacity_; }
    int capacity() const { return capacity_; }

    static T* objectOf(Record* r) { return std::launder(reinterpret_cast<T*>(r->storage)); }
    static Record* recordOf(T* object) {
        return reinterpret_cast<Record*>(reinterpret_cast<unsigned char*>(object) -
                                         offsetof(Record, storage));
    }

private:
    int capacity_;
    int freeCount_;
    Record* freeHead_ = nullptr;
    Record* records_ = nullptr;
};

// A pool of records of T in chunks. Records are constructed once, when their chunk
// is made; a record handed out again keeps what its last user left in it, so
// every taker sets what it uses.
template <class T>
class ObjectPool : public Singleton<ObjectPool<T>> {
public:
    using Node = AddressSlot::Node;
    using Chunk = ObjectArray<T>;

    // The shared store is made first, so a teardown (last made first) frees every pool
    // before the store its chunks are linked in.
    ObjectPool() { AddressSlot::GetSingleton(); }
    virtual ~ObjectPool() { Destroy(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // First call wins; later calls change nothing. False when the store has no
    // nodes left for the sentinels and the first chunk.
    bool Init(long chunkSize, bool grow, bool shared) {
        if (initialised_) return true;
        if (chunkSize < 1) chunkSize = 1;
        AddressSlot* store = shared ? AddressSlot::GetSingleton() : new AddressSlot(1024);
        Node* h = store->GetObject();
        Node* t = store->GetObject();
        Node* c = store->GetObject();
        if (h == nullptr || t == nullptr || c == nullptr) {
            store->ReleaseObject(h);
            store->ReleaseObject(t);
            store->ReleaseObject(c);
            if (!shared) delete store;
            return false;
        }
        store_ = store;
        sharedStore_ = shared;
        grow_ = grow;
        chunkSize_ = (int)chunkSize;
        head_ = h;
        tail_ = t;
        c->payload = new Chunk(chunkSize_, c);
        head_->next = c;
        c->prev = head_;
        c->next = tail_;
        tail_->prev = c;
        freeCount_ = chunkSize_;
        initialised_ = true;
        return true;
    }

    // A record, or null when every chunk is full and the pool may not grow (or the
    // store is out of nodes, or the pool was never initialised).
    T* GetObject() {
        if (!initialised_) return nullptr;
        for (Node* n = head_->next; n != tail_; n = n->next) {
            Chunk* chunk = static_cast<Chunk*>(n->payload);
            if (chunk->HasFreeObject() > 0) {
                if (chunk->HasFreeObject() >= 2 && n != head_->next) moveToFront(n);
                --freeCount_;
                return chunk->GetObject();
            }
        }
        if (!grow_) return nullptr;
        Node* n = store_->GetObject();
        if (n == nullptr) return nullptr;
        Chunk* chunk = new Chunk(chunkSize_, n);
        n->payload = chunk;
        linkFront(n);
        freeCount_ += chunkSize_ - 1;
        return chunk->GetObject();
    }

    // Gives the record back; p becomes null. Null and foreign records are ignored.
    void ReleaseObject(T*& p) {
        if (p == nullptr || !initialised_) return;
        typename Chunk::Record* r = Chunk::recordOf(p);
        Node* n = r->owner;
        if (n == nullptr || n->payload == nullptr) return;
        Chunk* chunk = static_cast<Chunk*>(n->payload);
        chunk->ReleaseObject(r);
        p = nullptr;
        ++freeCount_;
        if (chunk->HasFreeObject() >= 2) {
            if (n != head_->next) moveToFront(n);
        } else if (chunk->IsEmpty() && freeCount_ > 2 * chunkSize_) {
            unlink(n);
            delete chunk;
            store_->ReleaseObject(n);
            freeCount_ -= chunkSize_;
        }
    }

    void Destroy() {
        if (!initialised_) return;
        Node* n = head_->next;
        while (n != tail_) {
            Node* next = n->next;
            delete static_cast<Chunk*>(n->payload);
            store_->ReleaseObject(n);
            n = next;
        }
        store_->ReleaseObject(head_);
        store_->ReleaseObject(tail_);
        if (!sharedStore_) delete store_;
        store_ = nullptr;
        head_ = tail_ = nullptr;
        freeCount_ = 0;
        initialised_ = false;
    }

    bool isInitialised() const { return initialised_; }
    int freeCount() const { return freeCount_; }
    int chunkSize() const { return chunkSize_; }
    int chunkCount() const {
        int count = 0;
        if (initialised_)
            for (Node* n = head_->next; n != tail_; n = n->next) ++count;
        return count;
    }

private:
    void unlink(Node* n) {
        n->prev->next = n->next;
        n->next->prev = n->prev;
        n->next = n->prev = nullptr;
    }
    void linkFront(Node* n) {
        n->next = head_->next;
        n->prev = head_;
        head_->next->prev = n;
        head_->next = n;
    }
    void moveToFront(Node* n) {
        unlink(n);
        linkFront(n);
    }

    bool grow_ = false;
    int chunkSize_ = 0;
    int freeCount_ = 0;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    AddressSlot* store_ = nullptr;
    bool sharedStore_ = false;
    bool initialised_ = false;
};
