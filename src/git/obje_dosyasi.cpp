#include "git/obje_dosyasi.hpp"

#include <fcntl.h>
#include <git2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/utf8.hpp"
#include "git/depo.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::git {

namespace {

bool harf_duyarsiz_esit(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool ad_parcasi_gecersiz(std::string_view ad) {
  if (ad.empty()) return true;
  if (ad.front() == '/' || ad.front() == '\\') return true;
  if (ad.find('\\') != std::string_view::npos) return true;
  if (ad.size() >= 2 && ad[1] == ':' && ((ad[0] >= 'A' && ad[0] <= 'Z') || (ad[0] >= 'a' && ad[0] <= 'z'))) return true;
  std::size_t bas = 0;
  for (;;) {
    const auto son = ad.find('/', bas);
    const auto parca = ad.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas);
    // ".git" in any case: a file system that folds case would take it for the repository's own.
    if (parca.empty() || parca == "." || parca == ".." || harf_duyarsiz_esit(parca, ".git")) return true;
    if (son == std::string_view::npos) return false;
    bas = son + 1;
  }
}

// The name's pieces between its "/" each made a safe folder or file name, joined by "/".
void parcalari_ekle(std::string& c, std::string_view ad) {
  std::size_t bas = 0;
  for (;;) {
    const auto son = ad.find('/', bas);
    c += dosya_adi_parcasi(ad.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas));
    if (son == std::string_view::npos) return;
    c += '/';
    bas = son + 1;
  }
}

