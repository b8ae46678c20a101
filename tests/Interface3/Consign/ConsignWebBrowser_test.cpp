// The consignment browser: the query address of a search, the result page read over https from
// the loopback web server, and the cells turned into offer rows.
#include "Interface3/Consign/ConsignWebBrowser.h"
#include "Interface3/Consign/HtmlPage.h"
#include "app/state/ClientLoginInfo.h"
#include "platform/CodePage.h"
#include "support/BugReportRecorder.h"
#include "support/ConsignPages.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace consign_browser_test {

// Code page handed to Parse and ParseDocument wherever a cell's bytes are UTF-8; the Korean test
// at the end passes its own instead.
constexpr int kUtf8 = plat::CP_UTF8;

// The login values the query reads, put back when the test ends.
struct LoginValues {
    // The copies are taken at construction, so an object of this type must exist before a test
    // writes to ClientLoginInfo. That variable is global and outlives the test, and a value left
    // behind would change the queries of later tests.
    LoginValues()
        : nation(ClientLoginInfo.NationCode), test(ClientLoginInfo.TestClient), secure(ClientLoginInfo.UseSecureLogin),
          world(ClientLoginInfo.ChosenServer.worldNo) {}
    ~LoginValues() {
        ClientLoginInfo.NationCode = nation;
        ClientLoginInfo.TestClient = test;
        ClientLoginInfo.UseSecureLogin = secure;
        ClientLoginInfo.ChosenServer.worldNo = world;
    }
    std::string nation;
    int test;
    bool secure;
    int32_t world;
};

// Parses a cell that is expected to be good. The check is non-fatal because a fatal gtest
// assertion cannot be used in a function that returns a value; after a failed parse the caller
// still gets a row, and the cell's text is in the message.
ConsignRow Row(const std::string& cell) {
    ConsignRow row;
    EXPECT_TRUE(ConsignRow::Parse(cell, row, kUtf8)) << cell;
    return row;
}

TEST(ConsignRows, TheFieldsGoToTheirPlaces) {
    const ConsignRow row = Row(kit::kConsignBobCell);
    EXPECT_STREQ(row.sellerName, "Bob");
    EXPECT_EQ(row.sellerId, 42);
    EXPECT_EQ(row.price, 950);
    EXPECT_EQ(row.itemId, 777u);
    EXPECT_STREQ(row.pageText4, "x");
    EXPECT_EQ(row.itemType, 65537u);
    EXPECT_EQ(row.attribute5, 30);
    EXPECT_EQ(row.attribute6, 12);
    EXPECT_EQ(row.attribute7, 5);
    EXPECT_EQ(row.attribute8, 0);
    EXPECT_EQ(row.attribute11, 2);
    EXPECT_EQ(row.stack, 1);  // the page's 0
    EXPECT_EQ(row.options[0].kind, 1);
    EXPECT_EQ(row.options[0].value, 10);
    EXPECT_EQ(row.options[1].kind, 2);
    EXPECT_EQ(row.options[1].value, 300);
    for (int k = 2; k < ConsignRow::kOptions; ++k) EXPECT_EQ(row.options[size_t(k)].kind, 0) << k;
    EXPECT_EQ(row.minutesLeft, 1440);

    // The item record is built from the parsed row, so type, id, stack and options must agree with
    // the values above, while inventory and slot are expected to be 255 rather than 0.
    const QR_ITEM item = row.ToItemRecord();
    EXPECT_EQ(item.type, 65537u);
    EXPECT_EQ(item.id, 777u);
    EXPECT_EQ(item.inventory, 255);
    EXPECT_EQ(item.slot, 255);
    EXPECT_EQ(item.stack, 1);
    EXPECT_EQ(item.attribute5, 30);
    EXPECT_EQ(item.options[1].value, 300);
}

