#pragma once
// A project's remote: the credentials offered to it, the remote "origin", push, the fast-forward
// pull, the connection test, the status summary with ahead and behind, and the branch
// operations that switch or take over branches. Every text that leaves here has lost any password
// written into a URL's user part.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/gizli.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "git/depo.hpp"
#include "git/kayit.hpp"
#include "git/url_metni.hpp"

namespace tessaravondel_lib::baglantilar {
class BaglantiDeposu;
}

namespace tessaravondel_lib::git {

// The secret of a credential-store account, none when there is none or the store refused.
using SirOkuyucu = std::function<std::optional<Gizli>(std::string_view hesap)>;
SirOkuyucu sir_okuyucu(const baglantilar::BaglantiDeposu& depo);

// Who the project is towards its remote.
struct UzakKimlik {
  GitAuthYontemi auth;
  std::string proje_ad;
  SirOkuyucu sir;
};

struct GitPullSonucu {
  bool degisti = false;
  std::string mesaj;
};
constexpr auto kayit_tanimi(std::type_identity<GitPullSonucu>) {
  using P = GitPullSonucu;
  return kayit<P>("GitPullSonucu", alan("degisti", &P::degisti), alan("mesaj", &P::mesaj));
}

struct GitDurumOzeti {
  std::uint64_t degisen_sayisi = 0;
  std::optional<std::uint32_t> ileride;
  std::optional<std::uint32_t> geride;
  std::optional<std::string> fetch_hata;
};
constexpr auto kayit_tanimi(std::type_identity<GitDurumOzeti>) {
  using O = GitDurumOzeti;
  return kayit<O>("GitDurumOzeti", alan("degisen_sayisi", &O::degisen_sayisi), alan("ileride", &O::ileride),
                  alan("geride", &O::geride), alan("fetch_hata", &O::fetch_hata));
}

inline constexpr std::string_view REMOTE_YOK = "proje için remote_url tanımlı değil";
inline constexpr std::string_view HEAD_ADSIZ = "HEAD adsız (henüz commit yok)";
inline constexpr std::string_view HEAD_HEDEFSIZ = "HEAD hedefsiz";
inline constexpr std::string_view UZAK_DAL_HEDEFSIZ = "uzak dal hedefsiz";
inline constexpr std::string_view AYRISTI =
    "yerel ve uzak dallar ayrıştı (diverged) — fast-forward pull uygulanamıyor; harici bir git istemcisiyle "
    "(örn. komut satırı, GitHub Desktop) çözün";
inline constexpr std::string_view BAGLANTI_KAPALI = "remote connection closed";
inline constexpr std::string_view PULL_REFLOG = "fast-forward pull (K-027 Faz4)";
inline constexpr std::string_view ZATEN_GUNCEL = "zaten güncel";
inline constexpr std::string_view FF_TAMAM = "fast-forward tamamlandı";
inline constexpr std::string_view HELPER_BOS = "failed to acquire username/password from local configuration";
inline constexpr std::string_view DAL_ADI_BOS = "dal adı boş olamaz";
inline constexpr std::string_view COMMIT_YOK = "henüz hiç commit yok — önce senkronlayıp commit atmalısın";
inline constexpr std::string_view DAL_BULUNAMADI = "dal bulunamadı: ";
inline constexpr std::string_view UZAK_DAL_BULUNAMADI = "uzak dal bulunamadı: ";
// A password over plain http would cross the network readable by anyone on the path.
inline constexpr std::string_view HTTP_SIFRE_YASAK =
    "git-e-kimlik:parola/token şifresiz http:// üzerinden gönderilmez; remote için https:// kullan: ";


// The pre-check before any credential is offered.
Sonuc<void> git_sir_denetle(const GitAuthYontemi& auth, const std::optional<Gizli>& sir);

// The credential of the project's method, whatever kinds the server asked for: a key file with
// the secret as passphrase, the agent, user and password, or what the git configuration's
// helpers give. A password is never built for plain http off this machine.
Sonuc<git_credential*> git_kimlik_bilgisi_kur(const GitAuthYontemi& auth, const std::optional<Gizli>& sir,
                                             std::string_view url, const char* url_kullanici);

// Runs the installed `git credential fill` for the URL (no shell, no terminal prompt, the user's
// HOME): the user name and password the configured helpers give, or none. A helper that has not
// answered within `sure` is ended with git, so a remote operation's thread is never held for good;
// nor is more than HELPER_CEVABI_EN_COK of its answer held.
struct HelperKimligi {
  std::string kullanici;
  Gizli sifre;
};
inline constexpr std::chrono::milliseconds HELPER_SURESI{120'000};
// The longest answer taken from git credential fill; a longer one is refused and git ended.
inline constexpr std::size_t HELPER_CEVABI_EN_COK = 64 * 1024;
std::optional<HelperKimligi> helper_kimligi_al(std::string_view url, const char* url_kullanici,
                                              std::chrono::milliseconds sure = HELPER_SURESI);

// Points the repository's "origin" at the project's URL (created when missing, re-pointed when it
// differs) and gives it, looked up afresh.
std::expected<UzakTutamaci, std::string> origin_hazirla(git_repository* depo, std::string_view remote_url);

Sonuc<void> dali_push_et(const std::string& klasor, std::string_view remote_url, const UzakKimlik& kimlik);
Sonuc<GitPullSonucu> hizli_ileri_pull(const std::string& klasor, std::string_view remote_url,
                                      const UzakKimlik& kimlik);
Sonuc<void> baglanti_dene(std::string_view remote_url, const UzakKimlik& kimlik);
// Fetch of origin's configured refspecs (the branch list's refresh).
Sonuc<void> origin_getir(const std::string& klasor, std::string_view remote_url, const UzakKimlik& kimlik);
// Never fails: every failure after the count lands in fetch_hata.
GitDurumOzeti durum_ozeti_hesapla(const GitProje& proje, const SirOkuyucu& sir);

Sonuc<void> yeni_dal_ac(const std::string& klasor, std::string_view ad);
Sonuc<void> dala_gec(const std::string& klasor, std::string_view ad);
Sonuc<void> uzak_dali_yerele_al(const std::string& klasor, std::string_view ad);

}  // namespace tessaravondel_lib::git
