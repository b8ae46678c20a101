#pragma once
// Base of the global services: the constructor publishes the one instance, the destructor clears it.
#include <cassert>

template <typename T>
class Singleton {
public:
    static T* GetInstance() { return s_instance; }
    static bool HasInstance() { return s_instance != nullptr; }

protected:
    Singleton() { s_instance = static_cast<T*>(this); }
    ~Singleton() {
        if (s_instance == static_cast<T*>(this)) s_instance = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline T* s_instance = nullptr;
};
