#pragma once
// The engine's error object: building one formats the report text and sends it to the game as a
// bug report with the subject "Resource Failed!". The caller then takes its own failure path.
#include "app/base/Singleton.h"

#include <cstdint>
#include <fstream>
#include <string>

class NuvorException {
public:
    NuvorException(int32_t code, const std::string& description, const std::string& function, const std::string& file,
                   int32_t line);
    NuvorException(int32_t code, const std::string& description, const std::string& function);
    // A copy carries the fields and sends nothing.
    NuvorException(const NuvorException& other);
    NuvorException& operator=(const NuvorException&) = default;

    std::string GetFullDescription() const;

    int32_t GetLine() const { return m_line; }
    int32_t GetCode() const { return m_code; }
    const std::string& GetDescription() const { return m_description; }
    const std::string& GetFunction() const { return m_function; }
    const std::string& GetFile() const { return m_file; }

private:
    void Send() const;

    int32_t m_line = 0;
    int32_t m_code = 0;
    std::string m_description;
    std::string m_function;
    std::string m_file;
};

// The engine log. Its lines are not kept: the stream is never opened.
class NuvorEngineLog : public Singleton<NuvorEngineLog> {
public:
    NuvorEngineLog() = default;
    ~NuvorEngineLog() = default;
    void Log(const char* format, ...);

private:
    std::ofstream m_stream;
};
