#pragma once
// Base of the global services: the constructor publishes the one instance, the destructor clears it.
#include <cassert>

template <typename T>
class Singleton {
public:
    // The downcast happens here, once the instance is fully built (not in the base constructor).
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
