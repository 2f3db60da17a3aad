#include "eklentiler/eklentiler_komutlari.hpp"

#include <thread>

#include "cerceve/dosya_gosterici.hpp"
#include "eklentiler/eklentiler.hpp"
#include "eklentiler/geribildirim.hpp"
#include "eklentiler/izinler.hpp"
#include "eklentiler/klasor.hpp"
#include "eklentiler/magaza.hpp"
#include "eklentiler/metinler.hpp"
#include "eklentiler/model.hpp"
#include "eklentiler/surec.hpp"
#include "ipc/komut.hpp"
#include "kabuk/magaza_ayarlari.hpp"
#include "oracle/baglantilar.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

Sonuc<std::filesystem::path> model_yolu(KomutBaglami& b) {
  const auto id = b.arg.metin("id");
  const auto dosya = b.arg.metin("dosyaAdi");
  auto dizin = eklentiler::eklentiler_dizini(VeriDizini(b.app));
  if (!dizin) return hata(dizin.error());
  return eklentiler::model_hedefi(*dizin, id, dosya);
}

Sonuc<std::string> eklenti_kaldir(KomutBaglami& b) {
  const auto id = b.arg.metin("id");
  auto dizin = eklentiler::eklentiler_dizini(VeriDizini(b.app));
  if (!dizin) return hata(dizin.error());
  if (auto yol = eklentiler::eklenti_klasoru(*dizin, id); !yol) return hata(yol.error());
  auto& durum = b.app.durum<eklentiler::EklentilerDurum>();
  std::unique_lock kilit(durum.kilit);
  // The process and its LLM server end before the folder goes, also those of a start under way.
  eklentiler::eklentiyi_birak(durum, kilit, id);
  if (auto r = eklentiler::eklenti_klasorunu_sil(*dizin, id); !r) return hata(r.error());
  // A plug-in installed again under the same id asks for its connections anew.
  auto veri = veri_dizini(VeriDizini(b.app));
  if (!veri) return hata(veri.error());
  return bos(eklentiler::izinleri_unut(eklentiler::izin_dosyasi(*veri), id));
}

eklentiler::OlayYayici yayici(const cerceve::Uygulama& app) {
  return [app](std::string_view ad, const Json& yuk) { (void)app.olay_yay(ad, yuk); };
}

Sonuc<std::string> eklenti_baslat(KomutBaglami& b) {
  const auto id = b.arg.metin("id");
  auto dizin = eklentiler::eklentiler_dizini(VeriDizini(b.app));
  if (!dizin) return hata(dizin.error());
  return bos(eklentiler::eklenti_baslat(b.app.durum<eklentiler::EklentilerDurum>(), *dizin, id, yayici(b.app)));
}

Sonuc<std::string> eklenti_cagri(KomutBaglami& b) {
  const auto id = b.arg.metin("id");
  const auto metod = b.arg.metin("metod");
  Json params = b.arg.secimli_json("params").value_or(nullptr);
  std::optional<eklentiler::IstekBaglantisi> conn;
  if (params.is_object() && params.contains("baglanti")) {
    Json ad = params["baglanti"];
    params.erase("baglanti");
    if (ad.is_string()) {
      const auto& adi = ad.get_ref<const std::string&>();
      baglantilar::BaglantiDeposu depo(b.app);
      auto tanim = eklentiler::baglanti_tanimi_bul(depo, adi);
      if (!tanim) return hata(tanim.error());
      // A connection's password goes only to a plug-in the user allowed to use it, and a SYSDBA
      // connection only with a consent given for SYSDBA.
      const bool sysdba = eklentiler::sysdba_mi(*tanim);
      auto veri = veri_dizini(VeriDizini(b.app));
      if (!veri) return hata(veri.error());
      auto izinli = eklentiler::izin_var_mi(eklentiler::izin_dosyasi(*veri), id, adi, sysdba);
      if (!izinli) return hata(izinli.error());
      if (!*izinli) return hata(std::string(sysdba ? eklentiler::metin::IZIN_SYSDBA_YOK : eklentiler::metin::IZIN_YOK) + adi);
      auto sifre = baglantilar::sifre_oku(depo, adi);
      if (!sifre) return hata(sifre.error());
      auto dsn = baglantilar::baglanti_dizesi_kur(*tanim);
      if (!dsn) return hata(dsn.error());
      conn = eklentiler::IstekBaglantisi{.dsn = std::move(*dsn), .user = tanim->kullanici, .password = std::move(*sifre), .sysdba = sysdba};
    }
  }
  auto r = eklentiler::eklenti_cagir(b.app.durum<eklentiler::EklentilerDurum>(), id, metod, params, conn);
  if (!r) return hata(r.error());
  return std::to_string(*r);
}

