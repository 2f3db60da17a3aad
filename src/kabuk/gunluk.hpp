#pragma once
// The diagnostics log seen from the application: before the start sequence has recorded the log
// folder, entries and reads find it through the application's path service.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cekirdek/olcum.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib {

// The log as the functions below the command bindings use it: what it holds is the process's
// path service, where the log folder is found while the start sequence has not recorded it yet.
// A binding passes its application handle, which converts; valid while the application is.
class Gunluk {
 public:
  Gunluk(const cerceve::Uygulama& app) noexcept;  // NOLINT(google-explicit-constructor)

  Sonuc<std::filesystem::path> klasor() const;

 private:
  const cerceve::SurecRolu* surec_;
};

void olcum_yaz(const Gunluk& gunluk, std::string_view etiket, double sure_ms, std::string_view detay) noexcept;

// olcum_kaydet {olay, sureMs, detay}: one entry; the result is null.
Sonuc<Json> olcum_kaydet(const Gunluk& gunluk, std::string_view olay, double sureMs,
                                   std::string_view detay);
// log_oku {satirSayisi?}: log_satirlari_oku in the log folder; the error is the folder's or the
// file's.
Sonuc<Json> log_oku(const Gunluk& gunluk, std::optional<std::size_t> satirSayisi);

}  // namespace tessaravondel_lib
