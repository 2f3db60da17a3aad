#include "export/kosu_surucusu.hpp"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "cekirdek/utf8.hpp"
#include "export/bolmeli_yazici.hpp"
#include "export/degerler.hpp"
#include "export/kapsam.hpp"
#include "export/kosu_gecmisi.hpp"
#include "export/kosu_sonu.hpp"
#include "export/kurallar.hpp"
#include "export/profiller.hpp"
#include "export/sozluk.hpp"
#include "export/sqlldr.hpp"
#include "export/veri_betigi.hpp"
#include "export/xlsx_yazici.hpp"
#include "kabuk/dosya.hpp"
#include "katalog/indeks.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::export_ {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t PARTI = 50;
constexpr std::size_t GUNLUK_ARALIGI = 25;

bool iceriyor(const std::vector<std::string>& liste, std::string_view s) {
  return std::find(liste.begin(), liste.end(), s) != liste.end();
}

void hepsini_degistir(std::string& metin, std::string_view ne, std::string_view yerine) {
  std::string sonuc;
  std::size_t i = 0;
  for (auto j = metin.find(ne); j != std::string::npos; j = metin.find(ne, i)) {
    sonuc.append(metin, i, j - i).append(yerine);
    i = j + ne.size();
  }
  sonuc.append(metin, i);
  metin = std::move(sonuc);
}

// The text with trailing white space removed, followed by a line feed; "" for a blank text.
std::string uc_metni(std::string_view s) {
  const auto k = metin_kirp(s);
  if (k.empty()) return {};
  return std::string(s.substr(0, static_cast<std::size_t>(k.data() - s.data()) + k.size())) + "\n";
}

std::string dosya_kaydi(const fs::path& dizin, const fs::path& dosya) {
  const auto goreli = dosya.lexically_relative(dizin);
  if (!goreli.empty() && *goreli.begin() != "..") return goreli.string();
  return dosya.string();
}

// What the driver shares with its workers.
struct Paylasilan {
  std::shared_ptr<Kosu> kosu;
  ExportAyarlari ayarlar;
  std::shared_ptr<const CagriIslevi> cagir;
  OturumAcmaIslevi oturum_ac;
  fs::path dizin;
  std::string baglanti;

  std::mutex ilk_kilit;
  std::optional<std::string> ilk_hata;
  std::mutex kuyruk_kilit;
  std::deque<KosuIsi> kuyruk;
  std::mutex gunluk_kilit;
  KosuGunlugu gunluk;
  // Jobs a worker took and could not run because it ended abnormally, with the reason.
  std::mutex kalan_kilit;
  std::vector<std::pair<KosuIsi, std::string>> kalan;

  void ilk_hata_koy(const std::string& m) {
    std::lock_guard g(ilk_kilit);
    if (!ilk_hata) ilk_hata = m;
  }
  bool durmali() {
    if (ayarlar.cikti.hataOlursa != "dur") return false;
    std::lock_guard g(ilk_kilit);
    return ilk_hata.has_value();
  }
};

Sonuc<IsSonucu> is_guvenli(const IsciOturumu& o, const KosuIsi& is, Paylasilan& p, const Sozluk& sozluk) {
  try {
    return is_calistir(o, is, p.ayarlar, p.dizin, p.baglanti, *p.kosu, sozluk);
  } catch (const std::exception& e) {
    return hata(std::string(ceviri("export.ic-hata", DIL_TURKCE.load(std::memory_order_relaxed))) + ": " + e.what());
  } catch (...) {
    return hata(std::string(ceviri("export.ic-hata", DIL_TURKCE.load(std::memory_order_relaxed))));
  }
}

void is_kaydet(Paylasilan& p, const KosuIsi& is, std::uint32_t no, const Sonuc<IsSonucu>& r, std::uint64_t sure) {
  Kosu& k = *p.kosu;
  const std::string anahtar = is_anahtari(is);
  IsDurumu d{.is = anahtar, .obje = is.sema + "." + is.obje, .asama = std::string(is_turu_adi(is.tur)), .sureMs = sure,
             .oturum = no};
  is_bayti_dusur(k, anahtar);
  if (!r) {
    const std::string m = k.iptal_istendi ? std::string("iptal") : r.error();
    d.durum = "hata";
    d.not_ = m;
    is_durumu_yaz(k, std::move(d));
    is_bitti_say(k, true, false, 0, 0);
    {
      std::lock_guard g(p.gunluk_kilit);
      p.gunluk.hatalar.push_back({anahtar, m});
    }
    p.ilk_hata_koy(m);
    return;
  }
  d.durum = "tamam";
  d.satir = r->satir;
  d.bayt = r->bayt;
  for (const auto& n : r->notlar) d.not_ += (d.not_.empty() ? "" : "; ") + n;
  is_durumu_yaz(k, std::move(d));
  is_bitti_say(k, false, false, r->bayt, r->dosyalar.size());
  std::lock_guard g(p.gunluk_kilit);
  auto& gl = p.gunluk;
  gl.biten.push_back(anahtar);
  std::erase_if(gl.hatalar, [&](const GunlukHata& h) { return h.is == anahtar; });
  for (const auto& f : r->dosyalar) gl.dosyalar.push_back(dosya_kaydi(p.dizin, f));
  if (gl.biten.size() % GUNLUK_ARALIGI == 0) (void)kosu_gunlugu_yaz(p.dizin, gl);
}

