#include "kaynak/kaynak_getir.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <future>
#include <utility>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/mesajlar.hpp"
#include "kabuk/gunluk.hpp"
#include "katalog/indeks.hpp"
#include "kaynak/kaynak_onbellek.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::kaynak {

namespace {

using Saat = std::chrono::steady_clock;

constexpr std::string_view SQL_VIEW = "SELECT text FROM all_views WHERE owner = :o AND view_name = :n";
constexpr std::string_view SQL_MVIEW =
    "SELECT query, refresh_mode, refresh_method, build_mode, last_refresh_type, last_refresh_date, staleness\n"
    "                          FROM all_mviews WHERE owner = :o AND mview_name = :n";
constexpr std::string_view SQL_SEQUENCE =
    "SELECT min_value, max_value, increment_by, cycle_flag, order_flag, cache_size, last_number\n"
    "                          FROM all_sequences WHERE sequence_owner = :o AND sequence_name = :n";
constexpr std::string_view SQL_DBLINK =
    "SELECT owner, db_link, username, host, created FROM all_db_links WHERE owner IN (:o, 'PUBLIC') AND db_link = :n "
    "ORDER BY DECODE(owner, 'PUBLIC', 1, 0)";
constexpr std::string_view SQL_METADATA = "SELECT dbms_metadata.get_ddl(:t, :n, :o) ddl FROM dual";
constexpr std::string_view SQL_SOURCE =
    "SELECT text FROM all_source WHERE owner = :o AND name = :n AND type = :t ORDER BY line";

constexpr std::int64_t KAYNAK_MAX_SATIR = 200000;
constexpr std::int64_t KAYNAK_TAMPON = 5000;

bool turkce() { return DIL_TURKCE.load(std::memory_order_relaxed); }

std::int64_t gecen_ms(Saat::time_point bas) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Saat::now() - bas).count();
}
double gecen_ms_kesirli(Saat::time_point bas) {
  return std::chrono::duration<double, std::milli>(Saat::now() - bas).count();
}

// A column of a row as text: a string as it came, anything else the default.
std::string sutun(const Json& satir, const char* ad, std::string_view varsayilan = "?") {
  if (satir.is_object()) {
    const auto it = satir.find(ad);
    if (it != satir.end() && it->is_string()) return it->get<std::string>();
  }
  return std::string(varsayilan);
}
// The same, with a JSON number taken as its decimal text: the sidecar sends a NUMBER whose text
// reads back exactly as a JSON number, so the numeric dictionary columns (LAST_NUMBER,
// CACHE_SIZE, ...) may arrive either way, and a "?" there would make the statement wrong.
std::string sayili_sutun(const Json& satir, const char* ad) {
  if (satir.is_object()) {
    const auto it = satir.find(ad);
    if (it != satir.end() && it->is_number()) return sidecar::json_metin(*it);
  }
  return sutun(satir, ad);
}

const Json* ilk_satir(const Json& yanit) {
  if (!yanit.is_object()) return nullptr;
  const auto it = yanit.find("satirlar");
  if (it == yanit.end() || !it->is_array() || it->empty()) return nullptr;
  return &(*it)[0];
}

std::string bulunamadi(const KaynakIstegi& i) {
  return ceviri_bicimle("kaynak.yok", {i.owner + "." + i.obje, i.tip});
}

std::string_view kirp_bosluk(std::string_view s) {
  constexpr std::string_view B = " \t\n\r\f\v";
  const auto a = s.find_first_not_of(B);
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(B) - a + 1);
}

std::string sag_kirp(std::string s) {
  const auto son = s.find_last_not_of(" \t\n\r\f\v");
  s.erase(son == std::string::npos ? 0 : son + 1);
  return s;
}

}  // namespace

std::string onbellek_ifadesi(std::string_view ham) {
  const auto k = kirp_bosluk(ham);
  std::string_view rakamlar = k;
  const bool eksi = !rakamlar.empty() && rakamlar.front() == '-';
  if (!rakamlar.empty() && (rakamlar.front() == '+' || eksi)) rakamlar.remove_prefix(1);
  if (rakamlar.empty() || rakamlar.find_first_not_of("0123456789") != std::string_view::npos)
    return "CACHE " + std::string(k);
  const std::string isaretli = (eksi ? "-" : "") + std::string(rakamlar);
  std::int64_t n = 0;
  const auto [son, ec] = std::from_chars(isaretli.data(), isaretli.data() + isaretli.size(), n);
  if (ec != std::errc{} || son != isaretli.data() + isaretli.size()) return "CACHE " + std::string(k);
  if (n > 1) return "CACHE " + std::to_string(n);
  return "NOCACHE";
}

