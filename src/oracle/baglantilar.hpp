#pragma once
// Saved connections: `baglantilar.json` in the data folder (definitions only) and the passwords in
// the desktop's credential store, one entry per connection name. The list is never cached; every
// operation reads the file afresh, and every change rewrites it whole through a temporary file.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/kimlik_deposu.hpp"
#include "cekirdek/gizli.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/baglanti_tanim.hpp"

namespace tessaravondel_lib::oturum {
class OturumKimlikKaydi;
}

namespace tessaravondel_lib::baglantilar {

inline constexpr std::string_view DOSYA_ADI = "baglantilar.json";
inline constexpr std::string_view BOZUK_ONEKI = "baglantilar.json bozuk: ";

using DosyaYazici = std::function<Sonuc<void>(const std::filesystem::path&, std::string_view)>;

// Managed state: the credential store (the Secret Service under the application identifier,
// made on first use) and the file writer; both can be replaced, the second to inject failures.
// One lock serialises every change of the file and of the passwords that go with it.
class BaglantilarDurum {
 public:
  std::shared_ptr<KimlikDeposu> kimlik(const std::string& tanimlayici);
  void kimlik_ayarla(std::shared_ptr<KimlikDeposu> d);
  DosyaYazici yazici() const;
  void yazici_ayarla(DosyaYazici y);
  std::mutex& degisiklik_kilidi() { return degisiklik_; }

 private:
  mutable std::mutex kilit_;
  std::shared_ptr<KimlikDeposu> kimlik_;
  DosyaYazici yazici_;
  std::mutex degisiklik_;
};

// What the saved connections use: their state, the data folder (with the product identifier, which
// also names the credential store) and the sessions' remembered credentials, which a rename or a
// removal forgets. A binding passes its application handle, which converts; a state is looked up
// where it is first used, so one that is not managed ends the process there, as the handle would.
class BaglantiDeposu {
 public:
  BaglantiDeposu(const cerceve::Uygulama& app) noexcept;  // NOLINT(google-explicit-constructor)

  BaglantilarDurum& durum() const;
  oturum::OturumKimlikKaydi& oturum_kimlikleri() const;
  const VeriDizini& dizin() const noexcept { return dizin_; }
  std::shared_ptr<KimlikDeposu> kimlik() const { return durum().kimlik(dizin_.tanimlayici()); }

 private:
  BaglantilarDurum* durum_;
  oturum::OturumKimlikKaydi* oturum_kimlikleri_;
  VeriDizini dizin_;
};

Sonuc<std::filesystem::path> baglantilar_yolu(const VeriDizini& dizin);

// The stored list in file order, each with the default user filled in where blank.
Sonuc<std::vector<BaglantiTanim>> baglanti_listesi(const BaglantiDeposu& depo);
// The first definition of exactly that name.
Sonuc<std::optional<BaglantiTanim>> baglanti_tanimi_al(const BaglantiDeposu& depo, std::string_view ad);

// `yeni` marks a definition the user created (a new or duplicated connection): a name that is
// already stored is then refused instead of replacing that connection and its password.
Sonuc<std::vector<BaglantiTanim>> baglanti_kaydet(const BaglantiDeposu& depo, BaglantiTanim tanim,
                                                  std::optional<Gizli> sifre,
                                                  std::optional<std::string> eski_ad, bool yeni = false);
Sonuc<std::vector<BaglantiTanim>> baglanti_sil(const BaglantiDeposu& depo, std::string_view ad);

// Finishes or undoes the password steps of a change that a crash interrupted (the note
// "baglantilar.bekleyen.json" beside the file); nothing when there is none. Every change and every
// password read does this first; the start of the program may call it early.
Sonuc<void> bekleyen_adimi_tamamla(const BaglantiDeposu& depo);

Sonuc<Gizli> sifre_oku(const BaglantiDeposu& depo, std::string_view ad);
Sonuc<void> sifre_yaz(const BaglantiDeposu& depo, std::string_view ad, const Gizli& sifre);
void sifre_sil(const BaglantiDeposu& depo, std::string_view ad);

Sonuc<std::string> baglanti_dizesi_kur(const BaglantiTanim& t);
BaglantiTanim varsayilan_kullanici_doldur(BaglantiTanim t);

// Why a connection name cannot be stored, or none. Names become sidecar session names
// ("name::suffix") and credential accounts ("git::…" belongs to git projects).
std::optional<std::string> ad_hatasi(std::string_view ad);

}  // namespace tessaravondel_lib::baglantilar