void export_isci(const std::shared_ptr<Paylasilan>& paylasilan, std::uint32_t no) {
  Paylasilan& p = *paylasilan;
  Kosu& k = *p.kosu;
  std::deque<KosuIsi> yerel;
  std::optional<IsciOturumu> oturum;
  MetadataErisimi erisim;
  Sozluk sozluk;
  std::optional<KosuIsi> suren;
  try {
    while (true) {
      duraklamayi_bekle(k);
      if (k.iptal_istendi) break;
      if (p.durmali()) break;
      if (yerel.empty()) {
        {
          std::lock_guard g(p.kuyruk_kilit);
          while (yerel.size() < PARTI && !p.kuyruk.empty()) {
            yerel.push_back(std::move(p.kuyruk.front()));
            p.kuyruk.pop_front();
          }
        }
        if (yerel.empty()) break;
        if (!oturum) {
          auto ad = p.oturum_ac(no);
          if (!ad) {
            // A job's own error, found first, stays the run's first error.
            p.ilk_hata_koy(ad.error());
            std::lock_guard g(p.kuyruk_kilit);
            p.kuyruk.insert(p.kuyruk.begin(), yerel.begin(), yerel.end());
            yerel.clear();
            break;
          }
          oturum = IsciOturumu{std::move(*ad), p.cagir};
          for (auto& n : meta_ayarlari_uygula(*oturum, p.ayarlar.ddl)) not_ekle_tekil(k, std::move(n));
          // Unknown when the probe fails: every owner is then tried, and GET_DDL says the rest.
          auto e = metadata_erisimi_oku(*oturum);
          erisim = e ? std::move(*e) : MetadataErisimi{};
          oturum->erisim = erisim;
        }
        const auto& a = p.ayarlar;
        const bool grantlar = a.ddl.grantlar || iceriyor(a.kapsam.tipler, "GRANT");
        const bool yorumlar = a.ddl.yorumlar || iceriyor(a.kapsam.tipler, "COMMENT");
        std::vector<std::pair<std::string, std::string>> objeler;
        for (const auto& is : yerel)
          if (is.tur == IsTuru::Ddl && erisim.okunur(is.sema, is.tip)) objeler.emplace_back(is.sema, is.obje);
        sozluk = Sozluk{};
        if ((grantlar || yorumlar) && !objeler.empty()) {
          auto s = sozluk_yukle(*oturum, objeler, grantlar, yorumlar, erisim);
          if (s) {
            sozluk = std::move(*s);
            for (auto& n : sozluk.notlar) not_ekle_tekil(k, std::move(n));
          } else {
            not_ekle(k, ceviri_bicimle("export.sozluk-alinamadi", {TamMetin{s.error()}}));
          }
        }
      }
      suren = std::move(yerel.front());
      yerel.pop_front();
      const auto an = std::chrono::steady_clock::now();
      const KosuIsi& is = *suren;
      if (is.tur != IsTuru::Veri && !erisim.okunur(is.sema, is.tip)) {
        // DBMS_METADATA would answer ORA-31603 for every one of them: said once, never failed.
        is_durumu_yaz(k, IsDurumu{.is = is_anahtari(is), .obje = is.sema + "." + is.obje,
                                  .asama = std::string(is_turu_adi(is.tur)), .durum = "atlandi", .oturum = no,
                                  .not_ = std::string(ceviri("export.ddl-okunamaz", DIL_TURKCE.load(std::memory_order_relaxed)))});
        is_bitti_say(k, false, true, 0, 0);
        not_ekle_tekil(k, ceviri_bicimle("export.sema-okunamaz", {is.sema, erisim.kullanici}));
        suren.reset();
        continue;
      }
      is_durumu_yaz(k, IsDurumu{.is = is_anahtari(is), .obje = is.sema + "." + is.obje,
                                .asama = std::string(is_turu_adi(is.tur)), .durum = "kosuyor", .oturum = no});
      auto r = is_guvenli(*oturum, is, p, sozluk);
      is_kaydet(p, is, no, r, gecen_ms(an));
      suren.reset();
    }
  } catch (...) {
    // The worker cannot go on: what it took and did not run is reported by the driver.
    std::string m = std::string(ceviri("export.isci-durdu", DIL_TURKCE.load(std::memory_order_relaxed)));
    try {
      throw;
    } catch (const std::exception& e) {
      m += std::string(": ") + e.what();
    } catch (...) {
    }
    try {
      p.ilk_hata_koy(m);
      std::lock_guard g(p.kalan_kilit);
      if (suren) p.kalan.emplace_back(std::move(*suren), m);
      for (auto& is : yerel) p.kalan.emplace_back(std::move(is), m);
    } catch (...) {
    }
  }
  if (oturum) (void)(*p.cagir)("kapat", Json{{"ad", oturum->ad}});
}

}  // namespace

fs::path mevcut_dosya_yolu(const fs::path& yol, std::string_view mevcut_dosya) {
  std::error_code ec;
  if (mevcut_dosya != "numarala" || !fs::exists(yol, ec)) return yol;
  const std::string ad = yol.filename().string();
  const auto n = ad.rfind('.');
  const bool uzantili = n != std::string::npos && n != 0;
  const std::string kok = uzantili ? ad.substr(0, n) : ad;
  const std::string uzanti = uzantili ? ad.substr(n) : std::string{};
  for (int i = 2; i <= 999; ++i) {
    fs::path aday = yol.parent_path() / (kok + " (" + std::to_string(i) + ")" + uzanti);
    if (!fs::exists(aday, ec)) return aday;
  }
  return yol;
}