namespace {

// A link's name may hold dots and "@" without quotes (REMOTE.EXAMPLE.COM@HR); anything else
// that the database stores only quoted is written quoted.
std::string baglanti_adi(std::string_view ad) {
  const bool duz = !ad.empty() && ad[0] >= 'A' && ad[0] <= 'Z' && std::ranges::all_of(ad, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::string_view("_$#.@-").find(c) != std::string_view::npos;
  });
  return duz ? std::string(ad) : sql_tanimlayici(ad);
}

// A text literal of a statement: its quotes doubled, so the literal ends where it should.
std::string metin_sabiti(std::string_view m) {
  std::string c = "'";
  for (char ch : m) {
    if (ch == '\'') c += '\'';
    c += ch;
  }
  return c + "'";
}

}  // namespace

Sonuc<std::string> kaynak_metni_kur(const KaynakIstegi& i, const Json& yanit) {
  const Json* s = ilk_satir(yanit);
  // The statements built here name the object as an identifier: a name that needs quotes gets
  // them, and its line breaks stay inside them instead of making lines of their own.
  const std::string ad = sql_tanimlayici(i.owner) + "." + sql_tanimlayici(i.obje);
  // What the comment lines quote from the dictionary stays on their line.
  const auto yorum = [&](const char* sutun_adi) { return satir_ici_ad(sayili_sutun(*s, sutun_adi)); };
  if (i.tip == "VIEW") {
    if (!s) return hata(bulunamadi(i));
    return "CREATE OR REPLACE VIEW " + ad + " AS\n" + sutun(*s, "TEXT", "");
  }
  if (i.tip == "INDEX" || i.tip == "SYNONYM") {
    const std::string ddl = sag_kirp(s ? sutun(*s, "DDL", "") : std::string());
    if (kirp_bosluk(ddl).empty()) return hata(bulunamadi(i));
    return ceviri_bicimle("kaynak.ddl-yorum", {satir_ici_ad(i.tip)}) + "\n" + ddl;
  }
  if (i.tip == "MATERIALIZED VIEW") {
    if (!s) return hata(ceviri_bicimle("kaynak.mview-yok", {i.owner + "." + i.obje}));
    return ceviri_bicimle("kaynak.mview-yorum",
                          {yorum("LAST_REFRESH_TYPE"), yorum("LAST_REFRESH_DATE"), yorum("STALENESS")}) +
           "\nCREATE MATERIALIZED VIEW " + ad + "\n   BUILD " + sayili_sutun(*s, "BUILD_MODE") + "\n   REFRESH " +
           sayili_sutun(*s, "REFRESH_METHOD") + " ON " + sayili_sutun(*s, "REFRESH_MODE") + "\nAS\n" +
           sayili_sutun(*s, "QUERY");
  }
  if (i.tip == "SEQUENCE") {
    if (!s) return hata(ceviri_bicimle("kaynak.sequence-yok", {i.owner + "." + i.obje}));
    const auto son = sayili_sutun(*s, "LAST_NUMBER");
    return ceviri_bicimle("kaynak.seq-yorum", {satir_ici_ad(son)}) + "\nCREATE SEQUENCE " + ad + "\n   START WITH " + son +
           "\n   INCREMENT BY " + sayili_sutun(*s, "INCREMENT_BY") + "\n   MINVALUE " + sayili_sutun(*s, "MIN_VALUE") +
           "\n   MAXVALUE " + sayili_sutun(*s, "MAX_VALUE") + "\n   " + onbellek_ifadesi(sayili_sutun(*s, "CACHE_SIZE")) +
           "\n   " + (sutun(*s, "CYCLE_FLAG") == "Y" ? "CYCLE" : "NOCYCLE") +
           (sutun(*s, "ORDER_FLAG") == "Y" ? " ORDER" : "") + ";";
  }
  if (i.tip == "DATABASE LINK") {
    if (!s) return hata(ceviri_bicimle("kaynak.dblink-yok", {i.obje}));
    // The password is never read: the placeholder stands where it would be.
    return ceviri_bicimle("kaynak.dblink-yorum", {yorum("CREATED")}) + "\nCREATE " +
           (sutun(*s, "OWNER") == "PUBLIC" ? "PUBLIC " : "") + "DATABASE LINK " + baglanti_adi(sayili_sutun(*s, "DB_LINK")) +
           "\n   CONNECT TO " + sql_tanimlayici(sayili_sutun(*s, "USERNAME")) + " IDENTIFIED BY \"" +
           std::string(ceviri("kaynak.gizli", turkce())) + "\"\n   USING " + metin_sabiti(sayili_sutun(*s, "HOST")) + ";";
  }
  if (!s) return hata(bulunamadi(i));
  std::string metin = "CREATE OR REPLACE ";
  for (const auto& satir : yanit["satirlar"]) {
    if (!satir.is_object()) continue;
    const auto it = satir.find("TEXT");
    if (it != satir.end() && it->is_string()) metin += it->get_ref<const std::string&>();
  }
  return metin;
}

