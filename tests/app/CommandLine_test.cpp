/*
 * Checks how the client's start argument becomes a login record, and which login addresses are
 * accepted. A table of cases runs ParseClientCommandLine on a fresh record and compares its result
 * and the fields it filled in; two separate tests cover the empty argument and the 1023-byte
 * limit. The last tests give CheckLoginAddress a host list, written out or built by
 * LoginAllowedHosts, and take an empty answer as acceptance and a text as refusal.
 */
#include "app/state/ClientLoginInfo.h"

#include <gtest/gtest.h>

namespace {

// The keyword rows of the table expect the first address. Rows whose address equals the second
// one, after a trailing slash is cut, expect neither secure login nor a token.
const LoginAddressSettings kAddresses{"http://127.0.0.1:8080/kavel", "http://127.0.0.1/login"};

// The rows fill this struct by position, so a new or moved member shifts the values of the whole
// table.
struct Case {
    const char* name;
    const char* argument;  // null: no argument
    CommandLineResult result;
    const char* loginAddress;
    int showMovie, serverListMode;
    bool secure, token;
};

class CommandLineTable : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTable, FillsTheLoginRecord) {
    const Case& c = GetParam();
    CClientLoginInfo info;
    // The nation field must match this code whatever its case: "jp" passes and "US" is refused.
    // With two fields the nation is still checked and fails, while an address alone skips the
    // check.
    info.NationCode = "JP";
    EXPECT_EQ(ParseClientCommandLine(c.argument, info, kAddresses), c.result);
    // A refused argument is compared by its result alone; the other columns of such a row are not
    // read.
    if (c.result != CommandLineResult::Accepted) return;
    EXPECT_EQ(info.LoginAddress, c.loginAddress);
    EXPECT_EQ(info.ShowMovie, c.showMovie);
    EXPECT_EQ(info.ServerListMode, c.serverListMode);
    EXPECT_EQ(info.UseSecureLogin, c.secure);
    EXPECT_EQ(info.TokenLogin, c.token);
}

// Case holds bare pointers into the strings below, so they live at namespace scope; temporaries
// would be gone before the tests run.
const std::string kLong128(128, 'a');
const std::string kLong127(127, 'b');
const std::string kLongArg = kLong128 + "&0&JP";
const std::string kArg127 = kLong127 + "&0&JP";

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTable,
    testing::Values(
        Case{"NoArgument", nullptr, CommandLineResult::Accepted, "", 0, 0, false, false},
        Case{"TrailingSlashCutShowMovieOne", "https://login.example/&1&JP", CommandLineResult::Accepted,
             "https://login.example", 1, 0, true, true},
        Case{"OnlyOneSlashCut", "http://a//&0&JP", CommandLineResult::Accepted, "http://a/", 0, 0, true, true},
        Case{"LowerCaseNation", "http://a/&0&jp", CommandLineResult::Accepted, "http://a", 0, 0, true, true},
        Case{"OtherNation", "http://a/&0&US", CommandLineResult::InvalidNation, "", 0, 0, false, false},
        Case{"TwoFieldsDefaultKR", "http://a/&0", CommandLineResult::InvalidNation, "", 0, 0, false, false},
        Case{"AddressAloneNoNationCheck", "http://a/", CommandLineResult::Accepted, "http://a", 0, 0, true, true},
        Case{"TokenLetterThenMode", "http://a&0&JP&w&3", CommandLineResult::Accepted, "http://a", 0, 3, true, true},
        Case{"TokenLetterD", "http://a&0&JP&d", CommandLineResult::Accepted, "http://a", 0, 0, true, true},
        Case{"ModeWithoutToken", "http://a&0&JP&3", CommandLineResult::Accepted, "http://a", 0, 3, true, false},
        Case{"ModeZeroGivesToken", "http://a&0&JP&0", CommandLineResult::Accepted, "http://a", 0, 0, true, true},
        Case{"PlainEndpointNoToken", "http://127.0.0.1/login&0&JP&w&0", CommandLineResult::Accepted,
             "http://127.0.0.1/login", 0, 0, false, false},
        Case{"PlainEndpointWithSlash", "http://127.0.0.1/login/&0&JP", CommandLineResult::Accepted,
             "http://127.0.0.1/login", 0, 0, false, false},
        Case{"KeywordInCapitals", "TOVEMARSK&1&JP", CommandLineResult::Accepted, "http://127.0.0.1:8080/kavel", 1, 1,
             true, false},
        Case{"KeywordAlone", "tovemarsk", CommandLineResult::Accepted, "http://127.0.0.1:8080/kavel", 0, 1, true, false},
        Case{"EmptyFieldsSkipped", "&&http://a&&1&&JP&", CommandLineResult::Accepted, "http://a", 1, 0, true, true},
        Case{"NoFieldsAtAll", "&&&", CommandLineResult::Accepted, "", 0, 0, false, false},
        Case{"FieldOf128Ignored", kLongArg.c_str(), CommandLineResult::Accepted, "", 0, 0, true, true},
        Case{"FieldOf127Taken", kArg127.c_str(), CommandLineResult::Accepted, kLong127.c_str(), 0, 0, true, true},
        Case{"FurtherFieldsIgnored", "http://a&0&JP&g&2&x&y", CommandLineResult::Accepted, "http://a", 0, 2, true, true}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(CommandLine, EmptyArgumentEmptiesTheAddress) {
    CClientLoginInfo info;
    info.NationCode = "JP";
    // A filled address tells a cleared field from an untouched one, which a fresh record could not
    // show.
    info.LoginAddress = "left over";
    EXPECT_EQ(ParseClientCommandLine("", info, kAddresses), CommandLineResult::Accepted);
    EXPECT_EQ(info.LoginAddress, "");
    EXPECT_FALSE(info.UseSecureLogin);
}

// The first argument has 11 + 1010 + 3 = 1024 bytes, one more than is kept, so its last letter is
// lost.
TEST(CommandLine, ArgumentLongerThanTheBufferIsCut) {
    // 1023 bytes are kept: the nation field ends up cut to "J".
    std::string arg = "http://a&0&" + std::string(1023 - 11 - 2, 'x') + "&JP";
    CClientLoginInfo info;
    info.NationCode = "JP";
    EXPECT_EQ(ParseClientCommandLine(arg.c_str(), info, kAddresses), CommandLineResult::InvalidNation);
    // The prefix has 14 bytes, and 1009 zeros bring it to exactly 1023, so nothing is cut.
    std::string fits = "http://a&0&JP&" + std::string(1023 - 14, '0');
    CClientLoginInfo info2;
    info2.NationCode = "JP";
    EXPECT_EQ(ParseClientCommandLine(fits.c_str(), info2, kAddresses), CommandLineResult::Accepted);
}

}  // namespace

