#include "worksheet/gecmis.hpp"

#include "cekirdek/maskeleme.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "cekirdek/sqlite.hpp"
#include "cekirdek/utf8.hpp"
#include "kabuk/veri_dizini.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::gecmis {

namespace {

constexpr std::string_view TABLO_OLUSTUR =
    "CREATE TABLE IF NOT EXISTS gecmis (\n"
    "            id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "            baglanti TEXT NOT NULL,\n"
    "            sql_metin TEXT NOT NULL,\n"
    "            sure_ms REAL NOT NULL,\n"
    "            zaman TEXT NOT NULL DEFAULT (datetime('now', 'localtime')))";
// Files of earlier versions lack these columns; on newer files they fail, which is expected.
constexpr std::string_view GOCLER[] = {
    "ALTER TABLE gecmis ADD COLUMN durum TEXT NOT NULL DEFAULT 'basarili'",
    "ALTER TABLE gecmis ADD COLUMN hata TEXT",
};
constexpr std::string_view EKLE =
    "INSERT INTO gecmis (baglanti, sql_metin, sure_ms, durum, hata) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr std::string_view BUDA =
    "DELETE FROM gecmis WHERE baglanti = ?1 AND id NOT IN\n"
    "            (SELECT id FROM gecmis WHERE baglanti = ?1 ORDER BY id DESC LIMIT 1000)";
constexpr std::string_view LISTELE =
    "SELECT id, sql_metin, sure_ms, zaman, durum, hata FROM gecmis\n"
    "              WHERE baglanti = ?1 AND sql_metin LIKE ?2 ESCAPE '\\'\n"
    "              ORDER BY id DESC LIMIT 200";
constexpr std::string_view TEMIZLE = "DELETE FROM gecmis WHERE baglanti = ?1";

// Opens the file for one operation and brings its table up to date.
Sonuc<sqlite::Baglanti> gecmis_ac(const VeriDizini& dizin) {
  auto klasor = veri_dizini(dizin);
  if (!klasor) return hata(std::move(klasor.error()));
  std::error_code ec;
  fs::create_directories(*klasor, ec);
  if (ec) return hata(fmt::format("{}: {}", klasor->string(), ec.message()));
  auto db = sqlite::Baglanti::ac(*klasor / GECMIS_DOSYASI);
  if (!db) return hata(std::move(db.error()));
  if (auto r = db->calistir(TABLO_OLUSTUR); !r) return hata(std::move(r.error()));
  for (auto goc : GOCLER) (void)db->calistir(goc);
  return db;
}

// ---- masking ---------------------------------------------------------------------------------

// Byte length of the white-space character at i (White_Space property), 0 when none stands there.
std::size_t bosluk_boyu(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  const auto c0 = static_cast<unsigned char>(s[i]);
  if (c0 < 0x80) return (c0 == ' ' || (c0 >= '\t' && c0 <= '\r')) ? 1 : 0;
  std::size_t j = i;
  UChar32 c;
  U8_NEXT_OR_FFFD(s.data(), j, s.size(), c);
  return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) ? j - i : 0;
}

std::size_t bosluk_atla(std::string_view s, std::size_t i) {
  while (const std::size_t n = bosluk_boyu(s, i)) i += n;
  return i;
}

bool tirnak_mi(std::string_view s, std::size_t i) { return i < s.size() && (s[i] == '\'' || s[i] == '"'); }

// End of the password that starts at i: a quoted one through its closing quote (or to the end
// when it never closes), otherwise up to white space, ")", "," or ";". Equal to i: no value.
std::size_t deger_sonu(std::string_view s, std::size_t i) {
  if (tirnak_mi(s, i)) {
    const std::size_t kapanis = s.find(s[i], i + 1);
    return kapanis == std::string_view::npos ? s.size() : kapanis + 1;
  }
  std::size_t j = i;
  while (j < s.size() && s[j] != ')' && s[j] != ',' && s[j] != ';' && bosluk_boyu(s, j) == 0) ++j;
  return j;
}

// Oracle's identifier characters: a keyword stands only where none of them touches it, so
// XIDENTIFIED or VALUESxyz are names (or a password), never the keyword.
bool sozcuk_harfi(UChar32 c) { return c == '_' || c == '$' || c == '#' || u_isalnum(c); }

bool onunde_harf(std::string_view s, std::size_t i) {
  if (i == 0 || i > s.size()) return false;
  // Back over at most three continuation bytes to where the character before i begins; bytes
  // that do not make one character ending at i are no letter.
  std::size_t bas = i - 1;
  while (bas > 0 && i - bas < 4 && (static_cast<unsigned char>(s[bas]) & 0xC0) == 0x80) --bas;
  std::size_t j = bas;
  UChar32 c;
  U8_NEXT_OR_FFFD(s.data(), j, s.size(), c);
  return j == i && sozcuk_harfi(c);
}

