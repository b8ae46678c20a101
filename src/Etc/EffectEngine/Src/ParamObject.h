#pragma once
// Named parameters of effect objects: each class publishes a dictionary of parameter definitions
// and the commands that read and write each value as text. Dictionaries live for the whole run in
// one registry by class name; objects keep only the name. Main thread only.
#include "platform/gfx/Math.h"

#include <map>
#include <string>
#include <vector>

class CParamObject;

struct SParamDef {
    std::string name;
    std::string description;
    int type = 0;
};

class CParamCommand {
public:
    virtual ~CParamCommand() = default;
    virtual std::string DoGet(const CParamObject* target) const = 0;
    virtual void DoSet(CParamObject* target, const std::string& value) const = 0;
};

class CParamDictionary {
public:
    void AddParameter(const SParamDef& def, const CParamCommand* command);
    const CParamCommand* GetCommand(const std::string& name) const;
    const std::vector<SParamDef>& GetParameters() const { return m_defs; }

private:
    std::vector<SParamDef> m_defs;
    std::map<std::string, const CParamCommand*> m_commands;
};

// The process-wide dictionaries by name.
std::map<std::string, CParamDictionary>& ParamDictionaryRegistry();

class CParamObject {
public:
    virtual ~CParamObject() = default;
    virtual bool SetParameter(const std::string& name, const std::string& value);
    virtual std::string GetParameter(const std::string& name) const;
    virtual void CopyParametersTo(CParamObject* destination) const;

    // Names the object's dictionary; true when it was made now (the caller then adds its parameters).
    bool CreateParamDictionary(const std::string& name);
    CParamDictionary* GetParamDictionary() const;
    const std::string& GetDictionaryName() const { return m_dictionaryName; }

private:
    std::string m_dictionaryName;
};

// Text forms of values: floats as a default output stream writes them (six significant digits).
std::string RealToText(float value);
std::string VectorToText(const gfx::Vector3& v);
// Exactly three blank-, tab- or newline-separated numbers; anything else gives the zero vector.
gfx::Vector3 TextToVector(const std::string& text);
int TextToInt(const std::string& text);
