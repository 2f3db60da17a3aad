#include "dba/depolama.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "dba/dba_sorgu.hpp"
#include "katalog/arama_metni.hpp"

namespace tessaravondel_lib::dba {

namespace {

std::string tirnaksiz(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s)
    if (c != '"') r += c;
  return r;
}

// The new name as the user meant it: trimmed and upper-cased, or none when only blanks are left.
std::optional<std::string> yeni_ad_hazirla(std::optional<std::string_view> yeni_ad) {
  if (!yeni_ad) return std::nullopt;
  const auto t = metin_kirp(*yeni_ad);
  if (t.empty()) return std::nullopt;
  return katalog::buyuk_harf(t);
}

// A count as the verification reads it: decimal text of a signed 64-bit integer, or a JSON integer.
std::int64_t sayim_oku(const Json& satirlar) {
  if (!satirlar.is_array() || satirlar.empty() || !satirlar[0].is_object()) return 0;
  const auto it = satirlar[0].find("N");
  if (it == satirlar[0].end()) return 0;
  if (it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    std::string_view v = s;
    const std::size_t bas = !v.empty() && (v.front() == '+' || v.front() == '-') ? 1 : 0;
    if (v.size() == bas || v.find_first_not_of("0123456789", bas) != std::string_view::npos) return 0;
    if (v.front() == '+') v.remove_prefix(1);
    std::int64_t n = 0;
    const auto [son, hata] = std::from_chars(v.data(), v.data() + v.size(), n);
    return hata == std::errc() && son == v.data() + v.size() ? n : 0;
  }
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_number_unsigned()) {
    const auto u = it->get<std::uint64_t>();
    return u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? static_cast<std::int64_t>(u) : 0;
  }
  return 0;
}

// Optional sign, digits with an optional fraction, an optional exponent; nothing around it.
std::optional<double> ondalik_oku(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t rakam = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++rakam;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++rakam;
  }
  if (rakam == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t us = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++us;
    if (us == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  std::string_view g = s;
  if (g.front() == '+') g.remove_prefix(1);
  double d = 0;
  const auto [son, hata] = std::from_chars(g.data(), g.data() + g.size(), d);
  if (hata != std::errc() || son != g.data() + g.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// The used MB of a usage row. The sidecar sends an exact NUMBER as a JSON number, so a number is
// read as well as its text; anything else is 0.
double kullanilan_mb(const Json& satir) {
  if (!satir.is_object()) return 0;
  const auto it = satir.find("KULLANILAN_MB");
  if (it == satir.end()) return 0;
  if (it->is_string()) return ondalik_oku(it->get_ref<const std::string&>()).value_or(0);
  if (it->is_number()) {
    const double d = it->get<double>();
    return std::isfinite(d) ? d : 0;
  }
  return 0;
}

constexpr std::string_view TS_TABLO_SQL =
    "CREATE TABLE IF NOT EXISTS ts_gecmis (\n"
    "                    ts_adi TEXT NOT NULL, kullanilan_mb REAL NOT NULL, zaman REAL NOT NULL)";
constexpr std::string_view TS_DIZIN_SQL = "CREATE INDEX IF NOT EXISTS ix_ts_gecmis ON ts_gecmis (ts_adi, zaman)";
constexpr std::string_view TS_SON_SQL = "SELECT max(zaman) FROM ts_gecmis WHERE ts_adi = ?1";
constexpr std::string_view TS_EKLE_SQL = "INSERT INTO ts_gecmis (ts_adi, kullanilan_mb, zaman) VALUES (?1, ?2, ?3)";
constexpr std::string_view TS_ILK_SQL =
    "SELECT kullanilan_mb, zaman FROM ts_gecmis WHERE ts_adi = ?1 ORDER BY zaman LIMIT 1";
constexpr double BIR_SAAT = 1.0 / 24.0;
constexpr double EN_AZ_GUN = 0.04;

bool sayisal_mi(const sqlite::Deyim& d, int i) {
  const auto t = d.sutun_turu(i);
  return t == sqlite::SutunTuru::tamsayi || t == sqlite::SutunTuru::kayan;
}

// The newest sample's time; none when there is no sample or the read fails.
std::optional<double> son_zaman(sqlite::Baglanti& db, const std::string& ad) {
  auto d = db.hazirla(TS_SON_SQL);
  if (!d || !d->bagla_metin(1, ad)) return std::nullopt;
  auto a = d->adim();
  if (!a || !*a || d->null_mu(0) || !sayisal_mi(*d, 0)) return std::nullopt;
  return d->kayan(0);
}

struct IlkOrnek {
  double mb;
  double zaman;
};
std::optional<IlkOrnek> ilk_ornek(sqlite::Baglanti& db, const std::string& ad) {
  auto d = db.hazirla(TS_ILK_SQL);
  if (!d || !d->bagla_metin(1, ad)) return std::nullopt;
  auto a = d->adim();
  if (!a || !*a || !sayisal_mi(*d, 0) || !sayisal_mi(*d, 1)) return std::nullopt;
  return IlkOrnek{d->kayan(0), d->kayan(1)};
}

void ornek_yaz(sqlite::Baglanti& db, const std::string& ad, double mb, double zaman) {
  auto d = db.hazirla(TS_EKLE_SQL);
  if (!d || !d->bagla_metin(1, ad) || !d->bagla_kayan(2, mb) || !d->bagla_kayan(3, zaman)) return;
  (void)d->calistir();
}

}  // namespace

std::string geri_getir_ddl(std::string_view owner, std::string_view bin, std::optional<std::string_view> yeni_ad) {
  std::string s = "FLASHBACK TABLE \"" + tirnaksiz(owner) + "\".\"" + tirnaksiz(bin) + "\" TO BEFORE DROP";
  if (const auto y = yeni_ad_hazirla(yeni_ad)) s += " RENAME TO \"" + tirnaksiz(*y) + "\"";
  return s;
}

Sonuc<Json> dba_recyclebin(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti) {
  auto r = dba_sorgula(acici, sidecar, baglanti, "dba_recyclebin", COP_SQL, Json::object());
  // whatever kept the instance's bin closed, the user's own bin is the answer
  if (!r) r = dba_sorgula(acici, sidecar, baglanti, "dba_recyclebin_user", COP_KULLANICI_SQL, Json::object());
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), "dba.recyclebin-yetkisiz"));
  return r->is_array() ? std::move(*r) : Json::array();
}

