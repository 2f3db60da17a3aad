#include "export/kosu_sonu.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "cekirdek/utf8.hpp"
#include "cekirdek/zip.hpp"
#include "export/bolmeli_yazici.hpp"

namespace tessaravondel_lib::export_ {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t YAZMA_TAMPONU = 64 * 1024;
constexpr std::size_t ZIP_TAMPONU = 8 * 1024;

// The scripts' first comment line is read by whoever runs them: in the UI's language.
std::string betik_basi() {
  return "-- Tessaravondel export — " +
         std::string(ceviri("export.betik-basligi", DIL_TURKCE.load(std::memory_order_relaxed))) +
         " (SQL*Plus / SQLcl: @_yukle.sql)\nSET DEFINE OFF\nSET SQLBLANKLINES ON\nWHENEVER SQLERROR CONTINUE\n\n";
}
constexpr std::string_view BETIK_SONU = "\nCOMMIT;\n";

std::string sistem_hatasi() { return std::strerror(errno); }

std::string egik_duz(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

std::pair<std::string_view, std::string_view> klasor_ve_ad(std::string_view yol) {
  const auto n = yol.rfind('/');
  if (n == std::string_view::npos) return {{}, yol};
  return {yol.substr(0, n + 1), yol.substr(n + 1)};
}

// Is `yol` the file `aday` or one of its numbered parts (same folder)?
bool aday_dosyasi_mi(std::string_view yol, std::string_view aday) {
  if (yol == aday) return true;
  const auto [k1, a1] = klasor_ve_ad(yol);
  const auto [k2, a2] = klasor_ve_ad(aday);
  return k1 == k2 && numarali_ad_mi(a1, a2);
}

// "name (n).ext" of "name.ext", as the "numarala" choice writes it.
std::string numarali_ad(std::string_view yol, unsigned n) {
  const auto [klasor, ad] = klasor_ve_ad(yol);
  const auto nokta = ad.rfind('.');
  const bool uzantili = nokta != std::string_view::npos && nokta != 0;
  std::string s(klasor);
  s.append(uzantili ? ad.substr(0, nokta) : ad).append(" (").append(std::to_string(n)).append(")");
  if (uzantili) s.append(ad.substr(nokta));
  return s;
}

// The base name of the single file: the run folder's last component, "export" without one.
std::string tek_dosya_koku(const fs::path& dizin) {
  std::string ad = dizin.filename().string();
  if (ad.empty() || ad == "." || ad == "..") ad = dizin.parent_path().filename().string();
  if (metin_kirp(ad).empty() || ad == "." || ad == "..") return "export";
  return ad;
}

std::string tek_parca_adi(const std::string& kok, std::uint32_t n) {
  std::string no = std::to_string(n);
  if (no.size() < 3) no.insert(0, 3 - no.size(), '0');
  return kok + "_" + no + ".sql";
}

// A call line; a path with a blank is quoted, as SQL*Plus reads a file name up to the first one.
std::string cagri_satiri(std::string_view yol) {
  if (yol.find_first_of(" \t") == std::string_view::npos) return "@@" + std::string(yol) + "\n";
  return "@@\"" + std::string(yol) + "\"\n";
}

std::string klasor_satiri(std::uint32_t no) { return "\nPROMPT == " + std::string(klasor_adi(no)) + "\n"; }

// A job's file opened to be appended to the single file: where its text starts (past a UTF-8
// byte order mark), its size and its last byte.
struct KaynakDosya {
  int fd = -1;
  std::uint64_t bas = 0;
  std::uint64_t boy = 0;
  char son = 0;
  KaynakDosya() = default;
  KaynakDosya(KaynakDosya&& o) noexcept : fd(std::exchange(o.fd, -1)), bas(o.bas), boy(o.boy), son(o.son) {}
  KaynakDosya& operator=(KaynakDosya&&) = delete;
  ~KaynakDosya() {
    if (fd >= 0) ::close(fd);
  }
  static Sonuc<KaynakDosya> ac(const fs::path& p) {
    KaynakDosya k;
    k.fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (k.fd < 0) return hata(sistem_hatasi());
    struct stat st {};
    if (::fstat(k.fd, &st) != 0) return hata(sistem_hatasi());
    if (!S_ISREG(st.st_mode)) return hata(std::strerror(EISDIR));
    k.boy = static_cast<std::uint64_t>(st.st_size);
    char bom[3];
    if (k.boy >= 3 && ::pread(k.fd, bom, 3, 0) == 3 && std::string_view(bom, 3) == "\xEF\xBB\xBF") k.bas = 3;
    if (k.boy > k.bas && ::pread(k.fd, &k.son, 1, static_cast<off_t>(k.boy - 1)) != 1) return hata(sistem_hatasi());
    return k;
  }
};

// The single file's writer: small texts gathered in a buffer, whole files copied by the kernel
// (copy_file_range, read and write where the file system cannot), so 200 MB of job files never
// pass through the program's memory.
class Ekleyici {
 public:
  Ekleyici(Ekleyici&& o) noexcept : fd_(std::exchange(o.fd_, -1)), tampon_(std::move(o.tampon_)) {}
  Ekleyici& operator=(Ekleyici&&) = delete;
  ~Ekleyici() {
    if (fd_ >= 0) ::close(fd_);
  }
  static Sonuc<Ekleyici> ac(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return hata(sistem_hatasi());
    return Ekleyici(fd);
  }
  Sonuc<void> yaz(std::string_view b) {
    tampon_.append(b);
    if (tampon_.size() >= YAZMA_TAMPONU) return bosalt();
    return {};
  }
  Sonuc<void> dosya_ekle(const KaynakDosya& k) {
    if (auto r = bosalt(); !r) return r;
    off_t giris = static_cast<off_t>(k.bas);
    std::uint64_t kalan = k.boy - k.bas;
    bool cekirdek = true;
    while (kalan > 0) {
      if (cekirdek) {
        const ssize_t n = ::copy_file_range(k.fd, &giris, fd_, nullptr, kalan, 0);
        if (n > 0) {
          kalan -= static_cast<std::uint64_t>(n);
          continue;
        }
        if (n == 0) return hata("dosya kısaldı");
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF)
          return hata(sistem_hatasi());
        cekirdek = false;
      }
      char b[YAZMA_TAMPONU];
      const ssize_t n = ::pread(k.fd, b, std::min<std::uint64_t>(kalan, sizeof b), giris);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return hata(sistem_hatasi());
      if (n == 0) return hata("dosya kısaldı");
      if (auto r = tamamini_yaz(std::string_view(b, static_cast<std::size_t>(n))); !r) return r;
      giris += n;
      kalan -= static_cast<std::uint64_t>(n);
    }
    return {};
  }
  Sonuc<void> kapat() {
    auto r = bosalt();
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && r) return hata(sistem_hatasi());
    return r;
  }

