#pragma once
// The updater: asks the configured endpoints for an update manifest, downloads the package it
// names and accepts it only when its minisign signature verifies against the configured key.
//
// Manifest (JSON, at most 1 MiB), one per endpoint:
//
//   {
//     "version":  "0.19.0",                  required; semantic version, a leading "v" is allowed
//     "notes":    "New:\n- faster grid",      optional release notes (text or null)
//     "pub_date": "2026-12-20T10:00:00Z",     optional publication date (text or null)
//     "platforms": {                          optional; the entry "linux-<arch>" wins over the
//       "linux-x86_64": {"url": "...", "signature": "..."}          top-level url and signature
//     },
//     "url":       "https://.../tessaravondel-0.19.0-linux-x86_64.tar.gz",
//     "signature": "..."
//   }
//
// "signature" holds the whole minisign signature file (.minisig), either Base64-encoded as one
// line or as its text. An endpoint that answers 204 No Content means "no update". Endpoints are
// tried in order; any failure (unreachable, HTTP error, bad manifest) moves on to the next one.
//
// The public key is a minisign public key: Base64 of the whole .pub file (its comment line and
// its key line), or the key line alone.
//
// Linux has no installer format the program could hand a package to, so "installing" means:
// download into the user's downloads folder, verify, and tell the user where the package is.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cekirdek/json.hpp"

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::cerceve {

// An update that an endpoint offers.
struct GuncellemeKaydi {
  std::string mevcut_surum;           // the running program's version
  std::string surum;                  // the offered version
  std::optional<std::string> tarih;   // pub_date as the manifest gives it
  std::optional<std::string> notlar;  // release notes
  std::string adres;                  // the package
  std::string imza;                   // text of its minisign signature file
};

// What the pages see of an update: currentVersion, version, date, body.
Json guncelleme_json(const GuncellemeKaydi& g);

struct GuncelleyiciSinirlari {
  std::size_t manifest_en_cok = 1u << 20;
  std::uint64_t paket_en_cok = 2ull << 30;
  // A legacy ("Ed") signature needs the whole package in memory.
  std::uint64_t eski_imza_en_cok = 256ull << 20;
  long baglanti_suresi_sn = 15;
  long manifest_suresi_sn = 30;
  // A download is given up when it moves less than one byte per second for this long.
  long durgunluk_suresi_sn = 60;
  int yonlendirme_en_cok = 5;
};

// Progress of a download: the start with the total length (0 when the server does not say),
// every chunk as it arrives, and the end once the whole package is on disk.
struct IndirmeBasladi {
  std::uint64_t toplam;
};
struct ParcaAlindi {
  std::size_t uzunluk;
};
struct IndirmeBitti {};
using IndirmeOlayi = std::variant<IndirmeBasladi, ParcaAlindi, IndirmeBitti>;
using IndirmeIlerlemesi = std::function<void(const IndirmeOlayi&)>;

// "{{target}}" → "linux", "{{arch}}" → the processor the program was built for.
std::string_view hedef_adi();
std::string_view mimari_adi();
std::string uc_nokta_adresi(std::string_view sablon);

// Semantic versions (major.minor.patch, pre-release, build ignored): <0, 0, >0; none when
// either text is not a version.
std::optional<int> surum_karsilastir(std::string_view a, std::string_view b);

// Plain http is refused except to this machine (127.0.0.1, localhost, ::1).
Sonuc<void> adres_izinli_mi(std::string_view adres);

// The first endpoint that answers decides: the update when its version is newer than
// mevcut_surum, none otherwise.
Sonuc<std::optional<GuncellemeKaydi>> guncelleme_denetle(const GuncelleyiciAyarlari& ayarlar,
                                                         std::string_view mevcut_surum,
                                                         const GuncelleyiciSinirlari& sinirlar = {});

// A manifest's text read as guncelleme_denetle reads an endpoint's answer: the update it offers
// when its version is newer than mevcut_surum, none otherwise.
Sonuc<std::optional<GuncellemeKaydi>> manifest_metni_coz(std::string_view metin, std::string_view mevcut_surum);

// Checks a file against a minisign signature (file text) and public key (see above): the key
// ids must match, the signature must cover the file (Ed25519 over the file for "Ed", over its
// BLAKE2b-512 for "ED") and the global signature its trusted comment.
Sonuc<void> minisign_dogrula(const std::filesystem::path& dosya, std::string_view imza,
                             std::string_view genel_anahtar);

// The same check, with what a verified signature says: its key id (as minisign shows it) and its
// trusted comment.
struct MinisignImzasi {
  std::string anahtar_kimligi;
  std::string guvenilir_yorum;
};
Sonuc<MinisignImzasi> minisign_dogrula_ayrintili(const std::filesystem::path& dosya, std::string_view imza,
                                                 std::string_view genel_anahtar);

// Downloads the package into the folder and verifies it. On success the verified package stands
// under its own file name (never replacing a file that is already there) and its path is
// returned; on any failure nothing of the download is left behind. durdur, when set, ends the
// download early.
Sonuc<std::filesystem::path> paketi_indir(const GuncellemeKaydi& g, std::string_view genel_anahtar,
                                          const std::filesystem::path& dizin, const IndirmeIlerlemesi& ilerleme,
                                          const std::atomic<bool>* durdur = nullptr,
                                          const GuncelleyiciSinirlari& sinirlar = {});

// Where downloads go: $XDG_DOWNLOAD_DIR, else the one in user-dirs.dirs, else ~/Downloads.
Sonuc<std::filesystem::path> indirme_dizini();

struct KurulumSonucu {
  std::filesystem::path yol;  // the verified package
  std::string not_metni;      // where it is and how to install it
  bool yeniden_baslat;        // whether restarting now would run the new version
};

// What to tell the user about a verified package at that path.
std::string kurulum_notu(const std::filesystem::path& paket, std::string_view surum);

// The pages ask for a version they were offered; the endpoints are asked again, so the package
// and its signature always come from the server, never from the page. Fails when the offer has
// changed meanwhile.
Sonuc<KurulumSonucu> guncellemeyi_kur(const GuncelleyiciAyarlari& ayarlar, std::string_view mevcut_surum,
                                      std::string_view istenen_surum, const std::filesystem::path& dizin,
                                      const IndirmeIlerlemesi& ilerleme, const std::atomic<bool>* durdur = nullptr,
                                      const GuncelleyiciSinirlari& sinirlar = {});

}  // namespace tessaravondel_lib::cerceve
