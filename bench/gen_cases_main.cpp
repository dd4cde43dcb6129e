// ei-gen-cases N [SEED]: N generated design cases as JSON Lines on standard output, for
// timing ei-calc --batch as a whole process and for comparing its output before and after
// a change.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "case_gen.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: ei-gen-cases N [SEED]\n", stderr);
    return 2;
  }
  const std::size_t n = std::strtoull(argv[1], nullptr, 10);
  const auto seed = argc == 3 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 20261225u;
  std::string out;
  for (const std::string& c : ei::bench::GeneratedCases(n, seed)) {
    out += c;
    out += '\n';
    if (out.size() > (1u << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
