#include "oracle/baglantilar.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "cekirdek/derleme_ayarlari.hpp"
#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "cekirdek/utf8.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/oturum.hpp"
#include "oracle/tns.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::baglantilar {

std::shared_ptr<KimlikDeposu> BaglantilarDurum::kimlik(const cerceve::Uygulama& app) {
  std::lock_guard k(kilit_);
  if (!kimlik_) kimlik_ = gizli_servis_deposu(app.yapilandirma().tanimlayici);
  return kimlik_;
}

void BaglantilarDurum::kimlik_ayarla(std::shared_ptr<KimlikDeposu> d) {
  std::lock_guard k(kilit_);
  kimlik_ = std::move(d);
}

DosyaYazici BaglantilarDurum::yazici() const {
  std::lock_guard k(kilit_);
  if (yazici_) return yazici_;
  return dosya_yaz_atomik;
}

void BaglantilarDurum::yazici_ayarla(DosyaYazici y) {
  std::lock_guard k(kilit_);
  yazici_ = std::move(y);
}

namespace {

bool turkce() { return DIL_TURKCE.load(std::memory_order_relaxed); }

std::string iki_dilde(std::string_view tr, std::string_view en) { return std::string(turkce() ? tr : en); }

constexpr std::string_view SIFRE_DESENI =
    "servis dizesinde şifre gibi görünen bir metin tespit edildi (kullanici/sifre@… deseni) — şifreyi ayrı şifre "
    "alanına gir, servis dizesine yazma";

// What the file holds now: its text, or none when there is no file.
Sonuc<std::optional<std::string>> dosya_metni(const fs::path& yol) {
  std::error_code ec;
  (void)fs::status(yol, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory) return std::optional<std::string>{};
    return hata(fmt::format("{}: {}", yol.string(), ec.message()));
  }
  auto s = dosya::dosya_baytlari_oku(yol);
  if (!s) return hata(fmt::format("{}: {}", yol.string(), s.error()));
  if (!utf8_gecerli(*s)) return hata(fmt::format("{}: stream did not contain valid UTF-8", yol.string()));
  return std::optional<std::string>(std::move(*s));
}

Sonuc<std::vector<BaglantiTanim>> metinden_liste(const std::optional<std::string>& metin) {
  if (!metin) return std::vector<BaglantiTanim>{};
  auto l = baglanti_tanimlari_oku(*metin);
  if (!l) return hata(std::string(BOZUK_ONEKI) + l.error());
  for (auto& t : *l) t = varsayilan_kullanici_doldur(std::move(t));
  return l;
}

bool denetim_karakteri_var(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080..U+009F
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F) return true;
  }
  return false;
}

bool tanimlayici_karakteri_var(std::string_view s) { return s.find_first_of("()=") != std::string_view::npos; }

std::string sid_karakter_hatasi() {
  return iki_dilde("SID bağlantısında host ve SID '(', ')' ya da '=' içeremez",
                   "host and SID of a SID connection cannot contain '(', ')' or '='");
}

std::optional<std::string> tanim_hatasi(const BaglantiTanim& t) {
  const std::string_view tur = t.baglanti_turu;
  if (bos_metin_mi(t.ad) || bos_metin_mi(t.servis)) {
    if (tur == "ozel") return ceviri_bicimle("baglanti.zorunlu-ozel", {});
    if (tur == "tnsnames") return ceviri_bicimle("baglanti.zorunlu-tns", {});
    return ceviri_bicimle("baglanti.zorunlu-servis", {});
  }
  if ((tur == "servis" || tur == "sid") && bos_metin_mi(t.host)) return ceviri_bicimle("baglanti.zorunlu-servis", {});
  if (tur == "ozel") {
    const auto at = t.servis.find('@');
    if (at != std::string::npos && at > 0 && t.servis.substr(0, at).find('/') != std::string::npos)
      return std::string(SIFRE_DESENI);
  }
  if (tur == "sid" && (tanimlayici_karakteri_var(t.host) || tanimlayici_karakteri_var(t.servis)))
    return sid_karakter_hatasi();
  return ad_hatasi(t.ad);
}

