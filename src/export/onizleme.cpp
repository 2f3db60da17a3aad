#include "export/onizleme.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "cekirdek/mesajlar.hpp"
#include "export/kapsam.hpp"
#include "export/kurallar.hpp"
#include "export/sozluk.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::export_ {

namespace {

bool iceriyor(const std::vector<std::string>& liste, std::string_view s) {
  return std::find(liste.begin(), liste.end(), s) != liste.end();
}

bool bos_mu(std::string_view s) { return s.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos; }

// One lock per connection: a preview that ends closes the shared session, which must not
// happen under another one.
std::shared_ptr<std::mutex> onizleme_kilidi(std::string_view baglanti) {
  static std::mutex kilit;
  static std::map<std::string, std::shared_ptr<std::mutex>, std::less<>> kilitler;
  std::lock_guard g(kilit);
  auto it = kilitler.find(baglanti);
  if (it == kilitler.end()) it = kilitler.emplace(std::string(baglanti), std::make_shared<std::mutex>()).first;
  return it->second;
}

}  // namespace

Sonuc<std::string> ddl_onizleme_uret(const IsciOturumu& o, std::string_view owner, std::string_view ad,
                                     const std::vector<KosuIsi>& isler, const ExportAyarlari& a) {
  auto ayar_notlari = meta_ayarlari_uygula(o, a.ddl);
  auto e = metadata_erisimi_oku(o);
  IsciOturumu oe = o;
  if (e) oe.erisim = std::move(*e);
  const MetadataErisimi& erisim = oe.erisim;
  const bool grantlar = a.ddl.grantlar || iceriyor(a.kapsam.tipler, "GRANT");
  const bool yorumlar = a.ddl.yorumlar || iceriyor(a.kapsam.tipler, "COMMENT");
  auto sozluk = sozluk_yukle(o, {{std::string(owner), std::string(ad)}}, grantlar, yorumlar, erisim);
  if (!sozluk) return hata(std::move(sozluk.error()));
  std::vector<std::string> uyarilar = std::move(ayar_notlari);
  uyarilar.insert(uyarilar.end(), sozluk->notlar.begin(), sozluk->notlar.end());
  (void)tablespace_eslemesi(a.ddl, &uyarilar);
  std::string metin;
  for (const auto& is : isler) {
    if (is.tur == IsTuru::Veri) continue;
    if (!erisim.okunur(is.sema, is.tip)) return hata(ceviri_bicimle("export.sema-okunamaz", {is.sema, erisim.kullanici}));
    auto ddl = obje_ddl_al(oe, is, a, *sozluk, uyarilar);
    if (!ddl) return hata(std::move(ddl.error()));
    if (bos_mu(*ddl)) continue;
    std::string yol = is_dosya_yolu(a.cikti, is);
    std::replace(yol.begin(), yol.end(), '\\', '/');
    metin.append("-- ").append(klasor_adi(is.no)).append(" · ").append(yol).append("\n");
    metin.append(ddl_kurallari_uygula(*ddl, is, a.ddl, uyarilar)).append("\n");
  }
  for (const auto& u : uyarilar) metin.append("-- ! ").append(u).append("\n");
  return metin;
}

Sonuc<Json> export_ddl_onizleme(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, const VeriDizini& dizin,
                                std::string_view baglanti, const ExportAyarlari& a) {
  auto db = export_indeks_ac(dizin, baglanti);
  if (!db) return hata(std::move(db.error()));
  auto plan = kapsam_objeleri(*db, a.kapsam, std::nullopt);
  if (!plan) return hata(std::move(plan.error()));
  const auto& objeler = plan->ornekler;
  if (objeler.empty()) return Json{{"ddl", ""}, {"obje", nullptr}};
  auto secilen = std::find_if(objeler.begin(), objeler.end(), [](const SeciliObje& x) { return x.tip == "TABLE"; });
  const SeciliObje obje = secilen != objeler.end() ? *secilen : objeler.front();
  const auto isler = kosu_isleri_olustur({obje}, a);

  auto kilit = onizleme_kilidi(baglanti);
  std::lock_guard tut(*kilit);
  const std::string ad = std::string(baglanti) + "::expOnizle";
  auto hazir = oturum::oturum_hazirla(acici, sc, baglanti, ad, true);
  Sonuc<std::string> ddl = hazir ? ddl_onizleme_uret({ad, export_cagri_islevi(sc)}, obje.owner, obje.ad, isler, a)
                                 : Sonuc<std::string>(hata(std::move(hazir.error())));
  (void)sidecar::kapat(sc, {.ad = ad});
  if (!ddl) return hata(std::move(ddl.error()));
  return Json{{"ddl", *ddl}, {"obje", {{"owner", obje.owner}, {"ad", obje.ad}, {"tip", obje.tip}}}};
}

Sonuc<Json> export_erisim(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, std::string_view baglanti) {
  auto kilit = onizleme_kilidi(baglanti);
  std::lock_guard tut(*kilit);
  const std::string ad = std::string(baglanti) + "::expOnizle";
  auto hazir = oturum::oturum_hazirla(acici, sc, baglanti, ad, true);
  Sonuc<MetadataErisimi> e = hazir ? metadata_erisimi_oku({ad, export_cagri_islevi(sc)})
                                   : Sonuc<MetadataErisimi>(hata(std::move(hazir.error())));
  (void)sidecar::kapat(sc, {.ad = ad});
  if (!e) return hata(std::move(e.error()));
  return Json{{"kullanici", e->kullanici}, {"tumSemalar", e->tum_semalar}};
}

}  // namespace tessaravondel_lib::export_
