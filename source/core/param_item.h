#pragma once

#include <cstring>
#include <string>
#include <type_traits>

#include "core/object_pool.h"
#include "core/singleton.h"

// One typed parameter of a queued event. The value is 64 bytes; the type code is
// recorded but a handler reads each parameter as the type it was pushed with.
class ParamItem {
public:
    enum Type : unsigned char { TypeInt = 0, TypeUnsigned = 1, TypeFloat = 2, TypeText = 4, TypeRaw = 5 };

    ParamItem() { clear(); }

    void clear() {
        std::memset(value, 0, sizeof(value));
        type = TypeInt;
    }

    // The shared all-zero parameter that missing slots read as.
    static ParamItem* GetNil();

    operator int() const {
        int v;
        std::memcpy(&v, value, sizeof(v));
        return v;
    }
    operator float() const {
        float v;
        std::memcpy(&v, value, sizeof(v));
        return v;
    }
    operator bool() const { return (value[0] & 1) != 0; }
    operator char const*() const { return reinterpret_cast<const char*>(value); }
    // Any other small value that was pushed as a raw copy (a 2D point, an enumerator).
    template <class P>
    requires(std::is_trivially_copyable_v<P> && !std::is_arithmetic_v<P> && !std::is_pointer_v<P> &&
             sizeof(P) <= 64)
    operator P() const {
        return as<P>();
    }

    // The parameter read as P (the conversion the handler templates use).
    template <class P>
    P as() const {
        using D = std::remove_cvref_t<P>;
        if constexpr (std::is_same_v<D, bool>) {
            return (value[0] & 1) != 0;
        } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
            return (D)(float)*this;
        } else if constexpr (std::is_same_v<D, unsigned int> || std::is_same_v<D, unsigned long>) {
            unsigned int v;
            std::memcpy(&v, value, sizeof(v));
            return (D)v;
        } else if constexpr (std::is_integral_v<D>) {
            return (D)(int)*this;
        } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
            return (D) reinterpret_cast<const char*>(value);
        } else if constexpr (std::is_same_v<D, std::string>) {
            return std::string(reinterpret_cast<const char*>(value));
        } else {
            static_assert(std::is_trivially_copyable_v<D> && sizeof(D) <= 64,
                          "an event parameter is a number, a text or a small trivially copyable value");
            D v;
            std::memcpy((void*)&v, value, sizeof(D));
            return v;
        }
    }

    unsigned char value[64];
    unsigned char type;
};

// Makes parameters from the pool of ParamItem records (chunks of 128, shared store).
class ParamItemConstructor : public Singleton<ParamItemConstructor> {
public:
    ParamItemConstructor();

    ParamItem* ConstructNumber(int type, double v);
    ParamItem* ConstructString(const char* text);

    ParamItem* Construct(int v) { return ConstructNumber(0, v); }
    ParamItem* Construct(float v) { return ConstructNumber(2, v); }
    ParamItem* Construct(const char* text) { return ConstructString(text); }
    ParamItem* Construct(char* text) { return ConstructString(text); }
    ParamItem* Construct(const std::string& text) { return ConstructString(text.c_str()); }
    // Other numbers keep their meaning: integers as int or unsigned, reals as float.
    // Everything else small (bool, a 2D point, an enumerator) is copied as bytes;
    // a value over 64 bytes makes no parameter.
    template <class T>
    ParamItem* Construct(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return ConstructRaw(&v, sizeof(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            return ConstructNumber(2, (double)v);
        } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
            return ConstructNumber(1, (double)v);
        } else if constexpr (std::is_integral_v<T>) {
            return ConstructNumber(0, (double)v);
        } else {
            static_assert(std::is_trivially_copyable_v<T>, "an event parameter must be trivially copyable");
            if constexpr (sizeof(T) > 64) {
                return nullptr;
            } else {
                return ConstructRaw(&v, sizeof(v));
            }
        }
    }

    ParamItem* ConstructRaw(const void* bytes, size_t size);
    void ReleaseItem(ParamItem* p);

    ObjectPool<ParamItem>* pool() const { return pool_; }

private:
    ObjectPool<ParamItem>* pool_ = nullptr;
};
