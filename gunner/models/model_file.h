// model_file.h - the errors every model reader throws, and reading a whole model file by the
// name the game gives it (folders separated by '\').
//
// Index
//   1. ModelError / ModelFileError / ModelFormatError - what a failed load throws
//   2. HostPath                                        - the game's file name as a path here
//   3. ReadModelFile                                   - a whole file's bytes, or the loader's messages
//   4. FileBaseName                                    - the name a format error shows
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// -- 1. ModelError / ModelFileError / ModelFormatError ------------------------------------------
// Everything a model load throws derives from ModelError, so the scene assembly can let one kind
// travel to the error box. The message is the whole text the player sees.
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file is missing or cannot be read: "File not found: "..."" or "Cannot open file ...".
class ModelFileError : public ModelError {
 public:
  using ModelError::ModelError;
};

// The file was read but its contents are not a model: "<file>:<line>: <what>" for the text
// format, "<file>: <what>" for the binary mesh format.
class ModelFormatError : public ModelError {
 public:
  using ModelError::ModelError;
};

// -- 2. HostPath --------------------------------------------------------------------------------
// The game names its files with '\' between folders ("models\ship.glsm"); here that is '/'.
std::string HostPath(std::string_view gameName);

// -- 3. ReadModelFile ---------------------------------------------------------------------------
// The whole file, opened relative to the working directory. Throws ModelFileError with the name
// exactly as the game gave it:
//   missing file                      -> File not found: "models\ship.glsm"
//   present but not a readable file   -> Cannot open file models\ship.glsm
std::vector<std::uint8_t> ReadModelFile(std::string_view gameName);

// -- 4. FileBaseName ----------------------------------------------------------------------------
// The part after the last '\' or '/': format errors name "blowpipe.smd", not its folder.
std::string FileBaseName(std::string_view path);