bool ardinda_harf(std::string_view s, std::size_t i) {
  if (i >= s.size()) return false;
  std::size_t j = i;
  UChar32 c;
  U8_NEXT_OR_FFFD(s.data(), j, s.size(), c);
  return sozcuk_harfi(c);
}

// The whole word `sozcuk` (lower case) starts at i: its letters in any case, no identifier
// character right after it. The character before is the caller's to check.
bool sozcuk_var(std::string_view kucuk, std::string_view s, std::size_t i, std::string_view sozcuk) {
  return kucuk.substr(std::min(i, kucuk.size())).starts_with(sozcuk) && !ardinda_harf(s, i + sozcuk.size());
}

// Where the keyword search goes on after a masked value [bas, son). A quoted value that holds a
// ";" may be a quote left open in its statement and closed only by a quote of a later one (whose
// password would then lie outside the mask), so the search goes on after the ";" too: the span
// stays masked, and so does whatever password the text after the ";" holds.
std::size_t sonraki_arama(std::string_view s, std::size_t bas, std::size_t son) {
  if (tirnak_mi(s, bas)) {
    const std::size_t nokta_virgul = s.find(';', bas + 1);
    if (nokta_virgul < son) return nokta_virgul + 1;
  }
  return son;
}

}  // namespace

std::string gecmis_sifre_maskele(std::string_view s) {
  std::string kucuk(s);
  for (char& c : kucuk)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

  // Masked spans, in the order found; the two readings of an open quote may overlap.
  std::vector<std::pair<std::size_t, std::size_t>> maskeler;

  std::size_t ara = 0;
  while (ara < s.size()) {
    const std::size_t p = kucuk.find("identified", ara);
    if (p == std::string::npos) break;
    ara = p + 1;
    if (onunde_harf(s, p)) continue;
    // Oracle takes any white space between the two words, line feeds and tabs included, so
    // the mask must too: a statement split over lines keeps its password hidden.
    const std::size_t by = bosluk_atla(s, p + 10);
    if (by == p + 10 || !sozcuk_var(kucuk, s, by, "by")) continue;
    const std::size_t ifade_sonu = by + 2;
    std::size_t deger = bosluk_atla(s, ifade_sonu);
    // IDENTIFIED BY VALUES '<hash>': the keyword stays, the hash is what must not be kept.
    if (sozcuk_var(kucuk, s, deger, "values")) {
      const std::size_t t = bosluk_atla(s, deger + 6);
      if (tirnak_mi(s, t)) deger = t;
    }
    const std::size_t son = deger_sonu(s, deger);
    if (son == deger) {
      ara = ifade_sonu;
      continue;
    }
    maskeler.emplace_back(deger, son);
    ara = sonraki_arama(s, deger, son);
    // ALTER USER ... IDENTIFIED BY <new> REPLACE <old>: the old password is a password too.
    const std::size_t r = bosluk_atla(s, son);
    if (sozcuk_var(kucuk, s, r, "replace")) {
      const std::size_t t = r + 7;
      const std::size_t eski = bosluk_atla(s, t);
      const std::size_t eski_son = eski > t || tirnak_mi(s, t) ? deger_sonu(s, eski) : eski;
      // The search goes on from the new password's end: a keyword found again inside the old
      // one's span only masks what is masked already.
      if (eski_son > eski) maskeler.emplace_back(eski, eski_son);
    }
  }

  std::ranges::sort(maskeler);
  std::string cikti;
  cikti.reserve(s.size());
  std::size_t kopyalanan = 0;  // input before this is in cikti (or masked)
  for (const auto& [bas, son] : maskeler) {
    if (bas < kopyalanan) {  // overlaps the mask before: one mask covers both
      kopyalanan = std::max(kopyalanan, son);
      continue;
    }
    cikti.append(s.substr(kopyalanan, bas - kopyalanan));
    cikti += "'***'";
    kopyalanan = son;
  }
  cikti.append(s.substr(kopyalanan));
  return cikti;
}

std::string gecmis_arama_deseni(std::string_view aranan) {
  std::string d;
  d.reserve(aranan.size() + 2);
  d += '%';
  for (char c : aranan) {
    if (c == '\\' || c == '%' || c == '_') d += '\\';
    d += c;
  }
  d += '%';
  return d;
}

std::string gecmis_hata_satiri(std::string_view h) {
  std::string_view satir = h;
  if (const auto lf = h.find('\n'); lf != std::string_view::npos) {
    satir = h.substr(0, lf);
    if (satir.ends_with('\r')) satir.remove_suffix(1);
  }
  // Characters, not bytes: a cut never splits a letter.
  std::size_t karakter = 0;
  for (std::size_t i = 0; i < satir.size(); ++i) {
    if ((static_cast<unsigned char>(satir[i]) & 0xC0) == 0x80) continue;
    if (karakter++ == HATA_SINIRI) return std::string(satir.substr(0, i));
  }
  return std::string(satir);
}