namespace {

const Json& yanit_satirlari(const Json& y) {
  static const Json bos = Json::array();
  if (!y.is_object()) return bos;
  auto s = y.find("satirlar");
  return s != y.end() && s->is_array() ? *s : bos;
}

bool yanit_bitti(const Json& y) {
  if (!y.is_object()) return true;
  auto b = y.find("bitti");
  return b == y.end() || !b->is_boolean() || b->get<bool>();
}

std::string tirnak(std::string_view ad) { return "\"" + std::string(ad) + "\""; }

// One format's text for a block of rows, through the writer.
struct BicimDurumu {
  std::string bicim;
  InsertDurumu insert;
  std::vector<ExportKolonu> kolonlar;
  bool ilk_satir = true;
  char ayirici = ',';
  VeriAyar veri;  // SQL*Loader data: NULL is always the empty field its control file knows
  // What the format did not write as it stands, by column: CLOBs over the inline limit, binary
  // values given as their placeholder, XLSX texts cut at the cell limit.
  std::map<std::string, std::uint64_t> clob_asan, blob_yer_tutucu, xlsx_kesilen;
};

std::uint64_t kod_noktasi_sayisi(std::string_view m) {
  std::uint64_t n = 0;
  for (char c : m) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool xlsx_keser(const Json& d) {
  if (d.is_string()) {
    const auto& m = d.get_ref<const std::string&>();
    return m.size() > disa_aktar::HUCRE_SINIRI && kod_noktasi_sayisi(m) > disa_aktar::HUCRE_SINIRI;
  }
  if (d.is_object() || d.is_array()) {
    const auto m = d.dump();
    return m.size() > disa_aktar::HUCRE_SINIRI && kod_noktasi_sayisi(m) > disa_aktar::HUCRE_SINIRI;
  }
  return false;
}

// Counts, for the job's notes, the cells of a block this format does not write as they are.
void yazilmayanlari_say(BicimDurumu& b, const Json& satirlar) {
  for (const auto& r : satirlar)
    for (const auto& [ad, tip] : b.kolonlar) {
      const Json& d = satir_degeri(r, ad);
      if (d.is_null()) continue;
      if (b.bicim == "insert") {
        if (clob_siniri_asar(d, tip, b.veri)) ++b.clob_asan[ad];
        else if (blob_yer_tutucu_mu(d, b.veri)) ++b.blob_yer_tutucu[ad];
      } else if (b.bicim == "csv" || b.bicim == "sqlldr") {
        if (ikili_hucre_mi(d)) ++b.blob_yer_tutucu[ad];
      } else if (b.bicim == "json" || b.bicim == "xlsx") {
        // Without its Base64 text (the sidecar sent a value cut short) a binary cell is only
        // its size.
        if (ikili_hucre_mi(d) && !(d.contains("taban64") && d["taban64"].is_string())) ++b.blob_yer_tutucu[ad];
        if (b.bicim == "xlsx" && xlsx_keser(ikili_deger_ozetle(d))) ++b.xlsx_kesilen[ad];
      }
    }
}

void yazilmayan_notlari(const BicimDurumu& b, std::vector<std::string>& notlar) {
  auto ekle = [&](const std::map<std::string, std::uint64_t>& m, std::string_view ne) {
    if (m.empty()) return;
    std::string n = b.bicim + ": " + std::string(ne) + ":";
    bool ilk = true;
    for (const auto& [ad, sayi] : m) {
      n += (ilk ? " " : ", ") + ad + " (" + std::to_string(sayi) + ")";
      ilk = false;
    }
    notlar.push_back(std::move(n));
  };
  const bool tr = DIL_TURKCE.load(std::memory_order_relaxed);
  ekle(b.clob_asan, ceviri("export.clob-yazilmadi", tr));
  ekle(b.blob_yer_tutucu, ceviri("export.blob-yer-tutucu", tr));
  ekle(b.xlsx_kesilen, ceviri("export.xlsx-kesildi", tr));
}

std::string onsoz(const BicimDurumu& b, const ExportAyarlari& a, std::string_view baglanti, const KosuIsi& is) {
  std::string m;
  if (b.bicim == "insert") {
    if (a.cikti.baslikYorumu) m += dosya_basligi_yaz(baglanti, is, a);
    m += uc_metni(a.ddl.dosyaBasi);
  } else if (b.bicim == "csv") {
    if (a.veri.csvBom && a.cikti.kodlama == "UTF-8") m += "\xEF\xBB\xBF";
    if (a.veri.csvBaslik) {
      for (std::size_t i = 0; i < b.kolonlar.size(); ++i) {
        if (i) m += b.ayirici;
        m += b.kolonlar[i].first;
      }
      m += "\n";
    }
  } else if (b.bicim == "json" && a.veri.jsonBicimi == "dizi") {
    m += "[\n";
  }
  return m;
}

std::string blok_metni(BicimDurumu& b, const Json& satirlar, const ExportAyarlari& a) {
  std::string m;
  if (b.bicim == "insert") {
    const std::vector<Json> s(satirlar.begin(), satirlar.end());
    return insert_blogu(b.insert, s, b.veri);
  }
  if (b.bicim == "csv" || b.bicim == "sqlldr") {
    m.reserve(satirlar.size() * 160);
    for (const auto& r : satirlar) {
      for (std::size_t i = 0; i < b.kolonlar.size(); ++i) {
        if (i) m += b.ayirici;
        m += csv_degeri_yaz(satir_degeri(r, b.kolonlar[i].first), b.kolonlar[i].second, b.veri, b.ayirici);
      }
      m += "\n";
    }
    return m;
  }
  if (b.bicim == "json") {
    m.reserve(satirlar.size() * 160);
    std::vector<std::string> adlar;
    for (const auto& k : b.kolonlar) adlar.push_back(k.first);
    for (const auto& o : satirlari_nesneye_cevir(satirlar, adlar)) {
      if (a.veri.jsonBicimi == "ndjson") {
        m += o.dump() + "\n";
        continue;
      }
      if (!b.ilk_satir) m += ",\n";
      b.ilk_satir = false;
      m += "  " + o.dump();
    }
  }
  return m;
}

std::string sonsoz(const BicimDurumu& b, const ExportAyarlari& a) {
  if (b.bicim == "insert") return insert_sonu(b.insert, a.veri);
  if (b.bicim == "json" && a.veri.jsonBicimi == "dizi") return "\n]\n";
  return {};
}

Sonuc<IsSonucu> veri_isi(const IsciOturumu& o, const KosuIsi& is, const ExportAyarlari& a, const fs::path& dizin,
                         std::string_view baglanti, Kosu& kosu) {
  // Names as the catalogue holds them: a quoted mixed-case table is found under itself.
  const Json binds{{"o", is.sema}, {"n", is.obje}};
  auto k = oturum_sorgula(o, "SELECT column_name, data_type, nullable FROM all_tab_columns WHERE owner = :o AND table_name = :n ORDER BY column_id",
                          binds, 2000);
  if (!k) return hata(std::move(k.error()));
  const auto tum_kolonlar = kolon_adlari_oku(yanit_satirlari(*k));
  std::vector<std::string> anahtar;
  if (auto p = oturum_sorgula(o,
                              "SELECT cc.column_name FROM all_constraints c JOIN all_cons_columns cc ON cc.owner = c.owner AND "
                              "cc.constraint_name = c.constraint_name WHERE c.owner = :o AND c.table_name = :n AND "
                              "c.constraint_type = 'P' ORDER BY cc.position",
                              binds, 100))
    for (const auto& r : yanit_satirlari(*p))
      if (const auto& c = satir_degeri(r, "COLUMN_NAME"); c.is_string()) anahtar.push_back(c.get<std::string>());
  if (tum_kolonlar.empty()) return hata(std::string(ceviri("export.sutun-bilgisi-yok", DIL_TURKCE.load(std::memory_order_relaxed))));

  IsSonucu sonuc;
  std::vector<ExportKolonu> kolonlar;
  std::vector<std::string> ifadeler, disarida;
  for (const auto& [ad, tip] : tum_kolonlar) {
    const std::string T = metin_buyut(tip);
    const std::string Q = tirnak(ad);
    if (T == "LONG" || T == "LONG RAW" || T == "BFILE") {
      disarida.push_back(ad);
      continue;
    }
    if ((T == "BLOB" || T == "CLOB" || T == "NCLOB") && a.veri.lob == "atla") {
      disarida.push_back(ad);
      continue;
    }
    if (T == "DATE")
      ifadeler.push_back("TO_CHAR(" + Q + ",'YYYY-MM-DD HH24:MI:SS') " + Q);
    else if (T.starts_with("TIMESTAMP") && T.find("WITH LOCAL TIME ZONE") != std::string::npos)
      ifadeler.push_back("TO_CHAR(CAST(" + Q + " AS TIMESTAMP WITH TIME ZONE),'YYYY-MM-DD HH24:MI:SS.FF6 TZR') " + Q);
    else if (T.starts_with("TIMESTAMP") && T.find("WITH TIME ZONE") != std::string::npos)
      ifadeler.push_back("TO_CHAR(" + Q + ",'YYYY-MM-DD HH24:MI:SS.FF6 TZR') " + Q);
    else if (T.starts_with("TIMESTAMP"))
      ifadeler.push_back("TO_CHAR(" + Q + ",'YYYY-MM-DD HH24:MI:SS.FF6') " + Q);
    else
      ifadeler.push_back(Q);
    kolonlar.emplace_back(ad, tip);
  }
  if (!disarida.empty()) {
    std::string n = std::string(ceviri("export.yazilmayan-sutunlar", DIL_TURKCE.load(std::memory_order_relaxed))) + ":";
    for (const auto& d : disarida) n += " " + d;
    sonuc.notlar.push_back(std::move(n));
  }
  // A table whose every column is left out has nothing to select.
  if (kolonlar.empty()) return hata(std::string(ceviri("export.sutun-yok", DIL_TURKCE.load(std::memory_order_relaxed))));
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < ifadeler.size(); ++i) sql += (i ? ", " : "") + ifadeler[i];
  sql += " FROM " + tirnak(is.sema) + "." + tirnak(is.obje);
  if (const auto w = metin_kirp(a.veri.whereFiltresi); !w.empty()) sql += " WHERE " + std::string(w);
  if (a.veri.siralama == "pk" && !anahtar.empty()) {
    sql += " ORDER BY ";
    for (std::size_t i = 0; i < anahtar.size(); ++i) sql += (i ? ", " : "") + tirnak(anahtar[i]);
  }
  if (a.veri.satirLimiti > 0) sql = "SELECT * FROM (" + sql + ") WHERE ROWNUM <= " + std::to_string(a.veri.satirLimiti);

  std::uint64_t tahmini = 0;
  if (auto t = oturum_sorgula(o, "SELECT NVL(num_rows, 0) n FROM all_tables WHERE owner = :o AND table_name = :t",
                              Json{{"o", is.sema}, {"t", is.obje}}, 1)) {
    const auto& s = yanit_satirlari(*t);
    if (!s.empty()) {
      const auto& n = satir_degeri(s[0], "N");
      if (n.is_number_unsigned()) tahmini = n.get<std::uint64_t>();
      else if (n.is_number_integer() && n.get<std::int64_t>() >= 0) tahmini = static_cast<std::uint64_t>(n.get<std::int64_t>());
      else if (n.is_string()) {
        std::string_view v = n.get_ref<const std::string&>();
        if (v.starts_with('+')) v.remove_prefix(1);
        std::uint64_t x = 0;
        bool gecerli = !v.empty();
        for (char c : v) {
          if (c < '0' || c > '9') {
            gecerli = false;
            break;
          }
          x = x * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (gecerli) tahmini = x;
      }
    }
  }
  tahmini *= a.veri.bicimler.size();
  const auto blok = static_cast<std::int64_t>(std::clamp<std::uint64_t>(a.cikti.tampon, 100, 1'000'000));
  const std::string anahtar_metni = is_anahtari(is);
  std::uint64_t onceki_satir = 0, onceki_bayt = 0;

  for (const auto& bicim : a.veri.bicimler) {
    if (kosu.iptal_istendi) return hata("iptal");
    fs::path yol = dizin / is_dosya_yolu(a.cikti, is, bicim);
    std::error_code ec;
    if (a.cikti.mevcutDosya == "atla" && fs::exists(yol, ec)) {
      sonuc.notlar.push_back(bicim + ": mevcut, atlandi");
      continue;
    }
    yol = mevcut_dosya_yolu(yol, a.cikti.mevcutDosya);
    auto ilk = (*o.cagir)("sorgulaAkisli", Json{{"ad", o.ad}, {"sql", sql}, {"degiskenler", Json::object()}, {"ilk", blok}, {"tampon", blok}});
    if (!ilk) return hata(std::move(ilk.error()));
    BicimDurumu b;
    b.bicim = bicim;
    b.veri = a.veri;
    std::vector<std::string> gelen;
    if (ilk->is_object())
      if (auto kl = ilk->find("kolonlar"); kl != ilk->end() && kl->is_array())
        for (const auto& x : *kl)
          if (x.is_string()) gelen.push_back(x.get<std::string>());
    for (const auto& kol : kolonlar)
      if (gelen.empty() || std::find(gelen.begin(), gelen.end(), kol.first) != gelen.end()) b.kolonlar.push_back(kol);
    b.insert = InsertDurumu{is.sema, is.obje, b.kolonlar, anahtar, 0};
    b.ayirici = a.veri.csvAyirici == "tab" ? '\t' : a.veri.csvAyirici == ";" ? ';' : a.veri.csvAyirici == "|" ? '|' : ',';
    if (bicim == "sqlldr") {
      b.ayirici = '|';
      // The control file declares no NULL marker of its own: only an empty field is NULL there.
      b.veri.nullGosterimi = "bos";
    }
    Json yanit = std::move(*ilk);
    std::uint64_t satir = 0;

    if (bicim == "xlsx") {
      fs::create_directories(yol.parent_path(), ec);
      if (ec) return hata(ec.message());
      fs::path gecici = yol;
      gecici.replace_extension(".xlsx.part");
      std::vector<std::string> adlar, tipler;
      for (const auto& [ad, tip] : b.kolonlar) {
        adlar.push_back(ad);
        tipler.push_back(tip);
      }
      auto x = disa_aktar::xlsx_yazici_ac(gecici, adlar);
      if (!x) return hata(std::move(x.error()));
      // The dictionary's types choose the cells: a VARCHAR2 "1E5" stays text.
      disa_aktar::xlsx_kolon_tipleri_ayarla(**x, tipler);
      while (true) {
        const auto& satirlar = yanit_satirlari(yanit);
        yazilmayanlari_say(b, satirlar);
        const auto nesneler = satirlari_nesneye_cevir(satirlar, adlar);
        if (auto r = disa_aktar::xlsx_satir_yaz(**x, nesneler); !r) {
          disa_aktar::xlsx_yazici_birak(std::move(*x));
          return hata(std::move(r.error()));
        }
        satir += satirlar.size();
        kosu.satir_sayaci.fetch_add(satirlar.size());
        is_ilerleme_yaz(kosu, anahtar_metni, onceki_satir + satir, onceki_bayt, tahmini);
        duraklamayi_bekle(kosu);
        if (kosu.iptal_istendi) {
          disa_aktar::xlsx_yazici_birak(std::move(*x));
          (void)(*o.cagir)("akisKapat", json_degere(sidecar::AkisKapatIstegi{o.ad, std::nullopt}));
          return hata("iptal");
        }
        if (yanit_bitti(yanit)) break;
        auto d = (*o.cagir)("devamOku", Json{{"ad", o.ad}, {"adet", blok}});
        if (!d) {
          disa_aktar::xlsx_yazici_birak(std::move(*x));
          return hata(std::move(d.error()));
        }
        yanit = std::move(*d);
      }
      auto son = disa_aktar::xlsx_yazici_bitir(std::move(*x));
      if (!son) {
        fs::remove(gecici, ec);
        return hata(std::move(son.error()));
      }
      fs::rename(gecici, yol, ec);
      if (ec) {
        const auto m = ec.message();
        fs::remove(gecici, ec);
        return hata(m);
      }
      const auto boyut = fs::file_size(yol, ec);
      const std::uint64_t bayt = ec ? 0 : boyut;
      sonuc.dosyalar.push_back(yol);
      sonuc.bayt += bayt;
      sonuc.satir = std::max(sonuc.satir, satir);
      onceki_satir += satir;
      onceki_bayt += bayt;
      yazilmayan_notlari(b, sonuc.notlar);
      continue;
    }

    fs::path veri_yolu = yol;
    if (bicim == "sqlldr") veri_yolu.replace_extension(".dat");
    // Only an INSERT script is cut into parts, and only after a statement it wrote; CSV, JSON
    // and SQL*Loader lines end no statement and reach the file as they come, so a control
    // file's INFILE always names a file that exists.
    auto y = bolmeli_yazici_ac(veri_yolu, a.cikti, bicim == "insert");
    if (!y) return hata(std::move(y.error()));
    if (auto r = bolmeli_yaz(*y, onsoz(b, a, baglanti, is)); !r) return hata(std::move(r.error()));
    while (true) {
      const auto& satirlar = yanit_satirlari(yanit);
      yazilmayanlari_say(b, satirlar);
      if (auto r = bolmeli_yaz(*y, blok_metni(b, satirlar, a)); !r) return hata(std::move(r.error()));
      satir += satirlar.size();
      kosu.satir_sayaci.fetch_add(satirlar.size());
      is_ilerleme_yaz(kosu, anahtar_metni, onceki_satir + satir, onceki_bayt + y->toplam_bayt, tahmini);
      duraklamayi_bekle(kosu);
      if (kosu.iptal_istendi) {
        bolmeli_birak(std::move(*y));
        (void)(*o.cagir)("akisKapat", json_degere(sidecar::AkisKapatIstegi{o.ad, std::nullopt}));
        return hata("iptal");
      }
      if (yanit_bitti(yanit)) break;
      auto d = (*o.cagir)("devamOku", Json{{"ad", o.ad}, {"adet", blok}});
      if (!d) return hata(std::move(d.error()));
      yanit = std::move(*d);
    }
    if (auto r = bolmeli_yaz(*y, sonsoz(b, a)); !r) return hata(std::move(r.error()));
    auto bitti = bolmeli_bitir(std::move(*y));
    if (!bitti) return hata(std::move(bitti.error()));
    for (auto& f : bitti->yollar) sonuc.dosyalar.push_back(std::move(f));
    sonuc.bayt += bitti->bayt;
    sonuc.satir = std::max(sonuc.satir, satir);
    onceki_satir += satir;
    onceki_bayt += bitti->bayt;
    if (bicim == "sqlldr") {
      // Written only once its data file is complete, in one piece, as UTF-8 with line feeds.
      const std::string kontrol = sqlldr_kontrol_yaz(is.sema, is.obje, b.kolonlar,
                                                     dosya::yol_metni(veri_yolu.filename()), a.cikti.kodlama);
      if (auto r = dosya_yaz_atomik(yol, kontrol); !r) return hata(std::move(r.error()));
      sonuc.dosyalar.push_back(yol);
    }
    yazilmayan_notlari(b, sonuc.notlar);
  }
  return sonuc;
}

}  // namespace

Sonuc<IsSonucu> is_calistir(const IsciOturumu& o, const KosuIsi& is, const ExportAyarlari& a, const fs::path& dizin,
                            std::string_view baglanti, Kosu& kosu, const Sozluk& sozluk) {
  if (is.tur == IsTuru::Veri) return veri_isi(o, is, a, dizin, baglanti, kosu);
  IsSonucu s;
  auto ddl = obje_ddl_al(o, is, a, sozluk, s.notlar);
  if (!ddl) return hata(std::move(ddl.error()));
  if (metin_kirp(*ddl).empty()) {
    // What was left out on the way stays said beside it.
    s.notlar.insert(s.notlar.begin(), "bos");
    return s;
  }
  const std::string yeni = ddl_kurallari_uygula(*ddl, is, a.ddl, s.notlar);
  fs::path yol = dizin / (is.dosya.empty() ? is_dosya_yolu(a.cikti, is) : is.dosya);
  std::error_code ec;
  if (a.cikti.mevcutDosya == "atla" && fs::exists(yol, ec)) {
    s.notlar = {"mevcut, atlandi"};
    return s;
  }
  yol = mevcut_dosya_yolu(yol, a.cikti.mevcutDosya);
  // A DDL file is never split: a body cut at an inner ";" would not load.
  auto y = bolmeli_yazici_ac(yol, a.cikti, false);
  if (!y) return hata(std::move(y.error()));
  auto yaz = [&](std::string_view m) { return m.empty() ? Sonuc<void>{} : bolmeli_yaz(*y, m); };
  std::string bas;
  if (a.cikti.baslikYorumu) bas = dosya_basligi_yaz(baglanti, is, a);
  bas += uc_metni(a.ddl.dosyaBasi);
  if (auto r = yaz(bas); !r) return hata(std::move(r.error()));
  if (auto r = yaz(yeni); !r) return hata(std::move(r.error()));
  if (auto r = yaz(uc_metni(a.ddl.dosyaSonu)); !r) return hata(std::move(r.error()));
  auto bitti = bolmeli_bitir(std::move(*y));
  if (!bitti) return hata(std::move(bitti.error()));
  s.dosyalar = std::move(bitti->yollar);
  s.bayt = bitti->bayt;
  return s;
}

Sonuc<KosuGunlugu> kosu_surucusu(std::shared_ptr<const CagriIslevi> cagir, const KosuBaglami& b,
                                 std::shared_ptr<Kosu> kosu, OturumAcmaIslevi oturum_ac) {
  const auto baslangic = std::chrono::steady_clock::now();
  std::error_code ec;
  fs::create_directories(b.dizin, ec);
  if (ec) return hata(b.dizin.string() + ": " + ec.message());

  auto p = std::make_shared<Paylasilan>();
  p->kosu = kosu;
  p->ayarlar = b.ayarlar;
  p->cagir = std::move(cagir);
  p->oturum_ac = std::move(oturum_ac);
  p->dizin = b.dizin;
  p->baglanti = b.baglanti;

  const std::string ozet = ayar_ozeti_hesapla(b.ayarlar);
  auto eski = kosu_gunlugu_oku(b.dizin);
  KosuGunlugu g = eski && eski->ayarOzeti == ozet ? std::move(*eski) : KosuGunlugu{};
  g.ayarOzeti = ozet;
  g.baglanti = b.baglanti;
  if (g.baslangic.empty()) g.baslangic = yerel_zaman("%Y-%m-%d %H:%M:%S");
  g.toplam = b.isler.size();
  g.ayarlar = json_degere(b.ayarlar);
  g.bitis.reset();
  p->gunluk = std::move(g);

  // Every job's file is fixed before the workers start, so that two jobs never write one file.
  std::vector<std::string> yol_notlari;
  std::vector<KosuIsi> isler = b.isler;
  for (const auto& d : is_dosyalari(b.ayarlar, isler, yol_notlari))
    if (d.bicim.empty()) isler[d.is].dosya = d.yol;
  for (auto& n : yol_notlari) not_ekle(*kosu, std::move(n));
  if (b.ayarlar.ddl.dahil) {
    std::vector<std::string> esleme_notlari;
    (void)tablespace_eslemesi(b.ayarlar.ddl, &esleme_notlari);
    for (auto& n : esleme_notlari) not_ekle(*kosu, std::move(n));
  }

  for (const auto& is : isler) {
    const auto anahtar = is_anahtari(is);
    if (!b.oncekiBitenler.contains(anahtar)) {
      p->kuyruk.push_back(is);
      continue;
    }
    is_durumu_yaz(*kosu, IsDurumu{.is = anahtar, .obje = is.sema + "." + is.obje,
                                  .asama = std::string(is_turu_adi(is.tur)), .durum = "atlandi"});
    is_bitti_say(*kosu, false, true, 0, 0);
  }

  const auto n = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(b.ayarlar.cikti.paralel, 1, 8));
  std::vector<std::thread> isciler;
  for (std::uint32_t i = 1; i <= n; ++i) {
    try {
      isciler.emplace_back(export_isci, p, i);
    } catch (const std::exception& e) {
      p->ilk_hata_koy(ceviri_bicimle("export.is-parcacigi", {TamMetin{e.what()}}));
      break;
    }
  }
  for (auto& t : isciler) t.join();

