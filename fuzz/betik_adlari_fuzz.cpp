// Names from the database, as arbitrary bytes, on their way into what an export writes; each file
// read back the way its reader reads it (tests/destek: SQL*Plus and SQLcl, SQL*Loader):
// - a file's header comment holds three lines and no step of its own;
// - for a schema, table and column name the data job accepts, the INSERT script reads as exactly
//   its INSERT and COMMIT, whether the load script calls it, SQL*Plus runs it alone or SQLcl does;
// - a DDL text whose quoted names the DDL job accepts reads as that one statement;
// - the load script reads as its settings, one prompt and one call of each file, and the COMMIT;
//   the call names the file exactly;
// - the control file names the data file and the table and column exactly;
// - a file name made from the names is one plain component of at most 200 bytes, valid UTF-8,
//   the same when made again, and the job files of the names are distinct.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/utf8.hpp"
#include "destek/sqlldr_okuyucu.hpp"
#include "destek/sqlplus_okuyucu.hpp"
#include "export/betik_metni.hpp"
#include "export/isler.hpp"
#include "export/kosu_sonu.hpp"
#include "export/sqlldr.hpp"
#include "export/veri_betigi.hpp"
#include "gerekli.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
namespace sp = tessaravondel_test::sqlplus;

namespace {

// Is the text read as `beklenen` by every reader: SQL*Plus as the load script calls it (blank
// lines kept, no substitution), SQLcl the same, and SQL*Plus on the file alone unless an "&"
// makes that a substitution anyway.
bool hep_boyle(const std::string& m, const std::vector<sp::Adim>& beklenen, bool ampersand) {
  return sp::oku(m, {.bos_satirlar = true, .ikame = false}) == beklenen &&
         sp::oku(m, {.bos_satirlar = true, .ikame = false, .cr_satir_sonu = true}) == beklenen &&
         (ampersand || sp::oku(m) == beklenen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string_view girdi(reinterpret_cast<const char*>(veri), boyut);
  // Up to four names, split at 0xFF (a byte no UTF-8 text holds): connection, schema, table,
  // column. Missing ones take a plain name.
  std::vector<std::string> adlar;
  for (std::size_t bas = 0; adlar.size() < 4;) {
    const auto son = girdi.find('\xff', bas);
    adlar.emplace_back(girdi.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas));
    if (son == std::string_view::npos) break;
    bas = son + 1;
  }
  while (adlar.size() < 4) adlar.emplace_back("N");
  const std::string &baglanti = adlar[0], &sema = adlar[1], &obje = adlar[2], &kolon = adlar[3];
  const bool ampersand = girdi.find('&') != std::string_view::npos;

  ExportAyarlari a;
  a.veri.insertTuru = "tek";
  a.veri.bicimler = {"insert", "csv", "sqlldr", "json"};
  const KosuIsi ddl{sema, obje, "TABLE", 3, IsTuru::Ddl};
  const KosuIsi veri_isi{sema, obje, "TABLE", 13, IsTuru::Veri};

  const std::string baslik = dosya_basligi_yaz(baglanti, veri_isi, a);
  std::size_t satir = 0;
  for (char c : baslik) satir += c == '\n' || c == '\r';
  gerekli(satir == 3, "the header is three lines", girdi);
  gerekli(sp::oku(baslik).empty() && sp::oku(baslik, {.bos_satirlar = true, .ikame = false, .cr_satir_sonu = true}).empty(),
          "the header runs nothing", girdi);

  // An Oracle name holds neither a double quote nor NUL; the rest of what the bytes give is a
  // name the database can hand over. (A column named ID twice would be one member of the row.)
  const bool oracle_adi = girdi.find_first_of(std::string_view("\"\0", 2)) == std::string_view::npos;
  if (oracle_adi && kolon != "ID" && sqlplus_adi_guvenli(sema) && sqlplus_adi_guvenli(obje) && sqlplus_adi_guvenli(kolon)) {
    InsertDurumu d{sema, obje, {{kolon, "VARCHAR2"}, {"ID", "NUMBER"}}, {"ID"}, 0};
    const std::vector<Json> satirlar{Json{{kolon, "değer"}, {"ID", "7"}}};
    const std::string m = baslik + insert_blogu(d, satirlar, a.veri) + insert_sonu(d, a.veri);
    const std::vector<sp::Adim> beklenen{
        {sp::Adim::sql, "INSERT INTO \"" + sema + "\".\"" + obje + "\" (\"" + kolon + "\", \"ID\") VALUES ('değer', 7)"},
        {sp::Adim::sql, "COMMIT"}};
    gerekli(hep_boyle(m, beklenen, ampersand), "an accepted name keeps the INSERT whole", m);
  }

  const std::string metin = "CREATE TABLE \"" + sema + "\".\"" + obje + "\" (\"" + kolon + "\" NUMBER)";
  if (oracle_adi && !guvensiz_tirnakli_ad(metin + ";"))
    gerekli(hep_boyle(metin + ";\n", {{sp::Adim::sql, metin}}, ampersand), "accepted DDL is one statement", metin);

  // The job files of the names, in every layout, and the load script that calls them.
  for (const char* duzen : {"tip-klasorleri", "obje-basina"}) {
    a.cikti.duzen = duzen;
    std::vector<KosuIsi> isler{ddl, veri_isi, {obje, kolon, "VIEW", 6, IsTuru::Ddl}, {kolon, sema, "TABLE", 3, IsTuru::Ddl}};
    std::vector<std::string> notlar;
    std::set<std::string> yollar;
    std::vector<YuklemeGrubu> gruplar;
    for (const auto& f : is_dosyalari(a, isler, notlar)) {
      gerekli(yollar.insert(f.yol).second, "one file per job and format", f.yol);
      const auto n = f.yol.find('/');
      const std::string ad = n == std::string::npos ? f.yol : f.yol.substr(n + 1);
      gerekli(ad.find('/') == std::string::npos && dosya_adi_yap(ad) == ad && ad != "." && ad != ".." &&
                  ad.size() <= DOSYA_ADI_SINIRI && utf8_gecerli(ad),
              "a job file is a plain name", f.yol);
      if (f.bicim.empty() && f.yol.ends_with(".sql")) gruplar.push_back({isler[f.is].no, {f.yol}});
    }
    const std::string betik = yukleme_betigi_metni(gruplar, {});
    const auto s = sp::oku(betik);
    gerekli(s.size() >= 4 + gruplar.size() + 1 && s.back() == sp::Adim{sp::Adim::sql, "COMMIT"}, "the load script's steps", betik);
    std::size_t cagri = 0;
    for (const auto& x : s) {
      if (x.tur != sp::Adim::komut || !x.metin.starts_with("@@")) continue;
      std::string yol = x.metin.substr(2);
      if (yol.starts_with('"')) yol = yol.substr(1, yol.size() - 2);
      gerekli(cagri < gruplar.size() && yol == gruplar[cagri].dosyalar[0], "the call names its file", betik);
      ++cagri;
    }
    gerekli(cagri == gruplar.size(), "every file is called", betik);
  }

  const std::string veri_dosyasi = dosya_adi_yap(sema + "." + obje + ".dat");
  const auto p = tessaravondel_test::sqlldr::parcalar(sqlldr_kontrol_yaz(sema, obje, {{kolon, "DATE"}}, veri_dosyasi, "UTF-8"));
  bool infile = false, tablo = false, alan = false;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    if (p[i] == "INFILE") infile = p[i + 1] == "'" + veri_dosyasi;
    if (p[i] == "TABLE" && i + 3 < p.size()) tablo = p[i + 1] == "\"" + sema && p[i + 2] == "." && p[i + 3] == "\"" + obje;
    if (p[i] == "NULLCOLS" && i + 3 < p.size()) alan = p[i + 1] == "(" && p[i + 2] == "\"" + kolon && p[i + 3] == "DATE";
  }
  gerekli(infile && tablo && alan, "the control file names what it loads", girdi);

  const std::string dosya = dosya_adi_yap(girdi);
  gerekli(!dosya.empty() && dosya != "." && dosya != ".." && dosya.size() <= DOSYA_ADI_SINIRI && utf8_gecerli(dosya) &&
              dosya.find_first_of(std::string_view("/\\:\"\0\n\r", 7)) == std::string::npos && dosya_adi_yap(dosya) == dosya,
          "a file name", girdi);
  return 0;
}
