#pragma once
// The hidden consignment browser: keeps the consignment list page's address so the consignment
// window can show it; quit at shutdown.
#include "app/base/Singleton.h"

#include <string>

class CConsignWebBrowser : public Singleton<CConsignWebBrowser> {
public:
    CConsignWebBrowser() = default;
    virtual ~CConsignWebBrowser() = default;
    // False for an address that is not http(s).
    bool Connect(const std::string& address);
    void Quit() { m_connected = false; }
    bool IsConnected() const { return m_connected; }
    const std::string& GetAddress() const { return m_address; }

private:
    std::string m_address;
    bool m_connected = false;
};

// The consignment sites: the secure-login site and the plain one.
constexpr char kConsignSecureSite[] = "https://consign.kavel-online.net";
constexpr char kConsignSite[] = "http://consign.kavel-online.net";