  KosuGunlugu son;
  {
    std::lock_guard gk(p->gunluk_kilit);
    son = p->gunluk;
  }
  const bool iptal = kosu->iptal_istendi;
  std::optional<std::string> ilk;
  {
    std::lock_guard gk(p->ilk_kilit);
    ilk = p->ilk_hata;
  }
  const bool dur = !iptal && b.ayarlar.cikti.hataOlursa == "dur" && ilk.has_value();
  // Jobs no worker ran without a cancel or a stop: the run has not completed, whatever the
  // setting says of single failed jobs.
  std::vector<std::pair<KosuIsi, std::string>> kalan = std::move(p->kalan);
  std::optional<std::string> yarim;
  if (!iptal && !dur) {
    for (auto& is : p->kuyruk) kalan.emplace_back(std::move(is), ilk.value_or(std::string(ceviri("export.is-kosmadi", DIL_TURKCE.load(std::memory_order_relaxed)))));
    if (!kalan.empty()) {
      yarim = ilk.value_or(kalan.front().second);
      for (const auto& [is, m] : kalan) son.hatalar.push_back({is_anahtari(is), m});
    }
  }
  const bool tamamlandi = !iptal && !dur && !yarim;
  bool betik_yazildi = false;
  // What the finished title names and "Open folder" shows selected: the archive, the single file,
  // or else the run folder.
  fs::path cikti = b.dizin;
  if (tamamlandi) {
    // The single file, then the load script that calls it or the files themselves.
    std::optional<std::vector<std::string>> tek;
    if (b.ayarlar.cikti.duzen == "tek")
      tek = tek_dosya_yaz(b.dizin, b.ayarlar, yukleme_gruplari_olustur(isler, b.ayarlar, son.dosyalar), son.dosyalar,
                          *kosu);
    if (b.ayarlar.cikti.anaBetik) {
      auto r = yukleme_betigi_yaz(b.dizin, yukleme_gruplari_olustur(isler, b.ayarlar, son.dosyalar), tek);
      if (r)
        betik_yazildi = *r;
      else
        not_ekle(*kosu, ceviri_bicimle("export.betik-yazilamadi", {TamMetin{r.error()}}));
    }
    if (tek && tek->size() == 1 && !betik_yazildi) cikti = b.dizin / tek->front();
    son.bitis = yerel_zaman("%Y-%m-%d %H:%M:%S");
  }
  if (auto r = kosu_gunlugu_yaz(b.dizin, son); !r) not_ekle(*kosu, ceviri_bicimle("export.gunluk-yazilamadi", {TamMetin{r.error()}}));

