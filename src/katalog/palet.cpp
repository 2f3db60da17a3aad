#include "katalog/palet.hpp"

#include <algorithm>
#include <chrono>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

#include "cekirdek/metin.hpp"
#include "kabuk/gunluk.hpp"
#include "katalog/arama_metni.hpp"
#include "katalog/sutun_oku.hpp"

namespace tessaravondel_lib::katalog {

namespace {

// Whether some "_"-separated part of the name starts with the word (parts may be empty).
bool parca_basi(std::string_view ad, std::string_view kelime) {
  std::size_t bas = 0;
  while (true) {
    const auto son = ad.find('_', bas);
    const auto parca = ad.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas);
    if (parca.starts_with(kelime)) return true;
    if (son == std::string_view::npos) return false;
    bas = son + 1;
  }
}

// The word's bytes in the name in the same order, matched greedily from the left.
bool sirali_icerir(std::string_view ad, std::string_view kelime) {
  if (ad.empty()) return false;
  std::size_t yer = 0;
  for (char c : kelime) {
    yer = ad.find(c, yer);
    if (yer == std::string_view::npos) return false;
    ++yer;
  }
  return true;
}

Sonuc<std::shared_ptr<PaletGirdisi>> kopya_kur(const VeriDizini& dizin, const Gunluk& gunluk, Indeks& ix,
                                               const std::string& anahtar) {
  auto ki = indeks_kilitle(dizin, ix, anahtar);
  if (!ki) return hata(std::move(ki.error()));
  const auto bas = std::chrono::steady_clock::now();
  auto d = ki->db().hazirla(PALET_SQL);
  if (!d) return hata(std::move(d.error()));
  if (sqlite3_bind_parameter_count(d->tutamac()) != 0) return hata(std::string("palet sorgusu parametre almaz"));
  auto girdi = std::make_shared<PaletGirdisi>();
  while (true) {
    auto a = d->adim();
    if (!a) return hata(std::move(a.error()));
    if (!*a) break;
    PaletObjesi o;
    auto id = tamsayi_sutunu(*d, 0);
    if (!id) return hata(std::move(id.error()));
    o.id = *id;
    std::string* metinler[] = {&o.owner, &o.name, &o.type, &o.status};
    for (int i = 0; i < 4; ++i) {
      auto m = metin_sutunu(*d, i + 1);
      if (!m) return hata(std::move(m.error()));
      *metinler[i] = std::move(*m);
    }
    girdi->objeler.push_back(std::move(o));
  }
  girdi->hazirla();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
  olcum_yaz(gunluk, "palet_onbellek", ms, fmt::format("kayit={} baglanti={}", girdi->objeler.size(), anahtar));
  return girdi;
}

struct Aday {
  std::int32_t sinif;
  std::size_t sira;  // place in the stored list: ties keep it
  std::string_view ad;
  const PaletObjesi* obje;
};

}  // namespace

namespace {

// The class, when it is not worse than sinir: a full top list never needs the costlier tests
// for classes that could not enter it.
std::optional<std::int32_t> sinif_en_fazla(std::string_view ad, std::span<const std::string> kelimeler,
                                           std::int32_t sinir) {
  if (kelimeler.size() == 1) {
    const std::string_view w = kelimeler.front();
    if (ad.starts_with(w)) return 0;
    if (sinir >= 1 && parca_basi(ad, w)) return 1;
    if (sinir >= 3 && sirali_icerir(ad, w)) return 3;
    return std::nullopt;
  }
  if (sinir < 2) return std::nullopt;
  for (const auto& w : kelimeler)
    if (!parca_basi(ad, w)) return std::nullopt;
  return 2;
}

}  // namespace

}  // namespace tessaravondel_lib::katalog