 private:
  explicit Ekleyici(int fd) : fd_(fd) {}
  Sonuc<void> tamamini_yaz(std::string_view b) {
    while (!b.empty()) {
      const ssize_t n = ::write(fd_, b.data(), b.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return hata(sistem_hatasi());
      b.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
  }
  Sonuc<void> bosalt() {
    auto r = tamamini_yaz(tampon_);
    tampon_.clear();
    return r;
  }
  int fd_ = -1;
  std::string tampon_;
};

// Runs `f(0)` … `f(adet - 1)` on a few threads, for removing files: where the file system
// discards each freed block on the device, an unlink waits for it, and the waits overlap.
template <class F>
void silme_iplikleriyle(std::size_t adet, F&& f) {
  constexpr std::size_t DOSYA_BASINA = 64;
  const std::size_t is_parcacigi = std::min<std::size_t>(32, (adet + DOSYA_BASINA - 1) / DOSYA_BASINA);
  std::atomic<std::size_t> sira{0};
  auto calis = [&] {
    for (std::size_t i; (i = sira.fetch_add(1)) < adet;) f(i);
  };
  std::vector<std::jthread> iplikler;
  for (std::size_t i = 1; i < is_parcacigi; ++i) {
    try {
      iplikler.emplace_back(calis);
    } catch (const std::system_error&) {
      break;  // the ones started and this one finish the work
    }
  }
  calis();
}

void dosyalari_sil(const std::vector<fs::path>& yollar) {
  silme_iplikleriyle(yollar.size(), [&](std::size_t i) { ::unlink(yollar[i].c_str()); });
}

}  // namespace

std::optional<std::string> numarali_dosya_bul(const std::vector<std::string>& yollar, std::string_view ad) {
  for (const auto& y : yollar) {
    std::string d = egik_duz(y);
    if (d == ad || numarali_ad_mi(d, ad)) return d;
  }
  return std::nullopt;
}

std::optional<std::pair<std::uint32_t, std::string>> baska_dosya_bul(
    const std::vector<std::pair<std::uint32_t, std::vector<std::string>>>& gruplar, std::string_view ad) {
  for (const auto& [no, adlar] : gruplar)
    for (const auto& a : adlar)
      if (a != ad && !numarali_ad_mi(a, ad)) return std::pair{no, a};
  return std::nullopt;
}

std::uint32_t yukleme_sirasi(std::uint32_t no) {
  if (no >= 1 && no <= 9) return no;
  if (no >= 10 && no <= 12) return no + 1;
  return 10;  // the data, and any other number
}

std::vector<YuklemeGrubu> yukleme_gruplari_olustur(const std::vector<KosuIsi>& isler, const ExportAyarlari& a,
                                                   const std::vector<std::string>& dosyalar) {
  // Every file of the list under each name it may be a variant of: the plain name of a split
  // part ("_NNN") and of a numbered copy (" (n)"), with where it stands last in the list.
  struct Girdi {
    std::string ad;
    unsigned n;
    std::size_t yer;
  };
  std::map<std::string, std::vector<Girdi>> adaylara;
  {
    std::map<std::string, std::size_t> son_yeri;
    for (std::size_t i = 0; i < dosyalar.size(); ++i) son_yeri[egik_duz(dosyalar[i])] = i;
    for (const auto& [ad, yer] : son_yeri) {
      const auto [klasor, dosya] = klasor_ve_ad(ad);
      const auto nokta = dosya.rfind('.');
      const bool uzantili = nokta != std::string_view::npos && nokta != 0;
      const std::string_view kok = uzantili ? dosya.substr(0, nokta) : dosya;
      const std::string_view uzanti = uzantili ? dosya.substr(nokta) : std::string_view{};
      std::vector<std::string_view> kokler{kok};
      if (const auto c = kok.rfind('_'); c != std::string_view::npos && c + 4 <= kok.size() &&
                                         std::all_of(kok.begin() + static_cast<std::ptrdiff_t>(c) + 1, kok.end(),
                                                     [](char x) { return x >= '0' && x <= '9'; }))
        kokler.push_back(kok.substr(0, c));
      std::set<std::pair<std::string, unsigned>> anahtarlar;
      for (auto k : kokler) {
        const std::string duz = std::string(klasor) + std::string(k);
        anahtarlar.insert({duz + std::string(uzanti), 1});
        if (k.ends_with(')'))
          if (const auto p = k.rfind(" ("); p != std::string_view::npos) {
            const auto sayi = k.substr(p + 2, k.size() - p - 3);
            if (!sayi.empty() && sayi.size() <= 3 && std::all_of(sayi.begin(), sayi.end(), [](char x) { return x >= '0' && x <= '9'; }))
              anahtarlar.insert({std::string(klasor) + std::string(k.substr(0, p)) + std::string(uzanti),
                                 static_cast<unsigned>(std::stoul(std::string(sayi)))});
          }
      }
      for (auto& [anahtar, n] : anahtarlar) adaylara[anahtar].push_back({ad, n, yer});
    }
  }

  // The paths the jobs were given, as the run fixed them.
  std::vector<std::string> notlar;
  std::vector<std::vector<std::string>> adaylar(isler.size());
  for (const auto& d : is_dosyalari(a, isler, notlar)) {
    const auto& is = isler[d.is];
    if (is.tur == IsTuru::Veri && d.bicim != "insert") continue;
    adaylar[d.is].push_back(egik_duz(is.tur == IsTuru::Veri || is.dosya.empty() ? d.yol : is.dosya));
  }
  std::vector<std::size_t> sira(isler.size());
  for (std::size_t i = 0; i < sira.size(); ++i) sira[i] = i;
  std::stable_sort(sira.begin(), sira.end(), [&](std::size_t x, std::size_t y) {
    const auto& a1 = isler[x];
    const auto& b1 = isler[y];
    return std::tuple(yukleme_sirasi(a1.no), std::string_view(a1.sema), std::string_view(a1.obje)) <
           std::tuple(yukleme_sirasi(b1.no), std::string_view(b1.sema), std::string_view(b1.obje));
  });

  std::vector<YuklemeGrubu> gruplar;
  for (std::size_t i : sira) {
    std::vector<std::string> alinan;
    for (const auto& aday : adaylar[i]) {
      // The plain name and the numbered ones the job may have written; the one written last wins.
      auto bulunan = adaylara.find(aday);
      if (bulunan == adaylara.end()) continue;
      std::map<unsigned, std::pair<std::size_t, std::vector<std::string>>> turler;
      for (const auto& g : bulunan->second) {
        if (!aday_dosyasi_mi(g.ad, g.n == 1 ? aday : numarali_ad(aday, g.n))) continue;
        auto& t = turler[g.n];
        t.first = std::max(t.first, g.yer + 1);
        t.second.push_back(g.ad);
      }
      std::vector<std::string> en_son;
      std::size_t en_son_yer = 0;
      for (auto& [n, t] : turler)
        if (t.first > en_son_yer) {
          en_son_yer = t.first;
          en_son = std::move(t.second);
        }
      alinan.insert(alinan.end(), en_son.begin(), en_son.end());
    }
    std::sort(alinan.begin(), alinan.end());
    alinan.erase(std::unique(alinan.begin(), alinan.end()), alinan.end());
    if (!alinan.empty()) gruplar.push_back({isler[i].no, std::move(alinan)});
  }
  return gruplar;
}

std::optional<std::vector<std::string>> tek_dosya_yaz(const fs::path& dizin, const ExportAyarlari& a,
                                                      const std::vector<YuklemeGrubu>& gruplar,
                                                      std::vector<std::string>& dosyalar, Kosu& kosu) {
  std::vector<std::pair<std::uint32_t, std::string>> duz;
  for (const auto& g : gruplar)
    for (const auto& d : g.dosyalar) duz.emplace_back(g.no, d);
  if (duz.empty()) return std::nullopt;

  const std::string kok = tek_dosya_koku(dizin);
  const std::string tek_ad = kok + ".sql";
  const std::uint64_t sinir = a.cikti.bolmeMb * 1048576ULL;
  // The text the stage adds goes through the run's line ends and code page.
  auto kodlayici = bolmeli_yazici_ac(dizin / tek_ad, a.cikti, false);
  auto basarisiz = [&](std::string m) -> std::optional<std::vector<std::string>> {
    not_ekle(kosu, ceviri_bicimle("export.tek-dosya-yazilamadi", {TamMetin{m}}));
    return std::nullopt;
  };
  if (!kodlayici) return basarisiz(std::move(kodlayici.error()));
  const std::string baslik = "-- Tessaravondel export - " +
                             std::string(ceviri("export.tek-dosya-basligi", DIL_TURKCE.load(std::memory_order_relaxed))) +
                             " (SQL*Plus / SQLcl: @" + tek_ad + ")\nSET DEFINE OFF\nSET SQLBLANKLINES ON\nWHENEVER SQLERROR CONTINUE\n";

  std::vector<std::string> parcalar;  // final names, in order
  std::optional<Ekleyici> acik;
  std::uint64_t icerik = 0;
  std::uint32_t son_klasor = 0;
  auto yaz = [&](std::string_view b) -> Sonuc<void> { return acik->yaz(b); };
  auto kodlu_yaz = [&](std::string_view m) { return yaz(metni_kodla(*kodlayici, m)); };
  auto kapat = [&]() -> Sonuc<void> {
    auto r = kodlu_yaz(BETIK_SONU);
    auto k = acik->kapat();
    acik.reset();
    if (!r) return r;
    return k;
  };
  auto ac = [&]() -> Sonuc<void> {
    const std::string ad = tek_parca_adi(kok, static_cast<std::uint32_t>(parcalar.size() + 1));
    const fs::path g = dizin / (ad + ".part");
    auto e = Ekleyici::ac(g);
    if (!e) return hata(g.string() + ": " + e.error());
    acik.emplace(std::move(*e));
    parcalar.push_back(ad);
    icerik = 0;
    son_klasor = 0;
    kodlayici->son_cr = false;
    if (a.cikti.kodlama == "UTF-8-BOM")
      if (auto r = yaz("\xEF\xBB\xBF"); !r) return r;
    return kodlu_yaz(baslik);
  };
  auto parcalari_sil = [&] {
    std::error_code ec;
    acik.reset();
    for (const auto& p : parcalar) fs::remove(dizin / (p + ".part"), ec);
  };

  for (const auto& [no, yol] : duz) {
    // The job's file goes in as it is, past a byte order mark; the kernel copies it when it can.
    const fs::path p = dizin / yol;
    auto kaynak = KaynakDosya::ac(p);
    if (!kaynak) {
      parcalari_sil();
      return basarisiz(p.string() + ": " + kaynak.error());
    }
    const std::uint64_t boy = kaynak->boy - kaynak->bas;
    if (acik && sinir > 0 && icerik > 0 && icerik + boy > sinir)
      if (auto r = kapat(); !r) {
        parcalari_sil();
        return basarisiz(std::move(r.error()));
      }
    Sonuc<void> r;
    if (!acik) r = ac();
    if (r && no != son_klasor) {
      r = kodlu_yaz(klasor_satiri(no));
      son_klasor = no;
    }
    if (r) {
      r = acik->dosya_ekle(*kaynak);
      if (!r) r = hata(p.string() + ": " + r.error());
    }
    if (r) {
      kodlayici->son_cr = boy > 0 && kaynak->son == '\r';
      if (boy == 0 || kaynak->son != '\n') r = kodlu_yaz("\n");
    }
    if (!r) {
      parcalari_sil();
      return basarisiz(std::move(r.error()));
    }
    icerik += boy;
  }
  if (auto r = kapat(); !r) {
    parcalari_sil();
    return basarisiz(std::move(r.error()));
  }
  std::vector<std::string> son_adlar;
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    const std::string son = parcalar.size() == 1 ? tek_ad : parcalar[i];
    std::error_code ec;
    fs::rename(dizin / (parcalar[i] + ".part"), dizin / son, ec);
    if (ec) return basarisiz(ec.message());
    son_adlar.push_back(son);
  }
  std::set<std::string> birlesen;
  for (const auto& [no, yol] : duz) birlesen.insert(yol);
  std::vector<fs::path> silinecek;
  for (const auto& y : birlesen)
    if (std::find(son_adlar.begin(), son_adlar.end(), y) == son_adlar.end()) silinecek.push_back(dizin / y);
  dosyalari_sil(silinecek);
  std::erase_if(dosyalar, [&](const std::string& d) {
    const std::string s = egik_duz(d);
    return birlesen.contains(s) || s == tek_ad || numarali_ad_mi(s, tek_ad);
  });
  dosyalar.insert(dosyalar.end(), son_adlar.begin(), son_adlar.end());
  return son_adlar;
}