  std::vector<std::string> dosyalar = son.dosyalar;
  for (auto& d : dosyalar) std::replace(d.begin(), d.end(), '\\', '/');
  std::sort(dosyalar.begin(), dosyalar.end());
  dosyalar.erase(std::unique(dosyalar.begin(), dosyalar.end()), dosyalar.end());
  std::uint64_t dosya_sayisi = dosyalar.size() + (betik_yazildi ? 1 : 0);

  if (tamamlandi && b.ayarlar.cikti.zip) {
    fs::path klasor = b.dizin.lexically_normal();
    if (klasor.filename().empty()) klasor = klasor.parent_path();
    std::string ad = klasor.filename().string();
    while (auto i = utf8_hata_konumu(ad)) ad.replace(*i, 1, "\xEF\xBF\xBD");
    if (ad.empty() || ad == "." || ad == "..") ad = "export";
    const fs::path arsiv = klasor.parent_path() / (ad + ".zip");
    if (auto r = klasoru_arsivle(b.dizin, arsiv); !r) {
      not_ekle(*kosu, ceviri_bicimle("export.zip-yazilamadi", {TamMetin{r.error()}}));
    } else {
      cikti = arsiv;
      const fs::path kok = b.kok.empty() ? fs::path(ev_dizini_ac(b.ayarlar.cikti.dizin)) : b.kok;
      // A run written straight into the output folder (a blank sub-folder pattern, maybe the
      // home folder) keeps its files: the folder is not the run's alone.
      if (cikti_icinde_mi(kok, b.dizin) && !ayni_klasor_mu(kok, b.dizin)) {
        std::vector<std::string> planli;
        std::vector<std::string> notlar;
        for (const auto& d : is_dosyalari(b.ayarlar, isler, notlar))
          planli.push_back(d.bicim.empty() && !isler[d.is].dosya.empty() ? isler[d.is].dosya : d.yol);
        if (auto s = kosu_dosyalarini_sil(b.dizin, son, planli); !s) not_ekle(*kosu, "zip: " + s.error());
      } else {
        not_ekle(*kosu, "zip: " + arsiv.string() + " yazıldı; koşu çıktı klasörüne yazıldığından dosyaları yerinde kaldı");
      }
      dosya_sayisi = 1;
    }
  }
  dosya_sayisi_ata(*kosu, dosya_sayisi);
  if (tamamlandi) cikti_ata(*kosu, dosya::yol_metni(cikti));

