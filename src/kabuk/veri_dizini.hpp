#pragma once
// The per-user data folder: found once at start-up, moved from the place earlier versions used,
// then the one answer for every module that keeps files.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib {

using DosyaKopyala = std::function<Sonuc<void>(const std::filesystem::path& kaynak, const std::filesystem::path& hedef)>;

Sonuc<void> platform_dosya_kopyala(const std::filesystem::path& kaynak, const std::filesystem::path& hedef);

Sonuc<std::filesystem::path> uygulama_veri_dizini(const cerceve::Uygulama& app);

// The data folder as the functions that keep files there use it: the process's path service and
// the product identifier, which together give the folder while the start sequence has not
// recorded it yet. A binding passes its application handle, which converts; valid while the
// application is.
class VeriDizini {
 public:
  VeriDizini(const cerceve::Uygulama& app) noexcept;  // NOLINT(google-explicit-constructor)

  Sonuc<std::filesystem::path> yol() const;
  const std::string& tanimlayici() const noexcept { return *tanimlayici_; }

 private:
  const cerceve::SurecRolu* surec_;
  const std::string* tanimlayici_;
};

Sonuc<std::filesystem::path> veri_dizini(const VeriDizini& dizin);
void veri_dizini_hazirla(const cerceve::Uygulama& app);

// The new folder for an old one (see the product identifier rule).
std::filesystem::path yeni_veri_dizini(const std::filesystem::path& eski, const std::string& tanimlayici);

std::filesystem::path veri_klasoru_tasi(const std::filesystem::path& eski, const std::filesystem::path& yeni,
                                        const DosyaKopyala& kopyala);
Sonuc<void> dizin_kopyala(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                          const DosyaKopyala& kopyala);

// Is `ad`, a name directly in the data folder, one of the files or folders the program keeps
// there (its settings, databases with their journal files, plug-in and download folders, notes
// of a move, and the temporary files of its own atomic writes)? A page never writes over these.
bool programin_dosyasi_mi(std::string_view ad);

// The set-once cell of the data folder (the log folder's is the log's own, cekirdek/olcum.hpp).
std::optional<std::filesystem::path> VERI_DIZINI();
bool VERI_DIZINI_ayarla(std::filesystem::path yol);  // false when already set

// Tests only: start over with empty cells, the log folder's too.
void dizin_hucrelerini_sifirla_test();

}  // namespace tessaravondel_lib
