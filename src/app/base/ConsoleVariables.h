#pragma once
// Console variables: named settings with a text value and its number, from config.cfg, the
// registered defaults and run-time writes. Names are case-sensitive.
#include "app/base/Singleton.h"

#include <map>
#include <string>

class CVariable {
public:
    CVariable(const char* name, const char* text);
    virtual ~CVariable();
    CVariable(const CVariable&) = delete;
    CVariable& operator=(const CVariable&) = delete;

    const char* GetName() const { return m_name; }
    const char* GetText() const { return m_text; }
    // Replaces the text and re-reads the number from it.
    void SetText(const char* text);

    char* m_name;
    char* m_text;
    int m_int = 0;
    // Live tuning value: some code reads and writes it directly, bypassing the manager.
    float m_value;
};

class CVariableManagerClass : public Singleton<CVariableManagerClass> {
public:
    CVariableManagerClass();
    virtual ~CVariableManagerClass();

    CVariable* Find(const char* name) const;
    // The number of the variable's current text (not its float value); 0.0 when unknown.
    double GetValue(const char* name) const;
    // The variable's text, or an empty text when unknown.
    const char* GetString(const char* name) const;
    void SetVariable(const char* name, const char* text);
    void SetFloat(const char* name, double value);
    // False (and the object left to the caller) when the name is already defined.
    bool Register(CVariable* variable);
    size_t Count() const { return m_variables.size(); }

private:
    std::map<std::string, CVariable*> m_variables;
    const char* m_empty = "";
};

// Reads config.cfg: whitespace-separated words; "setvariable <name> <value>" defines a variable,
// the first definition of a name wins, anything else is skipped. A missing file defines nothing.
class CConfigLoader {
public:
    // Returns false when the file could not be opened.
    bool LoadConfigFile(const char* path);
    // Why the file last loaded is no settings file (bytes that are not text, or words without one
    // "setvariable"); empty when it read as one. What it did set is kept either way.
    const std::string& Problem() const { return m_problem; }

private:
    std::string m_problem;
};

// Registers the defaults; a name that config.cfg already defined keeps the file's value.
void RegisterCVariable();

// The default objects, reached directly by the code that reads them as live values.
extern CVariable* g_cvTimeout;
extern CVariable* g_cvRate;
extern CVariable* g_cvForwardSpeed;
extern CVariable* g_cvBackSpeed;
extern CVariable* g_cvSideSpeed;
extern CVariable* g_cvMoveSpeedKey;

// Shorthands for the common reads through the manager; 0 when the manager does not exist.
double GetCVarValue(const char* name);
const char* GetCVarString(const char* name);
