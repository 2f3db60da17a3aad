#pragma once
// The plug-in store: the maker's catalogue, the checked download of an entry's file into the
// store downloads folder, and starting a verified file as its setup program.
//
// A store file is trusted only when two things hold: its SHA-256 is the catalogue's, and its
// detached minisign signature (the file's address with ".minisig" appended, fetched with the
// store header) verifies against the store's public key. The download job reports the outcome;
// setup checks both again, on the very bytes it then starts.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "cerceve/http_istemcisi.hpp"
#include "eklentiler/indirme.hpp"
#include "eklentiler/model.hpp"
#include "kabuk/magaza_ayarlari.hpp"
#include "kabuk/veri_dizini.hpp"

namespace tessaravondel_lib::eklentiler {

// One entry of the store's catalogue.
struct KatalogGirdisi {
  std::string id;
  std::string ad;
  std::string surum;
  std::string aciklama;
  std::string indirme_url;
  std::string dosya_adi;
  std::optional<double> boyut_mb;
  std::vector<std::string> platform;
  std::optional<std::string> sha256;
  std::optional<std::string> aciklama_tr;
  std::optional<std::string> yayinci;
};

constexpr auto kayit_tanimi(std::type_identity<KatalogGirdisi>) {
  using K = KatalogGirdisi;
  return kayit<K>("KatalogGirdisi",
                  alan("id", &K::id),
                  alan("ad", &K::ad),
                  alan("surum", &K::surum),
                  alan("aciklama", &K::aciklama).varsayilan(),
                  alan("indirme_url", &K::indirme_url),
                  alan("dosya_adi", &K::dosya_adi),
                  alan("boyut_mb", &K::boyut_mb),
                  alan("platform", &K::platform).varsayilan(),
                  alan("sha256", &K::sha256),
                  alan("aciklama_tr", &K::aciklama_tr),
                  alan("yayinci", &K::yayinci));
}

inline constexpr std::string_view MAGAZA_BASLIGI = "X-Tessaravondel-Magaza";
inline constexpr std::string_view KATALOG_YOLU = "/api/eklentiler/katalog.json";

// The store's header: (X-Tessaravondel-Magaza, the access value of the configuration).
cerceve::http::Basliklar magaza_istek_basligi(const MagazaAyarlari& ayarlar);
// The store's header for a request to that address: only to the store's own origin, as a
// credential the HTTP client drops on a redirect to another; none for a file another host
// serves.
cerceve::http::Basliklar magaza_basligi_icin(const MagazaAyarlari& ayarlar, std::string_view adres);
// Settings that carry the store's header as a credential.
cerceve::http::Ayarlar magaza_http_ayarlari(cerceve::http::Ayarlar a = {});

// The most bytes an entry's file may have: the catalogue's size with a margin for its rounding
// (10 % and 1 MiB more), never more than the hard cap of 4 GiB, which is also the bound of an
// entry that states no size.
inline constexpr std::uint64_t MAGAZA_DOSYA_SINIRI = std::uint64_t{4} << 30;
std::uint64_t magaza_boyut_siniri(const KatalogGirdisi& girdi);

// The catalogue's address, or the "no store" failure when the configuration names none.
Sonuc<std::string> katalog_adresi(const MagazaAyarlari& ayarlar);

// Limits of the catalogue request; the tests make them short.
struct KatalogSinirlari {
  long yanit_basi_suresi_ms = 10'000;
  long govde_suresi_ms = 10'000;
  std::size_t en_cok_bayt = 8u << 20;
};

// The catalogue body read into entries; any fault fails it whole.
Sonuc<std::vector<KatalogGirdisi>> katalog_oku(std::string_view govde);
// The compact list the UI receives.
std::string katalog_yaz(const std::vector<KatalogGirdisi>& liste);

Sonuc<std::vector<KatalogGirdisi>> katalog_getir(const std::string& adres, const cerceve::http::Basliklar& basliklar,
                                                 const KatalogSinirlari& sinirlar = {});
// The first entry with exactly that id in a freshly fetched catalogue.
Sonuc<KatalogGirdisi> katalog_girdisi_bul(const MagazaAyarlari& ayarlar, std::string_view id,
                                          const KatalogSinirlari& sinirlar = {});

// "magaza-indirmeler" in the data folder, made with its parents on every call.
Sonuc<std::filesystem::path> magaza_indirme_dizini(const VeriDizini& veri);
Sonuc<std::filesystem::path> magaza_indirme_dizini(const std::filesystem::path& veri_dizini);

// "magaza://" + id + "/ilerleme"
std::string magaza_olay_adi(std::string_view id);

// A file compared with the catalogue's checksum.
struct Tuttu {
  std::string hesaplanan;
};
struct Tutmadi {
  std::string beklenen;
  std::string hesaplanan;
};
struct Yok {
  std::string hesaplanan;
};
using OzetSonucu = std::variant<Tuttu, Tutmadi, Yok>;

// The catalogue's text trimmed and lower-cased; none when it is absent or blank.
std::optional<std::string> beklenen_ozet(const std::optional<std::string>& katalog);
OzetSonucu ozet_karsilastir(std::string hesaplanan, const std::optional<std::string>& katalog);

// The file's SHA-256 (64 lower-case hex digits) against the catalogue's text.
Sonuc<OzetSonucu> dosya_sha256(const std::filesystem::path& yol, const std::optional<std::string>& katalog);

// A file read once into a sealed private copy: its digest, and the descriptor of exactly those
// bytes, which nothing can change any more. The copy is closed with the object.
class DenetlenenDosya {
 public:
  DenetlenenDosya() = default;
  DenetlenenDosya(int fd, std::filesystem::path yol, std::string ozet) : fd_(fd), yol_(std::move(yol)), ozet_(std::move(ozet)) {}
  DenetlenenDosya(DenetlenenDosya&& o) noexcept;
  DenetlenenDosya& operator=(DenetlenenDosya&& o) noexcept;
  DenetlenenDosya(const DenetlenenDosya&) = delete;
  DenetlenenDosya& operator=(const DenetlenenDosya&) = delete;
  ~DenetlenenDosya();