TEST(ConsignRows, EmptyFieldsReadAsStarsAndOnlyThirtyNineFieldsMakeARow) {
    std::string cell = kit::kConsignBobCell;
    // Only the x between the commas goes, so the cell still has 39 fields and the fifth one is
    // empty.
    cell.replace(cell.find(",x,"), 3, ",,");
    EXPECT_STREQ(Row(cell).pageText4, "*");
    // Leading and repeated empty fields count too.
    const ConsignRow empty = Row(std::string(38, ',') + "5");
    EXPECT_STREQ(empty.sellerName, "*");
    EXPECT_EQ(empty.sellerId, 0);
    EXPECT_EQ(empty.minutesLeft, 5);

    // The 99 is a marker: a Parse that fills fields before it has counted them would overwrite it.
    // Both refusals, 40 fields and 3 fields, must leave it in place.
    ConsignRow untouched;
    untouched.sellerId = 99;
    EXPECT_FALSE(ConsignRow::Parse(std::string(kit::kConsignBobCell) + ",7", untouched, kUtf8));  // 40 fields
    EXPECT_FALSE(ConsignRow::Parse("Bob,42,950", untouched, kUtf8));
    EXPECT_EQ(untouched.sellerId, 99);
}

TEST(ConsignRows, LongTextsAreCutToTheirFieldsOnCharacterBoundaries) {
    std::string cell = kit::kConsignBobCell;
    // The first three bytes are the name Bob. Seventy bytes go in their place, and the seller id
    // checked below shows that cutting a text does not shift the fields after it.
    cell.replace(0, 3, std::string(70, 'S'));
    cell.replace(cell.find(",x,"), 3, "," + std::string(60, 'T') + ",");
    const ConsignRow row = Row(cell);
    // strlen equals the constant itself, so kSellerBytes and kText4Bytes count text bytes without
    // the closing zero.
    EXPECT_EQ(std::strlen(row.sellerName), ConsignRow::kSellerBytes);
    EXPECT_EQ(std::strlen(row.pageText4), ConsignRow::kText4Bytes);
    EXPECT_EQ(row.sellerId, 42);
    // A two-byte character is never split: 25 of them fill 50 bytes, the 26th does not fit.
    cell = kit::kConsignBobCell;
    // Thirty two-byte characters make 60 bytes, more than the seller field takes, so the cut has
    // to happen inside this run.
    std::string wide;
    for (int i = 0; i < 30; ++i) wide += "\xC3\xA9";
    cell.replace(0, 3, wide);
    EXPECT_EQ(std::strlen(Row(cell).sellerName), 50u);
}

class ConsignQuery : public ::testing::Test {
protected:
    // These values meet every condition for asking for world 1. The chosen world is 7 so that a
    // query which falls back to it can be told apart.
    void SetUp() override {
        ClientLoginInfo.NationCode = "KR";
        ClientLoginInfo.TestClient = 1;
        ClientLoginInfo.UseSecureLogin = false;
        ClientLoginInfo.ChosenServer.worldNo = 7;
        ASSERT_EQ(browser.Init("https://consign.example/consignlist.asp"), 1);
    }
    // Returns the query from its question mark on, so the expected texts need no host or path. An
    // address without a question mark makes substr throw std::out_of_range.
    std::string Query(int page, const std::string& name, const std::string& seller, int from, int to, int grade,
                      std::array<int, 15> kinds, int sortType = -1, bool flag = false) {
        const std::string address = browser.BuildQuery(page, name, seller, from, to, grade, kinds, sortType, flag);
        return address.substr(address.find('?'));
    }
    // Builds the fifteen kind filters from pairs numbered from 1, as in the query keys: {1, 5}
    // lands at index 0 and comes out as kind1=5. A filter left at -1 sends no key. The number is
    // not checked, so it must be 1 to 15.
    static std::array<int, 15> Kinds(std::initializer_list<std::pair<int, int>> set) {
        std::array<int, 15> kinds;
        kinds.fill(-1);
        for (auto [k, v] : set) kinds[size_t(k - 1)] = v;
        return kinds;
    }
    // Declared as a member, it is constructed before SetUp runs and so holds the values from
    // before the fixture's changes.
    LoginValues saved;
    CConsignWebBrowser browser;
};

