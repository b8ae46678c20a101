/*
 * Formats an error into a report text and hands it to the game from within the constructors, so
 * creating the object is what reports it.
 */
#include "EngineLib/Src/render/NuvorException.h"

#include "EngineLib/Src/render/EngineCallbacks.h"

#include <cstdio>

NuvorException::NuvorException(int32_t code, const std::string& description, const std::string& function,
                               const std::string& file, int32_t line)
    : m_line(line), m_code(code), m_description(description), m_function(function), m_file(file) {
    // Runs after the member initialisers, so the text already sees the fields.
    Send();
}

NuvorException::NuvorException(int32_t code, const std::string& description, const std::string& function)
    : m_line(0), m_code(code), m_description(description), m_function(function) {
    Send();
}

// Written out so that copying, as when passing by value, does not report the same error twice.
NuvorException::NuvorException(const NuvorException& other)
    : m_line(other.m_line),
      m_code(other.m_code),
      m_description(other.m_description),
      m_function(other.m_function),
      m_file(other.m_file) {}

std::string NuvorException::GetFullDescription() const {
    std::string text =
        "An exception has been thrown!\r\n\r\n-----------------------------------\nDetails:\n"
        "-----------------------------------\r\nError #: ";
    text += std::to_string(m_code);
    text += "\r\nFunction: " + m_function;
    text += "\r\nDescription: " + m_description + ". ";
    if (m_line > 0) {
        text += "\r\nFile: " + m_file;
        text += "\r\nLine: " + std::to_string(m_line);
    }
    return text;
}

void NuvorException::Send() const {
    const std::string text = GetFullDescription();
    nuvor::ReportToGame(0, "Resource Failed!", text.c_str(), nullptr);
}

// Drops the format and its arguments.
void NuvorEngineLog::Log(const char* format, ...) {}
