#include "git/proje_komutlari.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "cekirdek/metin.hpp"
#include "cekirdek/utf8.hpp"
#include "git/depo.hpp"
#include "git/metinler.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/proje_deposu.hpp"
#include "oracle/baglantilar.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::git {

Sonuc<void> git_auth_sifre_kaydet(const cerceve::Uygulama& app, std::string_view proje_ad, const Gizli& sifre) {
  return baglantilar::sifre_yaz(app, std::string(HESAP_ONEKI) + std::string(proje_ad), sifre);
}

GitFormDenetimi git_form_denetle(const cerceve::Uygulama& app, const std::optional<std::string>& proje_ad,
                                 const std::optional<std::string>& anahtar_yolu) {
  GitFormDenetimi d;
  if (anahtar_yolu) {
    const auto yol = metin_kirp(*anahtar_yolu);
    // A NUL would have the check look at a shorter path than the one saved.
    if (!yol.empty() && yol.find('\0') == std::string_view::npos) {
      struct stat st {};
      d.anahtar_var = ::stat(std::string(yol).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
  }
  if (proje_ad) {
    const auto ad = metin_kirp(*proje_ad);
    if (!ad.empty()) {
      auto s = baglantilar::sifre_oku(app, std::string(HESAP_ONEKI) + std::string(ad));
      d.sir_var = s && !s->bos();
    }
  }
  return d;
}

Sonuc<void> git_klasor_ac(const cerceve::Uygulama& app, std::string_view proje_ad) {
  auto p = git_proje_bul(app, proje_ad);
  if (!p) return hata(p.error());
  return app.ac(p->klasor_yolu);
}

namespace {
std::optional<std::string> yol_metni(const std::optional<fs::path>& secim) {
  if (!secim) return std::nullopt;
  std::string s = secim->string();
  return utf8_gecerli(s) ? s : utf8_onarimli(s);
}
}  // namespace

std::optional<std::string> git_anahtar_sec(const cerceve::Uygulama& app) {
  cerceve::DiyalogAyarlari a;
  const char* ev = std::getenv("HOME");
  if (ev && *ev) {
    std::error_code ec;
    const fs::path ssh = fs::path(ev) / ".ssh";
    if (fs::is_directory(ssh, ec)) a.baslangic_dizini = ssh;
  }
  return yol_metni(app.platform().dosya_ac_diyalogu(a));
}

std::optional<std::string> git_klasor_sec(const cerceve::Uygulama& app) {
  return yol_metni(app.platform().klasor_sec_diyalogu(cerceve::DiyalogAyarlari{}));
}

Sonuc<void> git_kimlik_ayarla(const cerceve::Uygulama& app, std::string_view proje_ad, std::string_view ad,
                              std::string_view eposta) {
  auto p = git_proje_bul(app, proje_ad);
  if (!p) return hata(p.error());
  return kimlik_yaz(p->klasor_yolu, ad, eposta);
}

}  // namespace tessaravondel_lib::git
