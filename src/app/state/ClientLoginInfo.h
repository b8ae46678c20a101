#pragma once
// The one record of start-up and login settings, and the client command line that fills it.
#include "app/ServerItem.h"
#include "utility/SecretText.h"

#include <cstdint>
#include <string>

class CClientLoginInfo {
public:
    std::string LoginAddress;
    int ServerListMode = 0;  // below 1: the ordinary server list; 1 or more: all servers
    int ShowMovie = 0;       // 1: the character-creation screen may play its movie
    bool UseSecureLogin = false;
    bool TokenLogin = false;
    std::string ClientVersion;  // "%u,%u,%u,%u"
    std::string NationCode;
    int TestClient = 0;

    // Login values of the login flow: written by the logins and the server choice, read by the gate
    // login; a later login overwrites them.
    std::string LoginId;            // the account name
    SecretText LoginPassword;       // wiped once the account login request is built
    SecretText LoginSecondText;     // the login window's second field, wiped once sent
    std::string LoginKey;           // session key of the login answer; never logged or shown
    int32_t AccountNo = 0;
    CServerItem ChosenServer;       // the chosen server-list entry
    uint8_t GateLoginFlag = 0;      // from the gate login's answer
    int32_t Link3LoginMark = 0;     // from the account link's authentication answer
    int32_t ServerEntryValue = 0;
    int32_t EnterGateValue = 0;     // from the account link's enter-gate notice
    // Set when the restart request 0x181E is packed: the next gate frame keeps the connection.
    bool BackToCharacterChoice = false;
    std::string ServiceTag;         // the third field of the web login's answer
    int32_t LastWorldNo = 0;        // the world of the last server choice; 0 after a web login
};

extern CClientLoginInfo ClientLoginInfo;
// True while the client is in the game world: set when the game frame enters the world, cleared
// when the game frame is torn down.
extern bool g_InGameWorld;

// The two built-in login addresses: the one the keyword selects, and the unencrypted endpoint that
// switches the secure login off. Taken from KAVEL_LOGIN_DEFAULT_ADDRESS and KAVEL_LOGIN_PLAIN_ADDRESS
// when set, otherwise from the defaults below.
struct LoginAddressSettings {
    std::string keywordAddress;
    std::string plainAddress;
    static LoginAddressSettings FromEnvironment();
};
inline constexpr const char* kDefaultKeywordLoginAddress = "http://127.0.0.1:8080/kavel";
inline constexpr const char* kDefaultPlainLoginAddress = "http://127.0.0.1/login";

// Where login requests may go: the console variable "LoginAllowedHosts", a comma-separated list
// of hosts; a host written plainly allows https only, one written "http://host" allows http too.
// Without the setting, the hosts of the two built-in addresses with their own schemes.
inline constexpr const char* kLoginAllowedHostsVariable = "LoginAllowedHosts";
// A PEM file the login service's certificate is checked against (unset: the system's trusted
// certificates).
inline constexpr const char* kLoginCaFileVariable = "LoginCaFile";
// The web pages the login flow opens: the game's home page, the security help page, a notice page,
// the portal's login page; and the address of the fixed-values login (its scheme included).
inline constexpr const char* kLoginHomePageVariable = "LoginHomePage";
inline constexpr const char* kLoginSecurityHelpPageVariable = "LoginSecurityHelpPage";
inline constexpr const char* kLoginNoticePageVariable = "LoginNoticePage";
inline constexpr const char* kLoginPortalPageVariable = "LoginPortalPage";
inline constexpr const char* kFixedLoginAddressVariable = "FixedLoginAddress";
// The item mall's secure site (https only); the mall's login page is opened on it.
inline constexpr const char* kMallPageVariable = "MallPage";
// The command line's one argument (login address, movie flag, nation code, mode) taken from the
// settings when the client is started without one: a development server writes it there.
inline constexpr const char* kLoginAddressVariable = "LoginAddress";
std::string LoginAllowedHosts(const LoginAddressSettings& addresses);
// Empty when the address may be used for login requests, else why not (a file: address, another
// scheme, a host that is not allowed, http to a host allowed for https only).
std::string CheckLoginAddress(const std::string& address, const std::string& allowedHosts);

enum class CommandLineResult { Accepted, InvalidNation };

// Applies the client's first command-line argument (null when there is none) to the record, whose
// NationCode must already hold the build's nation. InvalidNation when field 3 names another nation.
CommandLineResult ParseClientCommandLine(const char* argument, CClientLoginInfo& info,
                                         const LoginAddressSettings& addresses);
