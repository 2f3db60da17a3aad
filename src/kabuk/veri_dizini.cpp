#include "kabuk/veri_dizini.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/olcum.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib {

namespace {

constexpr std::string_view URUN_TANIMLAYICI = "com.orvantel.tessaravondel";
constexpr std::string_view GECICI_AD = "Tessaravondel.tasiniyor";

struct Hucre {
  std::mutex kilit;
  std::optional<fs::path> deger;

  std::optional<fs::path> oku() {
    std::lock_guard k(kilit);
    return deger;
  }
  bool ayarla(fs::path y) {
    std::lock_guard k(kilit);
    if (deger) return false;
    deger = std::move(y);
    return true;
  }
};

Hucre& veri_hucresi() {
  static Hucre h;
  return h;
}

void stderr_satir(std::string_view s) {
  std::fprintf(stderr, "[veri-dizini] %.*s\n", static_cast<int>(s.size()), s.data());
  std::fflush(stderr);
}

std::string hata_metni(const std::error_code& ec, const fs::path& yol) {
  return fmt::format("{}: {}", yol.string(), ec.message());
}

std::string tasindi_notu(const fs::path& yeni) {
  return "Bu klasörün içeriği Tessaravondel v0.18.8 ile " + yeni.string() +
         " klasörüne KOPYALANDI.\r\n"
         "Yeni sürüm artık orayı kullanıyor. Bu klasör yedek olarak bırakıldı;\r\n"
         "eski sürüme dönülürse eski sürüm bu klasörü kullanmaya devam eder.\r\n"
         "Yeni sürümden memnunsanız bu klasörü silebilirsiniz.\r\n";
}

// The program's own names in the data folder ("baglantilar.bekleyen.json" is the note of a
// password step in progress, see oracle/baglantilar.cpp).
constexpr std::string_view KENDI_DOSYALARI[] = {
    "baglantilar.json", "baglantilar.bekleyen.json", "git_projeler.json", "export-profilleri.json", "menu-dili.txt", "TASINDI.txt",
    "veri-klasoru-tasima.log", "eklentiler", "magaza-indirmeler", "acik-worksheetler.json", "kaynak-taslaklar.json",
    "eklenti-izinleri.json",
};
// SQLite databases, each with the files SQLite keeps beside it.
constexpr std::string_view KENDI_VERITABANLARI[] = {"gecmis.db", "tessaravondel.db", "telemetri.db", "indeks.db"};
constexpr std::string_view SQLITE_EKLERI[] = {"", "-wal", "-shm", "-journal"};

bool veritabani_adi_mi(std::string_view ad) {
  for (const auto ek : SQLITE_EKLERI) {
    if (!ad.ends_with(ek)) continue;
    const std::string_view govde = ad.substr(0, ad.size() - ek.size());
    for (const auto v : KENDI_VERITABANLARI)
      if (govde == v) return true;
    // A connection's catalogue: "indeks-{name}.db".
    if (govde.size() > std::string_view("indeks-.db").size() - 1 && govde.starts_with("indeks-") &&
        govde.ends_with(".db"))
      return true;
  }
  return false;
}

}  // namespace

bool programin_dosyasi_mi(std::string_view ad) {
  for (const auto k : KENDI_DOSYALARI)
    if (ad == k) return true;
  if (veritabani_adi_mi(ad)) return true;
  // ".{name}.{pid}.{n}.tmp" of dosya_yaz_atomik, the folder being moved in.
  return ad.starts_with('.') && ad.ends_with(".tmp");
}

std::optional<fs::path> VERI_DIZINI() { return veri_hucresi().oku(); }
bool VERI_DIZINI_ayarla(fs::path yol) { return veri_hucresi().ayarla(std::move(yol)); }

void dizin_hucrelerini_sifirla_test() {
  {
    auto& h = veri_hucresi();
    std::lock_guard k(h.kilit);
    h.deger.reset();
  }
  log_dizinini_sifirla_test();
}

Sonuc<void> platform_dosya_kopyala(const fs::path& kaynak, const fs::path& hedef) {
  std::error_code ec;
  fs::copy_file(kaynak, hedef, fs::copy_options::overwrite_existing, ec);
  if (ec) return hata(hata_metni(ec, kaynak));
  return {};
}

fs::path yeni_veri_dizini(const fs::path& eski, const std::string& tanimlayici) {
  if (tanimlayici != URUN_TANIMLAYICI) return eski;
  if (!eski.has_parent_path() || eski.parent_path() == eski) return eski;
  return eski.parent_path() / "Tessaravondel";
}

namespace {

Sonuc<fs::path> surecin_veri_dizini(const cerceve::SurecRolu& surec) {
  auto d = surec.uygulama_veri_dizini();
  if (!d) return hata(ceviri_bicimle("cekirdek.appdata-yok", {TamMetin{d.error()}}));
  return *d;
}

}  // namespace

