#pragma once
// One schema export run: the run thread, the driver that carries the run from its folder to its
// final record, the workers that run the jobs on sessions of their own, and the job itself. And
// the starting of a run by the export window: its checks, its folder, its plan.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "export/ayarlar.hpp"
#include "export/export.hpp"
#include "export/isler.hpp"
#include "export/kosu.hpp"
#include "export/kosu_gunlugu.hpp"
#include "export/metadata.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/oturum.hpp"

namespace tessaravondel_lib::export_ {

struct Sozluk;

// A worker number (from 1) → the name of its prepared session, or the preparation's error.
using OturumAcmaIslevi = std::function<Sonuc<std::string>(std::uint32_t no)>;

struct KosuBaglami {
  std::string baglanti;
  ExportAyarlari ayarlar;
  std::vector<KosuIsi> isler;
  std::filesystem::path dizin;
  std::set<std::string> oncekiBitenler;
  // The output folder the run folder was made in (empty: the settings' own). A ZIP archive
  // replaces the run folder only when the run folder lies below it.
  std::filesystem::path kok{};
};

struct IsSonucu {
  std::vector<std::filesystem::path> dosyalar;
  std::uint64_t satir = 0;
  std::uint64_t bayt = 0;
  std::vector<std::string> notlar;
};

// The path to write, given what `mevcutDosya` says of a file already there: "numarala" takes
// "{stem} (2){ext}" … "(999)", the first free one; anything else the path itself.
std::filesystem::path mevcut_dosya_yolu(const std::filesystem::path& yol, std::string_view mevcut_dosya);

// One job on the worker's session.
Sonuc<IsSonucu> is_calistir(const IsciOturumu& o, const KosuIsi& is, const ExportAyarlari& ayarlar,
                            const std::filesystem::path& dizin, std::string_view baglanti, Kosu& kosu,
                            const Sozluk& sozluk);

// The run from its folder to its final record; the final log, or the error that ended it before
// any worker started (the run thread then ends the run with it).
Sonuc<KosuGunlugu> kosu_surucusu(std::shared_ptr<const CagriIslevi> cagir, const KosuBaglami& baglam,
                                 std::shared_ptr<Kosu> kosu, OturumAcmaIslevi oturum_ac);

// The body of the run thread: the driver, then one "export_kosu" line in the diagnostics log.
void export_kosusu(const Gunluk& gunluk, const KosuBaglami& baglam, std::shared_ptr<Kosu> kosu,
                   std::shared_ptr<const CagriIslevi> cagir, OturumAcmaIslevi oturum_ac);

// The session of worker n: "<connection>::export<n>", prepared like every side session.
OturumAcmaIslevi export_oturumu_ac(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string baglanti);

// A leading "~/" stands for the home folder.
std::string ev_dizini_ac(std::string_view metin);
// The folder of a new run started now: the output folder joined with the trimmed sub-folder
// pattern, "{baglanti}" the cleaned connection name, "{tarih}" the local time.
std::filesystem::path klasor_adi_olustur(const std::filesystem::path& kok, const ExportAyarlari& ayarlar,
                                         std::string_view baglanti);
// Is `dizin` the output folder or inside it (compared by path components, after "." and ".."
// are resolved as written)?
bool cikti_icinde_mi(const std::filesystem::path& kok, const std::filesystem::path& dizin);
// The run folder made (with the output folder when missing) so that it lies in the output folder
// in fact, not only in its text: no component below the output folder may be a link or other
// than a folder ("export.klasor-bag"), and a folder outside it is refused
// ("export.klasor-disarida").
Sonuc<void> kosu_dizinini_hazirla(const std::filesystem::path& kok, const std::filesystem::path& dizin);

// The output files of the jobs already present in the run folder (a split file found by its
// first part too): their count and the first `sinir` of them, relative, with "/".
struct Cakisma {
  std::uint64_t sayi = 0;
  std::vector<std::string> ornekler;
};
Cakisma cakisan_dosyalari_bul(const std::filesystem::path& dizin, const std::vector<KosuIsi>& isler,
                              const ExportAyarlari& ayarlar, std::size_t sinir);

// A WHERE filter stays one condition: no ";" and balanced parentheses outside quotes.
bool where_filtresi_guvenli(std::string_view filtre);

// The export window's commands over the current run.
Sonuc<Json> export_baslat(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, const VeriDizini& veri,
                          ExportDurum& durum, std::string_view baglanti, const ExportAyarlari& ayarlar,
                          std::optional<std::string> devam_dizini);
struct CakismaBilgisi {
  std::string dizin;
  std::uint64_t sayi = 0;
  std::vector<std::string> ornekler;
  bool operator==(const CakismaBilgisi&) const = default;
};
constexpr auto kayit_tanimi(std::type_identity<CakismaBilgisi>) {
  using C = CakismaBilgisi;
  return kayit<C>("CakismaBilgisi", alan("dizin", &C::dizin), alan("sayi", &C::sayi), alan("ornekler", &C::ornekler));
}
Sonuc<CakismaBilgisi> export_cakisma(const VeriDizini& veri, std::string_view baglanti, const ExportAyarlari& ayarlar);
std::optional<KosuOzeti> export_durum(ExportDurum& durum);
void export_iptal(ExportDurum& durum);
void export_duraklat(ExportDurum& durum, bool deger);
// At exit: a running run is cancelled and waited for, at most `sure`, so its log holds what
// finished.
void export_kapanis(ExportDurum& durum, std::chrono::milliseconds sure);

}  // namespace tessaravondel_lib::export_
