#include "hata_raporu/rapor_gonder.hpp"

#include <cstdlib>
#include <span>

#include <fmt/format.h>

#include "cekirdek/derleme_ayarlari.hpp"
#include "cekirdek/maskeleme.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "cekirdek/taban64.hpp"
#include "cekirdek/utf8.hpp"
#include "hata_raporu/rapor_paketi.hpp"
#include "hata_raporu/rapor_parcalari.hpp"
#include "kabuk/gunluk.hpp"
#include "kabuk/yapilandirma.hpp"

namespace tessaravondel_lib {

namespace http = cerceve::http;

namespace {

// The service's answer is a small JSON object; anything longer is not one it would send, and is
// read as no answer rather than held in memory.
constexpr std::size_t YANIT_EN_COK = 64 * 1024;

void uye(std::string& c, std::string_view ad, bool ilk = false) {
  if (!ilk) c += ',';
  json_dize_yaz(c, ad);
  c += ':';
}

void metin_uyesi(std::string& c, std::string_view ad, std::string_view deger) {
  uye(c, ad);
  json_dize_yaz(c, deger);
}

// A member of the system record that is text, cut to `en_cok` characters; null otherwise.
void sistem_uyesi(std::string& c, const Json& sistem, std::string_view ad, std::size_t en_cok = std::string::npos) {
  uye(c, ad);
  if (!sistem.is_object()) {
    c += "null";
    return;
  }
  const Json& d = json_uye(sistem, ad);
  if (!d.is_string()) {
    c += "null";
    return;
  }
  json_dize_yaz(c, kod_noktasi_kes(d.get_ref<const std::string&>(), en_cok));
}

std::string maskeli_kesik(std::string_view metin, std::size_t en_cok) {
  std::string m = rapor_maskele(metin);
  m.resize(kod_noktasi_kes(m, en_cok).size());
  return m;
}

std::string hata_metni(std::string_view anahtar) { return std::string(anahtar); }

}  // namespace

std::string rapor_hata_metni(std::string_view hata) {
  const auto ayrac = hata.find('\x1f');
  const std::string_view anahtar = hata.substr(0, ayrac);
  if (anahtar == RAPOR_REDDEDILDI) {
    // the service's own words, shown whole like any error text a system gave
    const std::string_view neden = ayrac == std::string_view::npos ? std::string_view("?") : hata.substr(ayrac + 1);
    return ceviri_bicimle("hatarapor.reddedildi", {TamMetin{neden}});
  }
  // the window's key and the table's
  constexpr std::pair<std::string_view, std::string_view> METINLER[] = {
      {RAPOR_BASLIK_ZORUNLU, "hatarapor.baslik-zorunlu"}, {RAPOR_COK_BUYUK, "hatarapor.cok-buyuk"},
      {RAPOR_HIZ_SINIRI, "hatarapor.hiz-siniri"},         {RAPOR_ULASILAMADI, "hatarapor.ulasilamadi"},
      {RAPOR_EK_BOZUK, "hatarapor.ek-bozuk"},             {RAPOR_ZIP_SINIRI, "hatarapor.zip-siniri"}};
  for (const auto& [k, tablodaki] : METINLER)
    if (anahtar == k) return ceviri_bicimle(tablodaki, {});
  return std::string(hata);
}

std::string rapor_sunucusu() {
  std::string_view s = derleme::HATA_RAPORU_SUNUCUSU;
  const std::string ad(RAPOR_SUNUCU_AYARI);
  if (const char* o = std::getenv(ad.c_str()); o && *o) s = o;
  while (s.ends_with('/')) s.remove_suffix(1);
  return std::string(s);
}

std::string_view rapor_onemi(std::string_view onem) noexcept {
  for (std::string_view d : {"dusuk", "orta", "yuksek", "engelleyici"})
    if (onem == d) return d;
  return "orta";
}

std::string rapor_govdesi(const Form& form, std::string_view paket, const Json& sistem) {
  std::string c;
  c.reserve((paket.size() + 2) / 3 * 4 + form.aciklama.size() + form.adimlar.size() + form.beklenen.size() + form.gerceklesen.size() +
            form.baslik.size() + 1024);
  c += '{';
  // The window fills the title from the error's text, which may hold a connect string or a
  // token: it is masked like the other texts before it is cut.
  uye(c, "baslik", true);
  json_dize_yaz(c, maskeli_kesik(metin_kirp(form.baslik), RAPOR_BASLIK_EN_COK));
  metin_uyesi(c, "aciklama", maskeli_kesik(form.aciklama, RAPOR_UZUN_METIN));
  metin_uyesi(c, "adimlar", maskeli_kesik(form.adimlar, RAPOR_UZUN_METIN));
  metin_uyesi(c, "beklenen", maskeli_kesik(form.beklenen, RAPOR_KISA_METIN));
  metin_uyesi(c, "gerceklesen", maskeli_kesik(form.gerceklesen, RAPOR_KISA_METIN));
  metin_uyesi(c, "onem", rapor_onemi(form.onem));
  metin_uyesi(c, "e_posta", metin_kirp(form.e_posta));
  sistem_uyesi(c, sistem, "surum");
  sistem_uyesi(c, sistem, "platform");
  sistem_uyesi(c, sistem, "mimari");
  sistem_uyesi(c, sistem, "os_surum", RAPOR_OS_SURUM_EN_COK);
  uye(c, "zip");
  c += '"';
  taban64_ekle(c, paket);  // the Base64 alphabet needs no escaping
  c += "\"}";
  return c;
}

http::Ayarlar rapor_http_ayarlari() {
  http::Ayarlar a;
  a.toplam_suresi_ms = 120'000;
  a.yanit_basi_suresi_ms = 120'000;
  a.okuma_suresi_ms = 120'000;
  a.baglanti_suresi_ms = 10'000;
  a.yonlendirme_en_cok = 0;
  a.kullanici_araci = fmt::format("{}/{}", URUN_ADI, SURUM);
  return a;
}

Sonuc<std::int64_t> rapor_gonder_istek(std::string_view taban, std::string govde, const http::Ayarlar& ayarlar) {
  if (taban.empty()) return hata(hata_metni(RAPOR_ULASILAMADI));
  http::Istek istek;
  istek.yontem = "POST";
  istek.adres = std::string(taban) + "/gonder";
  istek.basliklar = {{"Content-Type", "application/json"}};
  istek.govde = std::move(govde);

  // The head decides; a body that breaks off, or is too long to be the service's, is no answer.
  struct Alici final : http::Alici {
    long durum = 0;
    std::string govde;
    bool fazla = false;
    bool bas(const http::YanitBasi& b) override {
      durum = b.durum;
      return true;
    }
    bool parca(std::span<const char> v) override {
      if (v.size() > YANIT_EN_COK - govde.size()) {
        fazla = true;
        return false;
      }
      govde.append(v.data(), v.size());
      return true;
    }
  } alici;
  auto r = http::gonder(istek, alici, ayarlar);
  if (!r && r.error().asama == http::Asama::Istek) return hata(hata_metni(RAPOR_ULASILAMADI));
  return rapor_yaniti_oku(alici.durum, alici.govde, r && !alici.fazla);
}

Sonuc<GonderimSonucu> rapor_paketini_gonder(const Gunluk& gunluk, const Form& form, std::string paket,
                                            std::string_view sunucu, const http::Ayarlar& ayarlar) {
  const auto boyut = static_cast<std::uint64_t>(paket.size());
  if (boyut > RAPOR_PAKET_SINIRI) return hata(hata_metni(RAPOR_COK_BUYUK));
  // Without a service there is nowhere to send it; nothing goes out.
  if (sunucu.empty()) return hata(hata_metni(RAPOR_ULASILAMADI));
  std::string govde = rapor_govdesi(form, paket, sistem_bilgisi());
  std::string().swap(paket);  // the body holds it now, in Base64
  auto id = rapor_gonder_istek(std::string(sunucu) + std::string(RAPOR_UC_NOKTASI), std::move(govde), ayarlar);
  if (!id) return hata(std::move(id.error()));
  olcum_yaz(gunluk, "hata_raporu_gonder", 0, fmt::format("#{} {} bayt", *id, boyut));
  return GonderimSonucu{*id, boyut};
}

Sonuc<GonderimSonucu> hata_raporu_gonder(const Gunluk& gunluk, const Form& form, const std::vector<Parca>& parcalar,
                                         std::string_view sunucu, const http::Ayarlar& ayarlar) {
  if (metin_kirp(form.baslik).empty()) return hata(hata_metni(RAPOR_BASLIK_ZORUNLU));
  auto paket = rapor_paketi_olustur(form, parcalar);
  if (!paket) return hata(std::move(paket.error()));
  return rapor_paketini_gonder(gunluk, form, std::move(*paket), sunucu, ayarlar);
}

}  // namespace tessaravondel_lib
