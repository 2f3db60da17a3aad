#pragma once
// Reading a command's arguments out of its call: each reader looks its key up in the payload and
// turns the value into the parameter's type, or gives the text with which the whole call is
// rejected ("invalid args `key` for command `name`: ..."), already wrapped.
//
// Optional kinds give none for an absent key and for null; required kinds fail on an absent key
// with "command <name> missing required key <key>" and read null like any other value (only the
// free JSON value takes it). A raw byte payload fails every reader, optional ones included.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"

namespace tessaravondel_lib::ipc {

// The payload of a call: normally a JSON value (an object of arguments), or raw bytes.
using Yuk = std::variant<Json, std::string>;

// "invalid args `<anahtar>` for command `<komut>`: <ic>"
std::string komut_arg_hatasi(std::string_view komut, std::string_view anahtar, std::string_view ic);

// The argument's value: null pointer when the key is absent (also when the payload is not an
// object); the wrapped raw-bytes error for a byte payload.
Sonuc<const Json*> komut_arg_deger_bul(std::string_view komut, std::string_view anahtar, const Yuk& yuk);

// Optional kinds.
Sonuc<std::optional<std::string>> komut_arg_metin(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<std::optional<std::vector<std::string>>> komut_arg_metin_listesi(std::string_view komut,
                                                                       std::string_view anahtar, const Yuk& yuk);
Sonuc<std::optional<std::map<std::string, std::string>>> komut_arg_metin_haritasi(std::string_view komut,
                                                                                  std::string_view anahtar,
                                                                                  const Yuk& yuk);
Sonuc<std::optional<Json>> komut_arg_json(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<std::optional<bool>> komut_arg_bool(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<std::optional<std::size_t>> komut_arg_usize(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<std::optional<std::int64_t>> komut_arg_i64(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<std::optional<std::uint64_t>> komut_arg_u64(std::string_view komut, std::string_view anahtar, const Yuk& yuk);

// Required kinds.
Sonuc<std::string> komut_arg_zorunlu_metin(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<std::vector<std::string>> komut_arg_zorunlu_metin_listesi(std::string_view komut, std::string_view anahtar,
                                                                const Yuk& yuk);
Sonuc<std::map<std::string, std::string>> komut_arg_zorunlu_metin_haritasi(std::string_view komut,
                                                                           std::string_view anahtar, const Yuk& yuk);
Sonuc<Json> komut_arg_zorunlu_json(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<std::vector<Json>> komut_arg_json_listesi(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<bool> komut_arg_zorunlu_bool(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<double> komut_arg_f64(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<std::size_t> komut_arg_zorunlu_usize(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<std::int64_t> komut_arg_zorunlu_i64(std::string_view komut, std::string_view anahtar, const Yuk& yuk);
Sonuc<std::uint64_t> komut_arg_zorunlu_u64(std::string_view komut, std::string_view anahtar, const Yuk& yuk);

// Every required kind follows the same steps around the reader of its value.
template <class T, class Okuyucu>
Sonuc<T> komut_arg_zorunlu(std::string_view komut, std::string_view anahtar, const Yuk& yuk, Okuyucu&& oku) {
  auto deger = komut_arg_deger_bul(komut, anahtar, yuk);
  if (!deger) return hata(std::move(deger.error()));
  if (!*deger) {
    std::string ic = "command ";
    ic.append(komut).append(" missing required key ").append(anahtar);
    return hata(komut_arg_hatasi(komut, anahtar, ic));
  }
  Sonuc<T> s = oku(**deger);
  if (!s) return hata(komut_arg_hatasi(komut, anahtar, s.error()));
  return s;
}

// ... and every optional kind too.
template <class T, class Okuyucu>
Sonuc<std::optional<T>> komut_arg_secimli(std::string_view komut, std::string_view anahtar, const Yuk& yuk,
                                          Okuyucu&& oku) {
  auto deger = komut_arg_deger_bul(komut, anahtar, yuk);
  if (!deger) return hata(std::move(deger.error()));
  if (!*deger || (*deger)->is_null()) return std::optional<T>();
  Sonuc<T> s = oku(**deger);
  if (!s) return hata(komut_arg_hatasi(komut, anahtar, s.error()));
  return std::optional<T>(std::move(*s));
}

// A record argument, in object form or array form, by the record's description (kayit.hpp).
template <class R>
Sonuc<R> komut_arg_kayit(std::string_view komut, std::string_view anahtar, const Yuk& yuk) {
  return komut_arg_zorunlu<R>(komut, anahtar, yuk, [](const Json& j) { return json_degerden_oku<R>(j); });
}

// A required list of records: an array (null included in what is refused, "a sequence"), each
// element read as one record; the first bad element is the error.
template <class R>
Sonuc<std::vector<R>> komut_arg_kayit_listesi(std::string_view komut, std::string_view anahtar, const Yuk& yuk) {
  return komut_arg_kayit<std::vector<R>>(komut, anahtar, yuk);
}

}  // namespace tessaravondel_lib::ipc