TEST_F(ConsignQuery, KeysFollowTheCriteriaAndValuesAreEncoded) {
    struct Case {
        const char* what;
        std::string query, expected;
    };
    // All queries are built while this array is initialised, under the login values of SetUp; the
    // changes further down do not reach them. Grade 0 sends no key, while grades 1, 3 and 4 send
    // 0, 4 and 11. A sort type of -1 sends neither sort key; otherwise the flag gives sort=1 when
    // true and sort=2 when false.
    const Case cases[] = {
        {"the example", Query(2, "Sword", "", 10, 20, 3, Kinds({{1, 5}})),
         "?worldid=1&Page=2&name=Sword&levels=10&levele=20&grade=4&kind1=5"},
        {"a typed key stays a value", Query(1, "x&worldid=9", "a b", -1, -1, 0, Kinds({})),
         "?worldid=1&Page=1&name=x%26worldid%3d9&seller=a%20b"},
        {"one level alone sends neither", Query(1, "", "", 10, -1, 0, Kinds({})), "?worldid=1&Page=1"},
        {"grades map and kinds count on their own", Query(1, "", "", -1, -1, 4, Kinds({{3, 7}, {15, 2}})),
         "?worldid=1&Page=1&grade=11&kind3=7&kind15=2"},
        {"grade 1 is 0", Query(1, "", "", -1, -1, 1, Kinds({})), "?worldid=1&Page=1&grade=0"},
        {"sorting", Query(3, "", "", -1, -1, 0, Kinds({}), 3, true), "?worldid=1&Page=3&sorttype=3&sort=1"},
        {"sorting down", Query(3, "", "", -1, -1, 0, Kinds({}), 4, false), "?worldid=1&Page=3&sorttype=4&sort=2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.query, c.expected) << c.what;
    // Only a KR test client on the plain site asks for world 1.
    ClientLoginInfo.UseSecureLogin = true;
    EXPECT_EQ(Query(1, "", "", -1, -1, 0, Kinds({})), "?worldid=7&Page=1");
    // Secure login is switched off again so that the nation alone decides the next query.
    ClientLoginInfo.UseSecureLogin = false;
    ClientLoginInfo.NationCode = "JP";
    EXPECT_EQ(Query(1, "", "", -1, -1, 0, Kinds({})), "?worldid=7&Page=1");
}

// ---- pages ----

TEST(ConsignPages, CellsTotalsAndTheEndOfTheList) {
    CConsignWebBrowser browser;
    browser.ParseDocument(ParseHtml(kit::ConsignTwoOfferPage()), kUtf8);
    ASSERT_EQ(browser.GetRows().size(), 2u);
    EXPECT_STREQ(browser.GetRows()[0].sellerName, "Bob");
    EXPECT_STREQ(browser.GetRows()[1].sellerName, "Ann");
    EXPECT_STREQ(browser.GetRows()[1].pageText4, "*");
    EXPECT_EQ(browser.GetTotalCount(), 2);
    EXPECT_EQ(browser.GetTotalPages(), 1);

    // "EMPTY" after two cells keeps them and ends the walk; the script's table is never read.
    browser.ParseDocument(ParseHtml(kit::ConsignPage(kit::ConsignRowHtml(kit::kConsignBobCell) +
                                                     "<tr><td>" + kit::kConsignAnnCell + "</td><td>EMPTY</td><td>" +
                                                     kit::kConsignBobCell + "</td></tr>")),
                          kUtf8);
    // Two cells, not four: each parse replaces the cells of the page before, and the Bob cell
    // after EMPTY is not reached.
    ASSERT_EQ(browser.GetCells().size(), 2u);
    EXPECT_EQ(browser.GetRows().size(), 2u);

    // A page of "EMPTY" alone: no rows, totals from the inputs before the table.
    browser.ParseDocument(ParseHtml(kit::ConsignPage(kit::ConsignRowHtml("EMPTY"),
                                                     "<INPUT NAME='TotalCount' VALUE='0'><input name=TotalPage value=0>")),
                          kUtf8);
    EXPECT_TRUE(browser.GetRows().empty());
    EXPECT_EQ(browser.GetTotalCount(), 0);
    EXPECT_EQ(browser.GetTotalPages(), 0);

    // Without the inputs the totals stay; a 40-field cell gives no row beside a good one.
    browser.ParseDocument(ParseHtml(kit::ConsignPage(kit::ConsignRowHtml(kit::kConsignBobCell) +
                                                         kit::ConsignRowHtml(std::string(kit::kConsignAnnCell) + ",1"),
                                                     "<input name=TotalCount value=47><input name=TotalPage value=2>")),
                          kUtf8);
    // This page has no inputs, so 47 and 2 from the page before must survive, although the rows
    // are replaced.
    browser.ParseDocument(ParseHtml("<table><tr><td>" + std::string(kit::kConsignBobCell) + "</td></tr></table>"), kUtf8);
    EXPECT_EQ(browser.GetTotalCount(), 47);
    EXPECT_EQ(browser.GetTotalPages(), 2);
    EXPECT_EQ(browser.GetRows().size(), 1u);
}

TEST(ConsignPages, ReferencesAndBlanksAreReadAsTheBrowserShowsThem) {
    // The markup is loose on purpose: the last row has no closing tag and one cell stands after
    // the table. End tags add no element, which gives the eight listed below.
    const HtmlDocument doc = ParseHtml(
        "<table><tr><td>\n  A&amp;B &#66;&#x43;  <b>x</b>\n</td><td></td></tr><tr><th>1</th></table><td>out</td>");
    ASSERT_EQ(doc.elements.size(), 8u);  // TABLE TR TD B TD TR TH TD
    const HtmlElement& table = doc.elements[0];
    ASSERT_EQ(table.rows.size(), 2u);
    ASSERT_EQ(table.rows[0].size(), 2u);
    // Outer blanks are dropped, the two spaces before the bold text become one, and that text
    // joins its cell. The references &#66; and &#x43; are B and C.
    EXPECT_EQ(table.rows[0][0], "A&B BC x");
    EXPECT_EQ(table.rows[0][1], "");
    // A TH cell counts like a TD, and the text after the table is not added to its last row.
    EXPECT_EQ(table.rows[1], std::vector<std::string>{"1"});
}

TEST(ConsignPages, LimitsCutThePageAndAFailedConversionIsReported) {
    HtmlLimits limits;
    limits.cells = 3;
    std::string cells;
    for (int i = 0; i < 10; ++i) cells += kit::ConsignRowHtml(kit::kConsignBobCell);
    const HtmlDocument cut = ParseHtml(kit::ConsignPage(cells), limits);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.elements.back().tag, "TD");

    // An input name beyond the 1,024-byte buffer: a report naming the step, the walk ends there,
    // the cells read before are still rows.
    kit::BugReportRecorder reports;
    CConsignWebBrowser browser;
    browser.ParseDocument(ParseHtml("<table><tr><td>" + std::string(kit::kConsignBobCell) + "</td></tr></table><input name=" +
                                    std::string(1100, 'n') + " value=9><input name=TotalCount value=5>"),
                          kUtf8);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "ConsignWebBrowser Error Report!!");
    // The whole text is compared, so a change to the wording or to the number 613 fails here.
    EXPECT_EQ(reports.Reports()[0].body, "ErrorCode:122, ErrorStr:ERROR_INSUFFICIENT_BUFFER, ErrorLine:613");
    EXPECT_EQ(browser.GetRows().size(), 1u);
    // The TotalCount input stands after the overlong name, where the walk has already ended, so
    // its 5 is not taken.
    EXPECT_EQ(browser.GetTotalCount(), 0);
}