std::string yukleme_betigi_metni(const std::vector<YuklemeGrubu>& gruplar, const std::vector<std::string>& tek) {
  std::string m = betik_basi();
  if (tek.size() >= 2) {
    for (const auto& p : tek) m += cagri_satiri(p);
  } else {
    std::optional<std::uint32_t> onceki;
    for (const auto& g : gruplar) {
      if (onceki != g.no) m += klasor_satiri(g.no);
      onceki = g.no;
      for (const auto& d : g.dosyalar) m += cagri_satiri(d);
    }
  }
  m += BETIK_SONU;
  return m;
}

Sonuc<bool> yukleme_betigi_yaz(const fs::path& dizin, const std::vector<YuklemeGrubu>& gruplar,
                               const std::optional<std::vector<std::string>>& tek) {
  if (tek && tek->size() == 1) return false;
  const std::string m = yukleme_betigi_metni(gruplar, tek ? *tek : std::vector<std::string>{});
  const fs::path yol = dizin / YUKLEME_BETIGI;
  std::FILE* f = std::fopen(yol.c_str(), "wb");
  if (!f) return hata(yol.string() + ": " + sistem_hatasi());
  const bool tamam = std::fwrite(m.data(), 1, m.size(), f) == m.size();
  const std::string h = tamam ? std::string{} : sistem_hatasi();
  if (std::fclose(f) != 0 && tamam) return hata(yol.string() + ": " + sistem_hatasi());
  if (!tamam) return hata(yol.string() + ": " + h);
  return true;
}