// Puts the file back as it was before a change whose password step failed.
void geri_yaz(const DosyaYazici& yaz, const fs::path& yol, const std::optional<std::string>& onceki) {
  if (onceki) {
    (void)yaz(yol, *onceki);
  } else {
    std::error_code ec;
    fs::remove(yol, ec);
  }
}

oturum::OturumKimlikKaydi& kimlik_kaydi(const cerceve::Uygulama& app) { return app.durum<oturum::OturumKimlikKaydi>(); }

}  // namespace

std::optional<std::string> ad_hatasi(std::string_view ad) {
  if (ad.find("::") != std::string_view::npos || ad.starts_with("git::") || denetim_karakteri_var(ad))
    return iki_dilde("bağlantı adı \"::\" ya da denetim karakteri içeremez ve \"git::\" ile başlayamaz",
                     "a connection name cannot contain \"::\" or control characters, nor start with \"git::\"");
  return std::nullopt;
}

BaglantiTanim varsayilan_kullanici_doldur(BaglantiTanim t) {
  if (bos_metin_mi(t.kullanici)) t.kullanici = std::string(derleme::VARSAYILAN_KULLANICI);
  return t;
}

Sonuc<fs::path> baglantilar_yolu(const cerceve::Uygulama& app) {
  auto dizin = veri_dizini(app);
  if (!dizin) return hata(dizin.error());
  std::error_code ec;
  fs::create_directories(*dizin, ec);
  if (ec) return hata(fmt::format("{}: {}", dizin->string(), ec.message()));
  return *dizin / DOSYA_ADI;
}

namespace {

// What a change starts from: where the file is, its text as it was (to put back), and the list.
struct OkunanDosya {
  fs::path yol;
  std::optional<std::string> metin;
  std::vector<BaglantiTanim> liste;
};

Sonuc<OkunanDosya> dosyayi_oku(const cerceve::Uygulama& app) {
  auto yol = baglantilar_yolu(app);
  if (!yol) return hata(yol.error());
  auto metin = dosya_metni(*yol);
  if (!metin) return hata(metin.error());
  auto liste = metinden_liste(*metin);
  if (!liste) return hata(liste.error());
  return OkunanDosya{std::move(*yol), std::move(*metin), std::move(*liste)};
}

}  // namespace

Sonuc<std::vector<BaglantiTanim>> baglanti_listesi(const cerceve::Uygulama& app) {
  auto d = dosyayi_oku(app);
  if (!d) return hata(d.error());
  return std::move(d->liste);
}

Sonuc<std::optional<BaglantiTanim>> baglanti_tanimi_al(const cerceve::Uygulama& app, std::string_view ad) {
  auto l = baglanti_listesi(app);
  if (!l) return hata(l.error());
  for (auto& t : *l)
    if (t.ad == ad) return std::optional<BaglantiTanim>(std::move(t));
  return std::optional<BaglantiTanim>{};
}

