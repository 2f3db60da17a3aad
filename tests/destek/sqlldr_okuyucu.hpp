#pragma once
// The tokens of a SQL*Loader control file: quoted strings with the backslash escape undone, and
// the words and marks between them (Oracle Database Utilities, "SQL*Loader Control File
// Reference" and "Backslash Escape Character"), for tests that check what a written control file
// names.
#include <string>
#include <string_view>
#include <vector>

namespace tessaravondel_test::sqlldr {

inline std::vector<std::string> parcalar(std::string_view m) {
  std::vector<std::string> r;
  for (std::size_t i = 0; i < m.size();) {
    const char c = m[i];
    if (c == ' ' || c == '\n' || c == '\t') {
      ++i;
    } else if (c == '\'' || c == '"') {
      std::string s(1, c);
      for (++i; i < m.size() && m[i] != c; ++i) {
        if (m[i] == '\\' && i + 1 < m.size()) ++i;
        s += m[i];
      }
      ++i;
      r.push_back(s);
    } else if (c == '(' || c == ')' || c == ',' || c == '.') {
      r.emplace_back(1, c);
      ++i;
    } else {
      std::size_t j = i;
      while (j < m.size() && std::string_view(" \n\t'\"(),.").find(m[j]) == std::string_view::npos) ++j;
      r.emplace_back(m.substr(i, j - i));
      i = j;
    }
  }
  return r;
}

}  // namespace tessaravondel_test::sqlldr
