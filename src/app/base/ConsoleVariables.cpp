/*
 * Keeps named settings as text together with the number parsed from it, in a map owned by the
 * manager. LoadConfigFile turns the words of a file into variables and RegisterCVariable adds the
 * defaults; both go through Register, which refuses a name already present, so whichever runs
 * first decides the value. SetVariable, by contrast, overwrites. The g_cv pointers give direct
 * access to a few defaults and are cleared when the manager that owns their objects goes away.
 */
#include "app/base/ConsoleVariables.h"

#include "app/base/DebugTrace.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Null is copied as an empty text, so the result can be passed to strlen or atof unchecked. The
// caller owns it and frees it with delete[].
char* CopyText(const char* text) {
    if (!text) text = "";
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Defaults refused because config.cfg defined the name first stay alive for their globals.
std::vector<std::unique_ptr<CVariable>>& RefusedDefaults() {
    static std::vector<std::unique_ptr<CVariable>> refused;
    return refused;
}

}  // namespace

CVariable* g_cvTimeout = nullptr;
CVariable* g_cvRate = nullptr;
CVariable* g_cvForwardSpeed = nullptr;
CVariable* g_cvBackSpeed = nullptr;
CVariable* g_cvSideSpeed = nullptr;
CVariable* g_cvMoveSpeedKey = nullptr;

CVariable::CVariable(const char* name, const char* text)
    : m_name(CopyText(name)), m_text(CopyText(text)), m_value(float(std::atof(m_text))) {}

CVariable::~CVariable() {
    delete[] m_name;
    delete[] m_text;
}

void CVariable::SetText(const char* text) {
    // The copy is made before the old buffer is freed, so text may point into this variable's own
    // m_text.
    char* copy = CopyText(text);
    delete[] m_text;
    m_text = copy;
    m_value = float(std::atof(m_text));
}

CVariableManagerClass::CVariableManagerClass() = default;

CVariableManagerClass::~CVariableManagerClass() {
    // Globals that point at variables this manager owns must not outlive them.
    for (CVariable** global : {&g_cvTimeout, &g_cvRate, &g_cvForwardSpeed, &g_cvBackSpeed, &g_cvSideSpeed,
                               &g_cvMoveSpeedKey}) {
        // Compares objects, not names: a global whose default was refused points at an object this
        // map doesn't hold, so it stays set. This must run before the deletes below, because it
        // reads m_name.
        if (*global && Find((*global)->m_name) == *global) *global = nullptr;
    }
    for (auto& [name, variable] : m_variables) delete variable;
    m_variables.clear();
}

CVariable* CVariableManagerClass::Find(const char* name) const {
    if (!name) return nullptr;
    auto it = m_variables.find(name);
    return it == m_variables.end() ? nullptr : it->second;
}

double CVariableManagerClass::GetValue(const char* name) const {
    const CVariable* v = Find(name);
    // Parses the text at each call, so a direct write to m_value doesn't show here. Text that
    // doesn't start with a number gives 0.0, the same as an unknown name.
    return v ? std::atof(v->m_text) : 0.0;
}

const char* CVariableManagerClass::GetString(const char* name) const {
    const CVariable* v = Find(name);
    // The pointer is the variable's own buffer and dangles after the next SetText on it or once
    // the variable is deleted.
    return v ? v->m_text : m_empty;
}

void CVariableManagerClass::SetVariable(const char* name, const char* text) {
    if (!name) return;
    if (CVariable* v = Find(name)) {
        v->SetText(text);
        return;
    }
    auto* v = new CVariable(name, text);
    // The map copies the name into its own key and takes ownership of the object, which the
    // manager's destructor deletes.
    m_variables.emplace(v->m_name, v);
}

void CVariableManagerClass::SetFloat(const char* name, double value) {
    char buf[64];
    // Six decimals are kept: 1.5 is stored as "1.500000", and 0.0000001 becomes "0.000000".
    std::snprintf(buf, sizeof buf, "%f", value);
    SetVariable(name, buf);
}

bool CVariableManagerClass::Register(CVariable* variable) {
    if (!variable) return false;
    if (m_variables.count(variable->m_name)) {
        NuvorTrace("Can't register variable %s, allready defined\n", variable->m_name);
        return false;
    }
    // From here the manager owns the object; on both false returns above, the caller still does.
    m_variables.emplace(variable->m_name, variable);
    return true;
}

