#include "oracle/oturum.hpp"

#include <thread>

#include "cekirdek/json.hpp"
#include "cekirdek/mesajlar.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::oturum {

OturumKimlikKaydi::~OturumKimlikKaydi() = default;

void OturumKimlikKaydi::kaydet(std::string ad, OturumKimligi k) {
  std::lock_guard kilit(kilit_);
  auto it = kayitlar_.find(ad);
  if (it == kayitlar_.end()) {
    kayitlar_.emplace(std::move(ad), std::move(k));
    return;
  }
  it->second = std::move(k);
}

std::optional<OturumKimligi> OturumKimlikKaydi::al(std::string_view ad) const {
  std::lock_guard kilit(kilit_);
  auto it = kayitlar_.find(ad);
  if (it == kayitlar_.end()) return std::nullopt;
  return it->second;
}

void OturumKimlikKaydi::sil(std::string_view ad) {
  std::lock_guard kilit(kilit_);
  if (auto it = kayitlar_.find(ad); it != kayitlar_.end()) {
    kayitlar_.erase(it);
  }
}

namespace {

std::string ic_metin(const Json& db, const char* buyuk, const char* kucuk) {
  for (const char* ad : {buyuk, kucuk}) {
    auto it = db.find(ad);
    if (it != db.end() && it->is_string()) return it->get<std::string>();
  }
  return {};
}

}  // namespace

EskiOturum yetim_oturum_oku(const Json& eski) {
  EskiOturum e;
  e.sid = sidecar::json_pozitif_tamsayi(json_uye(eski, "sid"));
  e.serial = sidecar::json_pozitif_tamsayi(json_uye(eski, "serial"));
  e.inst = sidecar::json_metin_secimli(json_uye(eski, "inst"));
  const auto& y = json_uye(eski, "yetim");
  e.yetim = y.is_boolean() && y.get<bool>();
  return e;
}

std::pair<std::string, std::string> oturum_kimligi_oku(const Json& yanit) {
  const auto& db = json_uye(yanit, "db");
  if (!db.is_object()) return {};
  return {ic_metin(db, "DB", "db"), ic_metin(db, "KUL", "kul")};
}

void oturum_kimligi_kaydet(OturumKimlikKaydi& kayit, std::string ad, const Json& yanit, Gizli sifre) {
  auto [db, kul] = oturum_kimligi_oku(yanit);
  kayit.kaydet(std::move(ad), OturumKimligi(std::move(db), std::move(kul), std::move(sifre)));
}

std::optional<OturumKimligi> oturum_kimligi_al(const OturumKimlikKaydi& kayit, std::string_view ad) {
  return kayit.al(ad);
}

void oturum_kimligi_sil(OturumKimlikKaydi& kayit, std::string_view ad) { kayit.sil(ad); }

Sonuc<void> acik_oturum_gerekli(const OturumKimlikKaydi& kayit, std::string_view baglanti) {
  if (kayit.al(baglanti)) return {};
  return hata(ceviri_bicimle("ws.baglanti-kapali", {baglanti}));
}

bool oturum_hazir_mi(bool kayitli, std::string_view baglanti, std::string_view oturum_adi) {
  if (kayitli) return true;
  if (!oturum_adi.starts_with(baglanti)) return false;
  const auto kalan = oturum_adi.substr(baglanti.size());
  return kalan.starts_with("::is") || kalan.starts_with("::export");
}

Sonuc<BaglanSonucu> baglan_gonder(sidecar::SidecarDurum& durum, const BaglantiTanim& tanim, const Gizli& sifre,
                                  std::string_view oturum_adi, const Gizli* yeni_sifre) {
  (void)sidecar::kapat(durum, {.ad = std::string(oturum_adi)});
  auto dize = baglantilar::baglanti_dizesi_kur(tanim);
  if (!dize) return hata(dize.error());
  const sidecar::BaglanIstegi istek{.ad = std::string(oturum_adi),
                                    .kullanici = tanim.kullanici,
                                    .baglanti_dizesi = std::move(*dize),
                                    .rol = tanim.rol.empty() ? std::string("normal") : tanim.rol};
  auto yanit = sidecar::baglan(durum, istek, sifre, yeni_sifre);
  if (!yanit) return hata(yanit.error().ui_metni());
  BaglanSonucu s{std::move(yanit->sonuc), std::nullopt};
  const auto& eski = json_uye(s.yanit, "eskiOturum");
  if (eski.is_object()) s.eski = yetim_oturum_oku(eski);
  return s;
}

OturumAcici::OturumAcici(const cerceve::Uygulama& app) noexcept
    : depo_(app), gunluk_(app), olaylar_(app.platform().roller().olaylar) {}

Sonuc<void> OturumAcici::olay_yay(std::string_view ad, const Json& yuk) const {
  return olaylar_->olay_gonder(std::nullopt, ad, yuk);
}

AcilisSirasi::AcilisSirasi(sidecar::SidecarDurum& durum, std::string_view oturum_adi) {
  {
    std::lock_guard k(durum.acilis_kilidi);
    std::erase_if(durum.acilislar, [](const auto& g) { return g.second.expired(); });
    auto it = durum.acilislar.find(oturum_adi);
    if (it != durum.acilislar.end()) kilit_ = it->second.lock();
    if (!kilit_) {
      kilit_ = std::make_shared<std::mutex>();
      durum.acilislar.insert_or_assign(std::string(oturum_adi), kilit_);
    }
  }
  tutulan_ = std::unique_lock(*kilit_);
}

