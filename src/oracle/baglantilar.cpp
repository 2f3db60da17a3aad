#include "oracle/baglantilar.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <typeinfo>

#include <unistd.h>

#include <fmt/format.h>

#include "cekirdek/derleme_ayarlari.hpp"
#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/json.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "cekirdek/utf8.hpp"
#include "kabuk/dosya.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/oturum.hpp"
#include "oracle/tns.hpp"

namespace fs = std::filesystem;

namespace tessaravondel_lib::baglantilar {

std::shared_ptr<KimlikDeposu> BaglantilarDurum::kimlik(const std::string& tanimlayici) {
  std::lock_guard k(kilit_);
  if (!kimlik_) kimlik_ = gizli_servis_deposu(tanimlayici);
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

template <class T>
T& yonetilen(T* durum) {
  if (!durum) cerceve::panik(std::string("state not managed: ") + typeid(T).name());
  return *durum;
}

}  // namespace

BaglantiDeposu::BaglantiDeposu(const cerceve::Uygulama& app) noexcept
    : durum_(app.durum_varsa<BaglantilarDurum>()),
      oturum_kimlikleri_(app.durum_varsa<oturum::OturumKimlikKaydi>()),
      dizin_(app) {}

BaglantilarDurum& BaglantiDeposu::durum() const { return yonetilen(durum_); }
oturum::OturumKimlikKaydi& BaglantiDeposu::oturum_kimlikleri() const { return yonetilen(oturum_kimlikleri_); }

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

Sonuc<fs::path> baglantilar_yolu(const VeriDizini& dizin) {
  auto klasor = veri_dizini(dizin);
  if (!klasor) return hata(klasor.error());
  std::error_code ec;
  fs::create_directories(*klasor, ec);
  if (ec) return hata(fmt::format("{}: {}", klasor->string(), ec.message()));
  return *klasor / DOSYA_ADI;
}

namespace {

// What a change starts from: where the file is, its text as it was (to put back), and the list.
struct OkunanDosya {
  fs::path yol;
  std::optional<std::string> metin;
  std::vector<BaglantiTanim> liste;
};

Sonuc<OkunanDosya> dosyayi_oku(const BaglantiDeposu& depo) {
  auto yol = baglantilar_yolu(depo.dizin());
  if (!yol) return hata(yol.error());
  auto metin = dosya_metni(*yol);
  if (!metin) return hata(metin.error());
  auto liste = metinden_liste(*metin);
  if (!liste) return hata(liste.error());
  return OkunanDosya{std::move(*yol), std::move(*metin), std::move(*liste)};
}

}  // namespace

Sonuc<std::vector<BaglantiTanim>> baglanti_listesi(const BaglantiDeposu& depo) {
  auto d = dosyayi_oku(depo);
  if (!d) return hata(d.error());
  return std::move(d->liste);
}

Sonuc<std::optional<BaglantiTanim>> baglanti_tanimi_al(const BaglantiDeposu& depo, std::string_view ad) {
  auto l = baglanti_listesi(depo);
  if (!l) return hata(l.error());
  for (auto& t : *l)
    if (t.ad == ad) return std::optional<BaglantiTanim>(std::move(t));
  return std::optional<BaglantiTanim>{};
}

namespace {

// A change that touches passwords as well as the file cannot be one atomic step: the keyring and
// the file are two stores. Before the first of its password steps, the change writes this note
// (atomically, synced): the file text it is about to write, the entries it will move and the ones
// it will remove. A new password first goes to a staging entry under a name no connection can
// have ("::" is refused in names), so nothing the user had is lost before the file is written.
// The file write decides: when the file holds the note's text, the change happened and its
// password steps are finished (again, each is safe to repeat); otherwise it did not, and the
// staging entries are removed. Whoever finds the note, a crash ago or now, does this.
constexpr std::string_view BEKLEYEN_ADI = "baglantilar.bekleyen.json";
constexpr std::string_view ARA_ONEKI = "::bekleyen::";

struct Bekleyen {
  std::string dosya;
  std::vector<std::pair<std::string, std::string>> tasi;  // entry → entry, the source removed after
  std::vector<std::string> sil;
};

fs::path bekleyen_yolu(const fs::path& baglantilar) { return baglantilar.parent_path() / BEKLEYEN_ADI; }

Sonuc<void> bekleyen_yaz(const fs::path& yol, const Bekleyen& b) {
  Json tasi = Json::array();
  for (const auto& [k, h] : b.tasi) tasi.push_back(Json::array({k, h}));
  const Json j = {{"dosya", b.dosya}, {"tasi", std::move(tasi)}, {"sil", b.sil}};
  return dosya_yaz_atomik(yol, j.dump());
}

// The note, or none when there is none (or it is not one of ours: it is written whole or not at
// all, so an unreadable one was never written by a change).
std::optional<Bekleyen> bekleyen_oku(const fs::path& yol) {
  auto m = dosya::dosya_baytlari_oku(yol);
  if (!m) return std::nullopt;
  auto j = json_deger_oku(*m);
  if (!j || !j->is_object()) return std::nullopt;
  Bekleyen b;
  try {
    b.dosya = j->at("dosya").get<std::string>();
    for (const auto& t : j->at("tasi")) b.tasi.emplace_back(t.at(0).get<std::string>(), t.at(1).get<std::string>());
    for (const auto& a : j->at("sil")) b.sil.push_back(a.get<std::string>());
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  return b;
}

Sonuc<void> bekleyen_sil(const fs::path& yol) {
  if (::unlink(yol.c_str()) != 0 && errno != ENOENT)
    return hata(fmt::format("{}: {}", yol.string(), std::strerror(errno)));
  return dizini_esle(yol.parent_path());
}

// The password steps of a change that happened; each is safe to repeat after a crash midway.
// `yazilan`, when given, collects the entries written into.
Sonuc<void> ileri_tamamla(KimlikDeposu& d, const Bekleyen& b, std::vector<std::string>* yazilan = nullptr) {
  for (const auto& [kaynak, hedef] : b.tasi) {
    auto sir = d.oku(kaynak);
    if (!sir) return hata(sir.error());
    if (!*sir) continue;  // moved already (or nothing to move)
    if (auto r = d.yaz(hedef, **sir); !r) return r;
    if (yazilan) yazilan->push_back(hedef);
    if (auto r = d.sil(kaynak); !r) return r;
  }
  for (const auto& a : b.sil)
    if (auto r = d.sil(a); !r) return r;
  return {};
}

// A change that did not happen, with `metin` the file as it stays. Its staging entries go, and so
// does every target of a move that no connection of the file names: a keyring that failed after
// a password was copied but before its source was removed left that copy behind (a rename's new
// name). Such an entry can be no connection's password, so removing it never loses one.
Sonuc<void> geri_al(KimlikDeposu& d, const Bekleyen& b, const std::optional<std::string>& metin) {
  // A file that cannot be read names nothing we can trust: then only the staging entries go.
  const auto kalan = metinden_liste(metin);
  const auto adli = [&](std::string_view ad) {
    return !kalan || std::any_of(kalan->begin(), kalan->end(), [&](const BaglantiTanim& t) { return t.ad == ad; });
  };
  for (const auto& [kaynak, hedef] : b.tasi) {
    if (kaynak.starts_with(ARA_ONEKI))
      if (auto r = d.sil(kaynak); !r) return r;
    if (!adli(hedef))
      if (auto r = d.sil(hedef); !r) return r;
  }
  return {};
}

// With the change lock held.
Sonuc<void> bekleyeni_coz(const BaglantiDeposu& depo, const fs::path& baglantilar) {
  const fs::path yol = bekleyen_yolu(baglantilar);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(yol, ec))) return {};
  const auto b = bekleyen_oku(yol);
  if (b) {
    auto metin = dosya_metni(baglantilar);
    if (!metin) return hata(metin.error());
    auto& d = *depo.kimlik();
    auto r = *metin == b->dosya ? ileri_tamamla(d, *b) : geri_al(d, *b, *metin);
    if (!r) return hata(ceviri_bicimle("baglanti.keychain-yazilamadi", {TamMetin{r.error()}}));
  }
  return bekleyen_sil(yol);
}

// The change: the note, the staging entry, the file, then the rest of the password steps. A
// failure leaves everything as it was; a crash leaves the note, and the next change or password
// read finishes or undoes the steps by it.
Sonuc<void> degisikligi_yap(const BaglantiDeposu& depo, const fs::path& yol, const DosyaYazici& yaz,
                            const std::optional<std::string>& onceki, Bekleyen b,
                            const std::optional<std::pair<std::string, const Gizli*>>& ara) {
  auto& d = *depo.kimlik();
  const fs::path not_yolu = bekleyen_yolu(yol);
  const bool notlu = ara || !b.tasi.empty() || !b.sil.empty();
  if (notlu)
    if (auto r = bekleyen_yaz(not_yolu, b); !r) return r;
  if (ara) {
    if (auto r = d.yaz(ara->first, ara->second->ac()); !r) {
      (void)d.sil(ara->first);
      (void)bekleyen_sil(not_yolu);
      return hata(ceviri_bicimle("baglanti.keychain-yazilamadi", {TamMetin{r.error()}}));
    }
  }
  if (auto r = yaz(yol, b.dosya); !r) {
    if (ara) (void)d.sil(ara->first);
    if (notlu) (void)bekleyen_sil(not_yolu);
    return r;
  }
  if (!notlu) return {};
  std::vector<std::string> yazilan;
  if (auto r = ileri_tamamla(d, b, &yazilan); !r) {
    // A new password already replaced one the old file names (a password changed in place):
    // undoing would leave the old file with a password nobody has any more. The change stands
    // instead, file and password both; the note keeps what is left (the staging entry's removal)
    // for the next change or read to finish.
    const auto eski = metinden_liste(onceki);
    const bool ustune = eski && std::ranges::any_of(yazilan, [&](const std::string& h) {
      return std::ranges::any_of(*eski, [&](const BaglantiTanim& t) { return t.ad == h; });
    });
    if (ustune) return {};
    // The keyring failed midway: the file goes back, and the note's rule for a change that did
    // not happen removes the staging entry. Should that fail too, the note stays for the next try.
    bool geri = onceki ? static_cast<bool>(yaz(yol, *onceki)) : (::unlink(yol.c_str()) == 0 || errno == ENOENT);
    if (geri && geri_al(d, b, onceki)) (void)bekleyen_sil(not_yolu);
    return hata(ceviri_bicimle("baglanti.keychain-yazilamadi", {TamMetin{r.error()}}));
  }
  return bekleyen_sil(not_yolu);
}

}  // namespace