void ZipYazici::Kapat::operator()(std::FILE* f) const noexcept {
  if (f) std::fclose(f);
}

Sonuc<void> klasor_dosyalari_topla(const fs::path& kok, const fs::path& klasor, std::vector<ZipGirdisi>& liste) {
  std::error_code ec;
  fs::directory_iterator it(klasor, ec);
  if (ec) return hata(klasor.string() + ": " + ec.message());
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return hata(klasor.string() + ": " + ec.message());
    const auto& g = *it;
    const auto durum = g.symlink_status(ec);
    if (ec) return hata(g.path().string() + ": " + ec.message());
    if (fs::is_symlink(durum)) continue;
    if (fs::is_directory(durum)) {
      if (auto r = klasor_dosyalari_topla(kok, g.path(), liste); !r) return r;
      continue;
    }
    if (!fs::is_regular_file(durum)) continue;
    if (g.path().extension() == ".part") continue;
    std::string ad = g.path().lexically_relative(kok).generic_string();
    while (auto i = utf8_hata_konumu(ad)) ad.replace(*i, 1, "\xEF\xBF\xBD");
    liste.push_back({egik_duz(std::move(ad)), g.path()});
  }
  if (ec) return hata(klasor.string() + ": " + ec.message());
  return {};
}

Sonuc<ZipYazici> zip_yazici_ac(const fs::path& yol) {
  std::FILE* f = std::fopen(yol.c_str(), "wb");
  if (!f) return hata(yol.string() + ": " + sistem_hatasi());
  ZipYazici z;
  z.dosya.reset(f);
  z.tampon = std::make_unique<char[]>(ZIP_TAMPONU);
  std::setvbuf(f, z.tampon.get(), _IOFBF, ZIP_TAMPONU);
  return z;
}

