#pragma once
// Texts and bytes that must not stay in memory longer than needed (passwords, request blocks that
// carry them).
#include <cstddef>
#include <string>

// Overwrites bytes so that the compiler cannot drop the store.
void WipeBytes(void* bytes, size_t count);

// A secret typed by the user: kept only until the request that carries it is built, and wiped
// from memory when cleared, replaced or destroyed.
class SecretText {
public:
    SecretText() = default;
    ~SecretText() { Clear(); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    // Moving copies the text and wipes the source: a moved-from short string could keep its bytes.
    SecretText(SecretText&& other) noexcept { Take(other); }
    SecretText& operator=(SecretText&& other) noexcept {
        if (this != &other) Take(other);
        return *this;
    }

    void Set(const char* text);
    void Clear();
    const char* Get() const { return m_text.c_str(); }
    bool Empty() const { return m_text.empty(); }

private:
    void Take(SecretText& other);

    std::string m_text;
};
