// Feeds arbitrary bytes as a consignment result page from the web: the first byte picks the code
// page the texts are converted into (UTF-8, 949 or 1252), the rest is the page's body. Every
// element and cell the bounded tokenizer keeps is walked and every cell parsed as an offer.
#include "Interface3/Consign/ConsignWebBrowser.h"
#include "Interface3/Consign/HtmlPage.h"
#include "platform/CodePage.h"

#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const int kCodePages[] = {plat::CP_UTF8, plat::CP_KOREAN, plat::CP_ACP_LATIN};
    const int codePage = kCodePages[data[0] % 3];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    HtmlLimits limits;
    const HtmlDocument document = ParseHtml(plat::CodePageToUtf8(plat::CP_UTF8, body), limits);
    if (document.elements.size() > limits.elements) __builtin_trap();
    CConsignWebBrowser browser;
    browser.ParseDocument(document, codePage);
    if (browser.GetCells().size() > limits.cells) __builtin_trap();
    for (const ConsignRow& row : browser.GetRows()) {
        if (std::strlen(row.sellerName) > ConsignRow::kSellerBytes) __builtin_trap();
        if (std::strlen(row.pageText4) > ConsignRow::kText4Bytes) __builtin_trap();
        if (row.stack == 0) __builtin_trap();
    }
    return 0;
}