namespace {

Sonuc<void> zip_yaz(ZipYazici& z, std::string_view b) {
  if (!b.empty() && std::fwrite(b.data(), 1, b.size(), z.dosya.get()) != b.size()) return hata(sistem_hatasi());
  return {};
}

Sonuc<void> girdi_basla(ZipYazici& z, std::string_view ad, std::uint32_t crc, std::uint64_t boyut, zip::DosZamani zaman) {
  auto b = zip::dort_gb_denetle(boyut);
  if (!b) return hata(std::move(b.error()));
  auto k = zip::dort_gb_denetle(z.konum);
  if (!k) return hata(std::move(k.error()));
  const std::string yerel = zip::zip_yerel_basligi(ad, crc, *b, *b, 0, zip::YONTEM_SAKLI, zaman);
  if (auto r = zip_yaz(z, yerel); !r) return r;
  z.merkez.push_back(zip::zip_merkez_kaydi(ad, crc, *b, *b, *k, 0, zip::YONTEM_SAKLI, zaman));
  z.konum += yerel.size();
  return {};
}

}  // namespace

Sonuc<void> zip_veri_ekle(ZipYazici& z, std::string_view ad, std::string_view veri) {
  if (auto r = girdi_basla(z, ad, zip::crc32(veri), veri.size(), zip::yerel_dos_zamani(std::chrono::system_clock::now())); !r)
    return r;
  if (auto r = zip_yaz(z, veri); !r) return r;
  z.konum += veri.size();
  return {};
}

