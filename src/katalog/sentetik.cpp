#include "katalog/sentetik.hpp"

#include "cekirdek/mesajlar.hpp"

#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "kabuk/gunluk.hpp"
#include "katalog/indeks.hpp"

namespace tessaravondel_lib::katalog {

const std::array<std::string_view, 28> DIGER_OWNERLAR = {
    "ERP_APP", "PDB_APP", "WEB_APP", "MOB_APP", "HUB_APP", "FND_RT",  "FND_BAS",   "ACC_RUL", "INV_LIB", "ORD_LIB",
    "PUR_LIB", "MAN_LIB", "PRJ_LIB", "CRM_LIB", "HCM_LIB", "FIN_LIB", "DOC_LIB",   "QUA_LIB", "MRO_LIB", "SRM_LIB",
    "APS_LIB", "EDI_GW",  "B2E_GW",  "INTAKE_GW", "RPT_USR", "ETL_USR", "MON_USR", "ARC_USR"};

const std::array<std::string_view, 89> AD_PARCALARI = {
    "CUSTOMER",    "ORDER",     "INVENTORY", "PART",       "SHOP",        "WORK",        "PURCHASE",  "SUPPLIER",
    "INVOICE",     "PAYMENT",   "ACCOUNT",   "VOUCHER",    "LEDGER",      "PROJECT",     "ACTIVITY",  "RESOURCE",
    "EMPLOYEE",    "PERSON",    "COMPANY",   "SITE",       "WAREHOUSE",   "LOCATION",    "SERIAL",    "LOT",
    "BATCH",       "CONFIG",    "CHARACTERISTIC", "STRUCTURE", "ROUTING",  "OPERATION",   "TOOL",      "EQUIPMENT",
    "OBJECT",      "DOCUMENT",  "REVISION",  "TITLE",      "ISSUE",       "CASE",        "TASK",      "QUOTATION",
    "AGREEMENT",   "CONTRACT",  "DELIVERY",  "SHIPMENT",   "TRANSPORT",   "MANIFEST",    "RECEIPT",   "RETURN",
    "MATERIAL",    "REQUISITION", "ALLOCATION", "RESERVATION", "DEMAND",  "SUPPLY",      "FORECAST",  "PLAN",
    "SCHEDULE",    "CALENDAR",  "PERIOD",    "STATISTIC",  "HISTORY",     "TRANSACTION", "BALANCE",   "CURRENCY",
    "RATE",        "TAX",       "DISCOUNT",  "PRICE",      "LIST",        "GROUP",       "CLASS",     "CATEGORY",
    "STATUS",      "STATE",     "EVENT",     "QUEUE",      "MESSAGE",     "ERROR",       "LOG",       "AUDIT",
    "USER",        "ROLE",      "PERMISSION", "PROFILE",   "SETTING",     "PARAMETER",   "TEMPLATE",  "REPORT",
    "PRINTOUT"};

namespace {

struct Tip {
  std::string_view tip, ek;
};

Tip tip_sec(std::uint64_t d) {
  if (d < 30) return {"PACKAGE", "_API"};
  if (d < 55) return {"TABLE", "_TAB"};
  if (d < 75) return {"VIEW", "_UIV"};
  if (d < 90) return {"SYNONYM", ""};
  if (d < 94) return {"INDEX", "_IX"};
  if (d < 97) return {"SEQUENCE", "_SEQ"};
  if (d < 99) return {"FUNCTION", ""};
  return {"TRIGGER", "_TRG"};
}

std::string kucuk(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string govde(Rastgele& r, std::string_view ad, std::uint64_t hedef) {
  std::vector<std::string> satirlar;
  satirlar.reserve(hedef + 16);
  satirlar.push_back(fmt::format("CREATE OR REPLACE PACKAGE BODY {} IS", ad));
  satirlar.push_back(fmt::format("-- {}: sentetik gövde (Tessaravondel test evreni)", ad));
  std::uint64_t n = 0;
  while (satirlar.size() + 2 < hedef) {
    ++n;
    const auto x = AD_PARCALARI[r.cek(89)];
    const auto y = AD_PARCALARI[r.cek(89)];
    const auto tablo = kucuk(fmt::format("{}_{}_TAB", x, y));
    const auto sayi = r.cek(10000);
    const auto gun = r.cek(90) + 1;
    satirlar.emplace_back();
    satirlar.push_back(fmt::format("   PROCEDURE Islem_{}__ (attr_ IN OUT VARCHAR2, deger_ IN NUMBER) IS", n));
    satirlar.push_back(fmt::format("      sayi_ NUMBER := {};", sayi));
    satirlar.push_back("   BEGIN");
    satirlar.push_back("      General_SYS.Init_Method(lu_name_, 'Islem', TRUE);");
    satirlar.push_back(fmt::format("      SELECT count(*) INTO sayi_ FROM {}", tablo));
    satirlar.push_back(fmt::format("       WHERE rowversion > SYSDATE - {};", gun));
    satirlar.push_back("      IF sayi_ = 0 THEN");
    satirlar.push_back(
        fmt::format("         Error_SYS.Record_General(lu_name_, 'NOTFOUND{}: Record not found :P1', deger_);", n));
    satirlar.push_back("      END IF;");
    satirlar.push_back("      Client_SYS.Clear_Attr(attr_);");
    satirlar.push_back("      Client_SYS.Add_To_Attr('SAYI', sayi_, attr_);");
    satirlar.push_back(fmt::format("   END Islem_{}__;", n));
  }
  satirlar.push_back(fmt::format("END {};", ad));
  std::string metin;
  for (std::size_t i = 0; i < satirlar.size(); ++i) {
    if (i) metin.push_back('\n');
    metin += satirlar[i];
  }
  return metin;
}

Sonuc<SentetikSonuc> uret_islemde(sqlite::Baglanti& db, Rastgele& r, std::uint64_t obje, std::uint64_t kaynakli) {
  struct Paket {
    std::int64_t id;
    std::string ad;
  };
  std::vector<Paket> paketler;
  std::unordered_set<std::string> uretilen;
  uretilen.reserve(obje);
  {
    auto ekle = db.hazirla("INSERT INTO objects (owner, name, type, status, last_ddl_time) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!ekle) return hata(std::move(ekle.error()));
    while (uretilen.size() < obje) {
      const auto tip = tip_sec(r.cek(100));
      const auto o = r.cek(100);
      const std::string_view owner = o < 55 ? ANA_OWNER : o < 65 ? ESLIK_OWNER : DIGER_OWNERLAR[r.cek(28)];
      const auto a = AD_PARCALARI[r.cek(89)];
      const auto b = AD_PARCALARI[r.cek(89)];
      std::string ad;
      switch (r.adim() & 3) {
        case 0: ad = std::string(a); break;
        case 1:
        case 2: ad = fmt::format("{}_{}", a, b); break;
        default: ad = fmt::format("{}_{}_{}", a, b, AD_PARCALARI[r.cek(89)]); break;
      }
      ad += tip.ek;
      // Owner, name and type never hold a NUL, so it separates them unambiguously.
      std::string anahtar(owner);
      anahtar.push_back('\0');
      anahtar += ad;
      anahtar.push_back('\0');
      anahtar += tip.tip;
      if (!uretilen.insert(std::move(anahtar)).second) continue;
      const std::string_view durum = r.cek(100) < 2 ? "INVALID" : "VALID";
      const auto yil = r.cek(7) + 20, ay = r.cek(12) + 1, gun = r.cek(28) + 1, saat = r.cek(24), dk = r.cek(60);
      const auto ldt = fmt::format("20{:02}-{:02}-{:02} {:02}:{:02}:00", yil, ay, gun, saat, dk);
      ekle->sifirla();
      if (auto x = ekle->hepsini_bagla(owner, ad, tip.tip, durum, ldt); !x) return hata(std::move(x.error()));
      if (auto x = ekle->adim(); !x) return hata(std::move(x.error()));
      if (tip.tip == "PACKAGE" && paketler.size() < kaynakli) paketler.push_back({db.son_eklenen_id(), ad});
    }
  }
  {
    auto ekle = db.hazirla("INSERT INTO kaynaklar (obj_id, icerik) VALUES (?1, ?2)");
    if (!ekle) return hata(std::move(ekle.error()));
    for (std::size_t p = 0; p < paketler.size(); ++p) {
      const std::uint64_t hedef = p < 5 ? 50000 : r.cek(480) + 60;
      const auto metin = govde(r, paketler[p].ad, hedef);
      ekle->sifirla();
      if (auto x = ekle->hepsini_bagla(paketler[p].id, metin); !x) return hata(std::move(x.error()));
      if (auto x = ekle->adim(); !x) return hata(std::move(x.error()));
    }
  }
  return SentetikSonuc{paketler.size(), std::min<std::uint64_t>(paketler.size(), 5)};
}

}  // namespace

Sonuc<SentetikSonuc> sentetik_evren_uret(sqlite::Baglanti& db, std::uint64_t tohum, std::uint64_t obje,
                                          std::uint64_t kaynakli_paket) {
  Rastgele r(tohum);
  auto is = sqlite::Islem::baslat(db);
  if (!is) return hata(std::move(is.error()));
  auto s = uret_islemde(db, r, obje, kaynakli_paket);
  if (!s) return s;  // rolled back as the transaction ends
  if (auto c = is->onayla(); !c) return hata(std::move(c.error()));
  if (auto c = db.calistir("INSERT INTO ad_fts(ad_fts) VALUES('rebuild');"
                           "INSERT INTO kaynak_fts(kaynak_fts) VALUES('rebuild');");
      !c)
    return hata(std::move(c.error()));
  return s;
}

bool sentetik_sayfaya_acik() {
  const char* d = std::getenv(SENTETIK_AYARI);
  return d != nullptr && std::string_view(d) == "1";
}

Sonuc<std::string> indeks_olustur(const VeriDizini& dizin, const Gunluk& gunluk, Indeks& ix, Palet& pc,
                                  std::uint64_t tohum, std::uint64_t obje, std::uint64_t kaynakli_paket) {
  if (obje > SENTETIK_EN_COK_OBJE || kaynakli_paket > SENTETIK_EN_COK_KAYNAK || kaynakli_paket > obje)
    return hata(ceviri_bicimle("katalog.sentetik-sinir",
                               {std::to_string(SENTETIK_EN_COK_OBJE), std::to_string(SENTETIK_EN_COK_KAYNAK)}));
  auto yol = indeks_yolu(dizin, "");
  if (!yol) return hata(std::move(yol.error()));
  std::error_code ec;
  // On Linux a shared connection would keep writing to the unlinked files while the new catalogue
  // grows beside them: the palette copy and the shared connection go first, then the files.
  if (auto p = pc.kilit.al()) onbellek_girdisini_sil(pc.girdiler, std::string());
  {
    auto k = ix.kilit.al();
    if (!k) return hata(std::move(k.error()));
    onbellek_girdisini_sil(ix.baglantilar, std::string());
    for (const char* ek : {"", "-wal", "-shm"}) std::filesystem::remove(yol->string() + ek, ec);
  }
  const auto bas = std::chrono::steady_clock::now();
  auto gecen = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count(); };
  auto db = indeks_ac(*yol);
  if (!db) return hata(std::move(db.error()));
  auto s = sentetik_evren_uret(*db, tohum, obje, kaynakli_paket);
  if (!s) return hata(std::move(s.error()));
  auto ist = indeks_istatistigi(*db);
  if (!ist) return hata(std::move(ist.error()));
  const auto bayt = std::filesystem::file_size(*yol, ec);
  const double mb = ec ? 0.0 : static_cast<double>(bayt) / 1'000'000.0;
  olcum_yaz(gunluk, "sentetik_uret", gecen(),
            fmt::format("obje={} kaynak={} boyut={:.1f}MB", ist->obje, ist->kaynakli_paket, mb));
  return fmt::format(R"({{"obje":{},"kaynakliPaket":{},"devPaket":{},"kaynakSatiri":{},"boyutMb":{:.1f},"sureMs":{:.0f}}})",
                     ist->obje, s->kaynakli_paket, s->dev_paket, ist->kaynak_satiri, mb, gecen());
}

}  // namespace tessaravondel_lib::katalog