namespace tessaravondel_lib::katalog {

namespace {

// One bit per letter, digit, "_", "$" and "#"; the other bytes share the remaining bits.
constexpr std::uint64_t bayt_biti(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return std::uint64_t{1} << (c - 'A');
  if (c >= '0' && c <= '9') return std::uint64_t{1} << (26 + c - '0');
  if (c == '_') return std::uint64_t{1} << 36;
  if (c == '$') return std::uint64_t{1} << 37;
  if (c == '#') return std::uint64_t{1} << 38;
  return std::uint64_t{1} << (39 + c % 25);
}

std::uint64_t maske_of(std::string_view s) {
  std::uint64_t m = 0;
  for (unsigned char c : s) m |= bayt_biti(c);
  return m;
}

// A list's key: where (0 the name's start, 1 a later part's start), how many bytes, the bytes.
std::uint64_t anahtar(int yer, std::string_view bas) {
  std::uint64_t k = (static_cast<std::uint64_t>(yer) << 40) | (static_cast<std::uint64_t>(bas.size()) << 32);
  for (std::size_t i = 0; i < bas.size(); ++i) k |= static_cast<std::uint64_t>(static_cast<unsigned char>(bas[i])) << (8 * i);
  return k;
}

constexpr std::size_t ANAHTAR_BAYTI = 3;

// A key's fixed slot when all its bytes are a name's usual ones: 39 of them, so 39 + 39^2 + 39^3
// slots for each of the two places.
constexpr int ALFABE = 39;
constexpr std::uint32_t YER_SLOTU = ALFABE + ALFABE * ALFABE + ALFABE * ALFABE * ALFABE;
constexpr std::uint32_t YOK = UINT32_MAX;

constexpr int alfabe_kodu(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= '0' && c <= '9') return 26 + c - '0';
  if (c == '_') return 36;
  if (c == '$') return 37;
  if (c == '#') return 38;
  return -1;
}

std::uint32_t yogun_slot(std::uint64_t a) {
  const auto yer = static_cast<std::uint32_t>(a >> 40);
  const auto boy = static_cast<std::uint32_t>((a >> 32) & 0xFF);
  if (boy == 0 || boy > ANAHTAR_BAYTI) return YOK;
  std::uint32_t kod = 0;
  for (std::uint32_t i = 0; i < boy; ++i) {
    const int c = alfabe_kodu(static_cast<unsigned char>(a >> (8 * i)));
    if (c < 0) return YOK;
    kod = kod * ALFABE + static_cast<std::uint32_t>(c);
  }
  const std::uint32_t once = boy == 1 ? 0 : boy == 2 ? ALFABE : ALFABE + ALFABE * ALFABE;
  return yer * YER_SLOTU + once + kod;
}

// Calls f(key) for every list the name belongs to, each key once.
template <class F>
void anahtarlar(std::string_view ad, F&& f) {
  for (std::size_t k = 1; k <= std::min(ANAHTAR_BAYTI, ad.size()); ++k) f(anahtar(0, ad.substr(0, k)));
  thread_local std::vector<std::uint64_t> onceki;
  onceki.clear();
  for (std::size_t p = ad.find('_'); p != std::string_view::npos; p = ad.find('_', p + 1)) {
    const std::size_t bas = p + 1;
    for (std::size_t k = 1; k <= ANAHTAR_BAYTI && bas + k <= ad.size() && ad[bas + k - 1] != '_'; ++k) {
      const auto a = anahtar(1, ad.substr(bas, k));
      // a part repeated in the name (A_X_X) is one entry of its list
      if (std::ranges::find(onceki, a) != onceki.end()) continue;
      onceki.push_back(a);
      f(a);
    }
  }
}

}  // namespace

}  // namespace tessaravondel_lib::katalog