VeriDizini::VeriDizini(const cerceve::Uygulama& app) noexcept
    : surec_(app.platform().roller().surec), tanimlayici_(&app.yapilandirma().tanimlayici) {}

Sonuc<fs::path> VeriDizini::yol() const {
  if (auto v = VERI_DIZINI()) return *v;
  auto eski = surecin_veri_dizini(*surec_);
  if (!eski) return hata(eski.error());
  return yeni_veri_dizini(*eski, *tanimlayici_);
}

Sonuc<fs::path> veri_dizini(const VeriDizini& dizin) { return dizin.yol(); }

Sonuc<fs::path> uygulama_veri_dizini(const cerceve::Uygulama& app) {
  return surecin_veri_dizini(*app.platform().roller().surec);
}

void veri_dizini_hazirla(const cerceve::Uygulama& app) {
  auto eski = uygulama_veri_dizini(app);
  if (!eski) {
    stderr_satir(eski.error());
    return;
  }
  const fs::path yeni = yeni_veri_dizini(*eski, app.yapilandirma().tanimlayici);
  const fs::path dizin = veri_klasoru_tasi(*eski, yeni, platform_dosya_kopyala);
  VERI_DIZINI_ayarla(dizin);
  // A process killed in the middle of an atomic write leaves its temporary file behind.
  for (const auto& g : eski_gecicileri_sil(dizin)) stderr_satir("yarım kalan geçici dosya silindi: " + g.string());
}

Sonuc<void> dizin_kopyala(const fs::path& kaynak, const fs::path& hedef, const DosyaKopyala& kopyala) {
  std::error_code ec;
  fs::create_directories(hedef, ec);
  if (ec) return hata(hata_metni(ec, hedef));
  fs::directory_iterator it(kaynak, ec);
  if (ec) return hata(hata_metni(ec, kaynak));
  for (const fs::directory_iterator son; it != son; it.increment(ec)) {
    if (ec) return hata(hata_metni(ec, kaynak));
    const fs::path kaynak_yol = it->path();
    const fs::path hedef_yol = hedef / kaynak_yol.filename();
    const auto kendi = it->symlink_status(ec);
    if (ec) return hata(hata_metni(ec, kaynak_yol));
    if (fs::is_symlink(kendi)) {
      std::error_code ec2;
      const auto hedef_tur = fs::status(kaynak_yol, ec2);
      if (ec2 || !fs::exists(hedef_tur) || fs::is_directory(hedef_tur) || !fs::is_regular_file(hedef_tur)) {
        // A link to a folder could lead outside the data (or in a loop); it is not followed.
        stderr_satir("atlandı (klasör bağlantısı): " + kaynak_yol.string());
        continue;
      }
      if (auto r = kopyala(kaynak_yol, hedef_yol); !r) return r;
    } else if (fs::is_directory(kendi)) {
      if (auto r = dizin_kopyala(kaynak_yol, hedef_yol, kopyala); !r) return r;
    } else {
      if (auto r = kopyala(kaynak_yol, hedef_yol); !r) return r;
    }
  }
  if (ec) return hata(hata_metni(ec, kaynak));
  return {};
}

fs::path veri_klasoru_tasi(const fs::path& eski, const fs::path& yeni, const DosyaKopyala& kopyala) {
  if (eski == yeni) return yeni;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(yeni, ec))) return yeni;
  if (!fs::is_directory(eski, ec)) return yeni;

  const fs::path gecici = yeni.parent_path() / GECICI_AD;
  auto tasi = [&]() -> Sonuc<void> {
    std::error_code e;
    if (fs::exists(fs::symlink_status(gecici, e))) {
      fs::remove_all(gecici, e);
      if (e) return hata(hata_metni(e, gecici));
    }
    if (auto r = dizin_kopyala(eski, gecici, kopyala); !r) return r;
    fs::rename(gecici, yeni, e);
    if (e) return hata(hata_metni(e, gecici));
    return {};
  };

  if (auto r = tasi(); !r) {
    std::error_code e;
    fs::remove_all(gecici, e);
    const auto simdi = std::chrono::system_clock::now().time_since_epoch();
    const long long saniye = std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(simdi).count());
    const std::string satir = fmt::format("{} kopyalama başarısız ({} → {}): {}; eski klasör kullanılıyor\r\n", saniye,
                                          eski.string(), yeni.string(), r.error());
    stderr_satir(std::string_view(satir).substr(0, satir.size() - 2));
    std::ofstream log(eski / "veri-klasoru-tasima.log", std::ios::binary | std::ios::app);
    if (log) log << satir;
    return eski;
  }
  (void)dosya_yaz_atomik(eski / "TASINDI.txt", tasindi_notu(yeni));
  stderr_satir(eski.string() + " → " + yeni.string() + " kopyalandı");
  return yeni;
}

}  // namespace tessaravondel_lib
