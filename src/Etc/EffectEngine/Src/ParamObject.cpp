/*
 * Lets effect objects be read and written by parameter name, with values as text. An object holds
 * just a dictionary name; SetParameter and GetParameter look that name up in the process-wide
 * registry, then find the command for the parameter and let it work on the object.
 * CreateParamDictionary therefore has to come first, and its result tells the first object of a
 * name to fill the dictionary. The helpers at the end convert values to and from text.
 */
#include "Etc/EffectEngine/Src/ParamObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>

void CParamDictionary::AddParameter(const SParamDef& def, const CParamCommand* command) {
    m_defs.push_back(def);
    // The pointer is stored as it is and not freed here, so the command has to outlive the
    // dictionary.
    m_commands[def.name] = command;
}

const CParamCommand* CParamDictionary::GetCommand(const std::string& name) const {
    auto it = m_commands.find(name);
    return it == m_commands.end() ? nullptr : it->second;
}

std::map<std::string, CParamDictionary>& ParamDictionaryRegistry() {
    static std::map<std::string, CParamDictionary> registry;
    return registry;
}

bool CParamObject::CreateParamDictionary(const std::string& name) {
    m_dictionaryName = name;
    // emplace leaves an existing dictionary untouched and reports false, so a second object of the
    // name does not add the parameters again.
    return ParamDictionaryRegistry().emplace(name, CParamDictionary()).second;
}

CParamDictionary* CParamObject::GetParamDictionary() const {
    auto& registry = ParamDictionaryRegistry();
    auto it = registry.find(m_dictionaryName);
    return it == registry.end() ? nullptr : &it->second;
}

bool CParamObject::SetParameter(const std::string& name, const std::string& value) {
    const CParamDictionary* dictionary = GetParamDictionary();
    const CParamCommand* command = dictionary ? dictionary->GetCommand(name) : nullptr;
    if (!command) return false;
    command->DoSet(this, value);
    return true;
}

std::string CParamObject::GetParameter(const std::string& name) const {
    const CParamDictionary* dictionary = GetParamDictionary();
    const CParamCommand* command = dictionary ? dictionary->GetCommand(name) : nullptr;
    return command ? command->DoGet(this) : std::string();
}

void CParamObject::CopyParametersTo(CParamObject* destination) const {
    const CParamDictionary* dictionary = GetParamDictionary();
    if (!dictionary || !destination) return;
    // Values pass through text, so a float written by RealToText arrives with six digits.
    for (const SParamDef& def : dictionary->GetParameters()) destination->SetParameter(def.name, GetParameter(def.name));
}

std::string RealToText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string VectorToText(const gfx::Vector3& v) {
    std::ostringstream out;
    out << v.x << ' ' << v.y << ' ' << v.z;
    return out.str();
}

gfx::Vector3 TextToVector(const std::string& text) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\t\n ", pos);
        const size_t stop = end == std::string::npos ? text.size() : end;
        // Skips the empty pieces between neighbouring separators, so "0  -100 0" still counts as
        // three numbers.
        if (stop > pos) parts.push_back(text.substr(pos, stop - pos));
        pos = stop + 1;
    }
    if (parts.size() != 3) return {};
    return {float(std::atof(parts[0].c_str())), float(std::atof(parts[1].c_str())), float(std::atof(parts[2].c_str()))};
}

int TextToInt(const std::string& text) {
    // The runtime's rule, held in range (a long run of digits must not overflow).
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