Sonuc<void> zip_dosya_ekle(ZipYazici& z, std::string_view ad, const fs::path& yol,
                           const std::function<std::uint64_t(std::uint64_t)>& boyut_olcer) {
  std::unique_ptr<std::FILE, ZipYazici::Kapat> f(std::fopen(yol.c_str(), "rb"));
  if (!f) return hata(yol.string() + ": " + sistem_hatasi());
  char b[ZIP_TAMPONU];
  std::uint32_t crc = zip::CRC_BASLANGIC;
  std::uint64_t boyut = 0;
  for (std::size_t n; (n = std::fread(b, 1, sizeof b, f.get())) > 0;) {
    crc = zip::crc32_ilerlet(crc, std::string_view(b, n));
    boyut += n;
  }
  if (std::ferror(f.get())) return hata(yol.string() + ": " + sistem_hatasi());
  if (boyut_olcer) boyut = boyut_olcer(boyut);
  // The entry keeps the file's own time, as an archiver would.
  std::error_code ec;
  const auto degisme = fs::last_write_time(yol, ec);
  const auto an = ec ? std::chrono::system_clock::now() : std::chrono::file_clock::to_sys(degisme);
  const auto zaman = zip::yerel_dos_zamani(std::chrono::time_point_cast<std::chrono::system_clock::duration>(an));
  if (auto r = girdi_basla(z, ad, zip::crc32_bitir(crc), boyut, zaman); !r) return r;
  std::rewind(f.get());
  std::uint64_t yazilan = 0;
  for (std::size_t n; (n = std::fread(b, 1, sizeof b, f.get())) > 0;) {
    if (auto r = zip_yaz(z, std::string_view(b, n)); !r) return r;
    yazilan += n;
  }
  if (std::ferror(f.get())) return hata(yol.string() + ": " + sistem_hatasi());
  // A file that changed between the two readings would leave a wrong header behind.
  if (!boyut_olcer && yazilan != boyut) return hata(ceviri_bicimle("export.zip-dosya-degisti", {TamMetin{yol.string()}}));
  z.konum += yazilan;
  return {};
}