Sonuc<std::string> eklenti_durdur(KomutBaglami& b) {
  eklentiler::eklenti_durdur(b.app.durum<eklentiler::EklentilerDurum>(), b.arg.metin("id"));
  return bos({});
}

Sonuc<std::string> eklenti_geribildirim_gonder(KomutBaglami& b) {
  const auto id = b.arg.metin("id");
  const Json govde = b.arg.json("govde");
  auto dizin = eklentiler::eklentiler_dizini(VeriDizini(b.app));
  if (!dizin) return hata(dizin.error());
  return bos(eklentiler::geribildirim_gonder(*dizin, id, govde));
}

Sonuc<std::string> eklenti_izin_kaydet(KomutBaglami& b) {
  const auto id = b.arg.metin("id");
  const auto baglanti = b.arg.metin("baglanti");
  auto tanim = eklentiler::baglanti_tanimi_bul(baglantilar::BaglantiDeposu(b.app), baglanti);
  if (!tanim) return hata(tanim.error());
  auto veri = veri_dizini(VeriDizini(b.app));
  if (!veri) return hata(veri.error());
  return bos(eklentiler::izin_kaydet(eklentiler::izin_dosyasi(*veri), id, baglanti, eklentiler::sysdba_mi(*tanim)));
}

Sonuc<std::string> eklenti_izin_oku(KomutBaglami& b) {
  const auto id = b.arg.metin("id");
  const auto baglanti = b.arg.metin("baglanti");
  auto tanim = eklentiler::baglanti_tanimi_bul(baglantilar::BaglantiDeposu(b.app), baglanti);
  if (!tanim) return hata(tanim.error());
  auto veri = veri_dizini(VeriDizini(b.app));
  if (!veri) return hata(veri.error());
  const bool sysdba = eklentiler::sysdba_mi(*tanim);
  auto izinli = eklentiler::izin_var_mi(eklentiler::izin_dosyasi(*veri), id, baglanti, sysdba);
  if (!izinli) return hata(izinli.error());
  return deger(Json{{"izinli", *izinli}, {"kullanici", tanim->kullanici}, {"sysdba", sysdba}});
}

Sonuc<std::string> eklenti_listele(KomutBaglami& b) {
  auto dizin = eklentiler::eklentiler_dizini(VeriDizini(b.app));
  if (!dizin) return hata(dizin.error());
  auto& durum = b.app.durum<eklentiler::EklentilerDurum>();
  std::lock_guard kilit(durum.kilit);
  return deger(eklentiler::eklentileri_listele(
      *dizin, [&](const std::string& id) { return durum.calisanlar.contains(id); },
      [&](const std::string& id) { return durum.baslayanlar.contains(id); }));
}

Sonuc<std::string> eklenti_model_durumu(KomutBaglami& b) {
  auto hedef = model_yolu(b);
  if (!hedef) return hata(hedef.error());
  return deger(eklentiler::model_durumu(*hedef));
}

