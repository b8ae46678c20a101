#pragma once
// The hidden consignment browser: the consignment market's offers come from a web service whose
// result page the client reads (never runs). Made by the application object at start-up after the
// console, quit and deleted at shutdown; window 43's search page drives it.
#include "Interface3/Consign/WebBrowser.h"
#include "app/base/Singleton.h"
#include "item/QrItem.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One offer of a result page: a cell of 39 comma-separated fields.
struct ConsignRow {
    static constexpr int kFieldCount = 39;
    static constexpr size_t kSellerBytes = 51, kText4Bytes = 49;
    static constexpr int kOptions = 14, kPageOptions = 12;
    int32_t sellerId = 0;
    char sellerName[kSellerBytes + 1] = {};
    int64_t price = 0;
    int32_t minutesLeft = 0;
    uint32_t itemId = 0;
    uint32_t itemType = 0;
    uint8_t pageValue6 = 0, pageValue7 = 0;
    int16_t attribute5 = 0;
    char pageText4[kText4Bytes + 1] = {};
    struct Option {
        uint8_t kind = 0;
        int16_t value = 0;
    };
    std::array<Option, kOptions> options{};
    int16_t stack = 0;
    int16_t attribute6 = 0, attribute7 = 0, attribute8 = 0;
    uint8_t attribute11 = 0;

    // False (out untouched) for a cell that does not split into exactly 39 fields; an empty field
    // reads "*". Texts too long for their fields are cut on a character boundary of codePage.
    static bool Parse(const std::string& cell, ConsignRow& out, int codePage = 0);
    // The item record of the offer (in no inventory: inventory and slot 255).
    QR_ITEM ToItemRecord() const;
};

class CConsignWebBrowser : public CWebBrowser, public Singleton<CConsignWebBrowser> {
public:
    static constexpr int kKinds = 15;
    // The step numbers a failed conversion's report names.
    enum ReportLine { kTagNameLine = 585, kInputNameLine = 613, kTotalCountLine = 628, kTotalPageLine = 644 };
    static constexpr int kEmptyPageText = 1700027;

    CConsignWebBrowser() = default;
    ~CConsignWebBrowser() override;

    // Sets up the reader and keeps the page's address; 0 (no address kept) when that fails.
    int Init(const std::string& address);
    // 1 when the query went out, 0 otherwise (no reader, or the address was refused).
    int Search(int page, const std::string& name, const std::string& seller, int levelFrom, int levelTo, int grade,
               const std::array<int, kKinds>& kinds, int sortType, bool sortFlag);
    // The query address of a search (Search's arguments), world id included.
    std::string BuildQuery(int page, const std::string& name, const std::string& seller, int levelFrom, int levelTo,
                           int grade, const std::array<int, kKinds>& kinds, int sortType, bool sortFlag) const;
    // Reads the loaded page's cells (and totals when the page has them), then its rows.
    void ParsePage();
    // The same over a document, converting texts into codePage (0: the system's ANSI code page).
    void ParseDocument(const HtmlDocument& document, int codePage);

    // 1 for a KR test client on the plain site, else the chosen world.
    static int WorldId();
    // The grade box's index as the service reads it (1 -> 0, 2 -> 3, 3 -> 4, 4 -> 11).
    static int MapGrade(int grade);
    // The bug report of a failed conversion: type and step, never an address.
    static void ReportConversionError(int errorCode, int line);

    const std::string& GetBaseAddress() const { return m_baseAddress; }
    const std::vector<std::string>& GetCells() const { return m_cells; }
    const std::vector<ConsignRow>& GetRows() const { return m_rows; }
    int32_t GetTotalPages() const { return m_totalPages; }
    int32_t GetTotalCount() const { return m_totalCount; }

private:
    std::string m_baseAddress;
    std::vector<std::string> m_cells;
    int32_t m_totalPages = 0;
    int32_t m_totalCount = 0;
    std::vector<ConsignRow> m_rows;
};

// The consignment sites (settings "CONSIGN_SECURE_SITE" and "CONSIGN_SITE" replace them); the
// service's page is read over https only.
constexpr char kConsignSecureSite[] = "https://consign.kavel-online.net";
constexpr char kConsignSite[] = "https://consign2.kavel-online.net";
constexpr char kConsignPagePath[] = "/consignlist.asp";
// A PEM file the consignment site's certificate is checked against (unset: the system's).
constexpr char kConsignCaFileVariable[] = "CONSIGN_CA_FILE";
