#pragma once
// LOGIN_INFO_DEBUG: debug behaviour of the login window.
extern bool g_LoginInfoDebug;