TEST(LoginAddressCheck, OnlyHttpsToAllowedHostsAndHttpWhereTheListSaysSo) {
    const std::string allowed = "login.example.com,http://plain.example.com,https://Secure.Example.com/";
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"https://login.example.com/kavel", true},
        {"https://LOGIN.example.com:8443/x", true},
        {"http://login.example.com/kavel", false},  // https only
        {"http://plain.example.com/login", true},
        {"https://plain.example.com/login", true},
        {"https://secure.example.com", true},
        {"https://evil.example.com/", false},
        {"https://login.example.com@evil.example.com/", false},  // the host is evil.example.com
        {"file:///etc/passwd", false},
        {"ftp://login.example.com/", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckLoginAddress(c.address, allowed).empty(), c.accepted) << c.address;
    EXPECT_NE(CheckLoginAddress("file:///etc/passwd", allowed).find("http"), std::string::npos);
    // Plain http to a host allowed over https only names the setting and the https form.
    const std::string https = CheckLoginAddress("http://login.example.com:8080/kavel", allowed);
    EXPECT_NE(https.find("LoginAllowedHosts"), std::string::npos) << https;
    // The suggested address keeps port and path, while the list entry named next has neither.
    EXPECT_NE(https.find("https://login.example.com:8080/kavel"), std::string::npos) << https;
    EXPECT_NE(https.find("http://login.example.com in"), std::string::npos) << https;
}

TEST(LoginAddressCheck, WithoutTheSettingTheBuiltInHostsAreAllowed) {
    // Paths are dropped. An https address becomes a bare host and so stays https only, while an
    // http address keeps its scheme in the list.
    const std::string allowed = LoginAllowedHosts({"https://gate.example.com/kavel", "http://127.0.0.1/login"});
    EXPECT_EQ(allowed, "gate.example.com,http://127.0.0.1");
    EXPECT_TRUE(CheckLoginAddress("https://gate.example.com/other", allowed).empty());
    EXPECT_FALSE(CheckLoginAddress("http://gate.example.com/other", allowed).empty());
    EXPECT_TRUE(CheckLoginAddress("http://127.0.0.1:9000/", allowed).empty());
}