// ---- operations ------------------------------------------------------------------------------

void gecmis_ekle(const VeriDizini& dizin, std::string_view baglanti, std::string_view sql, double sure_ms,
                 std::string_view durum, std::optional<std::string_view> hata_metni) noexcept {
  try {
    auto db = gecmis_ac(dizin);
    if (!db) return;
    const std::string maskeli = gecmis_kimlik_maskele(gecmis_sifre_maskele(sql));
    std::optional<std::string> maskeli_hata;
    if (hata_metni) maskeli_hata = gecmis_kimlik_maskele(gecmis_sifre_maskele(*hata_metni));

    // Insert and trim together: a listing never sees the connection over its limit, and one
    // sync to disk serves both. A transaction that cannot start (locked past the wait) drops
    // the row, as any failed write of the history does.
    auto islem = sqlite::Islem::baslat(*db, sqlite::IslemTuru::hemen);
    if (!islem) return;
    if (auto ekle = db->hazirla(EKLE)) {
      if (ekle->hepsini_bagla(baglanti, maskeli, sure_ms, durum, maskeli_hata)) (void)ekle->calistir();
    }
    if (auto buda = db->hazirla(BUDA)) {
      if (buda->bagla(1, baglanti)) (void)buda->calistir();
    }
    (void)islem->onayla();
  } catch (...) {
    // The history is never worth failing a worksheet run.
  }
}

void gecmis_kaydet(const VeriDizini& dizin, std::string_view baglanti, std::string_view sql, double sure_ms,
                   std::string_view hata_metni) noexcept {
  try {
    const std::string_view durum = hata_metni.find("ORA-01013") != std::string_view::npos ? "iptal" : "hata";
    const std::string satir = gecmis_hata_satiri(hata_metni);
    gecmis_ekle(dizin, baglanti, sql, sure_ms, durum, satir);
  } catch (...) {
  }
}

Sonuc<std::vector<GecmisKaydi>> gecmis_kayitlari(const VeriDizini& dizin, std::string_view baglanti,
                                                  std::optional<std::string_view> aranan) {
  auto db = gecmis_ac(dizin);
  if (!db) return hata(std::move(db.error()));
  auto d = db->hazirla(LISTELE);
  if (!d) return hata(std::move(d.error()));
  if (auto r = d->hepsini_bagla(baglanti, gecmis_arama_deseni(aranan.value_or(""))); !r) return hata(std::move(r.error()));

  using sqlite::SutunTuru;
  auto metin_mi = [&](int i) { return d->sutun_turu(i) == SutunTuru::metin && utf8_gecerli(d->metin(i)); };
  std::vector<GecmisKaydi> kayitlar;
  for (;;) {
    auto satir = d->adim();
    if (!satir) return hata(std::move(satir.error()));
    if (!*satir) break;
    // A row that does not fit the record (written by hand or by another program) is left out
    // rather than failing the whole list.
    const auto sure = d->sutun_turu(2);
    const auto h = d->sutun_turu(5);
    if (d->sutun_turu(0) != SutunTuru::tamsayi || !metin_mi(1) ||
        (sure != SutunTuru::kayan && sure != SutunTuru::tamsayi) || !metin_mi(3) || !metin_mi(4) ||
        (h != SutunTuru::null && !metin_mi(5)))
      continue;
    GecmisKaydi k;
    k.id = d->tamsayi(0);
    k.sql_metin = d->metin(1);
    k.sure_ms = d->kayan(2);
    k.zaman = d->metin(3);
    k.durum = d->metin(4);
    if (h != SutunTuru::null) k.hata = std::string(d->metin(5));
    kayitlar.push_back(std::move(k));
  }
  return kayitlar;
}

Sonuc<Json> gecmis_listesi(const VeriDizini& dizin, std::string_view baglanti,
                                     std::optional<std::string_view> aranan) {
  auto k = gecmis_kayitlari(dizin, baglanti, aranan);
  if (!k) return hata(std::move(k.error()));
  return json_degere(*k);
}

Sonuc<std::string> gecmis_listesi_metni(const VeriDizini& dizin, std::string_view baglanti,
                                        std::optional<std::string_view> aranan) {
  auto k = gecmis_kayitlari(dizin, baglanti, aranan);
  if (!k) return hata(std::move(k.error()));
  return json_metni(*k);
}

Sonuc<void> gecmis_temizle(const VeriDizini& dizin, std::string_view baglanti) {
  auto db = gecmis_ac(dizin);
  if (!db) return hata(std::move(db.error()));
  auto d = db->hazirla(TEMIZLE);
  if (!d) return hata(std::move(d.error()));
  if (auto r = d->bagla(1, baglanti); !r) return r;
  return d->calistir();
}

}  // namespace tessaravondel_lib::gecmis