namespace {

Json sorgu_parametreleri(const KaynakIstegi& i) {
  Json p{{"ad", *i.baglanti}};
  if (i.tip == "VIEW" || i.tip == "MATERIALIZED VIEW" || i.tip == "SEQUENCE" || i.tip == "DATABASE LINK") {
    p["sql"] = i.tip == "VIEW" ? SQL_VIEW : i.tip == "SEQUENCE" ? SQL_SEQUENCE : i.tip == "DATABASE LINK" ? SQL_DBLINK : SQL_MVIEW;
    p["degiskenler"] = {{"o", i.owner}, {"n", i.obje}};
    p["maxSatir"] = 1;
  } else if (i.tip == "INDEX" || i.tip == "SYNONYM") {
    p["sql"] = SQL_METADATA;
    p["degiskenler"] = {{"t", i.tip}, {"n", i.obje}, {"o", i.owner}};
    p["maxSatir"] = 1;
  } else {
    p["sql"] = SQL_SOURCE;
    p["degiskenler"] = {{"o", i.owner}, {"n", i.obje}, {"t", i.tip}};
    p["maxSatir"] = KAYNAK_MAX_SATIR;
    p["tampon"] = KAYNAK_TAMPON;
  }
  return p;
}

std::shared_ptr<IndeksBaglantisi> katalog_baglantisi(Indeks& ix, const KaynakIstegi& i) {
  const auto it = ix.baglantilar.find(katalog::ad_kirp(i.baglanti.value_or("")));
  return it == ix.baglantilar.end() ? nullptr : it->second;
}

}  // namespace

Sonuc<KaynakSonucu> kaynak_getir_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, Indeks& ix,
                                        const KaynakIstegi& istek) {
  const auto bas = Saat::now();
  if (!istek.taze) {
    auto tutucu = ix.kilit.al();
    if (!tutucu) return hata(std::move(tutucu.error()));
    if (auto k = katalog_baglantisi(ix, istek)) {
      if (const auto id = obje_id_getir(k->db, istek.owner, istek.tip, istek.obje)) {
        if (auto metin = kaynak_onbellekten_oku(k->db, *id)) {
          olcum_yaz(acici.gunluk(), "kaynak_cache", gecen_ms_kesirli(bas), istek.owner + "." + istek.obje);
          return KaynakSonucu{std::move(*metin), "cache", gecen_ms(bas)};
        }
      }
    }
  }
  if (!istek.baglanti) return hata(std::string(ceviri("kaynak.baglanti-yok", turkce())));

  auto yanit = oturum::sidecar_cagir_yeniden_dene(acici, sc, *istek.baglanti, "sorgula", sorgu_parametreleri(istek));
  if (!yanit) return hata(std::move(yanit.error()));
  auto metin = kaynak_metni_kur(istek, *yanit);
  if (!metin) return hata(std::move(metin.error()));

  if (istek.onbellege_yaz && istek.tip != "INDEX" && istek.tip != "SYNONYM") {
    auto tutucu = ix.kilit.al();
    if (!tutucu) return hata(std::move(tutucu.error()));
    // A failed write leaves the earlier text; the fetched one is still the answer.
    if (auto k = katalog_baglantisi(ix, istek)) (void)kaynak_onbellege_yaz(k->db, istek.owner, istek.tip, istek.obje, *metin);
  }
  olcum_yaz(acici.gunluk(), "kaynak_db", gecen_ms_kesirli(bas), istek.owner + "." + istek.obje + " " + istek.tip);
  return KaynakSonucu{std::move(*metin), "db", gecen_ms(bas)};
}

Sonuc<KaynakSonucu> kaynak_oku(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, Indeks& ix,
                               KaynakIstegi istek) {
  try {
    auto is = std::async(std::launch::async, [&acici, &sc, &ix, istek = std::move(istek)] {
      return kaynak_getir_gorevi(acici, sc, ix, istek);
    });
    return is.get();
  } catch (const std::exception& e) {
    return hata(e.what());
  } catch (...) {
    return hata("the source fetch ended abnormally");
  }
}

}  // namespace tessaravondel_lib::kaynak