Sonuc<std::string> dba_geri_getir(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                  std::string_view baglanti, std::string_view owner, std::string_view obje,
                                  std::optional<std::string_view> bin, std::optional<std::string_view> yeni_ad) {
  const bool bin_var = bin && !bin->empty();
  const std::string_view kutu_adi = bin_var ? *bin : obje;
  auto r = dba_sorgula(acici, sidecar, baglanti, "dba_geri_getir", geri_getir_ddl(owner, kutu_adi, yeni_ad), Json::object());
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), "dba.geri-getir-yetkisiz"));
  const std::string tam = std::string(owner) + "." + std::string(obje);
  if (bin_var) {
    auto n = dba_sorgula(acici, sidecar, baglanti, "dba_geri_getir_dogrula", COP_DOGRULA_SQL,
                         Json{{"o", katalog::buyuk_harf(owner)}, {"b", std::string(*bin)}});
    if (!n) n = dba_sorgula(acici, sidecar, baglanti, "dba_geri_getir_dogrula", COP_DOGRULA_KULLANICI_SQL,
                            Json{{"b", std::string(*bin)}});
    // a restore the database took without an error and that cannot be counted stands as done
    if (n && sayim_oku(*n) > 0) return hata(ceviri_bicimle("dba.geri-getir-dogrulanamadi", {tam}));
  }
  const auto y = yeni_ad_hazirla(yeni_ad);
  return ceviri_bicimle("dba.geri-getirildi", {std::string(owner) + "." + (y ? *y : std::string(obje))});
}

std::int64_t sistem_utc_saniye() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void ts_gecmis_isle(Indeks& ix, std::string_view baglanti, Json& satirlar, const UtcSaniye& saat, TsGecmisAyari ayar) {
  auto kilit = ix.kilit.al();
  if (!kilit) return;
  const auto it = ix.baglantilar.find(katalog::ad_kirp(baglanti));
  if (it == ix.baglantilar.end() || !it->second) return;
  sqlite::Baglanti& db = it->second->db;
  (void)db.calistir(TS_TABLO_SQL);
  if (ayar.dizin) (void)db.calistir(TS_DIZIN_SQL);
  // One transaction for the whole pass: a sample per tablespace would otherwise be a commit, and
  // a disk sync, each. Without one (the catalogue busy), the samples are written one by one.
  std::optional<sqlite::Islem> islem;
  if (!db.islemde())
    if (auto i = sqlite::Islem::baslat(db, sqlite::IslemTuru::hemen)) islem.emplace(std::move(*i));
  for (Json& satir : satirlar) {
    const auto ad_it = satir.is_object() ? satir.find("TABLESPACE_NAME") : satir.end();
    const std::string ad = satir.is_object() && ad_it != satir.end() && ad_it->is_string() ? ad_it->get<std::string>() : "";
    const double mb = kullanilan_mb(satir);
    const auto son = son_zaman(db, ad);
    const double simdi = static_cast<double>(saat()) / 86400.0;
    if (!son || simdi - *son > BIR_SAAT) ornek_yaz(db, ad, mb, simdi);
    const auto ilk = ilk_ornek(db, ad);
    if (!ilk || !satir.is_object()) continue;
    const double gun = simdi - ilk->zaman;
    if (!(gun > EN_AZ_GUN)) continue;
    satir["TREND_MB_GUN"] = fmt::format("{:.1f}", (mb - ilk->mb) / gun);
    satir["TREND_GUN"] = fmt::format("{:.1f}", gun);
  }
  if (islem) (void)islem->onayla();
}

Sonuc<Json> dba_tablespace(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, Indeks& ix,
                           std::string_view baglanti, const UtcSaniye& saat) {
  auto r = dba_sorgula(acici, sidecar, baglanti, "dba_tablespace", TABLESPACE_SQL, Json::object());
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), "dba.tablespace-yetkisiz"));
  Json satirlar = r->is_array() ? std::move(*r) : Json::array();
  ts_gecmis_isle(ix, baglanti, satirlar, saat);
  return satirlar;
}

}  // namespace tessaravondel_lib::dba
