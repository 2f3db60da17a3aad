#pragma once
// One saved database connection and its JSON forms: the list in `baglantilar.json` (read by the
// list text reader, written by the pretty writer), the `tanim` argument of the commands that save
// or test a definition, and the list replies (compact). No password is ever a member: passwords
// live in the credential store under the connection's name.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "ipc/argumanlar.hpp"

namespace tessaravondel_lib {

// The values of `rol` and `baglanti_turu` for a definition read without them.
std::string rol_varsayilani();
std::string baglanti_turu_varsayilani();

struct BaglantiTanim {
  std::string ad;
  std::string host;
  std::uint16_t port = 0;
  std::string servis;  // service name, SID, tnsnames alias or the whole connect string, by baglanti_turu
  std::string kullanici;
  std::string tip;            // "test", "prod", "dev", or any text, kept as it came
  std::string rol;            // "normal", "sysdba", "sysoper", ...
  std::string baglanti_turu;  // "servis", "sid", "tnsnames", "ozel", ...
  std::optional<std::string> tns_yol;  // a tnsnames.ora file or the folder that holds one
  std::optional<std::string> grup;     // group label in the connection list

  bool operator==(const BaglantiTanim&) const = default;
};

constexpr auto kayit_tanimi(std::type_identity<BaglantiTanim>) {
  using B = BaglantiTanim;
  return kayit<B>("BaglantiTanim",
                  alan("ad", &B::ad),
                  alan("host", &B::host),
                  alan("port", &B::port),
                  alan("servis", &B::servis),
                  alan("kullanici", &B::kullanici),
                  alan("tip", &B::tip),
                  alan("rol", &B::rol).varsayilan(rol_varsayilani),
                  alan("baglanti_turu", &B::baglanti_turu).varsayilan(baglanti_turu_varsayilani),
                  alan("tns_yol", &B::tns_yol),
                  alan("grup", &B::grup));
}

// The list text reader: the bytes of `baglantilar.json`, a JSON array of definitions.
Sonuc<std::vector<BaglantiTanim>> baglanti_tanimlari_oku(std::string_view metin);

// The argument `tanim`, in object form or array form.
Sonuc<BaglantiTanim> komut_arg_baglanti_tanim(std::string_view komut, std::string_view anahtar, const ipc::Yuk& yuk);

// The compact list writer (list replies), in a new buffer of 128 bytes to start with.
std::string baglanti_tanimlari_yaz(std::span<const BaglantiTanim> liste);

// The file form: pretty, two spaces per level, "[]" when empty, no line feed at the end.
std::string baglanti_tanimlari_guzel_yaz(std::span<const BaglantiTanim> liste);

}  // namespace tessaravondel_lib
