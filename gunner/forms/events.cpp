// events.cpp - the exception report behind every guarded handler.
#include "forms/events.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "forms/message_box.h"
#include "forms/native.h"

namespace {

TExceptionReporter& Reporter() {
  static TExceptionReporter reporter;
  return reporter;
}

void WriteError(const std::string& title, const char* message) noexcept {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message);
  std::fflush(stderr);
}

// With no application to ask, the report goes out under the program's own name.
void DefaultReport(const std::exception& error) noexcept {
  const std::string title = forms_native::ProgramName();
  WriteError(title, error.what());
  try {
    ShowMessageBox(title, error.what());
  } catch (...) {
    WriteError(title, "message box failed");
  }
}

}  // namespace

TExceptionReporter SetExceptionReporter(TExceptionReporter reporter) {
  TExceptionReporter previous = std::move(Reporter());
  Reporter() = std::move(reporter);
  return previous;
}

void ReportException(const std::exception& error) noexcept {
  if (!Reporter()) {
    DefaultReport(error);
    return;
  }
  try {
    // A copy, so a reporter that installs another one finishes as itself.
    TExceptionReporter reporter = Reporter();
    reporter(error);
  } catch (const std::exception& failure) {
    WriteError(forms_native::ProgramName(), failure.what());
  } catch (...) {
    WriteError(forms_native::ProgramName(), "error handler failed");
  }
}

void ReportUnknownException() noexcept { ReportException(std::runtime_error("Unknown exception")); }