namespace tessaravondel_lib {

void PaletGirdisi::hazirla() {
  // Result order: length, then bytes, then place. The first eight bytes as a number settle most
  // comparisons without touching the names.
  const auto n = static_cast<std::uint32_t>(objeler.size());
  const auto adi = [this](std::uint32_t i) -> std::string_view { return objeler[i].name; };
  struct Sirali {
    std::uint32_t boy;
    std::uint64_t bas;
    std::uint32_t i;
  };
  std::vector<Sirali> s(n);
  std::uint32_t en_uzun = 0;
  std::size_t toplam = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const auto a = adi(i);
    std::uint64_t b = 0;
    for (std::size_t k = 0; k < 8; ++k) b = (b << 8) | (k < a.size() ? static_cast<unsigned char>(a[k]) : 0u);
    s[i] = {static_cast<std::uint32_t>(a.size()), b, i};
    en_uzun = std::max(en_uzun, s[i].boy);
    toplam += a.size();
  }
  const auto esit_basli = [](const Sirali& x, const Sirali& y) { return x.boy == y.boy && x.bas == y.bas; };
  if (n < (1u << 16)) {
    std::sort(s.begin(), s.end(), [&](const Sirali& x, const Sirali& y) {
      if (x.boy != y.boy) return x.boy < y.boy;
      if (x.bas != y.bas) return x.bas < y.bas;
      if (x.boy > 8)
        if (const int c = adi(x.i).compare(adi(y.i)); c != 0) return c < 0;
      return x.i < y.i;
    });
  } else {
    // A stable radix sort on (length, first eight bytes), sixteen bits a pass from the lowest:
    // at a million names a comparison sort's cost grows faster than the names. A pass whose
    // digit is the same for every name is skipped.
    std::vector<Sirali> gecici(n);
    std::vector<std::uint32_t> sayac(std::size_t{1} << 16);
    const auto hane = [](const Sirali& x, int gecis) -> std::uint32_t {
      return gecis < 4 ? static_cast<std::uint32_t>((x.bas >> (16 * gecis)) & 0xFFFF)
                       : static_cast<std::uint32_t>((x.boy >> (16 * (gecis - 4))) & 0xFFFF);
    };
    const int gecisler = en_uzun > 0xFFFF ? 6 : 5;
    for (int g = 0; g < gecisler; ++g) {
      std::ranges::fill(sayac, 0u);
      for (const auto& x : s) ++sayac[hane(x, g)];
      if (sayac[hane(s[0], g)] == n) continue;
      std::uint32_t top = 0;
      for (auto& c : sayac) {
        const auto v = c;
        c = top;
        top += v;
      }
      for (const auto& x : s) gecici[sayac[hane(x, g)]++] = x;
      s.swap(gecici);
    }
    // Names longer than eight bytes that share length and start: by their bytes, the place
    // already in order within the run.
    for (std::uint32_t bas = 0; bas < n;) {
      std::uint32_t son = bas + 1;
      while (son < n && esit_basli(s[son], s[bas])) ++son;
      if (son - bas > 1 && s[bas].boy > 8)
        std::stable_sort(s.begin() + bas, s.begin() + son,
                         [&](const Sirali& x, const Sirali& y) { return adi(x.i).compare(adi(y.i)) < 0; });
      bas = son;
    }
  }

  // The names back to back in rank order: the index's passes below and a keystroke's walk of
  // the ranks read them front to back instead of jumping through memory.
  adlar.clear();
  adlar.reserve(toplam);
  ad_yerleri.assign(n, {0, 0});
  dizin = {};
  dizin.sira.resize(n);
  dizin.maske.resize(n);
  for (std::uint32_t r = 0; r < n; ++r) {
    const auto a = adi(s[r].i);
    ad_yerleri[s[r].i] = {static_cast<std::uint32_t>(adlar.size()), static_cast<std::uint32_t>(a.size())};
    adlar += a;
    dizin.sira[r] = s[r].i;
    dizin.maske[r] = katalog::maske_of(a);
  }
  s = {};

  // Two passes over the names in rank order: the lengths of the lists, then their ranks, which
  // so come out ascending.
  auto& listeler = dizin.listeler;
  auto& yogun = dizin.yogun;
  yogun.assign(2 * std::size_t{katalog::YER_SLOTU}, {0, 0});
  const auto yeri = [&](std::uint64_t a) -> std::pair<std::uint32_t, std::uint32_t>& {
    const auto slot = katalog::yogun_slot(a);
    return slot == katalog::YOK ? listeler[a] : yogun[slot];
  };
  for (std::uint32_t r = 0; r < n; ++r)
    katalog::anahtarlar(ad(dizin.sira[r]), [&](std::uint64_t a) { ++yeri(a).second; });
  std::uint32_t bas = 0;
  const auto yerlestir = [&bas](std::pair<std::uint32_t, std::uint32_t>& y) {
    y.first = bas;
    bas += y.second;
    y.second = 0;
  };
  for (auto& y : yogun) yerlestir(y);
  for (auto& [a, y] : listeler) yerlestir(y);
  dizin.kayitlar.resize(bas);
  for (std::uint32_t r = 0; r < n; ++r)
    katalog::anahtarlar(ad(dizin.sira[r]), [&](std::uint64_t a) {
      auto& y = yeri(a);
      dizin.kayitlar[y.first + y.second++] = r;
    });
}

}  // namespace tessaravondel_lib

