#include "cli/pdf_helper.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ei::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWriter = "ei-calc-pdf";

}  // namespace

std::string RunPdfWriter(char** argv) {
  // The folder of the running program itself, never one taken from the environment or the
  // working folder, so that no one else's program is run in its place.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "找不到 ei-calc 自身的位置：" + ec.message();
  std::string tried;
  for (const fs::path& at : {self.parent_path() / kWriter, self.parent_path() / EI_PDF_WRITER_DIR / kWriter}) {
    ::execv(at.c_str(), argv);
    tried += (tried.empty() ? "" : "；") + at.lexically_normal().string() + "：" + std::strerror(errno);
  }
  return "无法启动 PDF 写出程序（" + tried + "）";
}

}  // namespace ei::cli
