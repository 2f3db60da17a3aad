#include "katalog/tanim.hpp"

#include "cekirdek/derleme_ayarlari.hpp"
#include "katalog/arama_metni.hpp"
#include "katalog/sutun_oku.hpp"

namespace tessaravondel_lib::katalog {

std::string tanim_adaylari_sql() {
  // The build refuses a schema name with anything but letters, digits, "_", "$" and "#"; the
  // doubling keeps the literal whole even so.
  std::string sema;
  for (char c : derleme::TERCIHLI_SEMA) {
    if (c == '\'') sema += '\'';
    sema += c;
  }
  return "SELECT owner, type, name FROM objects WHERE name = ?1 AND type != 'SYNONYM'\n"
         "             ORDER BY CASE type\n"
         "                        WHEN 'PACKAGE' THEN 0 WHEN 'PACKAGE BODY' THEN 1\n"
         "                        WHEN 'VIEW' THEN 2 WHEN 'TABLE' THEN 3\n"
         "                        WHEN 'PROCEDURE' THEN 4 WHEN 'FUNCTION' THEN 5 ELSE 9 END,\n"
         "                      CASE owner WHEN '" +
         sema +
         "' THEN 0 ELSE 1 END, owner\n"
         "             LIMIT 5";
}

Sonuc<std::vector<TanimAdayi>> tanim_adaylari(sqlite::Baglanti& db, std::string_view ad) {
  auto d = db.hazirla(tanim_adaylari_sql());
  if (!d) return hata(std::move(d.error()));
  if (auto b = d->bagla_metin(1, ad); !b) return hata(std::move(b.error()));
  std::vector<TanimAdayi> v;
  while (true) {
    auto a = d->adim();
    if (!a) return hata(std::move(a.error()));
    if (!*a) break;
    TanimAdayi t;
    std::string* metinler[] = {&t.owner, &t.tip, &t.ad};
    for (int i = 0; i < 3; ++i) {
      auto m = metin_sutunu(*d, i);
      if (!m) return hata(std::move(m.error()));
      *metinler[i] = std::move(*m);
    }
    v.push_back(std::move(t));
  }
  return v;
}

std::optional<std::pair<std::string, std::string>> sinonim_coz(sqlite::Baglanti& db, std::string_view ad) {
  auto d = db.hazirla(SINONIM_COZ_SQL);
  if (!d || !d->bagla_metin(1, ad)) return std::nullopt;
  auto a = d->adim();
  if (!a || !*a) return std::nullopt;
  auto owner = metin_sutunu(*d, 0);
  auto hedef = metin_sutunu(*d, 1);
  if (!owner || !hedef) return std::nullopt;
  return std::pair{std::move(*owner), std::move(*hedef)};
}

Sonuc<std::vector<TanimAdayi>> tanim_bul(Indeks& ix, std::optional<std::string_view> baglanti, std::string_view kelime) {
  const auto ad = ad_normallestir(kelime);
  if (ad.empty()) return std::vector<TanimAdayi>{};
  auto kilit = ix.kilit.al();
  if (!kilit) return hata(std::move(kilit.error()));
  auto it = ix.baglantilar.find(baglanti ? ad_kirp(*baglanti) : std::string());
  if (it == ix.baglantilar.end()) return hata(std::string(INDEKS_YOK_METNI));
  auto& db = it->second->db;
  auto adaylar = tanim_adaylari(db, ad);
  if (!adaylar || !adaylar->empty()) return adaylar;
  auto sinonim = sinonim_coz(db, ad);
  if (!sinonim) return std::vector<TanimAdayi>{};
  auto hedefler = tanim_adaylari(db, sinonim->second);
  if (!hedefler) return hedefler;
  std::vector<TanimAdayi> sahibin;
  for (const auto& h : *hedefler)
    if (h.owner == sinonim->first) sahibin.push_back(h);
  return sahibin.empty() ? std::move(*hedefler) : std::move(sahibin);
}

}  // namespace tessaravondel_lib::katalog
