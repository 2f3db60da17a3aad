#pragma once
// What a fuzz target does when a property it checks breaks: names the property and the input,
// then aborts so libFuzzer keeps the input as a finding.
#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void gerekli(bool kosul, std::string_view ne, std::string_view girdi) {
  if (kosul) return;
  std::fprintf(stderr, "broken: %.*s\ninput: %.*s\n", static_cast<int>(ne.size()), ne.data(),
               static_cast<int>(girdi.size()), girdi.data());
  std::abort();
}
