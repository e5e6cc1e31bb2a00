// gl_system_font_win32.cpp - font files from the system's font folder, or the metric twins
// shipped beside the program.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "gl_system_font.h"

namespace scene {

namespace {

// Files in the order regular, bold, italic, bold italic.
struct TFamilyFiles {
  // Either name selects the row, so asking for "Liberation Sans" also tries arial.ttf first.
  const char* family;
  const char* twinFamily;
  std::array<const wchar_t*, 4> system;
  std::array<const wchar_t*, 4> twin;
};

// Row 0 is the fallback for unknown families and for files that are not found, so Arial has to
// stay first.
constexpr TFamilyFiles kFamilies[] = {
    {"Arial", "Liberation Sans",
     {L"arial.ttf", L"arialbd.ttf", L"ariali.ttf", L"arialbi.ttf"},
     {L"LiberationSans-Regular.ttf", L"LiberationSans-Bold.ttf", L"LiberationSans-Italic.ttf",
      L"LiberationSans-BoldItalic.ttf"}},
    {"Times New Roman", "Liberation Serif",
     {L"times.ttf", L"timesbd.ttf", L"timesi.ttf", L"timesbi.ttf"},
     {L"LiberationSerif-Regular.ttf", L"LiberationSerif-Bold.ttf", L"LiberationSerif-Italic.ttf",
      L"LiberationSerif-BoldItalic.ttf"}},
    {"Courier New", "Liberation Mono",
     {L"cour.ttf", L"courbd.ttf", L"couri.ttf", L"courbi.ttf"},
     {L"LiberationMono-Regular.ttf", L"LiberationMono-Bold.ttf", L"LiberationMono-Italic.ttf",
      L"LiberationMono-BoldItalic.ttf"}},
};

// Ignores case. Sizes are compared first, as std::equal is given no end for the second string.
bool SameName(const std::string& a, const char* b) {
  const std::string other(b);
  return a.size() == other.size() &&
         std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char above 127 can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::filesystem::path SystemFontFolder() {
  PWSTR raw = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &raw);
  // Takes ownership before the result is checked, because the shell's buffer must be freed even
  // when the call fails.
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(raw, &CoTaskMemFree);
  if (FAILED(result) || raw == nullptr) return {};
  return std::filesystem::path(raw);
}

std::filesystem::path ProgramFolder() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A path that does not fit is cut and the buffer's full size returned, so only a smaller
    // length is a whole path; otherwise the buffer doubles, 260 to 520 and so on.
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer).parent_path();
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool FileExists(const std::filesystem::path& path) {
  // With an error code, a missing or unreadable path gives false instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::string Utf8(const std::filesystem::path& path) {
  // u8string yields char8_t in C++20, hence the copy into a plain string.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::optional<TGLFontFile> FindSystemFontFile(const TGLFontDescription& font) {
  const TFamilyFiles* family = &kFamilies[0];
  for (const TFamilyFiles& known : kFamilies) {
    if (SameName(font.Name, known.family) || SameName(font.Name, known.twinFamily))
      family = &known;
  }
  // Index into the four-file arrays: regular 0, bold 1, italic 2, bold italic 1 + 2 = 3.
  const std::size_t style = (font.Bold ? 1 : 0) + (font.Italic ? 2 : 0);
  const std::filesystem::path system = SystemFontFolder();
  const std::filesystem::path shipped = ProgramFolder() / L"fonts";
  // The family itself, its twin beside the program, its twin installed; then the same for
  // Arial, the one twin every copy of the game ships.
  for (const TFamilyFiles* files : {family, &kFamilies[0]}) {
    // Bold "Courier New" tries courbd.ttf, then LiberationMono-Bold.ttf beside the program and
    // among the system's fonts, then the Arial row with the same style. For Arial itself the
    // second round repeats the first.
    const std::filesystem::path candidates[] = {system / files->system[style],
                                                shipped / files->twin[style],
                                                system / files->twin[style]};
    for (const std::filesystem::path& candidate : candidates) {
      // A folder that could not be found is empty and leaves a relative path, which would
      // otherwise be looked up in the current directory.
      if (candidate.is_absolute() && FileExists(candidate)) return TGLFontFile{Utf8(candidate), 0};
    }
  }
  return std::nullopt;
}

}  // namespace scene