// ---- over the network ----

bool WaitReady(const CWebBrowser& browser, int timeoutMs = 5000) {
    // Polls every 10 ms and counts only the sleeps, so the real wait can be somewhat longer than
    // timeoutMs. Nothing is pumped in between: the ready state has to advance without help from
    // this thread.
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (browser.GetReadyState() == CWebBrowser::kReadyComplete) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(ConsignWeb, ASearchFetchesThePageOverHttpsAndReadsItsRows) {
    kit::TempDataRoot root;
    kit::HttpTestServer web(true);
    web.SetResponseFor("/consignlist.asp", 200, kit::ConsignTwoOfferPage());
    // Must come before the two assignments below, or it would save and later restore the test's
    // own values.
    const LoginValues saved;
    ClientLoginInfo.ChosenServer.worldNo = 3;
    ClientLoginInfo.UseSecureLogin = true;

    CConsignWebBrowser browser;
    // The empty braces give fifteen zeros, not the -1 of an unset filter. That does not matter in
    // this refused call, but the real search below needs the filled array.
    EXPECT_EQ(browser.Search(1, "", "", -1, -1, 0, {}, -1, false), 0);  // no address before Init
    // The test server's certificate is known only through this file. Without it the load fails, as
    // the next test shows.
    browser.SetCaFile(root.WriteFile("consign-ca.pem", web.CertificatePem()));
    ASSERT_EQ(browser.Init(web.Url("/consignlist.asp")), 1);
    EXPECT_EQ(browser.GetReadyState(), 0);
    std::array<int, 15> kinds;
    kinds.fill(-1);
    ASSERT_EQ(browser.Search(2, "Sword", "", -1, -1, 0, kinds, -1, false), 1);
    ASSERT_TRUE(WaitReady(browser));
    // Waiting for the recorded request keeps the index 0 on the next line valid.
    ASSERT_TRUE(web.WaitForRequests(1, 2000));
    EXPECT_EQ(web.Requests()[0].target, "/consignlist.asp?worldid=3&Page=2&name=Sword");
    browser.ParsePage();
    ASSERT_EQ(browser.GetRows().size(), 2u);
    EXPECT_EQ(browser.GetRows()[0].price, 950);
    EXPECT_EQ(browser.GetTotalCount(), 2);
}

TEST(ConsignWeb, OnlyACheckedHttpsPageIsRead) {
    kit::HttpTestServer plain(false);
    plain.SetResponse(200, kit::ConsignTwoOfferPage());
    CConsignWebBrowser browser;
    ASSERT_EQ(browser.Init(plain.Url("/consignlist.asp")), 1);
    std::array<int, 15> kinds;
    kinds.fill(-1);
    // Init accepts the http address and returns 1; the refusal comes only when a search is
    // started.
    EXPECT_EQ(browser.Search(1, "", "", -1, -1, 0, kinds, -1, false), 0);  // http is refused

    // A certificate nobody vouches for: the page never loads.
    kit::HttpTestServer web(true);
    web.SetResponse(200, kit::ConsignTwoOfferPage());
    ASSERT_EQ(browser.Init(web.Url("/consignlist.asp")), 1);
    // The search returns 1 because the load has merely been started. The certificate failure
    // arrives later and is seen through LoadFailed, not through this result.
    ASSERT_EQ(browser.Search(1, "", "", -1, -1, 0, kinds, -1, false), 1);
    // WaitReady is no use here, since the ready state never becomes complete; the loop waits for
    // the failure instead, for about five seconds at most.
    for (int waited = 0; waited < 5000 && !browser.LoadFailed(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(browser.LoadFailed());
    EXPECT_NE(browser.GetReadyState(), CWebBrowser::kReadyComplete);
    EXPECT_EQ(browser.GetDocument(), nullptr);

    // Not a window of the program's: nothing is attached. Quit drops the reader.
    EXPECT_FALSE(browser.AttachToWindow(reinterpret_cast<plat::WindowHandle>(1)));
    // The first Quit returns 0 and a second one kFail. From then on Refresh and Search fail too,
    // although Init had set an address.
    EXPECT_EQ(browser.Quit(), 0);
    EXPECT_EQ(browser.Quit(), CWebBrowser::kFail);
    EXPECT_EQ(browser.Refresh(), CWebBrowser::kFail);
    EXPECT_EQ(browser.Search(1, "", "", -1, -1, 0, kinds, -1, false), 0);
}

TEST(ConsignWeb, ThePageCharsetBecomesTheGameCodePage) {
    kit::TempDataRoot root;
    kit::HttpTestServer web(true);
    // "Bob" in Korean (UTF-8 bytes of U+BC25), sent as EUC-KR.
    const std::string korean = plat::Utf8ToCodePage(plat::CP_KOREAN, "\xEB\xB0\xA5");
    std::string cell = kit::kConsignBobCell;
    // Only the three bytes of the name are replaced, so the cell keeps its 39 fields.
    cell.replace(0, 3, korean);
    // The charset is stated in the page's own meta tag, and the cell's bytes are already in that
    // encoding.
    web.SetResponse(200, "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\"></head>"
                         "<body><table><tr><td>" + cell + "</td></tr></table></body></html>");
    // A plain reader loads the page here, and its document is then handed to the consignment
    // browser, so neither Init nor Search is involved.
    CWebBrowser reader;
    reader.SetCaFile(root.WriteFile("ca.pem", web.CertificatePem()));
    ASSERT_EQ(reader.Create(1, 1, 1, 1), 1);
    // Success is 0 for Navigate but 1 for Create on the line before.
    ASSERT_EQ(reader.Navigate(web.Url("/p").c_str()), 0);
    ASSERT_TRUE(WaitReady(reader));
    CConsignWebBrowser browser;
    browser.ParseDocument(*reader.GetDocument(), plat::CP_KOREAN);
    ASSERT_EQ(browser.GetRows().size(), 1u);
    // The name must come out as the same Korean code page bytes that went into the page, not as
    // UTF-8.
    EXPECT_EQ(std::string(browser.GetRows()[0].sellerName), korean);
}

}  // namespace consign_browser_test
