// What Windows reads of a program's version resource (Explorer's properties,
// Task Manager): through the system's own version API, not a parser of ours.
//
//   winversion PROGRAM
//     Prints "translation LANG CODEPAGE" (hex, four digits) for each entry of
//     the translation table, then for the first one "NAME: VALUE" (UTF-8) for
//     each string Explorer shows. Exits 1 when the program has no version.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 2) {
    std::fprintf(stderr, "usage: winversion PROGRAM\n");
    return 2;
  }
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
  std::vector<char> block(size);
  if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, block.data())) return 1;
  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* table = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&table),
                      &length) ||
      length < sizeof(Translation))
    return 1;
  for (UINT i = 0; i < length / sizeof(Translation); ++i)
    std::printf("translation %04x %04x\n", table[i].language, table[i].codePage);
  for (const wchar_t* name : {L"FileDescription", L"ProductName", L"CompanyName", L"FileVersion",
                              L"ProductVersion", L"LegalCopyright", L"OriginalFilename"}) {
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", table[0].language, table[0].codePage,
             name);
    wchar_t* value = nullptr;
    UINT chars = 0;
    if (VerQueryValueW(block.data(), path, reinterpret_cast<void**>(&value), &chars) && chars > 0)
      std::printf("%s: %s\n", Utf8(name).c_str(), Utf8(value).c_str());
  }
  std::fflush(stdout);
  return 0;
}
