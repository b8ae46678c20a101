#pragma once
// Hand-written result pages of the consignment web service: totals in INPUT elements named
// "TotalCount" and "TotalPage", one offer of 39 comma-separated fields per TABLE cell, or "EMPTY".
#include <cstdint>
#include <string>

namespace kit {

// One offer cell: seller, seller id, price, item id, a text, item type, two page values, level and
// three attributes, attribute 11, stack, twelve option pairs, minutes left.
inline std::string ConsignCell(const std::string& seller, int32_t sellerId, int64_t price, uint32_t itemId, uint32_t type,
                               int stack, int32_t minutes) {
    std::string cell = seller + "," + std::to_string(sellerId) + "," + std::to_string(price) + "," +
                       std::to_string(itemId) + ",," + std::to_string(type) + ",0,0,0,0,0,0,0," + std::to_string(stack);
    for (int i = 0; i < 24; ++i) cell += ",0";
    return cell + "," + std::to_string(minutes);
}

// The two totals as the page's INPUT elements.
inline std::string ConsignTotals(int count, int pages) {
    return "<input type=\"hidden\" name=\"TotalCount\" value=\"" + std::to_string(count) +
           "\"><input type=\"hidden\" name=\"TotalPage\" value=\"" + std::to_string(pages) + "\">";
}

// Bob's offer: seller id 42, price 950, item 777, type 65537, level 30, attributes 12, 5, 0,
// attribute 11 = 2, stack 0 (read 1), options (1, 10) and (2, 300), 1,440 minutes.
inline const char* kConsignBobCell = "Bob,42,950,777,x,65537,0,0,30,12,5,0,2,0,1,10,2,300,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1440";
// Ann's offer: seller id 43, price 1,200, item 778, type 65537, 59 minutes, stack 3.
inline const char* kConsignAnnCell = "Ann,43,1200,778,,65537,0,0,12,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,59";

inline std::string ConsignPage(const std::string& cells, const std::string& totals =
                                   "<input type=\"hidden\" name=\"TotalCount\" value=\"2\">"
                                   "<input type=hidden name=TotalPage value=1>") {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>list</title>"
           "<script>document.write('<table><tr><td>EMPTY</td></tr></table>');</script></head><body>\n" +
           totals + "\n<table border=1>\n" + cells + "</table>\n</body></html>\n";
}

inline std::string ConsignRowHtml(const std::string& cell) { return "<tr><td>" + cell + "</td></tr>\n"; }

// The two offers, totals before the table.
inline std::string ConsignTwoOfferPage() {
    return ConsignPage(ConsignRowHtml(kConsignBobCell) + ConsignRowHtml(kConsignAnnCell));
}

}  // namespace kit
