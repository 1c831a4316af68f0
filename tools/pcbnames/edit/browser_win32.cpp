// The browser that Windows opens for an http address.
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "edit/browser.h"

namespace pcbnames::edit {

bool openInBrowser(const std::string& url) {
  // The address is ASCII: a loopback address, a port and a hexadecimal token.
  const std::wstring wide(url.begin(), url.end());
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace pcbnames::edit
