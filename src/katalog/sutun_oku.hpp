#pragma once
// Strict column readers of the catalogue: a row of another storage class is a damaged file, and
// the command fails with SQLite's own wording rather than showing a made-up value.
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "cekirdek/sonuc.hpp"
#include "cekirdek/sqlite.hpp"

namespace tessaravondel_lib::katalog {

inline std::string_view sutun_turu_adi(sqlite::SutunTuru t) {
  switch (t) {
    case sqlite::SutunTuru::tamsayi: return "Integer";
    case sqlite::SutunTuru::kayan: return "Real";
    case sqlite::SutunTuru::metin: return "Text";
    case sqlite::SutunTuru::blob: return "Blob";
    case sqlite::SutunTuru::null: return "Null";
  }
  return "?";
}

inline Sonuc<std::int64_t> tamsayi_sutunu(const sqlite::Deyim& d, int i) {
  const auto t = d.sutun_turu(i);
  if (t != sqlite::SutunTuru::tamsayi)
    return hata(fmt::format("Invalid column type {} at index: {}, name: {}", sutun_turu_adi(t), i, d.sutun_adi(i)));
  return d.tamsayi(i);
}
inline Sonuc<std::string> metin_sutunu(const sqlite::Deyim& d, int i) {
  const auto t = d.sutun_turu(i);
  if (t != sqlite::SutunTuru::metin)
    return hata(fmt::format("Invalid column type {} at index: {}, name: {}", sutun_turu_adi(t), i, d.sutun_adi(i)));
  return std::string(d.metin(i));
}

}  // namespace tessaravondel_lib::katalog