  std::optional<std::string> son_hata;
  if (iptal)
    son_hata = "iptal";
  else if (dur)
    son_hata = ilk;
  else
    son_hata = yarim;
  kosu_bitir(*kosu, std::move(son_hata), gecen_ms(baslangic));
  return son;
}

void export_kosusu(const Gunluk& gunluk, const KosuBaglami& baglam, std::shared_ptr<Kosu> kosu,
                   std::shared_ptr<const CagriIslevi> cagir, OturumAcmaIslevi oturum_ac) {
  const auto an = std::chrono::steady_clock::now();
  try {
    auto r = kosu_surucusu(std::move(cagir), baglam, kosu, std::move(oturum_ac));
    if (!r) kosu_hata_bitir(*kosu, std::move(r.error()));
  } catch (const std::exception& e) {
    kosu_hata_bitir(*kosu, std::string(ceviri("export.kosu-durdu", DIL_TURKCE.load(std::memory_order_relaxed))) + ": " + e.what());
  } catch (...) {
    kosu_hata_bitir(*kosu, std::string(ceviri("export.kosu-durdu", DIL_TURKCE.load(std::memory_order_relaxed))));
  }
  const auto o = kosu_ozeti_al(*kosu);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - an).count();
  olcum_yaz(gunluk, "export_kosu", ms,
            "biten=" + std::to_string(o.biten) + " hatali=" + std::to_string(o.hatali) + " satir=" +
                std::to_string(o.satir) + " bayt=" + std::to_string(o.bayt));
}