Sonuc<void> zip_arsivi_bitir(ZipYazici z) {
  auto yer = zip::dort_gb_denetle(z.konum);
  if (!yer) return hata(std::move(yer.error()));
  std::uint64_t boy = 0;
  for (const auto& m : z.merkez) {
    if (auto r = zip_yaz(z, m); !r) return r;
    boy += m.size();
  }
  if (z.merkez.size() > ZIP_EN_FAZLA_GIRDI) return hata(std::string(ceviri(ZIP_GIRDI_SINIRI, DIL_TURKCE.load(std::memory_order_relaxed))));
  auto b = zip::dort_gb_denetle(boy);
  if (!b) return hata(std::move(b.error()));
  if (auto r = zip_yaz(z, zip::zip_son_kaydi(static_cast<std::uint16_t>(z.merkez.size()), *b, *yer)); !r) return r;
  std::FILE* f = z.dosya.release();
  const bool akti = std::fflush(f) == 0;
  const std::string h = akti ? std::string{} : sistem_hatasi();
  if (std::fclose(f) != 0 && akti) return hata(sistem_hatasi());
  if (!akti) return hata(h);
  return {};
}

Sonuc<void> klasoru_arsivle(const fs::path& dizin, const fs::path& arsiv) {
  fs::path gecici = arsiv;
  gecici += ".part";
  auto sil = [&](std::string m) -> Sonuc<void> {
    std::error_code ec;
    fs::remove(gecici, ec);
    return hata(std::move(m));
  };
  std::vector<ZipGirdisi> liste;
  if (auto r = klasor_dosyalari_topla(dizin, dizin, liste); !r) return r;
  std::stable_sort(liste.begin(), liste.end(), [](const ZipGirdisi& a, const ZipGirdisi& b) {
    return a.ad != b.ad ? a.ad < b.ad : a.yol.native() < b.yol.native();
  });
  // Counted before anything is written: the limit is known from the list.
  if (liste.size() > ZIP_EN_FAZLA_GIRDI) return hata(std::string(ceviri(ZIP_GIRDI_SINIRI, DIL_TURKCE.load(std::memory_order_relaxed))));
  auto z = zip_yazici_ac(gecici);
  if (!z) return hata(std::move(z.error()));
  for (const auto& g : liste)
    if (auto r = zip_dosya_ekle(*z, g.ad, g.yol); !r) {
      z->dosya.reset();
      return sil(std::move(r.error()));
    }
  if (auto r = zip_arsivi_bitir(std::move(*z)); !r) return sil(std::move(r.error()));
  std::error_code ec;
  fs::rename(gecici, arsiv, ec);
  if (ec) return sil(ec.message());
  return {};
}

