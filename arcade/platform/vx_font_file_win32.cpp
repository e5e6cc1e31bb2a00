// vx_font_file_win32.cpp - the font's file on Windows: the system's own face from its Fonts
// folder where it has it, otherwise the metric twin shipped beside the program (fonts\, copied
// there by the build). Wine, for one, has no Courier New.
#include <windows.h>
#include <shlobj.h>

#include <array>

#include "vx_font_file.h"
#include "vx_system_os.h"
#include "vx_utf16_win32.h"

namespace {

// The families the game asks for: the system's file names and the shipped twin's.
struct KnownFamily {
  std::string_view family;
  const wchar_t* systemRegular;
  const wchar_t* systemBold;
  const char* twinRegular;
  const char* twinBold;
};
constexpr std::array<KnownFamily, 1> kFamilies{{
    {"Courier New", L"cour.ttf", L"courbd.ttf", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
}};

bool IsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

FontFile FindFontFile(std::string_view family, bool bold) {
  FontFile found;
  for (const KnownFamily& known : kFamilies) {
    if (known.family != family) continue;
    const std::wstring fonts = vxwin::KnownFolder(FOLDERID_Fonts);
    const std::wstring system = fonts + L"\\" + (bold ? known.systemBold : known.systemRegular);
    if (!fonts.empty() && IsFile(system)) {
      found.Path = vxwin::Narrow(system);
    } else {
      const std::string twin = vxos::ProgramFolder() + "fonts\\" + (bold ? known.twinBold : known.twinRegular);
      if (IsFile(vxwin::Widen(twin))) found.Path = twin;
    }
  }
  return found;
}
