#include "Launcher/PatchWorker.h"

#include "Launcher/Common/Standard/MCString.h"
#include "Launcher/Patch/PatchFormats.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

// Longest patch server address an answer may name.
constexpr size_t kAddressLimit = 255;

// A host name, an IP address (with a port) or an http/https address: nothing that could be read
// as anything else.
bool IsPlainAddress(const std::string& address) {
    if (address.empty() || address.size() > kAddressLimit) return false;
    for (unsigned char c : address) {
        if (std::isalnum(c)) continue;
        if (std::string_view("-._:/[]~%").find(char(c)) == std::string_view::npos) return false;
    }
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos) return address.find('/') == std::string::npos;
    return strncasecmp(address.c_str(), "http://", 7) == 0 || strncasecmp(address.c_str(), "https://", 8) == 0;
}

std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace

uint32_t NextPackageVersion(const std::vector<uint32_t>& versions, uint32_t localVersion) {
    for (size_t i = 0; i + 1 < versions.size(); ++i) {
        if (versions[i] == localVersion) return versions[i + 1];
        if (versions[i] > localVersion) return versions[i];
    }
    return 0;
}

bool SelectPackages(const std::vector<SManualEntry>& list, uint32_t next, std::vector<SManualEntry>& selection,
                    uint64_t& total, uint32_t& maxVersion) {
    selection.clear();
    total = 0;
    maxVersion = 0;
    auto first = std::find_if(list.begin(), list.end(),
                              [&](const SManualEntry& e) { return e.fromVersion <= next && next <= e.toVersion; });
    for (auto it = first; it != list.end(); ++it) {
        selection.push_back(*it);
        total += uint64_t(it->packageSize) + it->displaySize;
        maxVersion = std::max(maxVersion, it->toVersion);
    }
    return !selection.empty() && maxVersion != 0;
}

int ParseDownFlagAnswer(const std::string& answer, uint32_t localVersion, std::string& patchAddress) {
    patchAddress.clear();
    const std::string text = answer.substr(0, std::min(answer.find('\0'), size_t(kDownFlagBufferSize - 1)));
    const std::vector<std::string> fields = mcstr::SplitSkippingEmpty(text, '|');
    if (fields.size() < 5) return 0;
    if (fields[0] != "KAVEL") return 0;
    if (uint32_t(std::strtoul(fields[1].c_str(), nullptr, 10)) > localVersion) return 0;
    if (std::atoi(fields[2].c_str()) != 1) return 0;
    const std::string& server = fields[4];
    if (strcasecmp(server.c_str(), "DEFAULT") != 0) {
        // The address is handed to the engine as a server to connect to, nothing else.
        if (!IsPlainAddress(server)) return 0;
        patchAddress = server;
    }
    return 1;
}

std::string DownFlagUrl(const std::string& authUrl, const std::string& nation, int testClient) {
    return authUrl + "/DownFlag2.asp?nation=" + PercentEncode(nation) + "&test=" + std::to_string(testClient);
}
