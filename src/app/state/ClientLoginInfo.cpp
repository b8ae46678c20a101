/*
 * Holds the global login record and decides where a login may go. The command line is cut at '&'
 * into fields that fill the record, while the two built-in addresses come from the environment or
 * the defaults. A LoginAddressSettings value feeds both the parser, which compares the given
 * address with it, and the default host list that CheckLoginAddress can search.
 */
#include "app/state/ClientLoginInfo.h"

#include "app/base/ConsoleVariables.h"
#include "platform/Http.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

CClientLoginInfo ClientLoginInfo;
bool g_InGameWorld = false;

LoginAddressSettings LoginAddressSettings::FromEnvironment() {
    LoginAddressSettings s{kDefaultKeywordLoginAddress, kDefaultPlainLoginAddress};
    // An unset or empty variable keeps the default.
    if (const char* v = std::getenv("KAVEL_LOGIN_DEFAULT_ADDRESS"); v && *v) s.keywordAddress = v;
    if (const char* v = std::getenv("KAVEL_LOGIN_PLAIN_ADDRESS"); v && *v) s.plainAddress = v;
    return s;
}

std::string LoginAllowedHosts(const LoginAddressSettings& addresses) {
    // A setting that is not empty replaces the built-in hosts entirely.
    const char* setting = GetCVarString(kLoginAllowedHostsVariable);
    if (setting && *setting) return setting;
    std::string list;
    for (const std::string& address : {addresses.keywordAddress, addresses.plainAddress}) {
        std::string scheme, host;
        if (!plat::SplitAddress(address, scheme, host)) continue;
        if (!list.empty()) list += ',';
        list += scheme == "http" ? "http://" + host : host;
    }
    return list;
}

std::string CheckLoginAddress(const std::string& address, const std::string& allowedHosts) {
    std::string scheme, host;
    const bool split = plat::SplitAddress(address, scheme, host);
    // Tested before the split result, so an address whose scheme was filled in gets this message
    // even when the split failed.
    if (!scheme.empty() && scheme != "http" && scheme != "https") return "only http and https addresses are allowed";
    if (!split) return "not a web address with a host";
    size_t pos = 0;
    // The first entry naming the host decides, so later ones for it are not read. Running to pos
    // == size() gives an empty list one empty entry, which is skipped.
    while (pos <= allowedHosts.size()) {
        size_t comma = allowedHosts.find(',', pos);
        if (comma == std::string::npos) comma = allowedHosts.size();
        std::string entry = allowedHosts.substr(pos, comma - pos);
        pos = comma + 1;
        bool plainToo = false;
        if (strncasecmp(entry.c_str(), "http://", 7) == 0) {
            entry.erase(0, 7);
            plainToo = true;
        } else if (strncasecmp(entry.c_str(), "https://", 8) == 0) {
            entry.erase(0, 8);
        }
        while (!entry.empty() && entry.back() == '/') entry.pop_back();
        if (entry.empty() || strcasecmp(entry.c_str(), host.c_str()) != 0) continue;
        if (scheme == "http" && !plainToo) {
            // Name the setting and the address to use instead.
            const std::string secure = "https" + address.substr(address.find(':'));
            return "the host " + host + " is allowed over https only by " + kLoginAllowedHostsVariable + ": use " +
                   secure + ", or write http://" + host + " in " + kLoginAllowedHostsVariable + " to allow http";
        }
        return {};
    }
    return "the host " + host + " is not in " + kLoginAllowedHostsVariable;
}

CommandLineResult ParseClientCommandLine(const char* argument, CClientLoginInfo& info,
                                         const LoginAddressSettings& addresses) {
    if (!argument) return CommandLineResult::Accepted;

    // The argument is held in a 1024-byte buffer: longer ones are cut.
    std::string buffer(argument, strnlen(argument, 1023));
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos <= buffer.size()) {
        size_t amp = buffer.find('&', pos);
        if (amp == std::string::npos) amp = buffer.size();
        // Empty fields are dropped and the later ones move up: "a&&KR" gives two fields, and KR is
        // then read as the movie flag.
        if (amp > pos) fields.push_back(buffer.substr(pos, amp - pos));
        pos = amp + 1;
    }

    if (fields.empty()) {
        info.LoginAddress.clear();
    } else {
        const std::string& first = fields[0];
        if (first.size() < 128) {
            if (strcasecmp(first.c_str(), "tovemarsk") == 0) {
                info.LoginAddress = addresses.keywordAddress;
                info.ShowMovie = 0;
                info.ServerListMode = 1;
            } else {
                info.LoginAddress = first;
                if (!info.LoginAddress.empty() && info.LoginAddress.back() == '/') info.LoginAddress.pop_back();
            }
        }
        // Exact comparison, made after one closing slash is taken off a written-out address.
        info.UseSecureLogin = info.LoginAddress != addresses.plainAddress;
    }

    if (fields.size() >= 2) {
        info.ShowMovie = std::atoi(fields[1].c_str());
        const std::string nation = fields.size() >= 3 ? fields[2] : std::string("KR");
        // A refusal here leaves the address and ShowMovie already written to the record.
        if (strcasecmp(nation.c_str(), info.NationCode.c_str()) != 0) return CommandLineResult::InvalidNation;
        if (fields.size() >= 4) {
            // No field is empty, so [0] exists. With NationCode "KR", "x&1&KR&w&2" gives token
            // login and list mode 2; "x&1&KR&2" gives mode 2 and leaves TokenLogin as it was.
            const char c = fields[3][0];
            if (c == 'w' || c == 'd' || c == 'o' || c == 'g') {
                info.TokenLogin = true;
                if (fields.size() >= 5) info.ServerListMode = std::atoi(fields[4].c_str());
            } else {
                info.ServerListMode = std::atoi(fields[3].c_str());
            }
        }
    }

    if (!info.TokenLogin && info.ServerListMode == 0) info.TokenLogin = true;
    // Comes last so that the plain address wins over both ways of turning token login on.
    if (!info.UseSecureLogin) info.TokenLogin = false;
    return CommandLineResult::Accepted;
}