Sonuc<std::string> eklenti_model_indir(KomutBaglami& b) {
  const auto id = b.arg.metin("id");
  auto url = b.arg.metin("url");
  auto dosya = b.arg.metin("dosyaAdi");
  auto basliklar = b.arg.secimli_metin_haritasi("basliklar");
  auto dizin = eklentiler::eklentiler_dizini(VeriDizini(b.app));
  if (!dizin) return hata(dizin.error());
  auto hedef = eklentiler::model_hedefi(*dizin, id, dosya);
  if (!hedef) return hata(hedef.error());
  eklentiler::OlayYayici yay = yayici(b.app);
  // The server of a running plug-in has the model open: a download would cut it under it.
  auto& durum = b.app.durum<eklentiler::EklentilerDurum>();
  if (eklentiler::eklenti_calisiyor_mu(durum, id) || eklentiler::eklenti_basliyor_mu(durum, id)) {
    yay(eklentiler::eklenti_olay_adi(id), Json{{"ev", "indirme-hata"}, {"error", std::string(eklentiler::metin::MODEL_KULLANIMDA) + id}});
    return bos({});
  }
  try {
    std::thread(eklentiler::model_indirici, std::move(yay), std::move(url), std::move(*hedef),
                eklentiler::eklenti_olay_adi(id), std::move(dosya), std::move(basliklar), eklentiler::IndirmeAyarlari{})
        .detach();
  } catch (const std::system_error& e) {
    return hata(eklentiler::os_hatasi(e.code()));
  }
  return bos({});
}

Sonuc<std::string> eklenti_model_indir_duraklat(KomutBaglami& b) {
  auto hedef = model_yolu(b);
  if (!hedef) return hata(hedef.error());
  return std::string(eklentiler::indirme_duraklat(*hedef) ? "true" : "false");
}

eklentiler::MagazaIsi magaza_isi(const cerceve::Uygulama& app) {
  eklentiler::MagazaIsi is;
  is.ayarlar = magaza_ayarlari();
  is.yay = [app](std::string_view ad, const Json& yuk) { (void)app.olay_yay(ad, yuk); };
  return is;
}

Sonuc<std::string> magaza_indir(KomutBaglami& b) {
  auto id = b.arg.metin("id");
  auto dizin = eklentiler::magaza_indirme_dizini(VeriDizini(b.app));
  if (!dizin) return hata(dizin.error());
  try {
    std::thread(
        [is = magaza_isi(b.app), id = std::move(id), dizin = std::move(*dizin)] {
          eklentiler::magaza_indirici(is, id, eklentiler::magaza_olay_adi(id), dizin);
        })
        .detach();
  } catch (const std::system_error& e) {
    return hata(eklentiler::os_hatasi(e.code()));
  }
  return bos({});
}

Sonuc<std::string> magaza_katalog_getir(KomutBaglami&) {
  const auto ayarlar = magaza_ayarlari();
  auto adres = eklentiler::katalog_adresi(ayarlar);
  if (!adres) return hata(adres.error());
  auto liste = eklentiler::katalog_getir(*adres, eklentiler::magaza_istek_basligi(ayarlar));
  if (!liste) return hata(liste.error());
  return eklentiler::katalog_yaz(*liste);
}

Sonuc<std::string> magaza_klasorde_goster(KomutBaglami& b) {
  const auto id = b.arg.metin("id");
  auto girdi = eklentiler::katalog_girdisi_bul(magaza_ayarlari(), id);
  if (!girdi) return hata(girdi.error());
  auto dizin = eklentiler::magaza_indirme_dizini(VeriDizini(b.app));
  if (!dizin) return hata(dizin.error());
  auto hedef = eklentiler::magaza_hedefi(*dizin, *girdi);
  if (!hedef) return hata(hedef.error());
  return bos(cerceve::klasorde_goster(b.app, *hedef));
}

Sonuc<std::string> magaza_kur(KomutBaglami& b) {
  const auto id = b.arg.metin("id");
  auto dizin = eklentiler::magaza_indirme_dizini(VeriDizini(b.app));
  if (!dizin) return hata(dizin.error());
  return bos(eklentiler::magaza_kur(magaza_isi(b.app), id, *dizin, eklentiler::gercek_uyuyucu()));
}