namespace tessaravondel_lib::katalog {

std::optional<std::int32_t> palet_sinifi(std::string_view ad, std::span<const std::string> kelimeler) {
  return sinif_en_fazla(ad, kelimeler, 3);
}

namespace {

PaletSonucu sonuc_of(const PaletObjesi& o, std::int32_t sinif) { return {o.id, o.owner, o.type, o.name, o.status, sinif}; }

std::span<const std::uint32_t> liste(const PaletDizini& d, int yer, std::string_view kelime) {
  const auto a = anahtar(yer, kelime.substr(0, std::min(ANAHTAR_BAYTI, kelime.size())));
  if (const auto slot = yogun_slot(a); slot != YOK) {
    if (slot >= d.yogun.size()) return {};
    return std::span<const std::uint32_t>(d.kayitlar).subspan(d.yogun[slot].first, d.yogun[slot].second);
  }
  const auto it = d.listeler.find(a);
  if (it == d.listeler.end()) return {};
  return std::span<const std::uint32_t>(d.kayitlar).subspan(it->second.first, it->second.second);
}

}  // namespace

std::vector<PaletSonucu> palet_tara(const PaletGirdisi& girdi, std::span<const std::string> kelime_listesi,
                                    std::optional<std::string_view> tip) {
  if (kelime_listesi.empty()) return {};
  // The stored place as the last key makes the order total, so keeping only the best 50 in a
  // heap gives what a stable sort of every match would.
  const auto once = [](const Aday& a, const Aday& b) {
    if (a.sinif != b.sinif) return a.sinif < b.sinif;
    if (a.ad.size() != b.ad.size()) return a.ad.size() < b.ad.size();
    if (const int c = a.ad.compare(b.ad); c != 0) return c < 0;
    return a.sira < b.sira;
  };
  std::vector<Aday> en_iyi;  // a heap whose front is the worst of the best
  en_iyi.reserve(PALET_SINIRI + 1);
  for (std::size_t i = 0; i < girdi.objeler.size(); ++i) {
    const auto& o = girdi.objeler[i];
    if (tip && o.type != *tip) continue;
    const bool dolu = en_iyi.size() == PALET_SINIRI;
    const auto ad = girdi.ad(i);
    const auto s = sinif_en_fazla(ad, kelime_listesi, dolu ? en_iyi.front().sinif : 3);
    if (!s) continue;
    const Aday a{*s, i, ad, &o};
    if (!dolu) {
      en_iyi.push_back(a);
      std::ranges::push_heap(en_iyi, once);
    } else if (once(a, en_iyi.front())) {
      std::ranges::pop_heap(en_iyi, once);
      en_iyi.back() = a;
      std::ranges::push_heap(en_iyi, once);
    }
  }
  std::ranges::sort_heap(en_iyi, once);
  std::vector<PaletSonucu> sonuc;
  sonuc.reserve(en_iyi.size());
  for (const auto& a : en_iyi) sonuc.push_back(sonuc_of(*a.obje, a.sinif));
  return sonuc;
}

std::vector<PaletSonucu> palet_dizinden(const PaletGirdisi& girdi, std::span<const std::string> kelime_listesi,
                                        std::optional<std::string_view> tip) {
  std::vector<PaletSonucu> sonuc;
  if (kelime_listesi.empty()) return sonuc;
  const PaletDizini& d = girdi.dizin;
  const auto uygun = [&](std::uint32_t obje) { return !tip || girdi.objeler[obje].type == *tip; };
  const auto ekle = [&](std::uint32_t obje, std::int32_t sinif) { sonuc.push_back(sonuc_of(girdi.objeler[obje], sinif)); };
  const auto dolu = [&] { return sonuc.size() >= PALET_SINIRI; };
  // No part holds a "_": a word with one starts no part.
  const auto parcasiz = [](std::string_view w) { return w.find('_') != std::string_view::npos; };

  if (kelime_listesi.size() > 1) {
    // Every word starts some part (the first one or a later one): walk the shortest pair of lists.
    std::span<const std::uint32_t> bas, sonra;
    std::size_t en_az = SIZE_MAX;
    for (const auto& w : kelime_listesi) {
      if (parcasiz(w)) return sonuc;
      const auto a = liste(d, 0, w), b = liste(d, 1, w);
      if (a.size() + b.size() < en_az) en_az = a.size() + b.size(), bas = a, sonra = b;
    }
    std::size_t i = 0, j = 0;
    while (!dolu() && (i < bas.size() || j < sonra.size())) {
      std::uint32_t r;
      if (j == sonra.size() || (i < bas.size() && bas[i] <= sonra[j])) {
        r = bas[i++];
        if (j < sonra.size() && sonra[j] == r) ++j;
      } else {
        r = sonra[j++];
      }
      const std::uint32_t o = d.sira[r];
      if (!uygun(o)) continue;
      const auto ad = girdi.ad(o);
      if (std::ranges::all_of(kelime_listesi, [&](const std::string& w) { return parca_basi(ad, w); })) ekle(o, 2);
    }
    return sonuc;
  }

  const std::string_view w = kelime_listesi.front();
  // 0: the name starts with the word.
  for (std::uint32_t r : liste(d, 0, w)) {
    if (dolu()) return sonuc;
    const std::uint32_t o = d.sira[r];
    if (uygun(o) && girdi.ad(o).starts_with(w)) ekle(o, 0);
  }
  // 1: a later part starts with it.
  if (!parcasiz(w)) {
    for (std::uint32_t r : liste(d, 1, w)) {
      if (dolu()) return sonuc;
      const std::uint32_t o = d.sira[r];
      const auto ad = girdi.ad(o);
      if (uygun(o) && !ad.starts_with(w) && parca_basi(ad, w)) ekle(o, 1);
    }
  }
  // 3: its bytes occur in order; every name is a candidate whose mask holds the word's bytes.
  const std::uint64_t m = maske_of(w);
  for (std::uint32_t r = 0; r < d.sira.size() && !dolu(); ++r) {
    if ((m & ~d.maske[r]) != 0) continue;
    const std::uint32_t o = d.sira[r];
    const auto ad = girdi.ad(o);
    if (uygun(o) && !ad.starts_with(w) && !parca_basi(ad, w) && sirali_icerir(ad, w)) ekle(o, 3);
  }
  return sonuc;
}

Sonuc<std::vector<PaletSonucu>> palet_ara(const VeriDizini& dizin, const Gunluk& gunluk, Indeks& ix, Palet& pc,
                                          std::optional<std::string_view> baglanti, std::string_view aranan,
                                          std::optional<std::string_view> tip) {
  const std::string anahtar = baglanti ? ad_kirp(*baglanti) : std::string();
  auto kilit = pc.kilit.al();
  if (!kilit) return hata(std::move(kilit.error()));
  auto it = pc.girdiler.find(anahtar);
  if (it == pc.girdiler.end()) {
    auto girdi = kopya_kur(dizin, gunluk, ix, anahtar);
    if (!girdi) return hata(std::move(girdi.error()));
    it = pc.girdiler.emplace(anahtar, std::move(*girdi)).first;
  }
  const std::string sorgu = buyuk_harf(metin_kirp(aranan));
  std::vector<std::string> kelime_listesi;
  for (auto k : kelimeler(sorgu)) kelime_listesi.emplace_back(k);
  return palet_dizinden(*it->second, kelime_listesi, tip);
}

}  // namespace tessaravondel_lib::katalog