OturumAcmaIslevi export_oturumu_ac(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string baglanti) {
  return [acici, &sc, baglanti = std::move(baglanti)](std::uint32_t no) -> Sonuc<std::string> {
    std::string ad = baglanti + "::export" + std::to_string(no);
    auto r = oturum::oturum_hazirla(acici, sc, baglanti, ad, false);
    if (!r) return hata(std::move(r.error()));
    return ad;
  };
}

std::string ev_dizini_ac(std::string_view metin) {
  const char* ev = std::getenv("HOME");
  if (metin.size() < 2 || !metin.starts_with("~/") || !ev) return std::string(metin);
  return (fs::path(ev) / fs::path(std::string(metin.substr(2)))).string();
}

fs::path klasor_adi_olustur(const fs::path& kok, const ExportAyarlari& a, std::string_view baglanti) {
  std::string ad = a.cikti.altKlasor;
  hepsini_degistir(ad, "{baglanti}", katalog::dosya_adi_temizle(baglanti));
  hepsini_degistir(ad, "{tarih}", yerel_zaman("%Y-%m-%d_%H%M"));
  const auto kirpik = metin_kirp(ad);
  if (kirpik.empty()) return kok;
  return kok / fs::path(std::string(kirpik));
}

bool cikti_icinde_mi(const fs::path& kok, const fs::path& dizin) {
  const fs::path k = kok.lexically_normal();
  const fs::path d = dizin.lexically_normal();
  auto ki = k.begin(), di = d.begin();
  for (; ki != k.end(); ++ki) {
    if (ki->empty() && std::next(ki) == k.end()) break;  // a trailing "/" of the folder
    if (di == d.end() || *ki != *di) return false;
    ++di;
  }
  for (; di != d.end(); ++di)
    if (*di == "..") return false;
  return true;
}

Cakisma cakisan_dosyalari_bul(const fs::path& dizin, const std::vector<KosuIsi>& isler, const ExportAyarlari& a,
                              std::size_t sinir) {
  Cakisma c;
  std::error_code ec;
  if (!fs::is_directory(dizin, ec)) return c;
  std::vector<std::string> notlar;
  for (const auto& d : is_dosyalari(a, isler, notlar)) {
    const fs::path yol = dizin / d.yol;
    if (!fs::exists(yol, ec) && !fs::exists(parca_yolu(yol, 1), ec)) continue;
    ++c.sayi;
    if (c.ornekler.size() < sinir) {
      std::string s = d.yol;
      std::replace(s.begin(), s.end(), '\\', '/');
      c.ornekler.push_back(std::move(s));
    }
  }
  return c;
}

namespace {

Sonuc<std::vector<KosuIsi>> plan_isleri(const VeriDizini& veri, std::string_view baglanti, const ExportAyarlari& a) {
  auto db = export_indeks_ac(veri, baglanti);
  if (!db) return hata(std::move(db.error()));
  auto plan = kapsam_objeleri(*db, a.kapsam, std::nullopt);
  if (!plan) return hata(std::move(plan.error()));
  return kosu_isleri_olustur(plan->ornekler, a);
}

Sonuc<fs::path> yeni_kosu_dizini(const ExportAyarlari& a, std::string_view baglanti) {
  const fs::path kok = ev_dizini_ac(a.cikti.dizin);
  fs::path dizin = klasor_adi_olustur(kok, a, baglanti);
  // The sub-folder pattern is the user's text: "../x" or "/x" would put the run elsewhere.
  if (!cikti_icinde_mi(kok, dizin)) return hata(ceviri_bicimle("export.klasor-disarida", {dizin.string()}));
  return dizin;
}

}  // namespace

