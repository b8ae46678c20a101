#pragma once
// Base of the global services: the constructor publishes the one instance, the destructor clears it.
// The base pointer is kept and turned into T* only when asked for, once T is fully built: a cast to
// T* inside the base's constructor or destructor would name an object that is not (or no longer) a T.
#include <cassert>

template <typename T>
class Singleton {
public:
    static T* GetInstance() { return s_instance ? static_cast<T*>(s_instance) : nullptr; }
    static bool HasInstance() { return s_instance != nullptr; }

protected:
    Singleton() { s_instance = this; }
    ~Singleton() {
        if (s_instance == this) s_instance = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline Singleton* s_instance = nullptr;
};
