// The help text of a command-line program, asked for with --help.
#pragma once

#include <CLI/CLI.hpp>
#include <iostream>

namespace ei::cli {

// Prints the help to standard output and returns the program's status: a help text that
// could not be written (a full disk, a closed pipe) is an output not made, status 1.
inline int PrintHelp(const CLI::App& app, const CLI::Error& call, const char* program) {
  const int status = app.exit(call);
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << program << ": 无法写出帮助：标准输出写入失败\n";
  return 1;
}

}  // namespace ei::cli
