#include "export/isler.hpp"

#include <algorithm>
#include <ctime>
#include <set>
#include <tuple>

#include "cekirdek/mesajlar.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_lib::export_ {

namespace {

bool iceriyor(const std::vector<std::string>& liste, std::string_view s) {
  return std::find(liste.begin(), liste.end(), s) != liste.end();
}

void hepsini_degistir(std::string& metin, std::string_view ne, std::string_view yerine) {
  std::string sonuc;
  std::size_t i = 0;
  while (true) {
    auto j = metin.find(ne, i);
    if (j == std::string::npos) break;
    sonuc.append(metin, i, j - i).append(yerine);
    i = j + ne.size();
  }
  sonuc.append(metin, i);
  metin = std::move(sonuc);
}

std::string bosluksuz(std::string_view tip) {
  std::string s(tip);
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

// The stem and the extension (from the last "." on, dot included) of a file name.
std::pair<std::string, std::string> kok_ve_uzanti(std::string_view ad) {
  auto n = ad.rfind('.');
  if (n == std::string_view::npos) return {std::string(ad), ""};
  return {std::string(ad.substr(0, n)), std::string(ad.substr(n))};
}

std::string veri_uzantisi(std::string_view bicim) {
  if (bicim == "insert") return "sql";
  if (bicim == "sqlldr") return "ctl";
  if (bicim == "csv" || bicim == "json" || bicim == "xlsx") return std::string(bicim);
  return "txt";
}

// The path with its file name replaced.
std::string ad_degistir(std::string_view yol, std::string_view yeni_ad) {
  auto n = yol.rfind('/');
  return n == std::string_view::npos ? std::string(yeni_ad) : std::string(yol.substr(0, n + 1)).append(yeni_ad);
}

std::string dosya_adi(std::string_view yol) {
  auto n = yol.rfind('/');
  return std::string(n == std::string_view::npos ? yol : yol.substr(n + 1));
}

}  // namespace

std::string_view is_turu_adi(IsTuru tur) {
  switch (tur) {
    case IsTuru::Ddl:
      return "Ddl";
    case IsTuru::Constraint:
      return "Constraint";
    case IsTuru::Index:
      return "Index";
    case IsTuru::RefConstraint:
      return "RefConstraint";
    case IsTuru::Veri:
      return "Veri";
  }
  return "Veri";
}

std::string_view klasor_adi(std::uint32_t no) {
  static constexpr std::string_view adlar[] = {"01_sequences", "02_types",      "03_tables",       "04_constraints",
                                               "05_indexes",   "06_views",      "07_mviews",       "08_synonyms",
                                               "09_code",      "10_triggers",   "11_jobs",         "12_ref_constraints"};
  return no >= 1 && no <= 12 ? adlar[no - 1] : std::string_view("13_data");
}

std::uint32_t ddl_klasor_no(std::string_view tip) {
  if (tip == "SEQUENCE") return 1;
  if (tip == "TYPE" || tip == "DB LINK") return 2;
  if (tip == "TABLE") return 3;
  if (tip == "VIEW") return 6;
  if (tip == "MATERIALIZED VIEW") return 7;
  if (tip == "SYNONYM") return 8;
  if (tip == "TRIGGER") return 10;
  if (tip == "JOB") return 11;
  return 9;
}

std::vector<KosuIsi> kosu_isleri_olustur(const std::vector<SeciliObje>& planli, const ExportAyarlari& a) {
  std::vector<KosuIsi> isler;
  const auto& tipler = a.kapsam.tipler;
  const bool yorum_grant = !tipler.empty() && (iceriyor(tipler, "COMMENT") || iceriyor(tipler, "GRANT"));
  for (const auto& o : planli) {
    auto ekle = [&](std::uint32_t no, IsTuru tur) { isler.push_back({o.owner, o.ad, o.tip, no, tur}); };
    if (yorum_grant && !iceriyor(tipler, o.tip)) {
      ekle(ddl_klasor_no(o.tip), IsTuru::Ddl);
      continue;
    }
    if (a.ddl.dahil) {
      ekle(ddl_klasor_no(o.tip), IsTuru::Ddl);
      if (o.tip == "TABLE") {
        if (a.ddl.constraintler == "ayri") ekle(4, IsTuru::Constraint);
        if (a.ddl.indexler == "ayri") ekle(5, IsTuru::Index);
        if (a.ddl.fkSona && a.ddl.constraintler != "yok") ekle(12, IsTuru::RefConstraint);
      }
    }
    if (a.veri.dahil && (o.tip == "TABLE" || o.tip == "MATERIALIZED VIEW")) ekle(13, IsTuru::Veri);
  }
  // std::string compares bytewise, a prefix first.
  if (a.cikti.bagimlilikSirasi)
    std::stable_sort(isler.begin(), isler.end(), [](const KosuIsi& x, const KosuIsi& y) {
      return std::tie(x.no, x.sema, x.obje) < std::tie(y.no, y.sema, y.obje);
    });
  else
    std::stable_sort(isler.begin(), isler.end(), [](const KosuIsi& x, const KosuIsi& y) {
      return std::tie(x.sema, x.obje, x.no) < std::tie(y.sema, y.obje, y.no);
    });
  return isler;
}

std::string is_dosya_yolu(const CiktiAyar& cikti, const KosuIsi& is, std::optional<std::string_view> bicim) {
  std::string taban = cikti.adKalibi;
  hepsini_degistir(taban, "{sema}", is.sema);
  hepsini_degistir(taban, "{obje}", is.obje);
  hepsini_degistir(taban, "{tip}", bosluksuz(is.tip));
  hepsini_degistir(taban, "{no}", is.no < 10 ? "0" + std::to_string(is.no) : std::to_string(is.no));
  auto n = taban.rfind('.');
  const std::string kok = n == std::string::npos ? taban : taban.substr(0, n);
  std::string ad;
  switch (is.tur) {
    case IsTuru::Ddl:
      ad = taban;
      break;
    case IsTuru::Constraint:
      ad = kok + ".constraints.sql";
      break;
    case IsTuru::Index:
      ad = kok + ".indexes.sql";
      break;
    case IsTuru::RefConstraint:
      ad = kok + ".fk.sql";
      break;
    case IsTuru::Veri:
      ad = bicim ? kok + "." + veri_uzantisi(*bicim) : taban;
      break;
  }
  for (auto& c : ad)
    if (c == '/' || c == ':' || c == '\\') c = '_';
  if (cikti.duzen == "tip-klasorleri") return std::string(klasor_adi(is.no)) + "/" + ad;
  if (is.tur == IsTuru::Veri && bicim && *bicim == "insert") {
    if (ad.ends_with(".sql")) ad.resize(ad.size() - 4);
    ad += ".data.sql";
  }
  return ad;
}

std::vector<IsDosyasi> is_dosyalari(const ExportAyarlari& a, const std::vector<KosuIsi>& isler,
                                    std::vector<std::string>& notlar) {
  std::vector<IsDosyasi> sonuc;
  std::set<std::string> alinan;
  auto ekle = [&](std::size_t i, std::string bicim, std::string yol) {
    if (alinan.contains(yol)) {
      auto [kok, uzanti] = kok_ve_uzanti(dosya_adi(yol));
      const std::string ek = "." + bosluksuz(isler[i].tip);
      std::string yeni = ad_degistir(yol, kok + ek + uzanti);
      for (unsigned k = 2; alinan.contains(yeni); ++k) yeni = ad_degistir(yol, kok + ek + "." + std::to_string(k) + uzanti);
      notlar.push_back("yol: " + yol + " → " + yeni + " (" + isler[i].sema + "." + isler[i].obje + " " + isler[i].tip +
                       ")");
      yol = std::move(yeni);
    }
    alinan.insert(yol);
    sonuc.push_back({i, std::move(bicim), std::move(yol)});
  };
  for (std::size_t i = 0; i < isler.size(); ++i) {
    if (isler[i].tur != IsTuru::Veri) {
      ekle(i, "", is_dosya_yolu(a.cikti, isler[i]));
      continue;
    }
    for (const auto& b : a.veri.bicimler) ekle(i, b, is_dosya_yolu(a.cikti, isler[i], b));
  }
  return sonuc;
}

std::string dosya_basligi_yaz(std::string_view baglanti, const KosuIsi& is, const ExportAyarlari& a,
                              std::chrono::system_clock::time_point an) {
  const std::time_t t = std::chrono::system_clock::to_time_t(an);
  std::tm yerel{};
  localtime_r(&t, &yerel);
  char tarih[32];
  const auto n = std::strftime(tarih, sizeof tarih, "%Y-%m-%d %H:%M", &yerel);
  std::string bicimler;
  for (const auto& b : a.veri.bicimler) bicimler += (bicimler.empty() ? "" : "+") + b;
  // Read by whoever loads the file: its words follow the UI's language, the setting values too.
  const bool tr = DIL_TURKCE.load(std::memory_order_relaxed);
  const auto sozcuk = [tr](std::string_view onek, std::string_view deger) {
    std::string anahtar(onek);
    for (const char c : deger) anahtar.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    const auto m = ceviri(anahtar, tr);
    return m == EKSIK_CEVIRI ? std::string(deger) : std::string(m);
  };
  std::string s = "-- ";
  s.append(URUN_ADI).append(" ").append(SURUM).append(" export · ").append(baglanti).append(" · ").append(tarih, n).append(" · ");
  s.append(is.sema).append(".").append(is.obje).append(" (").append(is.tip).append(" / ");
  s.append(sozcuk("export.asama-", is_turu_adi(is.tur)));
  s.append(")\n-- DDL: constraints=").append(sozcuk("export.constraintler-", a.ddl.constraintler)).append(" storage=");
  s.append(a.ddl.storage ? "true" : "false").append(" grants=").append(a.ddl.grantlar ? "true" : "false");
  s.append(" · ").append(ceviri("export.baslik-veri", tr)).append(": ").append(bicimler);
  s.append(" limit=").append(std::to_string(a.veri.satirLimiti)).append("\n\n");
  return s;
}

std::string dosya_basligi_yaz(std::string_view baglanti, const KosuIsi& is, const ExportAyarlari& a) {
  return dosya_basligi_yaz(baglanti, is, a, std::chrono::system_clock::now());
}

}  // namespace tessaravondel_lib::export_
