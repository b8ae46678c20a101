/*
 * Gathers facts about the running Linux system and formats them as short texts.
 * ReadSystemInformation goes through the installed source, which is the built-in Linux one unless
 * SetSystemInfoSource has replaced it. The Linux source reads the kernel's text files and uname,
 * hands the raw text to the Parse functions and the numbers to the Format functions. Those helpers
 * touch no file or shared state, so they can be run on fixed strings.
 */
#include "platform/SystemInfo.h"

#include <sys/utsname.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>

namespace plat {
namespace {

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Strips one pair of matching quotes: "Debian" in double quotes becomes Debian. A lone quote or a
// mismatched pair stays as it is, and backslash escapes inside are not resolved.
std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return v;
}

class LinuxSystemInfo final : public SystemInfoSource {
public:
    // Memory figures and uname are required, and both are checked before out is touched, so a
    // false return leaves it unchanged. A missing os-release is tolerated: the long name is then
    // the kernel part alone.
    bool Read(SystemInformation& out) override {
        std::string text;
        if (!ReadText("/proc/meminfo", text)) return false;
        MemInfo mem = ParseMemInfo(text);
        if (!mem.valid) return false;
        utsname u{};
        if (::uname(&u) != 0) return false;

        std::string osName;
        // The second path is tried only when the first cannot be opened. ReadText replaces the
        // whole string, so nothing of the meminfo text is left in it.
        if (ReadText("/etc/os-release", text) || ReadText("/usr/lib/os-release", text)) osName = ParseOsReleaseName(text);
        std::string kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
        out.osLongName = osName.empty() ? kernel : osName + ", " + kernel;
        out.physicalMemoryBytes = mem.totalBytes;
        out.physicalMemoryText = FormatPhysicalMemory(mem.totalBytes);
        out.pageFileText = FormatPageFile(mem.swapTotalBytes, mem.swapFreeBytes);
        out.majorVersion = ParseMajorVersion(u.release);
        out.displayMemoryTexts = DisplayMemories();
        return true;
    }

private:
    // Video memory as the kernel's display drivers report it; devices that do not say are "n/a".
    static std::vector<std::string> DisplayMemories() {
        std::vector<std::string> texts;
        DIR* d = ::opendir("/sys/class/drm");
        if (!d) return {"n/a"};
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            // Entries such as card0-HDMI-A-1 are connectors of a card, so a dash rules a name out
            // and each card is counted once.
            if (name.rfind("card", 0) != 0 || name.find('-') != std::string::npos) continue;
            std::string text;
            if (ReadText("/sys/class/drm/" + name + "/device/mem_info_vram_total", text))
                texts.push_back(FormatDisplayMemory(std::strtoull(text.c_str(), nullptr, 10)));
            else
                texts.push_back("n/a");
        }
        ::closedir(d);
        if (texts.empty()) texts.push_back("n/a");
        return texts;
    }
};

LinuxSystemInfo g_linux;
// The pointer is borrowed, so an installed source has to outlive its use here.
std::atomic<SystemInfoSource*> g_source{&g_linux};

}  // namespace

SystemInfoSource* SetSystemInfoSource(SystemInfoSource* source) {
    return g_source.exchange(source ? source : &g_linux);
}

bool ReadSystemInformation(SystemInformation& out) { return g_source.load()->Read(out); }

MemInfo ParseMemInfo(const std::string& text) {
    MemInfo m;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        std::istringstream rest(line.substr(colon + 1));
        uint64_t value = 0;
        std::string unit;
        if (!(rest >> value)) continue;
        rest >> unit;
        // The unit decides the scale: "MemTotal: 2048 kB" gives 2,097,152, while a number without
        // a unit is taken as it stands.
        uint64_t bytes = unit == "kB" ? value * 1024ull : value;
        if (key == "MemTotal") {
            m.totalBytes = bytes;
            m.valid = true;
        } else if (key == "SwapTotal") {
            m.swapTotalBytes = bytes;
        } else if (key == "SwapFree") {
            m.swapFreeBytes = bytes;
        }
    }
    return m;
}

std::string ParseOsReleaseName(const std::string& text) {
    std::string pretty, name, version;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        // An empty line has no '=', so the first test also keeps line[0] from being read on it.
        if (eq == std::string::npos || line[0] == '#') continue;
        std::string key = line.substr(0, eq), value = Unquote(line.substr(eq + 1));
        if (key == "PRETTY_NAME") pretty = value;
        else if (key == "NAME") name = value;
        else if (key == "VERSION") version = value;
    }
    if (!pretty.empty()) return pretty;
    if (name.empty()) return {};
    return version.empty() ? name : name + " " + version;
}

// The bound is tested before each digit is added, so the result stays below 1,000,000 and cannot
// overflow, however long the digit run is.
int ParseMajorVersion(const std::string& release) {
    int v = 0;
    size_t i = 0;
    while (i < release.size() && release[i] >= '0' && release[i] <= '9' && v < 100000) v = v * 10 + (release[i++] - '0');
    return v;
}

std::string FormatPhysicalMemory(uint64_t bytes) {
    return std::to_string(bytes / (1024ull * 1024ull)) + "MB RAM";
}

std::string FormatPageFile(uint64_t total, uint64_t freeBytes) {
    // Without this clamp the unsigned subtraction below would wrap to a huge used figure.
    if (freeBytes > total) freeBytes = total;
    const uint64_t mb = 1024ull * 1024ull;
    // Each part is rounded down separately: 3 MB in all with 1.5 MB free prints 1MB used and 1MB
    // available.
    return std::to_string((total - freeBytes) / mb) + "MB used, " + std::to_string(freeBytes / mb) + "MB available";
}

std::string FormatDisplayMemory(uint64_t bytes) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return buf;
}

}  // namespace plat