bool CConfigLoader::LoadConfigFile(const char* path) {
    m_problem.clear();
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path ? path : "", bytes, plat::kSettingsFileLimit)) return false;
    // A settings file is text: a control byte other than the blanks says it is something else.
    for (size_t i = 0; i < bytes.size() && m_problem.empty(); ++i) {
        const uint8_t c = bytes[i];
        // Tab to carriage return (9 to 13) pass, as do bytes from 0x80 up. The loop stops at the
        // first offender: a zero byte at offset 3 reports "byte 0 at offset 3". Parsing still goes
        // on afterwards.
        if (c == 0x7F || (c < 0x20 && !(c >= '\t' && c <= '\r')))
            m_problem = "not a settings file (byte " + std::to_string(int(c)) + " at offset " + std::to_string(i) + ")";
    }
    // Lines other than blank ones and comments ("#", ";", "//"): a file of them without a single
    // setting is not a settings file either.
    size_t words = 0, settings = 0;
    for (size_t start = 0; start < bytes.size();) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        size_t first = start;
        while (first < end && (bytes[first] == ' ' || bytes[first] == '\t' || bytes[first] == '\r')) ++first;
        const bool comment = first < end && (bytes[first] == '#' || bytes[first] == ';' ||
                                             (bytes[first] == '/' && first + 1 < end && bytes[first + 1] == '/'));
        if (first < end && !comment) ++words;
        // Steps over the newline. A last line without one leaves start at size + 1, which ends the
        // loop too.
        start = end + 1;
    }
    CVariableManagerClass* mgr = CVariableManagerClass::GetInstance();
    // Words are runs of non-blank bytes, each cut into pieces of at most 1023; the walk ends at
    // the end of the bytes whatever they hold.
    size_t pos = 0;
    // Returns false only when nothing but blanks is left. An overlong run continues as the next
    // word: 1500 bytes come out as 1023 and then 477.
    auto nextWord = [&bytes, &pos](std::string& word) {
        auto blank = [](uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        while (pos < bytes.size() && blank(bytes[pos])) ++pos;
        const size_t start = pos;
        while (pos < bytes.size() && !blank(bytes[pos]) && pos - start < 1023) ++pos;
        word.assign(reinterpret_cast<const char*>(bytes.data()) + start, pos - start);
        return pos > start;
    };
    std::string word, name, value;
    while (nextWord(word)) {
        if (std::strcmp(word.c_str(), "setvariable") != 0) continue;
        // Counted before the name and value are read, so a file that breaks off right after
        // "setvariable" still passes as a settings file.
        ++settings;
        if (!nextWord(name) || !nextWord(value)) break;
        // A NUL ends a name or value as it would a C string.
        name.resize(std::strlen(name.c_str()));
        value.resize(std::strlen(value.c_str()));
        // Without a manager the words are still walked, so that the settings count and Problem()
        // come out the same.
        if (name.empty() || value.empty() || !mgr) continue;
        auto* v = new CVariable(name.c_str(), value.c_str());
        // A repeated name is refused and the new object freed: after "setvariable rate 1" and
        // "setvariable rate 2", rate stays 1.
        if (!mgr->Register(v)) delete v;
    }
    // A control byte found earlier keeps its message. An empty file, or one of comments only, has
    // words at 0 and is no problem.
    if (m_problem.empty() && words > 0 && settings == 0) m_problem = "not a settings file (no \"setvariable\" line)";
    return true;
}

void RegisterCVariable() {
    CVariableManagerClass* mgr = CVariableManagerClass::GetInstance();
    char speed[64];
    auto make = [](const char* name, const char* text) { return new CVariable(name, text); };

    CVariable* minimap = make("MINIMAP_TEST", "1");
    std::vector<CVariable*> ordered;
    // The globals are set while the objects are made, before registration, so they are non-null
    // whether or not the manager accepts the default.
    ordered.push_back(g_cvTimeout = make("timeout", "65"));
    ordered.push_back(g_cvRate = make("rate", "2500"));
    ordered.push_back(make("pushlatency", "-999"));
    ordered.push_back(make("cl_nopred", "0"));
    ordered.push_back(make("cl_nodelta", "0"));
    ordered.push_back(make("cl_upspeed", "200"));
    // Gives "600.000000". The buffer can be reused below because each CVariable copies its text.
    std::snprintf(speed, sizeof speed, "%f", 600.0);
    ordered.push_back(g_cvForwardSpeed = make("cl_forwardspeed", speed));
    std::snprintf(speed, sizeof speed, "%f", 160.0);
    ordered.push_back(g_cvBackSpeed = make("cl_backspeed", speed));
    ordered.push_back(g_cvSideSpeed = make("cl_sidespeed", speed));
    ordered.push_back(g_cvMoveSpeedKey = make("cl_movespeedkey", "1.5"));
    ordered.push_back(make("cl_yawspeed", "50"));
    ordered.push_back(make("cl_pitchspeed", "50"));
    ordered.push_back(make("cl_anglespeedkey", "0.5"));
    ordered.push_back(make("softwaremode", "0"));
    ordered.push_back(make("hardwaremode", "1"));
    ordered.push_back(make("multitexture", "0"));
    ordered.push_back(make("cameraclipenable", "1"));
    ordered.push_back(make("zfar", "11000"));
    ordered.push_back(make("xsize", "800"));
    ordered.push_back(make("ysize", "600"));
    ordered.push_back(make("hangul.fnt", "1"));
    ordered.push_back(make("english.fnt", "1"));
    CVariable* fullscreen = make("WINDOWFULLSCREEN", "1");

    auto reg = [mgr](CVariable* v) {
        // A default that wasn't taken, or that has no manager to go to, is parked for the rest of
        // the run instead of deleted, since a g_cv pointer may refer to it.
        if (!mgr || !mgr->Register(v)) RefusedDefaults().emplace_back(v);
    };
    reg(minimap);
    for (CVariable* v : ordered) reg(v);
    reg(fullscreen);
}

double GetCVarValue(const char* name) {
    CVariableManagerClass* mgr = CVariableManagerClass::GetInstance();
    return mgr ? mgr->GetValue(name) : 0.0;
}

const char* GetCVarString(const char* name) {
    CVariableManagerClass* mgr = CVariableManagerClass::GetInstance();
    return mgr ? mgr->GetString(name) : "";
}
