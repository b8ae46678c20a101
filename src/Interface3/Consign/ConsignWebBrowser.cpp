/*
 * Queries a consignment market through web pages and turns the result page into rows and item
 * records. Init stores the base address, and Search appends the filters to it and starts the
 * navigation without waiting for or reading the result. ParsePage then takes the loaded document,
 * collects its table cells as text in the game's code page, and parses each cell as one
 * comma-separated row. Page totals come from named input elements of the same document. A row can
 * be converted into an item record for code that works on items.
 */
#include "Interface3/Consign/ConsignWebBrowser.h"

#include "Interface/InputLanguage.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "app/state/ClientLoginInfo.h"
#include "app/base/BugReport.h"
#include "platform/CodePage.h"
#include "platform/Http.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kErrorInvalidParameter = 87, kErrorInsufficientBuffer = 122, kErrorInvalidFlags = 1004;
constexpr size_t kConvertBuffer = 1024;

// Decimal as the page writes it: leading blanks, a sign, digits up to the first other character;
// no digits read as 0. Values beyond 64 bits stop growing.
int64_t PageNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // Either sign is consumed, but only a minus sets the flag: " -12abc" reads as -12, and "abc"
    // as 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    uint64_t value = 0;
    // The limit is tested before the multiplication: a value below 2^60 grows to less than ten
    // times 2^60, which a uint64_t still holds. Further digits are passed over.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < (uint64_t(1) << 60)) value = value * 10 + uint64_t(text[i] - '0');
    return negative ? -int64_t(value) : int64_t(value);
}

// Keeps the low 32 bits instead of clamping, so an unsigned number survives the signed type:
// "4294967295" becomes -1 here and 4294967295 again when the caller casts it to uint32_t.
int32_t PageNumber32(const std::string& text) { return int32_t(uint32_t(uint64_t(PageNumber(text)))); }

// Copies text into a field of capacity bytes (terminator included), cut on a character boundary.
void CopyField(char* field, size_t capacity, const std::string& text, int codePage) {
    // One byte is kept back for the terminator, so capacity must be at least 1. Code page 0 stands
    // for the ANSI code page.
    const size_t n = plat::CharBoundaryPrefix(codePage ? codePage : plat::AnsiCodePage(), text, capacity - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// UTF-8 page text in the game's code page; false when it does not fit the conversion buffer.
bool ConvertPageText(const std::string& utf8, int codePage, std::string& out, size_t limit = kConvertBuffer) {
    const std::u16string wide = plat::Utf8ToUtf16(utf8);
    char buffer[kConvertBuffer];
    // The first call has no buffer and only measures. One byte more than the result must fit, so
    // with the default limit 1,023 bytes pass and 1,024 fail.
    const int needed = ToNarrow(codePage, wide.data(), int(wide.size()), nullptr, 0);
    if (needed < 0 || size_t(needed) + 1 > limit) return false;
    const int written = ToNarrow(codePage, wide.data(), int(wide.size()), buffer, int(sizeof buffer) - 1);
    // A second call that disagrees with the measured length counts as a failure, and out keeps its
    // old content.
    if (written != needed) return false;
    out.assign(buffer, size_t(written));
    return true;
}

// A cell text without the 1,024-byte limit of the names and values.
std::string ConvertCellText(const std::string& utf8, int codePage) {
    const std::u16string wide = plat::Utf8ToUtf16(utf8);
    return plat::Utf16ToCodePage(codePage ? codePage : plat::AnsiCodePage(), wide);
}

}  // namespace

// ---- rows ----

bool ConsignRow::Parse(const std::string& cell, ConsignRow& out, int codePage) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = cell.find(',', start);
        std::string field = cell.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // An empty field becomes "*", so "a,,5" splits into "a", "*" and "5". PageNumber reads the
        // "*" as 0, while a text field shows it as it is.
        fields.push_back(field.empty() ? "*" : std::move(field));
        // Stops at one field more than expected: that is enough for the count test below to reject
        // the cell without splitting the rest.
        if (comma == std::string::npos || fields.size() > size_t(kFieldCount)) break;
        start = comma + 1;
    }
    if (fields.size() != size_t(kFieldCount)) return false;
    // The row is built locally and copied at the end, so out is untouched when the cell is
    // rejected.
    ConsignRow row;
    CopyField(row.sellerName, sizeof row.sellerName, fields[0], codePage);
    row.sellerId = PageNumber32(fields[1]);
    row.price = PageNumber(fields[2]);
    row.itemId = uint32_t(PageNumber32(fields[3]));
    CopyField(row.pageText4, sizeof row.pageText4, fields[4], codePage);
    row.itemType = uint32_t(PageNumber32(fields[5]));
    row.pageValue6 = uint8_t(PageNumber32(fields[6]));
    row.pageValue7 = uint8_t(PageNumber32(fields[7]));
    // The 16-bit fields keep their low bits in the same way: "65535" is stored as -1.
    row.attribute5 = int16_t(uint16_t(PageNumber32(fields[8])));
    row.attribute6 = int16_t(uint16_t(PageNumber32(fields[9])));
    row.attribute7 = int16_t(uint16_t(PageNumber32(fields[10])));
    row.attribute8 = int16_t(uint16_t(PageNumber32(fields[11])));
    row.attribute11 = uint8_t(PageNumber32(fields[12]));
    row.stack = int16_t(uint16_t(PageNumber32(fields[13])));
    // A missing or unreadable stack also reads as 0 and so counts as a single item.
    if (row.stack == 0) row.stack = 1;
    for (int k = 0; k < kPageOptions; ++k) {
        // Options lie in pairs from field 14 on, the kind first and then its value: option 3 is in
        // fields 20 and 21.
        row.options[size_t(k)].kind = uint8_t(PageNumber32(fields[size_t(14 + 2 * k)]));
        row.options[size_t(k)].value = int16_t(uint16_t(PageNumber32(fields[size_t(15 + 2 * k)])));
    }
    row.minutesLeft = PageNumber32(fields[38]);
    out = row;
    return true;
}

