#include "Interface3/Consign/ConsignWebBrowser.h"

bool CConsignWebBrowser::Connect(const std::string& address) {
    const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
    m_address = web ? address : std::string();
    m_connected = web;
    return web;
}
