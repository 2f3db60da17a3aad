#include "izleme/depo.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

namespace tessaravondel_lib::izleme {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SEMA = R"(
-- Bir satır = saklanan bir örnek (oturum sorgusu yanıt vermiş olanlar).
CREATE TABLE IF NOT EXISTS telemetri_ornek (
  id       INTEGER PRIMARY KEY AUTOINCREMENT,  -- örnek kimliği; artar, yeniden kullanılmaz
  baglanti TEXT NOT NULL,                      -- izleyicinin bağlantı adı
  zaman    INTEGER NOT NULL,                   -- yazıldığı an, Unix saniyesi (UTC), bu makinenin saati
  aktif    INTEGER NOT NULL,                   -- örnekteki aktif oturum sayısı
  bloklu   INTEGER NOT NULL,                   -- bunlardan bloklayanı olanlar
  sure_ms  REAL NOT NULL                       -- örneklemenin kendi maliyeti, milisaniye
);
CREATE INDEX IF NOT EXISTS ix_telemetri_ornek ON telemetri_ornek(baglanti, zaman);
-- Bir satır = bir örnekte görülen bir oturum.
CREATE TABLE IF NOT EXISTS telemetri_oturum (
  ornek_id   INTEGER NOT NULL,  -- telemetri_ornek.id
  sid        INTEGER,           -- oturum kimliği
  serial_no  INTEGER,           -- oturum seri numarası
  kullanici  TEXT,              -- veritabanı kullanıcısı
  makine     TEXT,              -- istemci makinesi
  program    TEXT,              -- istemci programı
  modul      TEXT,              -- modül
  sql_id     TEXT,              -- çalışan deyimin SQL kimliği
  sinif      TEXT,              -- 'ON CPU' ya da bekleme sınıfı
  olay       TEXT,              -- bekleme olayı; CPU'dayken NULL
  bloklayan  INTEGER,           -- bloklayan oturumun kimliği
  bekleme_sn INTEGER            -- beklemedeki saniye
);
CREATE INDEX IF NOT EXISTS ix_telemetri_oturum ON telemetri_oturum(ornek_id);
-- Bir satır = bir örneğin ad/değer metriği (birikimli sayaçlar, SGA/PGA, oturum sayıları,
-- bekleme sınıfı süreleri, işletim sistemi CPU'su).
CREATE TABLE IF NOT EXISTS telemetri_metrik (
  ornek_id INTEGER NOT NULL,  -- telemetri_ornek.id
  ad       TEXT NOT NULL,     -- metrik adı
  deger    REAL NOT NULL      -- metrik değeri
);
CREATE INDEX IF NOT EXISTS ix_telemetri_metrik ON telemetri_metrik(ornek_id);
)";

std::string_view kirp(std::string_view s) {
  constexpr std::string_view BOSLUK = " \t\n\r\f\v";
  const auto bas = s.find_first_not_of(BOSLUK);
  if (bas == std::string_view::npos) return {};
  return s.substr(bas, s.find_last_not_of(BOSLUK) - bas + 1);
}

// Whether a decimal number as from_chars reads it ([-]digits[.digits][e[+-]digits]) is below 1
// in magnitude: the power of ten of its first non-zero digit, the exponent added, is negative.
bool birden_kucuk(std::string_view s) {
  std::size_t i = s.starts_with('-') ? 1 : 0;
  const auto rakam = [&] { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  while (i < s.size() && s[i] == '0') ++i;
  std::int64_t us = -1;  // the first non-zero digit's power of ten
  for (; rakam(); ++i) ++us;
  if (us < 0 && i < s.size() && s[i] == '.') {
    ++i;
    for (; i < s.size() && s[i] == '0'; ++i) --us;
    if (!rakam()) return true;  // no digit but zeros: the number is 0
  }
  while (i < s.size() && s[i] != 'e' && s[i] != 'E') ++i;
  if (i < s.size()) {
    ++i;
    const bool eksi = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // capped: an exponent this long is out of range whatever digits come before it
    std::int64_t us_ek = 0;
    for (; rakam(); ++i) us_ek = std::min<std::int64_t>(us_ek * 10 + (s[i] - '0'), std::int64_t{1} << 40);
    us += eksi ? -us_ek : us_ek;
  }
  return us < 0;
}

const Json& uye(const Json& satir, std::string_view ad) {
  static const Json YOK;
  if (!satir.is_object()) return YOK;
  const auto it = satir.find(ad);
  return it == satir.end() ? YOK : *it;
}

}  // namespace

std::optional<std::string> json_alan_metni(const Json& d) {
  if (d.is_number()) {
    std::string s;
    json_deger_yaz(s, d);
    return s;
  }
  if (d.is_string()) {
    const auto& s = d.get_ref<const std::string&>();
    if (s.empty()) return std::nullopt;
    return s;
  }
  return std::nullopt;
}

std::optional<std::int64_t> json_alan_tamsayi(const Json& d) {
  if (d.is_number_unsigned()) {
    const auto u = d.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (d.is_number_integer()) return d.get<std::int64_t>();
  if (!d.is_string()) return std::nullopt;
  auto s = kirp(d.get_ref<const std::string&>());
  // from_chars takes a minus but no plus
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double x = 0;
  const auto [son, h] = std::from_chars(s.data(), s.data() + s.size(), x);
  if (h == std::errc::result_out_of_range) {
    // Out of a double's range either way: below its smallest value the number truncates to 0,
    // above its largest the sign tells which end it saturates at (from_chars leaves x alone).
    if (birden_kucuk(s)) return 0;
    return s.front() == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  if (h != std::errc() || son != s.data() + s.size()) return std::nullopt;
  if (std::isnan(x)) return 0;
  if (x >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (x < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

Sonuc<fs::path> telemetri_yolu(const VeriDizini& dizin) {
  auto kok = veri_dizini(dizin);
  if (!kok) return hata(std::move(kok.error()));
  std::error_code ec;
  fs::create_directories(*kok, ec);
  if (ec) return hata(ec.message());
  return *kok / TELEMETRI_DOSYASI;
}

Sonuc<sqlite::Baglanti> telemetri_depo_ac(const fs::path& yol) {
  auto db = sqlite::Baglanti::ac(yol, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 std::chrono::milliseconds(5000));
  if (!db) return hata(std::move(db.error()));
  if (auto r = db->calistir("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"); !r) return hata(std::move(r.error()));
  if (auto r = db->calistir(SEMA); !r) return hata(std::move(r.error()));
  return db;
}

Sonuc<std::int64_t> izleme_ornek_yaz(sqlite::Baglanti& db, std::string_view baglanti, std::int64_t zaman,
                                     std::span<const Json> satirlar, double sure_ms, std::span<const Metrik> metrikler) {
  std::int64_t bloklu = 0;
  for (const auto& s : satirlar)
    if (json_alan_tamsayi(uye(s, "BLOKLAYAN"))) ++bloklu;
  auto islem = sqlite::Islem::baslat(db, sqlite::IslemTuru::ertelenmis);
  if (!islem) return hata(std::move(islem.error()));
  // Any failure below returns with the transaction still open: Islem rolls it back.
  std::int64_t id = 0;
  {
    auto d = db.hazirla("INSERT INTO telemetri_ornek (baglanti, zaman, aktif, bloklu, sure_ms) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!d) return hata(std::move(d.error()));
    if (auto r = d->hepsini_bagla(baglanti, zaman, static_cast<std::int64_t>(satirlar.size()), bloklu, sure_ms); !r)
      return hata(std::move(r.error()));
    if (auto r = d->calistir(); !r) return hata(std::move(r.error()));
    id = db.son_eklenen_id();
  }
  if (!satirlar.empty()) {
    auto d = db.hazirla(
        "INSERT INTO telemetri_oturum (ornek_id, sid, serial_no, kullanici, makine, program, modul, sql_id, sinif, olay, "
        "bloklayan, bekleme_sn) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    if (!d) return hata(std::move(d.error()));
    for (const auto& s : satirlar) {
      const auto t = [&](const char* ad) { return json_alan_metni(uye(s, ad)); };
      const auto n = [&](const char* ad) { return json_alan_tamsayi(uye(s, ad)); };
      if (auto r = d->hepsini_bagla(id, n("SID"), n("SERIAL_NO"), t("USERNAME"), t("MACHINE"), t("PROGRAM"), t("MODUL"),
                                    t("SQL_ID"), t("SINIF"), t("OLAY"), n("BLOKLAYAN"), n("BEKLEME_SN"));
          !r)
        return hata(std::move(r.error()));
      if (auto r = d->calistir(); !r) return hata(std::move(r.error()));
    }
  }
  if (!metrikler.empty()) {
    auto d = db.hazirla("INSERT INTO telemetri_metrik (ornek_id, ad, deger) VALUES (?1, ?2, ?3)");
    if (!d) return hata(std::move(d.error()));
    for (const auto& [ad, deger] : metrikler) {
      if (auto r = d->hepsini_bagla(id, ad, deger); !r) return hata(std::move(r.error()));
      if (auto r = d->calistir(); !r) return hata(std::move(r.error()));
    }
  }
  if (auto r = islem->onayla(); !r) return hata(std::move(r.error()));
  return id;
}

Sonuc<std::int64_t> izleme_buda(sqlite::Baglanti& db, std::int64_t saklama_gun, std::int64_t simdi) {
  const std::int64_t esik = simdi - std::max<std::int64_t>(saklama_gun, 1) * 86400;
  static constexpr std::string_view DEYIMLER[] = {
      "DELETE FROM telemetri_metrik WHERE ornek_id IN (SELECT id FROM telemetri_ornek WHERE zaman < ?1)",
      "DELETE FROM telemetri_oturum WHERE ornek_id IN (SELECT id FROM telemetri_ornek WHERE zaman < ?1)",
      "DELETE FROM telemetri_ornek WHERE zaman < ?1",
  };
  std::int64_t silinen = 0;
  for (const auto sql : DEYIMLER) {
    auto d = db.hazirla(sql);
    if (!d) return hata(std::move(d.error()));
    if (auto r = d->bagla(1, esik); !r) return hata(std::move(r.error()));
    if (auto r = d->calistir(); !r) return hata(std::move(r.error()));
    silinen = db.degisen_satir_sayisi();
  }
  return silinen;
}

}  // namespace tessaravondel_lib::izleme