// Carries over only what describes the item; the seller, the price and the time left stay in the
// row.
QR_ITEM ConsignRow::ToItemRecord() const {
    QR_ITEM item;
    item.type = itemType;
    item.id = itemId;
    for (int k = 0; k < kOptions; ++k) {
        item.options[k].kind = options[size_t(k)].kind;
        item.options[k].value = options[size_t(k)].value;
    }
    item.inventory = 255;
    item.slot = 255;
    item.stack = uint8_t(stack);
    item.attribute11 = attribute11;
    item.attribute5 = uint8_t(attribute5);
    item.attribute6 = attribute6;
    item.attribute7 = attribute7;
    item.attribute8 = attribute8;
    return item;
}

// ---- the browser ----

CConsignWebBrowser::~CConsignWebBrowser() {
    m_cells.clear();
    m_rows.clear();
    m_baseAddress.clear();
}

int CConsignWebBrowser::Init(const std::string& address) {
    // When this fails the address is not stored, and Search refuses to run while it is empty.
    if (!Create(1, 1, 1, 1)) return 0;
    SetBars(0, 0, 0, 0, 0);
    m_baseAddress = address;
    return 1;
}

int CConsignWebBrowser::WorldId() {
    // All three login conditions must hold for the fixed world 1; otherwise the number of the
    // chosen server is used.
    if (ClientLoginInfo.NationCode == "KR" && ClientLoginInfo.TestClient == 1 && !ClientLoginInfo.UseSecureLogin) return 1;
    return ClientLoginInfo.ChosenServer.worldNo;
}

// Translates the grade chosen in the search into the number the page expects: 2 is sent as 3 and 4
// as 11, while a grade outside 1 to 4, such as 5, is sent unchanged.
int CConsignWebBrowser::MapGrade(int grade) {
    switch (grade) {
        case 1: return 0;
        case 2: return 3;
        case 3: return 4;
        case 4: return 11;
        default: return grade;
    }
}

std::string CConsignWebBrowser::BuildQuery(int page, const std::string& name, const std::string& seller, int levelFrom,
                                           int levelTo, int grade, const std::array<int, kKinds>& kinds, int sortType,
                                           bool sortFlag) const {
    // Every value is encoded: a typed "&" or "=" cannot add a key of its own.
    std::string query = m_baseAddress + "?worldid=" + std::to_string(WorldId()) + "&Page=" + std::to_string(page);
    // A filter that is not set is left out of the query altogether: an empty text, a negative
    // level at either end, or a zero grade, kind or sort type.
    if (!name.empty()) query += "&name=" + plat::PercentEncode(name);
    if (!seller.empty()) query += "&seller=" + plat::PercentEncode(seller);
    if (levelFrom >= 0 && levelTo >= 0)
        query += "&levels=" + std::to_string(levelFrom) + "&levele=" + std::to_string(levelTo);
    if (grade > 0) query += "&grade=" + std::to_string(MapGrade(grade));
    // The keys count from one, so kinds[0] is sent as "kind1".
    for (int k = 0; k < kKinds; ++k)
        if (kinds[size_t(k)] > 0) query += "&kind" + std::to_string(k + 1) + "=" + std::to_string(kinds[size_t(k)]);
    if (sortType > 0) query += "&sorttype=" + std::to_string(sortType) + "&sort=" + (sortFlag ? "1" : "2");
    return query;
}

