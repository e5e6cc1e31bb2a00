// ico_pack OUTPUT.ico INPUT.png...: writes the icon holding the PNG images in the order given.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "ico_pack.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ico_pack OUTPUT.ico INPUT.png...\n");
    return 2;
  }
  std::vector<ico_pack::Bytes> pngs;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "ico_pack: cannot read %s\n", argv[i]);
      return 1;
    }
    pngs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string error;
  const ico_pack::Bytes icon = ico_pack::PackIcon(pngs, &error);
  if (icon.empty()) {
    std::fprintf(stderr, "ico_pack: %s\n", error.c_str());
    return 1;
  }
  // Written whole, then renamed: an interrupted build never leaves half an icon behind.
  const std::string out_path = argv[1], part = out_path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "ico_pack: cannot write %s\n", part.c_str());
      return 1;
    }
  }
  std::remove(out_path.c_str());  // Windows' rename does not replace
  if (std::rename(part.c_str(), out_path.c_str()) != 0) {
    std::fprintf(stderr, "ico_pack: cannot rename %s to %s\n", part.c_str(), out_path.c_str());
    return 1;
  }
  return 0;
}
