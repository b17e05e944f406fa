// What the window scripts need to know of a program's windows under Wine that
// X cannot tell: who owns a top-level window, and whether it has a taskbar
// button of its own.
//
//   winprobe TITLE
//     For each visible top-level window titled TITLE prints one line:
//     "owner OWNER_TITLE taskbar T rect L T R B owner_rect L T R B"
//     (OWNER_TITLE "-" and no owner_rect for a window with no owner; T 1 when
//     the taskbar shows a button for it). Exits 1 when there is none.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring TitleOf(HWND window) {
  wchar_t title[512];
  const int length = GetWindowTextW(window, title, 512);
  return std::wstring(title, static_cast<std::size_t>(length > 0 ? length : 0));
}

struct Search {
  std::wstring title;
  int found = 0;
};

BOOL CALLBACK Visit(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  if (!IsWindowVisible(window) || TitleOf(window) != search->title) return TRUE;
  ++search->found;
  const HWND owner = GetWindow(window, GW_OWNER);
  const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
  // The taskbar's rule: an unowned window, or one that asks for a button,
  // unless it is a tool window.
  const bool taskbar =
      (owner == nullptr || (extended & WS_EX_APPWINDOW) != 0) && (extended & WS_EX_TOOLWINDOW) == 0;
  RECT rect;
  GetWindowRect(window, &rect);
  std::printf("owner %s taskbar %d rect %ld %ld %ld %ld",
              owner != nullptr ? Utf8(TitleOf(owner)).c_str() : "-", taskbar ? 1 : 0, rect.left,
              rect.top, rect.right, rect.bottom);
  if (owner != nullptr) {
    GetWindowRect(owner, &rect);
    std::printf(" owner_rect %ld %ld %ld %ld", rect.left, rect.top, rect.right, rect.bottom);
  }
  std::printf("\n");
  return TRUE;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 2) {
    std::fprintf(stderr, "usage: winprobe TITLE\n");
    return 2;
  }
  Search search{argv[1]};
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  std::fflush(stdout);
  return search.found > 0 ? 0 : 1;
}
