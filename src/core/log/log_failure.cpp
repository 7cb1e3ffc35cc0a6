/*
 * Appends each report to the file unchanged, with no line break added, under one process-wide lock
 * so reports from several threads cannot mix.
 */
#include "core/log/log_failure.h"

#include <cstdio>
#include <mutex>

void ReportLogFailure(std::string_view text) {
  static std::mutex lock;
  std::lock_guard guard(lock);
  std::FILE* file = std::fopen("FatalError.txt", "ab");
  if (file && std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fclose(file) == 0) return;
  if (file) std::fclose(file);
  std::fprintf(stderr, "[Error] log sink failed and FatalError.txt could not be written: %.*s\n",
               static_cast<int>(text.size()), text.data());
}
