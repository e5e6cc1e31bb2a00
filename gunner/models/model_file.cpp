// model_file.cpp - reading a model file whole, with the loader's two messages for a file that is
// not there and a file that is there but cannot be read.
#include "model_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

std::string HostPath(std::string_view gameName) {
  std::string path(gameName);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::vector<std::uint8_t> ReadModelFile(std::string_view gameName) {
  const std::filesystem::path path(HostPath(gameName));
  const auto cannotOpen = [&] { return ModelFileError("Cannot open file " + std::string(gameName)); };

  // "Not found" and "cannot open" are told apart by asking the file system first: a folder of
  // that name, or a file without read permission, exists and so cannot be "not found".
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found)
    throw ModelFileError("File not found: \"" + std::string(gameName) + "\"");
  if (error || status.type() != std::filesystem::file_type::regular) throw cannotOpen();

  std::ifstream file(path, std::ios::binary);
  if (!file) throw cannotOpen();
  // In blocks until the end, rather than trusting a size asked for beforehand: the file may
  // change between the two.
  std::vector<std::uint8_t> bytes;
  std::array<char, 1 << 16> block;
  while (file.read(block.data(), block.size()) || file.gcount() > 0)
    bytes.insert(bytes.end(), block.data(), block.data() + file.gcount());
  if (file.bad()) throw cannotOpen();
  return bytes;
}

std::string FileBaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