  int fd() const { return fd_; }
  const std::filesystem::path& yol() const { return yol_; }  // where the bytes came from
  const std::string& ozet() const { return ozet_; }
  void ozet_ayarla(std::string ozet) { ozet_ = std::move(ozet); }
  // The copy as a path the signature check can read.
  std::filesystem::path kopya_yolu() const;

 private:
  int fd_ = -1;
  std::filesystem::path yol_;
  std::string ozet_;
};

// Copies the file into the sealed private copy while hashing it. Open failure: "<path>: <os text>".
Sonuc<DenetlenenDosya> dosyayi_al(const std::filesystem::path& yol);

// Where signatures come from and what checks them.
struct ImzaKaynagi {
  // The text of the detached signature of the file at that address, or why there is none.
  std::function<Sonuc<std::string>(const std::string& dosya_adresi)> getir;
  std::string genel_anahtar;  // the store's minisign public key; empty: none configured
};

// The signature file fetched over the store's HTTP client with the store header.
ImzaKaynagi magaza_imza_kaynagi(const MagazaAyarlari& ayarlar);

// The signature's verdict on a file.
struct ImzaGecerli {
  std::string metin;  // `magaza.imza-gecerli` with the key id and the trusted comment
};
struct ImzaGecersiz {
  std::string neden;
};
struct ImzaYok {
  std::string neden;  // no key configured, or no signature file to be had
};
using ImzaSonucu = std::variant<ImzaGecerli, ImzaGecersiz, ImzaYok>;

ImzaSonucu imza_denetle(const std::filesystem::path& dosya, const std::string& dosya_adresi, const ImzaKaynagi& kaynak);

// The waits between the setup program's start attempts; the tests record them.
using Uyuyucu = std::function<void(std::chrono::milliseconds)>;
Uyuyucu gercek_uyuyucu();

// Starts the checked bytes as a program with no arguments, not waited for (its end is reaped);
// up to six tries while the system says the file or its interpreter is not found, waiting 300 ms
// times the attempt number between them.
Sonuc<void> kurulum_baslat(const DenetlenenDosya& dosya, const Uyuyucu& uyu);

// The digest rule of setup: a match runs the action on the checked bytes; no checksum fails with
// `magaza.ozet-yok`; another digest deletes the file and fails with `magaza.ozet-tutmuyor`.
Sonuc<void> sha256_denetle(const std::filesystem::path& yol, const std::optional<std::string>& katalog,
                           const std::function<Sonuc<void>(const DenetlenenDosya&)>& eylem);

// The entry's file in the downloads folder, by the safe sub-path rule.
Sonuc<std::filesystem::path> magaza_hedefi(const std::filesystem::path& dizin, const KatalogGirdisi& girdi);

// The download thread's body: finds the entry, downloads, checks digest and signature, and tells
// the outcome as exactly one event on the channel.
struct MagazaIsi {
  MagazaAyarlari ayarlar;
  OlayYayici yay;
  IndirmeAyarlari indirme;
  KatalogSinirlari katalog;
  std::function<ImzaKaynagi()> imza_kaynagi;  // the store's own when empty
};
void magaza_indirici(const MagazaIsi& is, const std::string& id, const std::string& olay_adi,
                     const std::filesystem::path& dizin);

// Setup of a downloaded entry: digest, then signature, then the start.
Sonuc<void> magaza_kur(const MagazaIsi& is, const std::string& id, const std::filesystem::path& dizin,
                       const Uyuyucu& uyu);

}  // namespace tessaravondel_lib::eklentiler