bool where_filtresi_guvenli(std::string_view w) {
  int derinlik = 0;
  char tirnak_ici = 0;
  for (char c : w) {
    if (tirnak_ici) {
      if (c == tirnak_ici) tirnak_ici = 0;
      continue;
    }
    if (c == '\'' || c == '"') tirnak_ici = c;
    else if (c == ';') return false;
    else if (c == '(') ++derinlik;
    else if (c == ')' && --derinlik < 0) return false;
  }
  return derinlik == 0 && !tirnak_ici;
}

Sonuc<Json> export_baslat(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, const VeriDizini& veri,
                          ExportDurum& durum, std::string_view baglanti, const ExportAyarlari& ayarlar,
                          std::optional<std::string> devam_dizini) {
  if (bos_metin_mi(ayarlar.cikti.dizin)) return hata("dizin-yok");
  // The filter is the user's own SQL, but it must stay a condition: a ";" or a ")" of its own
  // would change the shape of the statement it is put into.
  if (ayarlar.veri.dahil && !where_filtresi_guvenli(ayarlar.veri.whereFiltresi))
    return hata(ceviri_bicimle("export.where-gecersiz", {alintila(ayarlar.veri.whereFiltresi)}));
  if (auto a = oturum::acik_oturum_gerekli(acici.kimlikler(), baglanti); !a) return hata(std::move(a.error()));
  {
    // The check and the mark are one step: two starts cannot both pass.
    std::lock_guard g(durum.kilit);
    if (durum.baslatiliyor || (durum.kosu && !kosu_ozeti_al(*durum.kosu->kosu).bitti)) return hata("kosu-suruyor");
    durum.baslatiliyor = true;
  }
  struct Birak {
    ExportDurum& d;
    bool kayitli = false;
    ~Birak() {
      if (kayitli) return;
      std::lock_guard g(d.kilit);
      d.baslatiliyor = false;
    }
  } birak{durum};

  KosuBaglami b;
  b.baglanti = std::string(baglanti);
  b.ayarlar = ayarlar;
  b.kok = ev_dizini_ac(ayarlar.cikti.dizin);
  if (devam_dizini && !devam_dizini->empty()) {
    b.dizin = *devam_dizini;
    // The page names the folder: it must be a run of this output folder, of this connection,
    // whose settings are the ones its digest was made of; the log decides the scope, the filter
    // and the texts written into every file.
    fs::path klasor = b.dizin.lexically_normal();
    if (klasor.filename().empty()) klasor = klasor.parent_path();
    if (!ayni_klasor_mu(klasor, b.kok) && !ayni_klasor_mu(klasor.parent_path(), b.kok))
      return hata(ceviri_bicimle("export.devam-disarida", {b.dizin.string()}));
    if (auto g = kosu_gunlugu_oku(b.dizin)) {
      if (g->baglanti != baglanti) return hata(ceviri_bicimle("export.devam-uyusmaz", {b.dizin.string()}));
      if (g->ayarlar.is_object()) {
        auto onceki = export_ayarlari_coz(g->ayarlar);
        if (!onceki || ayar_ozeti_hesapla(*onceki) != g->ayarOzeti)
          return hata(ceviri_bicimle("export.devam-uyusmaz", {b.dizin.string()}));
        b.ayarlar = std::move(*onceki);
      }
      // Only a log the run continues says which jobs are done.
      if (g->ayarOzeti == ayar_ozeti_hesapla(b.ayarlar)) b.oncekiBitenler.insert(g->biten.begin(), g->biten.end());
    }
  } else {
    auto d = yeni_kosu_dizini(ayarlar, baglanti);
    if (!d) return hata(std::move(d.error()));
    b.dizin = std::move(*d);
  }
  auto isler = plan_isleri(veri, baglanti, b.ayarlar);
  if (!isler) return hata(std::move(isler.error()));
  if (isler->empty()) return hata("plan-bos");
  b.isler = std::move(*isler);
  std::error_code ec;
  fs::create_directories(b.dizin, ec);
  if (ec) return hata(b.dizin.string() + ": " + ec.message());

  auto kosu = kosu_olustur(b.isler.size(), b.dizin);
  {
    std::lock_guard g(durum.kilit);
    durum.kosu = std::make_shared<ExportKosusu>(ExportKosusu{b.dizin, b.baglanti, kosu});
    durum.baslatiliyor = false;
    birak.kayitli = true;
  }
  const std::string dizin = b.dizin.string();
  auto cagir = export_cagri_islevi(sc);
  auto acan = export_oturumu_ac(acici, sc, b.baglanti);
  try {
    std::thread([acici, b = std::move(b), kosu, cagir = std::move(cagir), acan = std::move(acan)]() mutable {
      export_kosusu(acici.gunluk(), b, kosu, std::move(cagir), std::move(acan));
    }).detach();
  } catch (const std::exception& e) {
    kosu_hata_bitir(*kosu, ceviri_bicimle("export.is-parcacigi", {TamMetin{e.what()}}));
  }
  return Json{{"dizin", dizin}};
}

Sonuc<CakismaBilgisi> export_cakisma(const VeriDizini& veri, std::string_view baglanti, const ExportAyarlari& a) {
  if (bos_metin_mi(a.cikti.dizin)) return hata("dizin-yok");
  auto d = yeni_kosu_dizini(a, baglanti);
  if (!d) return hata(std::move(d.error()));
  Cakisma c;
  std::error_code ec;
  if (fs::is_directory(*d, ec)) {
    auto isler = plan_isleri(veri, baglanti, a);
    if (!isler) return hata(std::move(isler.error()));
    c = cakisan_dosyalari_bul(*d, *isler, a, 5);
  }
  return CakismaBilgisi{d->string(), c.sayi, std::move(c.ornekler)};
}

std::optional<KosuOzeti> export_durum(ExportDurum& durum) {
  std::lock_guard g(durum.kilit);
  if (!durum.kosu) return std::nullopt;
  return kosu_ozeti_al(*durum.kosu->kosu);
}

void export_iptal(ExportDurum& durum) {
  std::lock_guard g(durum.kilit);
  if (durum.kosu) kosu_iptal_et(*durum.kosu->kosu);
}

void export_duraklat(ExportDurum& durum, bool deger) {
  std::lock_guard g(durum.kilit);
  if (durum.kosu) kosu_duraklat(*durum.kosu->kosu, deger);
}

void export_kapanis(ExportDurum& durum, std::chrono::milliseconds sure) {
  std::shared_ptr<Kosu> k;
  {
    std::lock_guard g(durum.kilit);
    if (durum.kosu) k = durum.kosu->kosu;
  }
  if (!k || kosu_ozeti_al(*k).bitti) return;
  kosu_iptal_et(*k);
  (void)bitmesini_bekle(*k, sure);
}

}  // namespace tessaravondel_lib::export_
