#pragma once
// A failed step of the patch engine. The module that throws it catches it in the same operation,
// cleans up and returns false; the message says where and what failed.
#include <exception>
#include <string>

class MCException : public std::exception {
public:
    MCException(int code, std::string message) : m_code(code), m_message(std::move(message)) {}

    int GetCode() const { return m_code; }
    const std::string& GetMessage() const { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

    // "<file>:<line> failed to <step>\n=><detail>\n" (the file without its folders).
    static MCException Failed(const char* file, int line, const char* step, const std::string& detail);

private:
    int m_code;
    std::string m_message;
};

// Throws the failure of a step unless it holds: MC_VERIFY(file.Write(p, n, 1), path).
#define MC_VERIFY(step, detail)                                                   \
    do {                                                                          \
        if (!(step)) throw MCException::Failed(__FILE__, __LINE__, #step, (detail)); \
    } while (0)

// Throws a failure that is not the result of one call: MC_FAIL("read the list", "bad count").
#define MC_FAIL(step, detail) throw MCException::Failed(__FILE__, __LINE__, (step), (detail))