constexpr ArgTanimi a_eklenti_baslat[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_cagri[] = {{"id", ArgTuru::Metin}, {"metod", ArgTuru::Metin}, {"params", ArgTuru::SecimliJson}};
constexpr ArgTanimi a_eklenti_durdur[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_geribildirim_gonder[] = {{"id", ArgTuru::Metin}, {"govde", ArgTuru::Json}};
constexpr ArgTanimi a_eklenti_izin[] = {{"id", ArgTuru::Metin}, {"baglanti", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_kaldir[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_model_durumu[] = {{"id", ArgTuru::Metin}, {"dosyaAdi", ArgTuru::Metin}};
constexpr ArgTanimi a_eklenti_model_indir[] = {{"id", ArgTuru::Metin}, {"url", ArgTuru::Metin}, {"dosyaAdi", ArgTuru::Metin}, {"basliklar", ArgTuru::SecimliMetinHaritasi}};
constexpr ArgTanimi a_eklenti_model_indir_duraklat[] = {{"id", ArgTuru::Metin}, {"dosyaAdi", ArgTuru::Metin}};
constexpr ArgTanimi a_magaza_indir[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_magaza_klasorde_goster[] = {{"id", ArgTuru::Metin}};
constexpr ArgTanimi a_magaza_kur[] = {{"id", ArgTuru::Metin}};

constexpr DurumGereksinimi d_durum[] = {durum_gerekir<eklentiler::EklentilerDurum>("durum")};

// Every command that takes the plug-ins' lock runs on the pool: a start waits on its LLM
// server for up to 90 s (without the lock, but on its thread), a Stop waits for such a start to
// give up, and the serial worker is every area's.
constexpr KomutTanimi SATIRLAR[] = {
    {"eklenti_baslat", Kip::Esz, a_eklenti_baslat, Enjekte::Uygulama, "null", d_durum, Yer::Havuzda, eklenti_baslat},
    {"eklenti_cagri", Kip::Esz, a_eklenti_cagri, Enjekte::Uygulama, "integer (request number)", d_durum, Yer::Havuzda, eklenti_cagri},
    {"eklenti_durdur", Kip::Esz, a_eklenti_durdur, Enjekte::Uygulama, "null", d_durum, Yer::Havuzda, eklenti_durdur},
    {"eklenti_geribildirim_gonder", Kip::Isleyicide, a_eklenti_geribildirim_gonder, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda, eklenti_geribildirim_gonder},
    {"eklenti_izin_kaydet", Kip::Esz, a_eklenti_izin, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda, eklenti_izin_kaydet},
    {"eklenti_izin_oku", Kip::Esz, a_eklenti_izin, Enjekte::Uygulama, "object {izinli: bool, kullanici: text, sysdba: bool}", DURUMSUZ, Yer::Havuzda, eklenti_izin_oku},
    {"eklenti_kaldir", Kip::Esz, a_eklenti_kaldir, Enjekte::Uygulama, "null", d_durum, Yer::Havuzda, eklenti_kaldir},
    {"eklenti_listele", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "list of `EklentiManifest` objects, each with the added members `calisiyor`, `baslatiliyor`, `model_hazir`, `model_indiriliyor`, `model_duraklatilmis`", d_durum, Yer::Havuzda, eklenti_listele},
    {"eklenti_model_durumu", Kip::Asenkron, a_eklenti_model_durumu, Enjekte::Uygulama, "JSON value", DURUMSUZ, Yer::Havuzda, eklenti_model_durumu},
    {"eklenti_model_indir", Kip::Esz, a_eklenti_model_indir, Enjekte::Uygulama, "null", d_durum, Yer::Havuzda, eklenti_model_indir},
    {"eklenti_model_indir_duraklat", Kip::Isleyicide, a_eklenti_model_indir_duraklat, Enjekte::Uygulama, "bool", DURUMSUZ, Yer::Sirada, eklenti_model_indir_duraklat},
    {"magaza_indir", Kip::Asenkron, a_magaza_indir, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda, magaza_indir},
    {"magaza_katalog_getir", Kip::Asenkron, ARGSIZ, Enjekte::Hic, "list of `KatalogGirdisi`", DURUMSUZ, Yer::Havuzda, magaza_katalog_getir},
    {"magaza_klasorde_goster", Kip::Asenkron, a_magaza_klasorde_goster, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda, magaza_klasorde_goster},
    {"magaza_kur", Kip::Asenkron, a_magaza_kur, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda, magaza_kur},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> eklentiler_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