// One code point decoded backwards from the end of s: its start, or npos when s does not end in a
// complete valid sequence.
std::size_t son_karakter_basi(std::string_view s, char32_t& c) {
  std::size_t i = s.size();
  int n = 0;
  while (i > 0 && n < 4 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i, ++n;
  if (i == 0) return std::string_view::npos;
  --i;
  const auto parca = s.substr(i);
  if (!utf8_gecerli(parca)) return std::string_view::npos;
  const auto b0 = static_cast<unsigned char>(parca[0]);
  if (parca.size() == 1) c = b0;
  else if (parca.size() == 2) c = ((b0 & 0x1F) << 6) | (parca[1] & 0x3F);
  else if (parca.size() == 3) c = ((b0 & 0x0F) << 12) | ((parca[1] & 0x3F) << 6) | (parca[2] & 0x3F);
  else c = ((b0 & 0x07) << 18) | ((parca[1] & 0x3F) << 12) | ((parca[2] & 0x3F) << 6) | (parca[3] & 0x3F);
  return i;
}

bool beyaz_mi(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view sagdan_kirp(std::string_view s) {
  for (;;) {
    char32_t c = 0;
    const auto bas = son_karakter_basi(s, c);
    if (bas == std::string_view::npos || !beyaz_mi(c)) return s;
    s = s.substr(0, bas);
  }
}

// --- MD5, RFC 1321
struct Md5 {
  std::array<std::uint32_t, 4> h{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
  void blok(const unsigned char* p) {
    static constexpr std::uint32_t K[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr int R[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i)
      m[i] = std::uint32_t(p[i * 4]) | (std::uint32_t(p[i * 4 + 1]) << 8) | (std::uint32_t(p[i * 4 + 2]) << 16) |
             (std::uint32_t(p[i * 4 + 3]) << 24);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f;
      int g;
      if (i < 16) f = (b & c) | (~b & d), g = i;
      else if (i < 32) f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
      else if (i < 48) f = b ^ c ^ d, g = (3 * i + 5) % 16;
      else f = c ^ (b | ~d), g = (7 * i) % 16;
      const std::uint32_t t = d;
      d = c;
      c = b;
      const std::uint32_t x = a + f + K[i] + m[g];
      b = b + ((x << R[i]) | (x >> (32 - R[i])));
      a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d;
  }
};

}  // namespace

std::string md5_hex(std::string_view bayt) {
  Md5 m;
  const auto* p = reinterpret_cast<const unsigned char*>(bayt.data());
  std::size_t n = bayt.size();
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) m.blok(p + i);
  unsigned char son[128] = {};
  const std::size_t kalan = n - i;
  std::memcpy(son, p + i, kalan);
  son[kalan] = 0x80;
  const std::size_t uzunluk = kalan + 1 + 8 <= 64 ? 64 : 128;
  const std::uint64_t bit = static_cast<std::uint64_t>(n) * 8;
  for (int j = 0; j < 8; ++j) son[uzunluk - 8 + j] = static_cast<unsigned char>(bit >> (8 * j));
  m.blok(son);
  if (uzunluk == 128) m.blok(son + 64);
  static constexpr char HEX[] = "0123456789abcdef";
  std::string c;
  c.reserve(32);
  for (auto w : m.h)
    for (int j = 0; j < 4; ++j) {
      const auto b = static_cast<unsigned char>(w >> (8 * j));
      c += HEX[b >> 4];
      c += HEX[b & 15];
    }
  return c;
}

std::string utf8_onarimli(std::string_view s) {
  std::string c;
  c.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      c += s[i++];
      continue;
    }
    int n;
    unsigned char alt = 0x80, ust = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 1;
    else if (b0 == 0xE0) n = 2, alt = 0xA0;
    else if (b0 >= 0xE1 && b0 <= 0xEC) n = 2;
    else if (b0 == 0xED) n = 2, ust = 0x9F;
    else if (b0 >= 0xEE && b0 <= 0xEF) n = 2;
    else if (b0 == 0xF0) n = 3, alt = 0x90;
    else if (b0 >= 0xF1 && b0 <= 0xF3) n = 3;
    else if (b0 == 0xF4) n = 3, ust = 0x8F;
    else {
      c += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int alinan = 0;
    while (alinan < n && j < s.size()) {
      const auto b = static_cast<unsigned char>(s[j]);
      const unsigned char lo = alinan == 0 ? alt : 0x80, hi = alinan == 0 ? ust : 0xBF;
      if (b < lo || b > hi) break;
      ++j, ++alinan;
    }
    if (alinan == n) c.append(s.substr(i, j - i));
    else c += "\xEF\xBF\xBD";
    i = j;
  }
  return c;
}

std::string icerik_ozeti(std::string_view metin) {
  std::string lf;
  lf.reserve(metin.size());
  for (std::size_t i = 0; i < metin.size(); ++i) {
    if (metin[i] == '\r') {
      lf += '\n';
      if (i + 1 < metin.size() && metin[i + 1] == '\n') ++i;
    } else {
      lf += metin[i];
    }
  }
  std::string birlesik;
  birlesik.reserve(lf.size());
  std::string_view kalan = lf;
  bool ilk = true;
  while (!kalan.empty()) {
    const auto son = kalan.find('\n');
    const auto satir = kalan.substr(0, son);
    if (!ilk) birlesik += '\n';
    ilk = false;
    birlesik += sagdan_kirp(satir);
    if (son == std::string_view::npos) break;
    kalan = kalan.substr(son + 1);
  }
  return md5_hex(sagdan_kirp(birlesik));
}

std::string obje_goreli_yolu(std::string_view owner, std::string_view tip, std::string_view ad) {
  std::string c;
  c.reserve(owner.size() + tip.size() + ad.size() + 6);
  // The owner and the type are one folder each whatever they hold, so that the path still says
  // where the owner ends; only the name (a Java class's "java/lang/X") makes further folders.
  c += dosya_adi_parcasi(owner);
  c += '/';
  c += dosya_adi_parcasi(tip);
  c += '/';
  parcalari_ekle(c, ad);
  c += ".sql";
  return c;
}

Sonuc<fs::path> obje_dosya_yolu(std::string_view klasor, std::string_view owner, std::string_view tip,
                                std::string_view ad) {
  for (auto parca : {owner, tip, ad})
    if (ad_parcasi_gecersiz(parca)) return hata(ceviri_bicimle("gitdosya.yol-gecersiz", {satir_ici_ad(parca)}));
  return fs::path(klasor) / obje_goreli_yolu(owner, tip, ad);
}

std::string obje_repo_yolu(const GitTrackedObject& o) { return obje_goreli_yolu(o.owner, o.tip, o.ad); }

namespace {

// The real folder the object's file goes in, made folder by folder from the project folder down:
// each one that exists must resolve inside the project folder (a link a pull brought may point
// anywhere), and a missing one is made inside a folder already checked.
Sonuc<fs::path> dosya_klasoru(const fs::path& kok, std::string_view klasor, const fs::path& yol,
                              const GitTrackedObject& obje) {
  std::error_code ec;
  const fs::path goreli = yol.lexically_relative(fs::path(klasor));
  fs::path ust = kok;
  for (auto it = goreli.begin(); it != goreli.end(); ++it) {
    if (std::next(it) == goreli.end()) break;
    fs::path aday = ust / *it;
    if (::mkdir(aday.c_str(), 0777) != 0 && errno != EEXIST)
      return hata(std::error_code(errno, std::generic_category()).message());
    const fs::path gercek = fs::canonical(aday, ec);
    if (ec) return hata(ec.message());
    const auto ic = gercek.lexically_relative(kok);
    if (ic.empty() || *ic.begin() == "..") return hata(ceviri_bicimle("gitdosya.yol-gecersiz", {obje_repo_yolu(obje)}));
    ust = gercek;
  }
  return ust;
}

// Threads that sync the files of one list together.
constexpr unsigned ESLEME_IPLIGI = 8;

std::string sistem_hatasi(std::string_view ne, const fs::path& yol, int e) {
  return std::string(ne) + " " + yol.string() + ": " + std::strerror(e);
}

}  // namespace

Sonuc<void> obje_dosyasi_yaz(std::string_view klasor, GitTrackedObject& obje, std::string_view metin) {
  auto yol = obje_dosya_yolu(klasor, obje.owner, obje.tip, obje.ad);
  if (!yol) return hata(yol.error());
  std::error_code ec;
  const fs::path kok = fs::canonical(fs::path(klasor), ec);
  if (ec) return hata(ec.message());
  auto ust = dosya_klasoru(kok, klasor, *yol, obje);
  if (!ust) return hata(ust.error());
  // Written beside its place and renamed over it: a link standing there is replaced, not followed.
  if (auto r = dosya_yaz_atomik(*ust / yol->filename(), metin); !r) return r;
  obje.son_bilinen_db_hash = icerik_ozeti(metin);
  obje.bekleyen_db_hash.reset();
  return {};
}

ObjeYazimSonucu obje_dosyalari_yaz(std::string_view klasor, std::span<ObjeYazimi> yazimlar) {
  ObjeYazimSonucu s;
  if (yazimlar.empty()) return s;
  std::error_code ec;
  const fs::path kok = fs::canonical(fs::path(klasor), ec);
  if (ec) {
    s.hata = ec.message();
    return s;
  }
  struct Gecici {
    fs::path hedef, ad;
    int fd = -1;
  };
  std::vector<Gecici> g;
  g.reserve(yazimlar.size());
  // the folders already checked in this call, by the path the object names
  std::map<fs::path, fs::path> klasorler;
  auto birak = [&](std::size_t bas) {
    for (std::size_t i = bas; i < g.size(); ++i) {
      if (g[i].fd >= 0) ::close(g[i].fd);
      ::unlink(g[i].ad.c_str());
    }
    g.resize(bas);
  };

  // each text beside its place, its writeback started at once: the disk takes them all together
  for (auto& y : yazimlar) {
    auto yol = obje_dosya_yolu(klasor, y.obje->owner, y.obje->tip, y.obje->ad);
    if (!yol) {
      s.hata = yol.error();
      break;
    }
    auto k = klasorler.find(yol->parent_path());
    if (k == klasorler.end()) {
      auto ust = dosya_klasoru(kok, klasor, *yol, *y.obje);
      if (!ust) {
        s.hata = ust.error();
        break;
      }
      k = klasorler.emplace(yol->parent_path(), std::move(*ust)).first;
    }
    Gecici t;
    t.hedef = k->second / yol->filename();
    t.ad = gecici_yol(t.hedef);
    t.fd = ::open(t.ad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (t.fd < 0) {
      s.hata = t.hedef.string() + ": " + std::strerror(errno);
      break;
    }
    g.push_back(std::move(t));
    if (!hepsini_yaz(g.back().fd, y.metin)) {
      s.hata = sistem_hatasi("yazılamadı", g.back().hedef, errno);
      birak(g.size() - 1);
      break;
    }
    (void)::sync_file_range(g.back().fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }

  // Each file synced, several at once: the journal takes the syncs that wait together in one
  // commit, where one after the other each would pay a commit of its own.
  std::vector<int> hata_no(g.size(), 0);
  {
    std::atomic<std::size_t> siradaki{0};
    auto esle = [&] {
      for (std::size_t i; (i = siradaki.fetch_add(1)) < g.size();)
        if (::fsync(g[i].fd) != 0) hata_no[i] = errno ? errno : EIO;
    };
    std::vector<std::jthread> ipler;
    for (unsigned n = 1; n < ESLEME_IPLIGI && n < g.size(); ++n) {
      try {
        ipler.emplace_back(esle);
      } catch (const std::system_error&) {
        break;  // the threads there are share the rest
      }
    }
    esle();
  }
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (::close(g[i].fd) != 0 && !hata_no[i]) hata_no[i] = errno;
    g[i].fd = -1;
  }
  for (std::size_t i = 0; i < g.size(); ++i)
    if (hata_no[i]) {
      // an earlier object than one that failed before: its failure is the one answered
      s.hata = sistem_hatasi("yazılamadı", g[i].hedef, hata_no[i]);
      birak(i);
      break;
    }

  // renamed over their places in order, then each folder synced once
  std::size_t yerinde = 0;
  for (; yerinde < g.size(); ++yerinde)
    if (::rename(g[yerinde].ad.c_str(), g[yerinde].hedef.c_str()) != 0) {
      s.hata = sistem_hatasi("yerine konamadı", g[yerinde].hedef, errno);
      ::unlink(g[yerinde].ad.c_str());
      for (std::size_t i = yerinde + 1; i < g.size(); ++i) ::unlink(g[i].ad.c_str());
      break;
    }
  std::size_t tamam = yerinde;
  std::set<fs::path> eslenen;
  for (std::size_t i = 0; i < yerinde; ++i) {
    const auto ust = g[i].hedef.parent_path();
    if (eslenen.contains(ust)) continue;
    if (auto r = dizini_esle(ust); !r) {
      // the files from the first one of this folder on are in place but not known to last
      s.hata = r.error();
      tamam = i;
      break;
    }
    eslenen.insert(ust);
  }
  for (std::size_t i = 0; i < tamam; ++i) {
    yazimlar[i].obje->son_bilinen_db_hash = icerik_ozeti(yazimlar[i].metin);
    yazimlar[i].obje->bekleyen_db_hash.reset();
  }
  s.yazilan = tamam;
  return s;
}

std::optional<std::string> head_ozeti_oku(const std::string& klasor, std::string_view owner, std::string_view tip,
                                          std::string_view ad) {
  if (!obje_dosya_yolu(klasor, owner, tip, ad)) return std::nullopt;
  auto d = depo_ac_duz(klasor);
  if (!d) return std::nullopt;
  std::set<std::string> istenen{obje_goreli_yolu(owner, tip, ad)};
  git_object* o = nullptr;
  if (git_revparse_single(&o, d->get(), "HEAD^{tree}") < 0) return std::nullopt;
  NesneTutamaci agac(o);
  git_tree_entry* g = nullptr;
  if (git_tree_entry_bypath(&g, reinterpret_cast<git_tree*>(o), istenen.begin()->c_str()) < 0) return std::nullopt;
  AgacGirdisiTutamaci girdi(g);
  if (git_tree_entry_type(g) != GIT_OBJECT_BLOB) return std::nullopt;
  git_blob* b = nullptr;
  if (git_blob_lookup(&b, d->get(), git_tree_entry_id(g)) < 0) return std::nullopt;
  BlobTutamaci blob(b);
  std::string_view bayt(static_cast<const char*>(git_blob_rawcontent(b)), static_cast<std::size_t>(git_blob_rawsize(b)));
  return icerik_ozeti(utf8_onarimli(bayt));
}

void yolu_verilenleri_yeniden_ozetle(GitProje& proje, std::span<const std::string> yollar) {
  if (yollar.empty()) return;
  std::set<std::string_view> liste(yollar.begin(), yollar.end());
  for (auto& o : proje.tracked_objects) {
    if (!liste.contains(obje_repo_yolu(o))) continue;
    auto yol = obje_dosya_yolu(proje.klasor_yolu, o.owner, o.tip, o.ad);
    std::string metin;
    bool okundu = false;
    if (yol) {
      std::ifstream f(*yol, std::ios::binary);
      if (f) {
        std::ostringstream ss;
        ss << f.rdbuf();
        metin = std::move(ss).str();
        okundu = static_cast<bool>(f) || f.eof();
      }
    }
    if (okundu && utf8_gecerli(metin)) o.son_bilinen_git_hash = icerik_ozeti(metin);
    else o.son_bilinen_git_hash.reset();
  }
}

int AgacDosyaToplayici::adim(const char* ust, const git_tree_entry* girdi) {
  const char* ad = git_tree_entry_name(girdi);
  if (!ad || !utf8_gecerli(ad) || git_tree_entry_type(girdi) != GIT_OBJECT_BLOB) return 0;
  std::string yol = std::string(ust ? ust : "") + ad;
  if (!istenen->contains(yol)) return 0;
  git_blob* b = nullptr;
  if (git_blob_lookup(&b, depo, git_tree_entry_id(girdi)) < 0) return 0;
  BlobTutamaci blob(b);
  std::string_view bayt(static_cast<const char*>(git_blob_rawcontent(b)), static_cast<std::size_t>(git_blob_rawsize(b)));
  (*sonuc)[yol] = icerik_ozeti(utf8_onarimli(bayt));
  return 0;
}

std::map<std::string, std::string> head_ozetleri(git_repository* depo, const std::set<std::string>& istenen) {
  std::map<std::string, std::string> sonuc;
  git_object* o = nullptr;
  if (git_revparse_single(&o, depo, "HEAD^{tree}") < 0) return sonuc;
  NesneTutamaci agac(o);
  AgacDosyaToplayici t{&istenen, depo, &sonuc};
  git_tree_walk(
      reinterpret_cast<git_tree*>(o), GIT_TREEWALK_PRE,
      [](const char* kok, const git_tree_entry* g, void* yuk) { return static_cast<AgacDosyaToplayici*>(yuk)->adim(kok, g); },
      &t);
  return sonuc;
}

}  // namespace tessaravondel_lib::git