Sonuc<Json> oturum_hazirla(const OturumAcici& acici, sidecar::SidecarDurum& durum, std::string_view baglanti,
                           std::string_view oturum_adi, bool bildir) {
  const auto kimlik = acici.kimlikler().al(baglanti);
  if (!oturum_hazir_mi(kimlik.has_value(), baglanti, oturum_adi))
    return hata(ceviri_bicimle("ws.baglanti-kapali", {baglanti}));
  auto tanim = baglantilar::baglanti_tanimi_al(acici.depo(), baglanti);
  if (!tanim) return hata(tanim.error());
  if (!*tanim) return hata(ceviri_bicimle("baglanti.tanim-yok", {baglanti}));
  Gizli sifre;
  if (kimlik) {
    sifre = kimlik->sifre.kopya();
  } else {
    auto s = baglantilar::sifre_oku(acici.depo(), baglanti);
    if (!s) return hata(s.error());
    sifre = std::move(*s);
  }
  auto b = baglan_gonder(durum, **tanim, sifre, oturum_adi, nullptr);
  if (!b) return hata(b.error());
  if (kimlik) {
    const auto [db, kul] = oturum_kimligi_oku(b->yanit);
    if ((!kimlik->db.empty() && kimlik->db != db) || (!kimlik->kul.empty() && kimlik->kul != kul)) {
      (void)sidecar::kapat(durum, {.ad = std::string(oturum_adi)});
      const std::string kayitli = kimlik->kul + "@" + kimlik->db;
      const std::string yeni = kul + "@" + db;
      return hata(ceviri_bicimle("ws.kimlik-uyusmuyor", {baglanti, std::string_view(kayitli), std::string_view(yeni)}));
    }
  }
  eski_oturum_temizle(acici, durum, oturum_adi, b->eski, b->yanit, bildir);
  return std::move(b->yanit);
}

Sonuc<void> oturum_acik_tut(const OturumAcici& acici, sidecar::SidecarDurum& durum, std::string_view baglanti,
                            std::string_view oturum_adi, bool bildir) {
  AcilisSirasi sira(durum, oturum_adi);
  auto d = sidecar::durum_sor(durum);
  if (!d) return hata(d.error().ui_metni());
  if (d->var_mi(oturum_adi)) return {};
  auto r = oturum_hazirla(acici, durum, baglanti, oturum_adi, bildir);
  if (!r) return hata(r.error());
  return {};
}

namespace {

std::uint64_t yeniden_acilis_sayisi(sidecar::SidecarDurum& durum, std::string_view oturum_adi) {
  std::lock_guard k(durum.acilis_kilidi);
  const auto it = durum.yeniden_acilislar.find(oturum_adi);
  return it == durum.yeniden_acilislar.end() ? 0 : it->second;
}

}  // namespace

void yeniden_acildi(sidecar::SidecarDurum& durum, std::string_view oturum_adi) {
  std::lock_guard k(durum.acilis_kilidi);
  ++durum.yeniden_acilislar[std::string(oturum_adi)];
}

Sonuc<Json> sidecar_cagir_yeniden_dene(const OturumAcici& acici, sidecar::SidecarDurum& durum,
                                       std::string_view baglanti, std::string_view metod, Json params) {
  // Read before the call goes out: a reopen counted after this one may be what failed it.
  const auto acilis_oncesi = yeniden_acilis_sayisi(durum, baglanti);
  auto ilk = sidecar::cagir(durum, metod, params);
  if (ilk) return std::move(*ilk);
  if (!sidecar::baglanti_koptu(ilk.error(), sidecar::KopmaYeri::YenidenAcma) || !acici.kimlikler().al(baglanti))
    return hata(ilk.error().ui_metni());
  {
    // Callers that lost the link together reopen the session once, one after the other: the
    // first opens it again, the rest find it reopened since their call failed and only repeat
    // theirs. Opening it again would close the session the first caller's repeat runs on (the
    // sidecar may still list a session whose link the database lost, so asking it proves nothing).
    AcilisSirasi sira(durum, baglanti);
    if (yeniden_acilis_sayisi(durum, baglanti) == acilis_oncesi &&
        oturum_hazirla(acici, durum, baglanti, baglanti, true))
      yeniden_acildi(durum, baglanti);
  }
  return sidecar::sidecar_cagir(durum, metod, std::move(params));
}

std::optional<std::string> baglanti_tanimi_bul(const baglantilar::BaglantiDeposu& depo, std::string_view baglanti) {
  auto t = baglantilar::baglanti_tanimi_al(depo, baglanti);
  if (!t || !*t) return std::nullopt;
  return (*t)->tip;
}

Sonuc<void> oturumlari_birlikte_hazirla(const OturumAcici& acici, sidecar::SidecarDurum& durum,
                                        std::string_view baglanti, const std::vector<std::string>& oturum_adlari,
                                        bool bildir) {
  std::vector<std::optional<Sonuc<Json>>> sonuclar(oturum_adlari.size());
  {
    std::vector<std::jthread> iplikler;
    for (std::size_t i = 0; i < oturum_adlari.size(); ++i) {
      try {
        iplikler.emplace_back([&, i] {
          try {
            sonuclar[i] = oturum_hazirla(acici, durum, baglanti, oturum_adlari[i], bildir);
          } catch (...) {
            // an abnormal end of one opening counts as its error
          }
        });
      } catch (const std::system_error&) {
        break;  // the thread never started; its result stays empty
      }
    }
  }
  for (auto& s : sonuclar) {
    if (!s) return hata("oturum açılışı düştü");
    if (!*s) return hata(s->error());
  }
  return {};
}

}  // namespace tessaravondel_lib::oturum
