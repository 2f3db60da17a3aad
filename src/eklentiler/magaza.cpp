#include "eklentiler/magaza.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cerrno>
#include <thread>

#include <fmt/format.h>

#include "cekirdek/maskeleme.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/utf8.hpp"
#include "cerceve/guncelleyici.hpp"
#include "eklentiler/klasor.hpp"

extern char** environ;

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

namespace tessaravondel_lib::eklentiler {

namespace fs = std::filesystem;
namespace http = cerceve::http;

namespace {

// A signature file is a few hundred bytes.
constexpr std::size_t IMZA_EN_COK = 64 * 1024;
constexpr std::size_t OKUMA_TAMPONU = 1u << 20;
constexpr int KURULUM_DENEMESI = 6;

std::string errno_metni(int e) { return os_hatasi(std::error_code(e, std::system_category())); }

void guvenle_yay(const OlayYayici& yay, std::string_view ad, const Json& yuk) {
  if (!yay) return;
  try {
    yay(ad, yuk);
  } catch (...) {
    // a window that cannot be told changes nothing about the download
  }
}

// A path as the pages see it: bytes that are not UTF-8 become U+FFFD.
std::string yol_metni(const fs::path& yol) {
  const std::string& s = yol.native();
  std::string c;
  c.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto d = utf8_dizisi(s, i);
    if (d.gecerli) c.append(s, i, d.uzunluk);
    else c += "\xEF\xBF\xBD";
    i += d.uzunluk;
  }
  return c;
}

// White space of Unicode at the ends of a catalogue checksum: the ASCII ones and the few others.
std::size_t bosluk_boyu(std::string_view s, std::size_t i, bool sondan) {
  static constexpr std::string_view COK_BAYTLI[] = {
      "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
      "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
      "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
      "\xE3\x80\x80"};
  const char c = sondan ? s[i - 1] : s[i];
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  for (auto b : COK_BAYTLI) {
    if (sondan ? s.substr(0, i).ends_with(b) : s.substr(i).starts_with(b)) return b.size();
  }
  return 0;
}

std::string_view kirp(std::string_view s) {
  std::size_t bas = 0, son = s.size();
  while (bas < son) {
    const auto n = bosluk_boyu(s, bas, false);
    if (!n) break;
    bas += n;
  }
  while (son > bas) {
    const auto n = bosluk_boyu(s, son, true);
    if (!n) break;
    son -= n;
  }
  return s.substr(bas, son - bas);
}

std::string onaltilik(const unsigned char* b, std::size_t n) {
  static constexpr char R[] = "0123456789abcdef";
  std::string s(n * 2, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    s[2 * i] = R[b[i] >> 4];
    s[2 * i + 1] = R[b[i] & 0xf];
  }
  return s;
}

std::string mesaj(std::string_view anahtar, std::initializer_list<BicimArgumani> a = {}) {
  return ceviri_bicimle(anahtar, a);
}

// Reads the whole of fd through SHA-256, handing each block to `yaz` as well.
Sonuc<std::string> akis_ozeti(int fd, const std::function<Sonuc<void>(const char*, std::size_t)>& yaz) {
  if (sodium_init() < 0) return hata("the digest library could not start");
  crypto_hash_sha256_state durum;
  crypto_hash_sha256_init(&durum);
  std::vector<char> tampon(OKUMA_TAMPONU);
  for (;;) {
    const ssize_t n = ::read(fd, tampon.data(), tampon.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return hata(errno_metni(errno));
    }
    if (n == 0) break;
    crypto_hash_sha256_update(&durum, reinterpret_cast<const unsigned char*>(tampon.data()),
                              static_cast<unsigned long long>(n));
    if (yaz)
      if (auto r = yaz(tampon.data(), static_cast<std::size_t>(n)); !r) return hata(r.error());
  }
  std::array<unsigned char, crypto_hash_sha256_BYTES> ozet;
  crypto_hash_sha256_final(&durum, ozet.data());
  return onaltilik(ozet.data(), ozet.size());
}

Sonuc<int> okumaya_ac(const fs::path& yol) {
  const int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return hata(fmt::format("{}: {}", yol_metni(yol), errno_metni(errno)));
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return fd;
}

void dosyayi_sil(const fs::path& hedef) {
  std::error_code e;
  fs::remove(hedef, e);
  // The engine's note of a finished download goes with it, so the next one starts from zero.
  fs::remove(indirme_durum_yolu(hedef), e);
}

// One start of the checked bytes: 0, or the errno of the failed exec. The program runs in a
// grandchild whose parent ends at once, so it is never left unreaped and never waited for.
int bir_kez_baslat(int fd, const std::string& ad) {
  int boru[2];
  if (::pipe2(boru, O_CLOEXEC) != 0) return errno;
  // Everything the child touches is made before fork: it may only make async-signal-safe calls.
  std::string arg0 = ad.empty() ? std::string("kurulum") : ad;
  char* argv[] = {arg0.data(), nullptr};
  sigset_t bos;
  sigemptyset(&bos);
  const pid_t cocuk = ::fork();
  if (cocuk < 0) {
    const int e = errno;
    ::close(boru[0]);
    ::close(boru[1]);
    return e;
  }
  if (cocuk == 0) {
    const pid_t torun = ::fork();
    if (torun < 0) {
      const int e = errno;
      (void)!::write(boru[1], &e, sizeof e);
      ::_exit(1);
    }
    if (torun > 0) ::_exit(0);
    ::setsid();
    ::sigprocmask(SIG_SETMASK, &bos, nullptr);
    struct sigaction varsayilan{};
    varsayilan.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &varsayilan, nullptr);
    // Nothing of the program's beyond the three streams outlives the exec (not everything the
    // libraries under the window open is close-on-exec), but a script's interpreter reads it
    // through /dev/fd: that descriptor must.
    (void)::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::fcntl(fd, F_SETFD, 0);
    ::fexecve(fd, argv, environ);
    const int e = errno;
    (void)!::write(boru[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(boru[1]);
  int durum = 0;
  while (::waitpid(cocuk, &durum, 0) < 0 && errno == EINTR) {
  }
  int e = 0;
  ssize_t n;
  while ((n = ::read(boru[0], &e, sizeof e)) < 0 && errno == EINTR) {
  }
  ::close(boru[0]);
  return n == static_cast<ssize_t>(sizeof e) ? e : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The catalogue.

http::Basliklar magaza_istek_basligi(const MagazaAyarlari& ayarlar) {
  return {{std::string(MAGAZA_BASLIGI), ayarlar.erisim}};
}

http::Basliklar magaza_basligi_icin(const MagazaAyarlari& ayarlar, std::string_view adres) {
  const auto magaza = http::koken(ayarlar.sunucu);
  if (!magaza || http::koken(adres) != magaza) return {};
  return magaza_istek_basligi(ayarlar);
}

http::Ayarlar magaza_http_ayarlari(http::Ayarlar a) {
  a.kimlik_basliklari.emplace_back(MAGAZA_BASLIGI);
  return a;
}

std::uint64_t magaza_boyut_siniri(const KatalogGirdisi& girdi) {
  if (!girdi.boyut_mb || !std::isfinite(*girdi.boyut_mb) || *girdi.boyut_mb < 0) return MAGAZA_DOSYA_SINIRI;
  constexpr std::uint64_t MIB = std::uint64_t{1} << 20;
  const double bayt = std::ceil(*girdi.boyut_mb * static_cast<double>(MIB));
  if (bayt >= static_cast<double>(MAGAZA_DOSYA_SINIRI)) return MAGAZA_DOSYA_SINIRI;
  // Whole bytes from here on: the margin is not made larger by a double's rounding.
  const auto b = static_cast<std::uint64_t>(bayt);
  return std::min(b + (b + 9) / 10 + MIB, MAGAZA_DOSYA_SINIRI);
}

Sonuc<std::string> katalog_adresi(const MagazaAyarlari& ayarlar) {
  std::string_view s = ayarlar.sunucu;
  while (s.ends_with('/')) s.remove_suffix(1);
  if (s.empty()) return hata(mesaj("magaza.sunucu-yok"));
  return std::string(s) + std::string(KATALOG_YOLU);
}

Sonuc<std::vector<KatalogGirdisi>> katalog_oku(std::string_view govde) {
  if (!utf8_gecerli(govde)) return hata("stream did not contain valid UTF-8");
  return json_metinden_oku<std::vector<KatalogGirdisi>>(govde);
}

std::string katalog_yaz(const std::vector<KatalogGirdisi>& liste) {
  std::string c;
  c.reserve(128);
  json_yaz(c, liste);
  return c;
}

Sonuc<std::vector<KatalogGirdisi>> katalog_getir(const std::string& adres, const http::Basliklar& basliklar,
                                                 const KatalogSinirlari& sinirlar) {
  http::Istek istek;
  istek.adres = adres;
  istek.basliklar = basliklar;
  http::Ayarlar a = magaza_http_ayarlari();
  a.yanit_basi_suresi_ms = sinirlar.yanit_basi_suresi_ms;
  a.okuma_suresi_ms = sinirlar.govde_suresi_ms;
  a.toplam_suresi_ms = sinirlar.yanit_basi_suresi_ms + sinirlar.govde_suresi_ms;
  // The catalogue says which files are the store's: it counts only from the store itself.
  a.koken_disina_yonlendirme = false;
  auto y = http::al(istek, sinirlar.en_cok_bayt, a);
  if (!y) {
    if (y.error().koken_disi_adres) return hata(mesaj("magaza.katalog-koken", {*y.error().koken_disi_adres}));
    if (y.error().asama == http::Asama::Istek) return hata(mesaj("magaza.katalog-alinamadi", {TamMetin{y.error().metin}}));
    return hata(mesaj("magaza.katalog-gecersiz"));
  }
  if (y->bas.durum < 200 || y->bas.durum > 299)
    return hata(mesaj("magaza.katalog-http", {TamMetin{std::to_string(y->bas.durum)}}));
  auto liste = katalog_oku(y->govde);
  if (!liste) return hata(mesaj("magaza.katalog-gecersiz"));
  return liste;
}

Sonuc<KatalogGirdisi> katalog_girdisi_bul(const MagazaAyarlari& ayarlar, std::string_view id,
                                          const KatalogSinirlari& sinirlar) {
  auto adres = katalog_adresi(ayarlar);
  if (!adres) return hata(adres.error());
  auto liste = katalog_getir(*adres, magaza_istek_basligi(ayarlar), sinirlar);
  if (!liste) return hata(liste.error());
  for (auto& g : *liste)
    if (g.id == id) return std::move(g);
  return hata(mesaj("magaza.katalogda-yok", {id}));
}

// ---------------------------------------------------------------------------------------------
// Folder, digests and signatures.

Sonuc<fs::path> magaza_indirme_dizini(const fs::path& veri_dizini) {
  const fs::path yol = veri_dizini / "magaza-indirmeler";
  std::error_code e;
  fs::create_directories(yol, e);
  if (e) return hata(os_hatasi(e));
  return yol;
}

Sonuc<fs::path> magaza_indirme_dizini(const VeriDizini& veri) {
  auto kok = veri.yol();
  if (!kok) return hata(kok.error());
  return magaza_indirme_dizini(*kok);
}

std::string magaza_olay_adi(std::string_view id) { return fmt::format("magaza://{}/ilerleme", id); }

std::optional<std::string> beklenen_ozet(const std::optional<std::string>& katalog) {
  if (!katalog) return std::nullopt;
  std::string s(kirp(*katalog));
  if (s.empty()) return std::nullopt;
  // Only ASCII letters can lower-case into hex digits; the rest never matches either way.
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

OzetSonucu ozet_karsilastir(std::string hesaplanan, const std::optional<std::string>& katalog) {
  auto beklenen = beklenen_ozet(katalog);
  if (!beklenen) return Yok{std::move(hesaplanan)};
  if (*beklenen == hesaplanan) return Tuttu{std::move(hesaplanan)};
  return Tutmadi{std::move(*beklenen), std::move(hesaplanan)};
}

Sonuc<OzetSonucu> dosya_sha256(const fs::path& yol, const std::optional<std::string>& katalog) {
  auto fd = okumaya_ac(yol);
  if (!fd) return hata(fd.error());
  auto ozet = akis_ozeti(*fd, {});
  ::close(*fd);
  if (!ozet) return hata(ozet.error());
  return ozet_karsilastir(std::move(*ozet), katalog);
}

DenetlenenDosya::DenetlenenDosya(DenetlenenDosya&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), yol_(std::move(o.yol_)), ozet_(std::move(o.ozet_)) {}

DenetlenenDosya& DenetlenenDosya::operator=(DenetlenenDosya&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
    yol_ = std::move(o.yol_);
    ozet_ = std::move(o.ozet_);
  }
  return *this;
}

DenetlenenDosya::~DenetlenenDosya() {
  if (fd_ >= 0) ::close(fd_);
}

fs::path DenetlenenDosya::kopya_yolu() const { return fs::path("/proc/self/fd") / std::to_string(fd_); }

Sonuc<DenetlenenDosya> dosyayi_al(const fs::path& yol) {
  auto kaynak = okumaya_ac(yol);
  if (!kaynak) return hata(kaynak.error());
  // The copy lives in memory, is executable and, once sealed, cannot change: what was hashed and
  // verified is what runs, whatever happens to the file on disk meanwhile.
  int kopya = ::memfd_create("tsvdl-kurulum", MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
  if (kopya < 0 && errno == EINVAL) kopya = ::memfd_create("tsvdl-kurulum", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (kopya < 0) {
    const int e = errno;
    ::close(*kaynak);
    return hata(errno_metni(e));
  }
  DenetlenenDosya sonuc(kopya, yol, {});
  auto ozet = akis_ozeti(*kaynak, [kopya](const char* v, std::size_t n) -> Sonuc<void> {
    while (n > 0) {
      const ssize_t w = ::write(kopya, v, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return hata(errno_metni(w < 0 ? errno : EIO));
      v += w;
      n -= static_cast<std::size_t>(w);
    }
    return {};
  });
  ::close(*kaynak);
  if (!ozet) return hata(ozet.error());
  if (::fcntl(kopya, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
    return hata(errno_metni(errno));
  if (::lseek(kopya, 0, SEEK_SET) < 0) return hata(errno_metni(errno));
  sonuc.ozet_ayarla(std::move(*ozet));
  return sonuc;
}

ImzaKaynagi magaza_imza_kaynagi(const MagazaAyarlari& ayarlar) {
  ImzaKaynagi k;
  k.genel_anahtar = ayarlar.genel_anahtar;
  k.getir = [ayarlar](const std::string& adres) -> Sonuc<std::string> {
    http::Istek istek;
    istek.adres = adres;
    istek.basliklar = magaza_basligi_icin(ayarlar, adres);
    http::Ayarlar a = magaza_http_ayarlari();
    a.toplam_suresi_ms = 60'000;
    auto y = http::al(istek, IMZA_EN_COK, a);
    if (!y) return hata(y.error().metin);
    if (y->bas.durum < 200 || y->bas.durum > 299) return hata("HTTP " + std::to_string(y->bas.durum));
    return std::move(y->govde);
  };
  return k;
}

ImzaSonucu imza_denetle(const fs::path& dosya, const std::string& dosya_adresi, const ImzaKaynagi& kaynak) {
  if (kaynak.genel_anahtar.empty()) return ImzaYok{mesaj("magaza.anahtar-yok")};
  if (!kaynak.getir) return ImzaYok{mesaj("magaza.imza-alinamadi", {TamMetin{"-"}})};
  auto metin_ = kaynak.getir(dosya_adresi + ".minisig");
  if (!metin_) return ImzaYok{mesaj("magaza.imza-alinamadi", {TamMetin{metin_.error()}})};
  auto r = cerceve::minisign_dogrula_ayrintili(dosya, *metin_, kaynak.genel_anahtar);
  if (!r) {
    // A key that cannot be read checks nothing: the file is unverified, not proven forged.
    if (r.error().starts_with("the update public key") || r.error().starts_with("no update public key"))
      return ImzaYok{mesaj("magaza.anahtar-okunamadi", {TamMetin{r.error()}})};
    return ImzaGecersiz{r.error()};
  }
  return ImzaGecerli{mesaj("magaza.imza-gecerli", {TamMetin{r->anahtar_kimligi}, TamMetin{r->guvenilir_yorum}})};
}

// ---------------------------------------------------------------------------------------------
// Setup.

Uyuyucu gercek_uyuyucu() {
  return [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
}

Sonuc<void> kurulum_baslat(const DenetlenenDosya& dosya, const Uyuyucu& uyu) {
  int e = 0;
  for (int deneme = 1; deneme <= KURULUM_DENEMESI; ++deneme) {
    e = bir_kez_baslat(dosya.fd(), dosya.yol().filename().string());
    if (e == 0) return {};
    if (e != ENOENT && e != ENOTDIR) break;
    if (deneme < KURULUM_DENEMESI && uyu) uyu(std::chrono::milliseconds(300 * deneme));
  }
  return hata(mesaj("magaza.kurulum-baslatilamadi", {TamMetin{errno_metni(e)}}));
}

Sonuc<void> sha256_denetle(const fs::path& yol, const std::optional<std::string>& katalog,
                           const std::function<Sonuc<void>(const DenetlenenDosya&)>& eylem) {
  auto d = dosyayi_al(yol);
  if (!d) return hata(d.error());
  auto oz = ozet_karsilastir(d->ozet(), katalog);
  if (std::holds_alternative<Yok>(oz)) return hata(mesaj("magaza.ozet-yok"));
  if (auto* t = std::get_if<Tutmadi>(&oz)) {
    dosyayi_sil(yol);
    return hata(mesaj("magaza.ozet-tutmuyor", {t->beklenen, TamMetin{t->hesaplanan}}));
  }
  return eylem(*d);
}

Sonuc<fs::path> magaza_hedefi(const fs::path& dizin, const KatalogGirdisi& girdi) {
  return guvenli_alt_yol(dizin, girdi.dosya_adi);
}

void magaza_indirici(const MagazaIsi& is, const std::string& id, const std::string& olay_adi, const fs::path& dizin) {
  const auto hata_ver = [&](const std::string& m) {
    guvenle_yay(is.yay, olay_adi, Json{{"ev", "indirme-hata"}, {"error", m}});
  };
  auto girdi = katalog_girdisi_bul(is.ayarlar, id, is.katalog);
  if (!girdi) return hata_ver(girdi.error());
  auto hedef = magaza_hedefi(dizin, *girdi);
  if (!hedef) return hata_ver(hedef.error());
  IlerlemeBaglami baglam(is.yay, olay_adi);
  IndirmeAyarlari ia = is.indirme;
  ia.http = magaza_http_ayarlari(ia.http);
  ia.en_cok_bayt = std::min(ia.en_cok_bayt.value_or(MAGAZA_DOSYA_SINIRI), magaza_boyut_siniri(*girdi));
  auto r = indirme_baslat(*hedef, girdi->indirme_url, magaza_basligi_icin(is.ayarlar, girdi->indirme_url), baglam, ia);
  if (!r) {
    // What a failed download leaves is kept only to be resumed; bytes that can go nowhere (a
    // body longer than it said, one of no known size) are no file of the store's. A download of
    // the same file still running elsewhere, and a file completed before, are not touched.
    std::error_code e;
    if (!indirme_suruyor_mu(*hedef) && fs::exists(*hedef, e) && !indirme_tamam_mi(*hedef) &&
        !indirme_surdurulebilir_mi(*hedef))
      dosyayi_sil(*hedef);
    return hata_ver(r.error());
  }
  if (*r == IndirmeSonucu::Duraklatildi) return hata_ver(mesaj("magaza.indirme-duraklatildi"));
  auto oz = dosya_sha256(*hedef, girdi->sha256);
  if (!oz) return hata_ver(oz.error());
  const std::string dosya = yol_metni(*hedef);
  if (auto* t = std::get_if<Tutmadi>(&*oz)) {
    dosyayi_sil(*hedef);
    return hata_ver(mesaj("magaza.ozet-tutmuyor", {t->beklenen, TamMetin{t->hesaplanan}}));
  }
  if (auto* y = std::get_if<Yok>(&*oz)) {
    guvenle_yay(is.yay, olay_adi, Json{{"ev", "indirme-dogrulanamadi"}, {"dosya", dosya}, {"sha256", y->hesaplanan}});
    return;
  }
  const std::string& ozet = std::get<Tuttu>(*oz).hesaplanan;
  const ImzaKaynagi kaynak = is.imza_kaynagi ? is.imza_kaynagi() : magaza_imza_kaynagi(is.ayarlar);
  const auto imza = imza_denetle(*hedef, girdi->indirme_url, kaynak);
  if (auto* g = std::get_if<ImzaGecerli>(&imza)) {
    guvenle_yay(is.yay, olay_adi,
                Json{{"ev", "indirme-dogrulandi"}, {"dosya", dosya}, {"sha256", ozet}, {"imza", g->metin}});
  } else if (auto* x = std::get_if<ImzaGecersiz>(&imza)) {
    dosyayi_sil(*hedef);
    hata_ver(mesaj("magaza.imza-gecersiz", {TamMetin{x->neden}}));
  } else {
    guvenle_yay(is.yay, olay_adi,
                Json{{"ev", "indirme-dogrulanamadi"}, {"dosya", dosya}, {"sha256", ozet},
                     {"imza", std::get<ImzaYok>(imza).neden}});
  }
}

Sonuc<void> magaza_kur(const MagazaIsi& is, const std::string& id, const fs::path& dizin, const Uyuyucu& uyu) {
  auto girdi = katalog_girdisi_bul(is.ayarlar, id, is.katalog);
  if (!girdi) return hata(girdi.error());
  auto hedef = magaza_hedefi(dizin, *girdi);
  if (!hedef) return hata(hedef.error());
  const ImzaKaynagi kaynak = is.imza_kaynagi ? is.imza_kaynagi() : magaza_imza_kaynagi(is.ayarlar);
  return sha256_denetle(*hedef, girdi->sha256, [&](const DenetlenenDosya& d) -> Sonuc<void> {
    // Only a download that ended complete is set up, whatever its bytes hash to now.
    if (!indirme_tamam_mi(*hedef)) return hata(mesaj("magaza.eksik-indirme"));
    const auto imza = imza_denetle(d.kopya_yolu(), girdi->indirme_url, kaynak);
    if (auto* x = std::get_if<ImzaGecersiz>(&imza)) {
      dosyayi_sil(*hedef);
      return hata(mesaj("magaza.imza-gecersiz", {TamMetin{x->neden}}));
    }
    if (auto* y = std::get_if<ImzaYok>(&imza)) return hata(mesaj("magaza.imza-yok", {TamMetin{y->neden}}));
    return kurulum_baslat(d, uyu);
  });
}

}  // namespace tessaravondel_lib::eklentiler