int CConsignWebBrowser::Search(int page, const std::string& name, const std::string& seller, int levelFrom, int levelTo,
                               int grade, const std::array<int, kKinds>& kinds, int sortType, bool sortFlag) {
    if (m_baseAddress.empty()) return 0;
    const std::string query = BuildQuery(page, name, seller, levelFrom, levelTo, grade, kinds, sortType, sortFlag);
    // A negative result from Navigate becomes 0; 1 means only that the navigation was accepted.
    return Navigate(query.c_str(), 0, nullptr, nullptr, 0) < 0 ? 0 : 1;
}

// The line argument is a constant picked by the caller that tells which conversion failed.
void CConsignWebBrowser::ReportConversionError(int errorCode, int line) {
    const char* name = errorCode == kErrorInvalidParameter    ? "ERROR_INVALID_PARAMETER"
                       : errorCode == kErrorInsufficientBuffer ? "ERROR_INSUFFICIENT_BUFFER"
                       : errorCode == kErrorInvalidFlags       ? "ERROR_INVALID_FLAGS"
                                                               : "Unknown ErrorCode";
    char text[160];
    std::snprintf(text, sizeof text, "ErrorCode:%d, ErrorStr:%s, ErrorLine:%d", errorCode, name, line);
    SendBugReport(0, "ConsignWebBrowser Error Report!!", text);
}

void CConsignWebBrowser::ParsePage() {
    // Cleared before the document is asked for, so that a page that did not load leaves no rows of
    // the previous search.
    m_cells.clear();
    m_rows.clear();
    if (const HtmlDocument* document = GetDocument()) ParseDocument(*document, GetInputLanguageState().codePage);
}

void CConsignWebBrowser::ParseDocument(const HtmlDocument& document, int codePage) {
    // The totals are not reset here: a page without the two input elements leaves the earlier
    // values in place.
    m_cells.clear();
    m_rows.clear();
    const std::string emptyText = hud::GameText(kEmptyPageText);
    // Names and values longer than the conversion buffer end the walk with a report.
    auto convert = [&](const std::string& text, int line, std::string& out) {
        if (ConvertPageText(text, codePage, out)) return true;
        ReportConversionError(kErrorInsufficientBuffer, line);
        return false;
    };
    bool walking = true;
    for (const HtmlElement& element : document.elements) {
        if (!walking) break;
        std::string tag;
        if (!convert(element.tag, kTagNameLine, tag)) break;
        if (tag == "INPUT") {
            const std::string* rawName = element.Attribute("name");
            std::string name;
            if (!convert(rawName ? *rawName : std::string(), kInputNameLine, name)) break;
            const bool count = name == "TotalCount";
            // Other inputs are skipped before their value is converted, so an overlong value in
            // one of them does not end the walk.
            if (!count && name != "TotalPage") continue;
            const std::string* rawValue = element.Attribute("value");
            std::string value;
            if (!convert(rawValue ? *rawValue : std::string(), count ? kTotalCountLine : kTotalPageLine, value)) break;
            (count ? m_totalCount : m_totalPages) = PageNumber32(value);
        } else if (tag == "TABLE") {
            for (const std::vector<std::string>& row : element.rows) {
                for (const std::string& raw : row) {
                    const std::string cell = ConvertCellText(raw, codePage);
                    // A cell with this text marks the end of the results and stops the walk over
                    // the whole document, not just over this table. The game text is compared only
                    // when it is not empty, as otherwise a blank cell would end the walk.
                    if (cell == "EMPTY" || (!emptyText.empty() && cell == emptyText)) {
                        walking = false;
                        break;
                    }
                    m_cells.push_back(cell);
                }
                if (!walking) break;
            }
        }
    }
    // Runs after an early end too, so cells gathered before it still become rows. Cells that Parse
    // rejects are dropped, which means that m_rows can be shorter than m_cells and their indices
    // need not match.
    for (const std::string& cell : m_cells) {
        ConsignRow row;
        if (ConsignRow::Parse(cell, row, codePage)) m_rows.push_back(row);
    }
}
