#include "export/kapsam.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include <re2/re2.h>

#include "katalog/arama_metni.hpp"
#include "katalog/indeks.hpp"

namespace tessaravondel_lib::export_ {

namespace {

// UTF-8 to code points; a byte that starts no valid sequence stands for itself as U+FFFD, so a
// broken name still has one character per bad byte for "_".
std::u32string kod_noktalari(std::string_view s) {
  std::u32string c;
  c.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t k = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    bool iyi = n != 0 && i + n <= s.size();
    for (std::size_t j = 1; iyi && j < n; ++j) {
      const auto d = static_cast<unsigned char>(s[i + j]);
      if ((d & 0xC0) != 0x80) iyi = false;
      else k = (k << 6) | (d & 0x3F);
    }
    if (!iyi) {
      c.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    c.push_back(k);
    i += n;
  }
  return c;
}

// The name upper-cased as code points; plain ASCII names, nearly all of a catalogue, without ICU.
std::u32string buyuk_kod_noktalari(std::string_view ad) {
  if (std::ranges::all_of(ad, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::u32string c(ad.size(), U'\0');
    for (std::size_t i = 0; i < ad.size(); ++i) c[i] = static_cast<char32_t>(ad[i] >= 'a' && ad[i] <= 'z' ? ad[i] - 32 : ad[i]);
    return c;
  }
  return kod_noktalari(katalog::buyuk_harf(ad));
}

// One row's name against a filter, upper-casing it at most once for all LIKE patterns.
class AdSinamasi {
 public:
  explicit AdSinamasi(std::string_view ad) : ad_(ad) {}
  bool eslesir(const AdDeseni& d) {
    if (d.duzenli) return RE2::PartialMatch(re2::StringPiece(ad_.data(), ad_.size()), *d.duzenli);
    if (!hazir_) {
      buyuk_ = buyuk_kod_noktalari(ad_);
      hazir_ = true;
    }
    return joker_eslesme(d.joker, buyuk_);
  }

 private:
  std::string_view ad_;
  std::u32string buyuk_;
  bool hazir_ = false;
};

constexpr std::array<std::string_view, 7> SISTEM_ONEKLERI{"SYS_", "BIN$", "ISEQ$$", "MLOG$", "RUPD$", "DR$", "AQ$"};

bool sistem_adi_mi(std::string_view ad) {
  return std::ranges::any_of(SISTEM_ONEKLERI, [&](std::string_view o) { return ad.starts_with(o); });
}

// The scope's type names and the catalogue types each stands for.
struct TipEslemesi {
  std::string_view kapsam;
  std::array<std::string_view, 3> katalog;
};
constexpr std::array<TipEslemesi, 13> TIPLER{{
    {"TABLE", {"TABLE"}},
    {"VIEW", {"VIEW"}},
    {"MATERIALIZED VIEW", {"MATERIALIZED VIEW"}},
    {"SEQUENCE", {"SEQUENCE"}},
    {"PACKAGE", {"PACKAGE"}},
    {"PROCEDURE", {"PROCEDURE"}},
    {"FUNCTION", {"FUNCTION"}},
    {"TRIGGER", {"TRIGGER"}},
    {"TYPE", {"TYPE"}},
    {"SYNONYM", {"SYNONYM"}},
    {"INDEX", {"INDEX"}},
    {"DB LINK", {"DATABASE LINK"}},
    {"JOB", {"JOB", "SCHEDULE", "PROGRAM"}},
}};

std::vector<std::string> katalog_tipleri(const Kapsam& k) {
  std::vector<std::string> c;
  for (const auto& t : k.tipler)
    for (const auto& e : TIPLER)
      if (e.kapsam == t)
        for (auto kt : e.katalog)
          if (!kt.empty()) c.emplace_back(kt);
  // Grants and comments have no objects of their own: alone they stand for the objects that
  // carry them.
  if (c.empty() && k.seciliObjeler.empty() && !k.tipler.empty()) {
    const bool yorum = std::ranges::find(k.tipler, "COMMENT") != k.tipler.end();
    const bool grant = std::ranges::find(k.tipler, "GRANT") != k.tipler.end();
    if (yorum || grant) c = {"TABLE", "VIEW", "MATERIALIZED VIEW"};
    if (grant)
      for (auto t : {"SEQUENCE", "PACKAGE", "PROCEDURE", "FUNCTION", "TYPE"}) c.emplace_back(t);
  }
  return c;
}

double ms_gecen(std::chrono::steady_clock::time_point bas) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
}

}  // namespace

Sonuc<AdDeseni> ad_deseni_derle(std::string_view parca) {
  const std::string p = katalog::ad_kirp(parca);
  AdDeseni d;
  if (p.starts_with("re:")) {
    RE2::Options o;
    o.set_case_sensitive(false);
    o.set_log_errors(false);
    o.set_encoding(RE2::Options::EncodingUTF8);
    auto re = std::make_shared<const re2::RE2>(re2::StringPiece(p.data() + 3, p.size() - 3), o);
    if (!re->ok()) return hata("re: " + re->error());
    d.duzenli = std::move(re);
    return d;
  }
  std::string birikim;
  auto kapat = [&] {
    if (birikim.empty()) return;
    d.joker.push_back({JokerParca::Tur::harfler, kod_noktalari(katalog::buyuk_harf(birikim))});
    birikim.clear();
  };
  for (char ch : p) {
    if (ch == '%' || ch == '_') {
      kapat();
      d.joker.push_back({ch == '%' ? JokerParca::Tur::herhangi : JokerParca::Tur::tek, {}});
    } else {
      birikim.push_back(ch);
    }
  }
  kapat();
  return d;
}

Sonuc<std::vector<AdDeseni>> ad_desenleri_derle(std::string_view metin) {
  std::vector<AdDeseni> c;
  std::size_t bas = 0;
  while (bas <= metin.size()) {
    const auto virgul = metin.find(',', bas);
    const auto son = virgul == std::string_view::npos ? metin.size() : virgul;
    const auto parca = katalog::ad_kirp(metin.substr(bas, son - bas));
    if (!parca.empty()) {
      auto d = ad_deseni_derle(parca);
      if (!d) return hata(std::move(d.error()));
      c.push_back(std::move(*d));
    }
    if (virgul == std::string_view::npos) break;
    bas = virgul + 1;
  }
  return c;
}

bool joker_eslesme(const std::vector<JokerParca>& parcalar, std::u32string_view ad) {
  // Flattened to one element per character: a literal, "?" for one character, "*" for a run.
  struct Oge {
    char32_t k;
    unsigned char tur;  // 0 literal, 1 one, 2 run
  };
  std::vector<Oge> d;
  for (const auto& p : parcalar) {
    if (p.tur == JokerParca::Tur::harfler)
      for (char32_t k : p.harfler) d.push_back({k, 0});
    else
      d.push_back({0, static_cast<unsigned char>(p.tur == JokerParca::Tur::tek ? 1 : 2)});
  }
  // The classic walk with one remembered star: when a later star is met, the earlier one's
  // choice can never matter again, so no split is tried twice.
  std::size_t i = 0, j = 0, yildiz = SIZE_MAX, geri = 0;
  while (i < ad.size()) {
    if (j < d.size() && d[j].tur != 2 && (d[j].tur == 1 || d[j].k == ad[i])) {
      ++i;
      ++j;
    } else if (j < d.size() && d[j].tur == 2) {
      yildiz = j++;
      geri = i;
    } else if (yildiz != SIZE_MAX) {
      j = yildiz + 1;
      i = ++geri;
    } else {
      return false;
    }
  }
  while (j < d.size() && d[j].tur == 2) ++j;
  return j == d.size();
}

bool ad_deseni_eslesir(const AdDeseni& desen, std::string_view ad) {
  return AdSinamasi(ad).eslesir(desen);
}

std::string kapsam_tip_adi(std::string_view katalog_tipi) {
  for (const auto& e : TIPLER)
    for (auto kt : e.katalog)
      if (!kt.empty() && kt == katalog_tipi) return std::string(e.kapsam);
  return {};
}

Sonuc<sqlite::Baglanti> export_indeks_ac(const VeriDizini& dizin, std::string_view baglanti) {
  auto yol = katalog::indeks_yolu(dizin, baglanti);
  if (!yol) return hata(std::move(yol.error()));
  std::error_code ec;
  (void)std::filesystem::status(*yol, ec);
  if (ec || !std::filesystem::exists(*yol, ec)) return hata(std::string(katalog::INDEKS_YOK));
  return katalog::indeks_ac(*yol);
}

Sonuc<SayimSonucu> kapsam_objeleri(sqlite::Baglanti& db, const Kapsam& k, std::optional<std::uint64_t> sinir) {
  const auto bas = std::chrono::steady_clock::now();
  auto dahil = ad_desenleri_derle(k.dahil);
  if (!dahil) return hata(std::move(dahil.error()));
  auto haric = ad_desenleri_derle(k.haric);
  if (!haric) return hata(std::move(haric.error()));
  const auto tipler = katalog_tipleri(k);

  SayimSonucu s;
  std::map<std::pair<std::string, std::string>, std::pair<std::uint64_t, std::uint64_t>> gruplar;
  auto yer_var = [&] { return !sinir || s.ornekler.size() < *sinir; };
  // Every object counted, by owner, name and scope type: a picked object is counted once
  // however far past the samples its catalogue row came.
  using Anahtar = std::tuple<std::string, std::string, std::string>;
  std::set<Anahtar> secili;
  for (const auto& o : k.seciliObjeler) secili.emplace(o.owner, o.ad, o.tip);
  std::set<Anahtar> sayilan;

  if (!k.semalar.empty() && !tipler.empty()) {
    std::string sql = "SELECT owner, name, type, status FROM objects WHERE owner IN (";
    for (std::size_t i = 0; i < k.semalar.size(); ++i) sql += i ? ",?" : "?";
    sql += ") AND type IN (";
    for (std::size_t i = 0; i < tipler.size(); ++i) sql += i ? ",?" : "?";
    sql += ") ORDER BY owner, type, name";
    auto d = db.hazirla(sql);
    if (!d) return hata(std::move(d.error()));
    int n = 1;
    for (const auto& o : k.semalar)
      if (auto b = d->bagla_metin(n++, o); !b) return hata(std::move(b.error()));
    for (const auto& t : tipler)
      if (auto b = d->bagla_metin(n++, t); !b) return hata(std::move(b.error()));
    std::string tip_adi, son_tip;
    while (true) {
      auto a = d->adim();
      if (!a || !*a) break;  // a stepping error ends the reading; what was counted stays
      if (d->sutun_turu(0) != sqlite::SutunTuru::metin || d->sutun_turu(1) != sqlite::SutunTuru::metin ||
          d->sutun_turu(2) != sqlite::SutunTuru::metin || d->sutun_turu(3) != sqlite::SutunTuru::metin)
        continue;
      const auto owner = d->metin(0), ad = d->metin(1), tip = d->metin(2), durum = d->metin(3);
      if (k.sistemHaric && sistem_adi_mi(ad)) continue;
      AdSinamasi sina(ad);
      if (!dahil->empty() && std::ranges::none_of(*dahil, [&](const AdDeseni& p) { return sina.eslesir(p); })) continue;
      if (std::ranges::any_of(*haric, [&](const AdDeseni& p) { return sina.eslesir(p); })) continue;
      const bool gecerli = durum == "VALID";
      if (k.yalnizValid && !gecerli) continue;
      if (tip != son_tip) {
        son_tip = tip;
        tip_adi = kapsam_tip_adi(tip);
      }
      auto& g = gruplar[{std::string(owner), tip_adi}];
      ++g.first;
      ++s.toplam;
      if (!gecerli) {
        ++g.second;
        ++s.invalid;
      }
      if (!secili.empty()) {
        Anahtar an{std::string(owner), std::string(ad), tip_adi};
        if (secili.contains(an)) sayilan.insert(std::move(an));
      }
      if (yer_var()) s.ornekler.push_back({std::string(owner), std::string(ad), tip_adi});
    }
  }

  for (const auto& o : k.seciliObjeler) {
    if (!sayilan.emplace(o.owner, o.ad, o.tip).second) continue;
    ++gruplar[{o.owner, kapsam_tip_adi(o.tip)}].first;
    ++s.toplam;
    if (yer_var()) s.ornekler.push_back(o);
  }

  s.gruplar.reserve(gruplar.size());
  for (auto& [an, say] : gruplar) s.gruplar.push_back({an.first, an.second, say.first, say.second});
  s.sureMs = ms_gecen(bas);
  return s;
}

Sonuc<std::vector<SemaSayisi>> sema_sayilari(sqlite::Baglanti& db) {
  auto d = db.hazirla("SELECT owner, count(*) FROM objects GROUP BY owner ORDER BY 2 DESC, 1");
  if (!d) return hata(std::move(d.error()));
  std::vector<SemaSayisi> c;
  while (true) {
    auto a = d->adim();
    if (!a || !*a) break;
    if (d->sutun_turu(0) != sqlite::SutunTuru::metin || d->sutun_turu(1) != sqlite::SutunTuru::tamsayi) continue;
    c.push_back({std::string(d->metin(0)), static_cast<std::uint64_t>(d->tamsayi(1))});
  }
  return c;
}

Sonuc<SayimSonucu> export_sayim(const VeriDizini& dizin, const Gunluk& gunluk, std::string_view baglanti,
                                 const Kapsam& kapsam) {
  auto db = export_indeks_ac(dizin, baglanti);
  if (!db) return hata(std::move(db.error()));
  const auto bas = std::chrono::steady_clock::now();
  auto s = kapsam_objeleri(*db, kapsam, ORNEK_SINIRI);
  if (!s) return s;
  olcum_yaz(gunluk, "export_sayim", ms_gecen(bas), std::string(baglanti) + " toplam=" + std::to_string(s->toplam));
  return s;
}

Sonuc<std::vector<SemaSayisi>> export_semalar(const VeriDizini& dizin, std::string_view baglanti) {
  auto db = export_indeks_ac(dizin, baglanti);
  if (!db) return hata(std::move(db.error()));
  return sema_sayilari(*db);
}

std::string sayim_sonucu_yaz(const SayimSonucu& s) { return json_metni(s); }

}  // namespace tessaravondel_lib::export_