Sonuc<void> bekleyen_adimi_tamamla(const BaglantiDeposu& depo) {
  auto yol = baglantilar_yolu(depo.dizin());
  if (!yol) return hata(yol.error());
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(bekleyen_yolu(*yol), ec))) return {};
  std::lock_guard kilit(depo.durum().degisiklik_kilidi());
  return bekleyeni_coz(depo, *yol);
}

Sonuc<std::vector<BaglantiTanim>> baglanti_kaydet(const BaglantiDeposu& depo, BaglantiTanim tanim,
                                                  std::optional<Gizli> sifre,
                                                  std::optional<std::string> eski_ad, bool yeni) {
  tanim = varsayilan_kullanici_doldur(std::move(tanim));
  if (auto h = tanim_hatasi(tanim)) return hata(std::move(*h));
  const bool yeniden_adlandirma = eski_ad && !bos_metin_mi(*eski_ad) && *eski_ad != tanim.ad;

  auto& durum = depo.durum();
  std::lock_guard kilit(durum.degisiklik_kilidi());
  if (auto y = baglantilar_yolu(depo.dizin()); !y) return hata(y.error());
  else if (auto r = bekleyeni_coz(depo, *y); !r) return hata(r.error());
  auto okunan = dosyayi_oku(depo);
  if (!okunan) return hata(okunan.error());
  const auto& yol = okunan->yol;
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

  Bekleyen b{.dosya = baglanti_tanimlari_guzel_yaz(liste), .tasi = {}, .sil = {}};
  std::optional<std::pair<std::string, const Gizli*>> ara;
  const bool yeni_sifre = sifre && !sifre->bos();
  if (yeni_sifre) {
    ara.emplace(std::string(ARA_ONEKI) + tanim.ad, &*sifre);
    b.tasi.emplace_back(ara->first, tanim.ad);
    if (yeniden_adlandirma) b.sil.push_back(*eski_ad);
  } else if (yeniden_adlandirma) {
    // The keyring is asked before anything changes: when it does not answer, the rename fails
    // whole instead of leaving the connection without its password.
    auto eski = depo.kimlik()->oku(*eski_ad);
    if (!eski) return hata(ceviri_bicimle("baglanti.keychain-yazilamadi", {TamMetin{eski.error()}}));
    if (*eski) b.tasi.emplace_back(*eski_ad, tanim.ad);
  }
  if (auto r = degisikligi_yap(depo, yol, durum.yazici(), okunan->metin, std::move(b), ara); !r)
    return hata(r.error());
  if (yeniden_adlandirma) oturum::oturum_kimligi_sil(depo.oturum_kimlikleri(), *eski_ad);
  return std::move(liste);
}

