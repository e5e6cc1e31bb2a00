// vx_io_error.h - VxIoError, the input/output failure that ends the program. A header of its own
// so the platform sides that include <windows.h> (whose names vx_types.h has versions of) and
// the best-score file can name it without the rest of vx_system.h.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// An input/output failure: the program entry reports it as "Application Error" and exits with 1.
// what() reads "<kind>: <name as the game gave it>", for instance "File not found: data\char.tga".
class VxIoError : public std::runtime_error {
 public:
  VxIoError(std::string_view kind, std::string_view name)
      : std::runtime_error(std::string(kind) + ": " + std::string(name)) {}
};
