#pragma once
// The head of a worksheet statement that creates or compiles a stored unit: which unit it names,
// read from its first tokens alone.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaravondel_lib::derle {

struct Belirtec {
  std::string metin;
  bool tirnakli = false;
};

// The first `en_cok` tokens of a statement: comments and white space skipped, double-quoted
// identifiers with their case, words upper-cased, every other character a token of its own.
std::vector<Belirtec> belirtecler(std::string_view sql, std::size_t en_cok = 16);

struct DerlemeBasi {
  std::string kip;                   // "create" or "alter"
  std::string tip;                   // PACKAGE, PACKAGE BODY, TYPE, TYPE BODY, VIEW, TRIGGER, FUNCTION, PROCEDURE
  std::optional<std::string> owner;  // only when the statement writes one
  std::string ad;
  std::vector<std::string> tipler;   // the dictionary types to read: one, or a package/type and its body
};

// The unit a CREATE [OR REPLACE] ... or ALTER ... COMPILE statement names; none for any other
// statement. Reads at most 16 tokens, however long the statement.
std::optional<DerlemeBasi> derleme_basi(std::string_view sql);

}  // namespace tessaravondel_lib::derle
