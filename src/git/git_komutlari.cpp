#include "git/git_komutlari.hpp"

#include <algorithm>

#include "git/ayar_notlari.hpp"
#include "git/calisma.hpp"
#include "git/dal.hpp"
#include "git/git.hpp"
#include "git/git_dosya.hpp"
#include "git/git_poll.hpp"
#include "git/izlenen.hpp"
#include "git/kayit.hpp"
#include "git/metinler.hpp"
#include "git/proje_deposu.hpp"
#include "git/proje_komutlari.hpp"
#include "git/uzak.hpp"
#include "cekirdek/metin.hpp"
#include "ipc/komut.hpp"
#include "katalog/indeks.hpp"
#include "oracle/baglantilar.hpp"

namespace tessaravondel_lib {

namespace {

using namespace ipc;
using namespace ipc::yanit;

Sonuc<std::string> projeler(Sonuc<std::vector<git::GitProje>> r) {
  if (!r) return hata(std::move(r.error()));
  return git::liste_metni<git::GitProje>(*r);
}

// The project's folder, then the work on it.
template <class F>
auto projede(KomutBaglami& b, std::string_view ad, F f) -> decltype(f(std::string())) {
  auto p = git::git_proje_bul(b.app, ad);
  if (!p) return hata(p.error());
  return f(p->klasor_yolu);
}

// The project with its remote URL, or the reason there is none to reach.
template <class F>
auto uzakta(KomutBaglami& b, std::string_view ad, F f) -> decltype(f(std::declval<git::GitProje&>(), std::declval<git::UzakKimlik&>())) {
  auto p = git::git_proje_bul(b.app, ad);
  if (!p) return hata(p.error());
  if (!p->remote_url) return hata(std::string(git::REMOTE_YOK));
  git::UzakKimlik k{p->auth, p->ad, git::sir_okuyucu(b.app)};
  return f(*p, k);
}

// The branch lists, after a fetch of origin when the project has a remote; a failed fetch only
// fills fetch_hata.
Sonuc<std::string> dal_bilgisi_yenile(KomutBaglami& b, std::string_view ad) {
  auto p = git::git_proje_bul(b.app, ad);
  if (!p) return hata(p.error());
  std::optional<std::string> fetch_hata;
  if (p->remote_url) {
    git::UzakKimlik k{p->auth, p->ad, git::sir_okuyucu(b.app)};
    if (auto f = git::origin_getir(p->klasor_yolu, *p->remote_url, k); !f) fetch_hata = f.error();
  }
  auto r = git::dal_bilgisi_oku(p->klasor_yolu);
  if (!r) return hata(r.error());
  r->fetch_hata = std::move(fetch_hata);
  return json_metni(*r);
}

// The tracked-list commands of one object: project, owner, type and name; the whole list back.
template <class F>
Sonuc<std::string> izlenenler(KomutBaglami& b, F f) {
  const auto proje = b.arg.metin("projeAd");
  const auto owner = b.arg.metin("owner");
  const auto tip = b.arg.metin("tip");
  auto r = f(b.app, b.app.durum<Indeks>(), proje, owner, tip, b.arg.metin("ad"));
  if (!r) return hata(r.error());
  return git::liste_metni<git::GitTrackedObject>(*r);
}

// The working-tree commands find only the project's folder, then work on it.
template <class F>
auto dosyada(KomutBaglami& b, std::string_view ad, F f) -> decltype(f(std::string())) {
  auto k = git::git_proje_klasoru(b.app, ad);
  if (!k) return hata(k.error());
  return f(*k);
}

template <class T>
Sonuc<std::string> liste(Sonuc<std::vector<T>> r) {
  if (!r) return hata(std::move(r.error()));
  return git::liste_metni<T>(*r);
}

Sonuc<std::string> secimli_yol(std::optional<std::string> yol) {
  if (!yol) return std::string(NULL_METNI);
  return dize(std::move(*yol));
}

constexpr ArgTanimi a_git_ayar_notlari[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_auth_sifre_kaydet[] = {{"projeAd", ArgTuru::Metin}, {"sifre", ArgTuru::Metin}};
constexpr ArgTanimi a_git_baglanti_testi[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_commit[] = {{"projeAd", ArgTuru::Metin}, {"dosyaListesi", ArgTuru::MetinListesi}, {"mesaj", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dal_bilgisi[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dal_bilgisi_yenile[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dal_degistir[] = {{"projeAd", ArgTuru::Metin}, {"dal", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dal_olustur[] = {{"projeAd", ArgTuru::Metin}, {"dal", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dal_uzaktan_getir[] = {{"projeAd", ArgTuru::Metin}, {"dal", ArgTuru::Metin}};
constexpr ArgTanimi a_git_diff[] = {{"projeAd", ArgTuru::Metin}, {"dosyaYolu", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_durumlari[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_gecmisi[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_geri_al[] = {{"projeAd", ArgTuru::Metin}, {"dosyaYolu", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_goster[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_oku[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_olustur[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}, {"klasor", ArgTuru::Bool}};
constexpr ArgTanimi a_git_dosya_sil[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_git_dosya_yeniden_adlandir[] = {{"projeAd", ArgTuru::Metin}, {"eski", ArgTuru::Metin}, {"yeni", ArgTuru::Metin}};
constexpr ArgTanimi a_git_durum[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_durum_detay[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_durum_ozet[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_form_denetle[] = {{"projeAd", ArgTuru::SecimliMetin}, {"ozelAnahtarYolu", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_git_izlenen_ara[] = {{"baglanti", ArgTuru::SecimliMetin}, {"aranan", ArgTuru::Metin}, {"tipFiltre", ArgTuru::SecimliMetin}, {"ownerFiltre", ArgTuru::SecimliMetin}};
constexpr ArgTanimi a_git_izlenen_ekle[] = {{"projeAd", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_git_izlenen_kaldir[] = {{"projeAd", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_git_izlenen_listesi[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_izlenen_senkronla_tek[] = {{"projeAd", ArgTuru::Metin}, {"owner", ArgTuru::Metin}, {"tip", ArgTuru::Metin}, {"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_git_kimlik_ayarla[] = {{"projeAd", ArgTuru::Metin}, {"ad", ArgTuru::Metin}, {"eposta", ArgTuru::Metin}};
constexpr ArgTanimi a_git_klasor_ac[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_klasor_listele[] = {{"projeAd", ArgTuru::Metin}, {"yol", ArgTuru::Metin}};
constexpr ArgTanimi a_git_proje_olustur[] = {kayit_argumani<git::GitProje>("proje", "GitProje"), {"klasorOnay", ArgTuru::SecimliBool}};
constexpr ArgTanimi a_git_proje_senkronla[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_proje_sil[] = {{"ad", ArgTuru::Metin}};
constexpr ArgTanimi a_git_pull[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_push[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_stage[] = {{"projeAd", ArgTuru::Metin}, {"yollar", ArgTuru::MetinListesi}};
constexpr ArgTanimi a_git_tum_dosyalar[] = {{"projeAd", ArgTuru::Metin}};
constexpr ArgTanimi a_git_unstage[] = {{"projeAd", ArgTuru::Metin}, {"yollar", ArgTuru::MetinListesi}};

constexpr DurumGereksinimi d_st[] = {durum_gerekir<Indeks>("st")};

constexpr KomutTanimi SATIRLAR[] = {
    {"git_anahtar_sec", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "text or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return secimli_yol(git::git_anahtar_sec(b.app)); }},
    // The credential store may wait on a locked keyring's prompt: on the pool, contract unchanged.
    {"git_auth_sifre_kaydet", Kip::Esz, a_git_auth_sifre_kaydet, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       return bos(git::git_auth_sifre_kaydet(b.app, ad, b.arg.gizli("sifre")));
     }},
    {"git_ayar_notlari", Kip::Asenkron, a_git_ayar_notlari, Enjekte::Uygulama, "list of `GitAyarNotu`", DURUMSUZ,
     Yer::Havuzda, [](KomutBaglami& b) {
       return projede(b, b.arg.metin("projeAd"), [](const std::string& k) { return liste(git::ayar_notlari(k)); });
     }},
    {"git_baglanti_testi", Kip::Asenkron, a_git_baglanti_testi, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return bos(uzakta(b, b.arg.metin("projeAd"), [](const git::GitProje& p, const git::UzakKimlik& k) {
         return git::baglanti_dene(*p.remote_url, k);
       }));
     }},
    // The commit's answer says what of the repository's settings it did not honour: a signing,
    // hook or filter the user's git would have applied.
    {"git_commit", Kip::Asenkron, a_git_commit, Enjekte::Uygulama, "`GitCommitSonucu`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.metin("projeAd");
       const auto yollar = b.arg.metin_listesi("dosyaListesi");
       const auto mesaj = b.arg.metin("mesaj");
       if (yollar.empty()) return hata(std::string(git::COMMIT_DOSYASIZ));
       auto c = projede(b, ad, [&](const std::string& k) -> Sonuc<git::GitCommitSonucu> {
         auto id = git::commit_olustur(k, yollar, mesaj);
         if (!id) return hata(id.error());
         return git::GitCommitSonucu{std::move(*id), git::ayar_notlari(k).value_or(std::vector<git::GitAyarNotu>{})};
       });
       if (!c) return hata(c.error());
       // The commit stands whatever becomes of the digests' save.
       (void)git::commit_ozetlerini_kaydet(b.app, ad, yollar);
       return json_metni(*c);
     }},
    {"git_dal_bilgisi", Kip::Asenkron, a_git_dal_bilgisi, Enjekte::Uygulama, "`GitDalBilgisi`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto r = projede(b, b.arg.metin("projeAd"), [](const std::string& k) { return git::dal_bilgisi_oku(k); });
       if (!r) return hata(r.error());
       return json_metni(*r);
     }},
    {"git_dal_bilgisi_yenile", Kip::Asenkron, a_git_dal_bilgisi_yenile, Enjekte::Uygulama, "`GitDalBilgisi`", DURUMSUZ,
     Yer::Havuzda, [](KomutBaglami& b) { return dal_bilgisi_yenile(b, b.arg.metin("projeAd")); }},
    {"git_dal_degistir", Kip::Asenkron, a_git_dal_degistir, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto dal = b.arg.metin("dal");
       return bos(projede(b, ad, [&](const std::string& k) { return git::dala_gec(k, dal); }));
     }},
    {"git_dal_olustur", Kip::Asenkron, a_git_dal_olustur, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const std::string dal(metin_kirp(b.arg.metin("dal")));
       if (dal.empty()) return bos(Sonuc<void>(hata(std::string(git::DAL_ADI_BOS))));
       return bos(projede(b, ad, [&](const std::string& k) { return git::yeni_dal_ac(k, dal); }));
     }},
    {"git_dal_uzaktan_getir", Kip::Asenkron, a_git_dal_uzaktan_getir, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto dal = b.arg.metin("dal");
       return bos(projede(b, ad, [&](const std::string& k) { return git::uzak_dali_yerele_al(k, dal); }));
     }},
    {"git_diff", Kip::Asenkron, a_git_diff, Enjekte::Uygulama, "`GitDiffSonucu`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.metin("projeAd");
       const auto yol = b.arg.metin("dosyaYolu");
       auto r = projede(b, ad, [&](const std::string& k) { return git::dosya_farki(k, yol); });
       if (!r) return hata(r.error());
       return json_metni(*r);
     }},
    {"git_dosya_durumlari", Kip::Asenkron, a_git_dosya_durumlari, Enjekte::Uygulama, "list of `GitDosyaDurumu`", DURUMSUZ,
     Yer::Havuzda, [](KomutBaglami& b) {
       return dosyada(b, b.arg.metin("projeAd"), [](const std::string& k) { return liste(git::dosya_durumlarini_al(k)); });
     }},
    {"git_dosya_gecmisi", Kip::Asenkron, a_git_dosya_gecmisi, Enjekte::Uygulama, "list of `GitCommitGirdisi`", DURUMSUZ,
     Yer::Havuzda, [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto yol = b.arg.metin("yol");
       return dosyada(b, ad, [&](const std::string& k) { return liste(git::dosya_gecmisi_oku(k, yol)); });
     }},
    {"git_dosya_geri_al", Kip::Asenkron, a_git_dosya_geri_al, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto yol = b.arg.metin("dosyaYolu");
       return bos(projede(b, ad, [&](const std::string& k) { return git::dosya_geri_al(k, yol); }));
     }},
    {"git_dosya_goster", Kip::Asenkron, a_git_dosya_goster, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto yol = b.arg.metin("yol");
       return bos(dosyada(b, ad, [&](const std::string& k) { return git::proje_dosyasi_goster(b.app, k, yol); }));
     }},
    {"git_dosya_oku", Kip::Asenkron, a_git_dosya_oku, Enjekte::Uygulama, "object of `yol`, `ad`, `icerik`", DURUMSUZ,
     Yer::Havuzda, [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.metin("projeAd");
       const auto yol = b.arg.metin("yol");
       auto r = dosyada(b, ad, [&](const std::string& k) { return git::proje_dosyasi_oku(k, yol); });
       if (!r) return hata(r.error());
       return deger_json_metni(*r);
     }},
    {"git_dosya_olustur", Kip::Asenkron, a_git_dosya_olustur, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto yol = b.arg.metin("yol");
       const bool klasor = b.arg.mantiksal("klasor");
       return bos(dosyada(b, ad, [&](const std::string& k) { return git::proje_dosyasi_olustur(k, yol, klasor); }));
     }},
    {"git_dosya_sil", Kip::Asenkron, a_git_dosya_sil, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto yol = b.arg.metin("yol");
       return bos(dosyada(b, ad, [&](const std::string& k) { return git::proje_dosyasi_sil(k, yol); }));
     }},
    {"git_dosya_yeniden_adlandir", Kip::Asenkron, a_git_dosya_yeniden_adlandir, Enjekte::Uygulama, "null", DURUMSUZ,
     Yer::Havuzda, [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto eski = b.arg.metin("eski");
       const auto yeni = b.arg.metin("yeni");
       return bos(dosyada(b, ad, [&](const std::string& k) { return git::proje_dosyasi_adlandir(k, eski, yeni); }));
     }},
    {"git_durum", Kip::Asenkron, a_git_durum, Enjekte::Uygulama, "list of `GitDurumGirdisi`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto r = projede(b, b.arg.metin("projeAd"), [](const std::string& k) { return git::calisma_agaci_durumu(k); });
       if (!r) return hata(r.error());
       return git::liste_metni<git::GitDurumGirdisi>(*r);
     }},
    {"git_durum_detay", Kip::Asenkron, a_git_durum_detay, Enjekte::Uygulama, "list of `GitIzlenenDurumu`", DURUMSUZ,
     Yer::Havuzda, [](KomutBaglami& b) -> Sonuc<std::string> {
       auto r = git::izlenen_durumlari_hesapla(b.app, b.arg.metin("projeAd"));
       if (!r) return hata(r.error());
       return git::liste_metni<git::GitIzlenenDurumu>(*r);
     }},
    {"git_durum_ozet", Kip::Asenkron, a_git_durum_ozet, Enjekte::Uygulama, "`GitDurumOzeti`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto p = git::git_proje_bul(b.app, b.arg.metin("projeAd"));
       if (!p) return hata(p.error());
       return json_metni(git::durum_ozeti_hesapla(*p, git::sir_okuyucu(b.app)));
     }},
    {"git_form_denetle", Kip::Asenkron, a_git_form_denetle, Enjekte::Uygulama, "`GitFormDenetimi`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto ad = b.arg.secimli_metin("projeAd");
       return json_metni(git::git_form_denetle(b.app, ad, b.arg.secimli_metin("ozelAnahtarYolu")));
     }},
    // The catalogue and the project file may be held by a long task: these wait on the pool.
    {"git_izlenen_ara", Kip::Esz, a_git_izlenen_ara, Enjekte::Uygulama, "list of `AramaSonucu`", d_st, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto baglanti = b.arg.secimli_metin("baglanti");
       const auto aranan = b.arg.metin("aranan");
       auto tip = b.arg.secimli_metin("tipFiltre");
       auto r = git::git_izlenen_ara(b.app, b.app.durum<Indeks>(), baglanti, aranan, tip, b.arg.secimli_metin("ownerFiltre"));
       if (!r) return hata(r.error());
       return git::liste_metni<katalog::AramaSonucu>(*r);
     }},
    {"git_izlenen_ekle", Kip::Asenkron, a_git_izlenen_ekle, Enjekte::Uygulama, "list of the tracked objects of the project",
     d_st, Yer::Havuzda, [](KomutBaglami& b) { return izlenenler(b, git::git_izlenen_ekle); }},
    {"git_izlenen_kaldir", Kip::Esz, a_git_izlenen_kaldir, Enjekte::Uygulama, "list of `GitTrackedObject`", d_st,
     Yer::Havuzda, [](KomutBaglami& b) { return izlenenler(b, git::git_izlenen_kaldir); }},
    {"git_izlenen_listesi", Kip::Esz, a_git_izlenen_listesi, Enjekte::Uygulama, "list of `GitTrackedObject`", d_st,
     Yer::Havuzda, [](KomutBaglami& b) -> Sonuc<std::string> {
       auto r = git::git_izlenen_listesi(b.app, b.app.durum<Indeks>(), b.arg.metin("projeAd"));
       if (!r) return hata(r.error());
       return git::liste_metni<git::GitTrackedObject>(*r);
     }},
    {"git_izlenen_senkronla_tek", Kip::Asenkron, a_git_izlenen_senkronla_tek, Enjekte::Uygulama, "`GitTrackedObject`",
     d_st, Yer::Havuzda, [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.metin("projeAd");
       const auto owner = b.arg.metin("owner");
       const auto tip = b.arg.metin("tip");
       auto r = git::git_izlenen_senkronla_tek(b.app, ad, owner, tip, b.arg.metin("ad"));
       if (!r) return hata(r.error());
       return json_metni(*r);
     }},
    {"git_kimlik_ayarla", Kip::Asenkron, a_git_kimlik_ayarla, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto proje = b.arg.metin("projeAd");
       const auto ad = b.arg.metin("ad");
       return bos(git::git_kimlik_ayarla(b.app, proje, ad, b.arg.metin("eposta")));
     }},
    {"git_klasor_ac", Kip::Asenkron, a_git_klasor_ac, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return bos(git::git_klasor_ac(b.app, b.arg.metin("projeAd"))); }},
    {"git_klasor_listele", Kip::Asenkron, a_git_klasor_listele, Enjekte::Uygulama, "list of `GitKlasorGirdisi`", DURUMSUZ,
     Yer::Havuzda, [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto yol = b.arg.metin("yol");
       return dosyada(b, ad, [&](const std::string& k) { return liste(git::klasor_listele(k, yol)); });
     }},
    {"git_klasor_sec", Kip::Asenkron, ARGSIZ, Enjekte::Uygulama, "text or null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) { return secimli_yol(git::git_klasor_sec(b.app)); }},
    {"git_proje_listesi", Kip::Esz, ARGSIZ, Enjekte::Uygulama, "list of `GitProje`", d_st, Yer::Havuzda,
     [](KomutBaglami& b) { return projeler(git::git_proje_listesi(b.app, b.app.durum<Indeks>())); }},
    {"git_proje_olustur", Kip::Asenkron, a_git_proje_olustur, Enjekte::Uygulama, "list of `GitProje`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       auto proje = b.arg.kayit<git::GitProje>("proje");
       const bool onay = b.arg.secimli_mantiksal("klasorOnay").value_or(false);
       const std::string ad = proje.ad;
       auto r = git::git_proje_olustur(b.app, b.app.durum<git::GitArkaPlanDurum>(), std::move(proje), onay);
       // The saved record's own thread, with its new interval, from now on.
       if (r)
         if (auto it = std::ranges::find_if(*r, [&](const git::GitProje& p) { return p.ad == ad; }); it != r->end())
           git::poll_baslat(b.app, *it);
       return projeler(std::move(r));
     }},
    {"git_proje_senkronla", Kip::Asenkron, a_git_proje_senkronla, Enjekte::Uygulama, "`GitSenkronSonucu`", d_st,
     Yer::Havuzda, [](KomutBaglami& b) -> Sonuc<std::string> {
       auto r = git::git_proje_senkronla(b.app, b.arg.metin("projeAd"));
       if (!r) return hata(r.error());
       return json_metni(*r);
     }},
    {"git_proje_sil", Kip::Esz, a_git_proje_sil, Enjekte::Uygulama, "list of `GitProje`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       const auto ad = b.arg.metin("ad");
       auto r = git::git_proje_sil(b.app, b.app.durum<git::GitArkaPlanDurum>(), ad);
       // A later project of the same name would otherwise send this one's secret to its remote.
       if (r) baglantilar::sifre_sil(b.app, std::string(git::HESAP_ONEKI) + ad);
       return projeler(std::move(r));
     }},
    {"git_pull", Kip::Asenkron, a_git_pull, Enjekte::Uygulama, "`GitPullSonucu`", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) -> Sonuc<std::string> {
       auto r = uzakta(b, b.arg.metin("projeAd"), [](const git::GitProje& p, const git::UzakKimlik& k) {
         return git::hizli_ileri_pull(p.klasor_yolu, *p.remote_url, k);
       });
       if (!r) return hata(r.error());
       return json_metni(*r);
     }},
    {"git_push", Kip::Asenkron, a_git_push, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return bos(uzakta(b, b.arg.metin("projeAd"), [](const git::GitProje& p, const git::UzakKimlik& k) {
         return git::dali_push_et(p.klasor_yolu, *p.remote_url, k);
       }));
     }},
    {"git_stage", Kip::Asenkron, a_git_stage, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto yollar = b.arg.metin_listesi("yollar");
       return bos(projede(b, ad, [&](const std::string& k) { return git::yollari_stage_et(k, yollar); }));
     }},
    {"git_tum_dosyalar", Kip::Asenkron, a_git_tum_dosyalar, Enjekte::Uygulama, "list of text", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       return dosyada(b, b.arg.metin("projeAd"), [](const std::string& k) -> Sonuc<std::string> { return deger_json_metni(Json(git::tum_dosyalar(k))); });
     }},
    {"git_unstage", Kip::Asenkron, a_git_unstage, Enjekte::Uygulama, "null", DURUMSUZ, Yer::Havuzda,
     [](KomutBaglami& b) {
       const auto ad = b.arg.metin("projeAd");
       const auto yollar = b.arg.metin_listesi("yollar");
       return bos(projede(b, ad, [&](const std::string& k) { return git::yollari_unstage_et(k, yollar); }));
     }},
};
static_assert(sirali_ve_tekil(SATIRLAR), "rows must stay sorted by command name, without repeats");

}  // namespace

std::span<const ipc::KomutTanimi> git_komutlari() noexcept { return SATIRLAR; }

}  // namespace tessaravondel_lib