Sonuc<std::vector<BaglantiTanim>> baglanti_sil(const BaglantiDeposu& depo, std::string_view ad) {
  auto& durum = depo.durum();
  std::lock_guard kilit(durum.degisiklik_kilidi());
  if (auto y = baglantilar_yolu(depo.dizin()); !y) return hata(y.error());
  else if (auto r = bekleyeni_coz(depo, *y); !r) return hata(r.error());
  auto okunan = dosyayi_oku(depo);
  if (!okunan) return hata(okunan.error());
  auto& liste = okunan->liste;
  std::erase_if(liste, [&](const BaglantiTanim& t) { return t.ad == ad; });
  // Asked first, so that with the keyring down the delete fails whole (the definition stays with
  // its password) instead of leaving an entry no definition names.
  if (auto s = depo.kimlik()->oku(ad); !s)
    return hata(ceviri_bicimle("baglanti.keychain-yazilamadi", {TamMetin{s.error()}}));
  Bekleyen b{.dosya = baglanti_tanimlari_guzel_yaz(liste), .tasi = {}, .sil = {std::string(ad)}};
  if (auto r = degisikligi_yap(depo, okunan->yol, durum.yazici(), okunan->metin, std::move(b), std::nullopt); !r)
    return hata(r.error());
  oturum::oturum_kimligi_sil(depo.oturum_kimlikleri(), ad);
  return std::move(liste);
}

Sonuc<Gizli> sifre_oku(const BaglantiDeposu& depo, std::string_view ad) {
  // A change a crash interrupted is finished first: its password may be the one asked for.
  (void)bekleyen_adimi_tamamla(depo);
  auto s = depo.kimlik()->oku(ad);
  if (!s) return hata(s.error());
  if (!*s) return hata(ceviri_bicimle("baglanti.keychain-yok", {ad}));
  return Gizli(std::move(**s));
}

Sonuc<void> sifre_yaz(const BaglantiDeposu& depo, std::string_view ad, const Gizli& sifre) {
  auto r = depo.kimlik()->yaz(ad, sifre.ac());
  if (!r) return hata(ceviri_bicimle("baglanti.keychain-yazilamadi", {TamMetin{r.error()}}));
  return {};
}

void sifre_sil(const BaglantiDeposu& depo, std::string_view ad) {
  (void)depo.kimlik()->sil(ad);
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