Sonuc<void> kosu_dosyalarini_sil(const fs::path& dizin, const KosuGunlugu& g, const std::vector<std::string>& planli) {
  std::optional<std::string> ilk;
  auto sil = [&](const fs::path& p) {
    std::error_code ec;
    const auto d = fs::symlink_status(p, ec);
    if (ec || !fs::exists(d)) return;
    // A folder is never removed here with its contents: only the files a run names.
    if (fs::is_directory(d) && !fs::is_symlink(d)) return;
    fs::remove(p, ec);
    if (ec && !ilk) ilk = p.string() + ": " + ec.message();
  };
  auto icinde = [&](const std::string& goreli) -> std::optional<fs::path> {
    const fs::path r = fs::path(goreli).lexically_normal();
    if (r.empty() || r.is_absolute()) return std::nullopt;
    for (const auto& c : r)
      if (c == "..") return std::nullopt;
    return dizin / r;
  };
  auto part = [](fs::path p) {
    p += ".part";
    return p;
  };
  std::vector<fs::path> adlar;
  for (const auto& d : g.dosyalar)
    if (auto p = icinde(egik_duz(d))) adlar.push_back(*p);
  for (const auto& d : planli)
    if (auto p = icinde(egik_duz(d))) {
      adlar.push_back(part(*p));
      // Split files leave their parts' temporary files.
      for (std::uint32_t n = 1; n <= 999; ++n) {
        std::error_code ec;
        const auto pp = part(parca_yolu(*p, n));
        if (!fs::exists(fs::symlink_status(pp, ec))) break;
        adlar.push_back(pp);
      }
    }
  const std::string kok = tek_dosya_koku(dizin);
  adlar.push_back(dizin / GUNLUK_ADI);
  adlar.push_back(part(dizin / GUNLUK_ADI));
  adlar.push_back(dizin / YUKLEME_BETIGI);
  adlar.push_back(dizin / (kok + ".sql"));
  adlar.push_back(part(dizin / (kok + ".sql")));
  {
    std::error_code ec;
    for (fs::directory_iterator it(dizin, ec), son; !ec && it != son; it.increment(ec)) {
      const std::string ad = it->path().filename().string();
      const std::string duz = ad.ends_with(".part") ? ad.substr(0, ad.size() - 5) : ad;
      if (numarali_ad_mi(duz, kok + ".sql")) adlar.push_back(it->path());
    }
  }
  {
    // The first failure in the list's order is the one reported, whatever thread met it.
    std::vector<std::optional<std::string>> hatalar(adlar.size() * 2);
    silme_iplikleriyle(hatalar.size(), [&](std::size_t i) {
      const fs::path p = i % 2 == 0 ? adlar[i / 2] : part(adlar[i / 2]);
      std::error_code ec;
      const auto d = fs::symlink_status(p, ec);
      if (ec || !fs::exists(d)) return;
      // A folder is never removed here with its contents: only the files a run names.
      if (fs::is_directory(d) && !fs::is_symlink(d)) return;
      fs::remove(p, ec);
      if (ec) hatalar[i] = p.string() + ": " + ec.message();
    });
    for (auto& h : hatalar)
      if (h && !ilk) ilk = std::move(h);
  }
  // The type folders the run made (a temporary file in one is a writer's), then the folder
  // itself, when nothing else is left in them.
  for (std::uint32_t no = 1; no <= 13; ++no) {
    std::error_code ec;
    const fs::path k = dizin / std::string(klasor_adi(no));
    if (fs::is_directory(fs::symlink_status(k, ec)))
      for (fs::directory_iterator it(k, ec), son; !ec && it != son; it.increment(ec))
        if (it->path().extension() == ".part") sil(it->path());
    if (fs::is_directory(fs::symlink_status(k, ec)) && fs::is_empty(k, ec)) fs::remove(k, ec);
  }
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(dizin, ec)) && fs::is_empty(dizin, ec)) {
    fs::remove(dizin, ec);
    if (ec && !ilk) ilk = dizin.string() + ": " + ec.message();
  }
  if (ilk) return hata(std::move(*ilk));
  return {};
}

}  // namespace tessaravondel_lib::export_