Sonuc<std::vector<BaglantiTanim>> baglanti_kaydet(const cerceve::Uygulama& app, BaglantiTanim tanim,
                                                  std::optional<Gizli> sifre,
                                                  std::optional<std::string> eski_ad, bool yeni) {
  tanim = varsayilan_kullanici_doldur(std::move(tanim));
  if (auto h = tanim_hatasi(tanim)) return hata(std::move(*h));
  const bool yeniden_adlandirma = eski_ad && !bos_metin_mi(*eski_ad) && *eski_ad != tanim.ad;

  auto& durum = app.durum<BaglantilarDurum>();
  std::lock_guard kilit(durum.degisiklik_kilidi());
  auto okunan = dosyayi_oku(app);
  if (!okunan) return hata(okunan.error());
  const auto& yol = okunan->yol;
  const auto& onceki = okunan->metin;
  auto& liste = okunan->liste;

  const std::string& aranan = yeniden_adlandirma ? *eski_ad : tanim.ad;
  const auto ad_esit = [](std::string_view ad) { return [ad](const BaglantiTanim& t) { return t.ad == ad; }; };
  const auto yer = std::find_if(liste.begin(), liste.end(), ad_esit(aranan));
  // A new name must be free: taking another connection's name would replace that connection
  // (and its password) without the user ever having chosen it.
  if ((yeni || yeniden_adlandirma) && std::any_of(liste.begin(), liste.end(), ad_esit(tanim.ad)))
    return hata(iki_dilde(fmt::format("'{}' adında bir bağlantı zaten var", tanim.ad),
                          fmt::format("a connection named '{}' already exists", tanim.ad)));
  if (yer != liste.end())
    *yer = tanim;
  else
    liste.push_back(tanim);

  // The file first: when it cannot be written, the passwords are still as they were. A password
  // step that fails afterwards puts the old file back.
  const auto yaz = durum.yazici();
  if (auto r = yaz(yol, baglanti_tanimlari_guzel_yaz(liste)); !r) return hata(r.error());

  const bool yeni_sifre = sifre && !sifre->bos();
  if (yeni_sifre) {
    if (auto r = sifre_yaz(app, tanim.ad, *sifre); !r) {
      geri_yaz(yaz, yol, onceki);
      return hata(r.error());
    }
    if (yeniden_adlandirma) sifre_sil(app, *eski_ad);
  } else if (yeniden_adlandirma) {
    if (auto eski = sifre_oku(app, *eski_ad)) {
      if (auto r = sifre_yaz(app, tanim.ad, *eski); !r) {
        geri_yaz(yaz, yol, onceki);
        return hata(r.error());
      }
      sifre_sil(app, *eski_ad);
    }
  }
  if (yeniden_adlandirma) oturum::oturum_kimligi_sil(kimlik_kaydi(app), *eski_ad);
  return std::move(liste);
}

Sonuc<std::vector<BaglantiTanim>> baglanti_sil(const cerceve::Uygulama& app, std::string_view ad) {
  auto& durum = app.durum<BaglantilarDurum>();
  std::lock_guard kilit(durum.degisiklik_kilidi());
  auto okunan = dosyayi_oku(app);
  if (!okunan) return hata(okunan.error());
  auto& liste = okunan->liste;
  std::erase_if(liste, [&](const BaglantiTanim& t) { return t.ad == ad; });
  if (auto r = durum.yazici()(okunan->yol, baglanti_tanimlari_guzel_yaz(liste)); !r) return hata(r.error());
  sifre_sil(app, ad);
  oturum::oturum_kimligi_sil(kimlik_kaydi(app), ad);
  return std::move(liste);
}

Sonuc<Gizli> sifre_oku(const cerceve::Uygulama& app, std::string_view ad) {
  auto s = app.durum<BaglantilarDurum>().kimlik(app)->oku(ad);
  if (!s) return hata(s.error());
  if (!*s) return hata(ceviri_bicimle("baglanti.keychain-yok", {ad}));
  return Gizli(std::move(**s));
}

Sonuc<void> sifre_yaz(const cerceve::Uygulama& app, std::string_view ad, const Gizli& sifre) {
  auto r = app.durum<BaglantilarDurum>().kimlik(app)->yaz(ad, sifre.ac());
  if (!r) return hata(ceviri_bicimle("baglanti.keychain-yazilamadi", {std::string_view(r.error())}));
  return {};
}

void sifre_sil(const cerceve::Uygulama& app, std::string_view ad) {
  (void)app.durum<BaglantilarDurum>().kimlik(app)->sil(ad);
}

Sonuc<std::string> baglanti_dizesi_kur(const BaglantiTanim& t) {
  if (t.baglanti_turu == "sid") {
    // Both values are spliced into the descriptor; a parenthesis or an equals sign would let a
    // definition add or replace parts of it.
    if (tanimlayici_karakteri_var(t.host) || tanimlayici_karakteri_var(t.servis))
      return hata(sid_karakter_hatasi());
    return fmt::format("(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST={})(PORT={}))(CONNECT_DATA=(SID={})))", t.host,
                       t.port, t.servis);
  }
  if (t.baglanti_turu == "ozel") return std::string(metin_kirp(t.servis));
  if (t.baglanti_turu == "tnsnames") {
    std::optional<std::string_view> yol;
    if (t.tns_yol) yol = *t.tns_yol;
    return tns::tns_takma_ad_coz(yol, t.servis);
  }
  return fmt::format("{}:{}/{}", t.host, t.port, t.servis);
}

}  // namespace tessaravondel_lib::baglantilar
