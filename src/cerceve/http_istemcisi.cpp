#include "cerceve/http_istemcisi.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "cerceve/guncelleyici.hpp"

namespace tessaravondel_lib::cerceve::http {

namespace {

using Saat = std::chrono::steady_clock;

constexpr long TAMPON = 64 * 1024;
constexpr std::size_t BASLIK_EN_COK = 200;

void curl_hazirla() {
  static std::once_flag bir_kez;
  std::call_once(bir_kez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlSil {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CurlAdresSil {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct ListeSil {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

std::string kucuk(std::string_view s) {
  std::string k(s);
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

std::string_view kirp(std::string_view s) {
  const auto bas = s.find_first_not_of(" \t\r\n");
  if (bas == std::string_view::npos) return {};
  const auto son = s.find_last_not_of(" \t\r\n");
  return s.substr(bas, son - bas + 1);
}

bool yonlendirme_mi(long durum) { return durum == 301 || durum == 302 || durum == 303 || durum == 307 || durum == 308; }

}  // namespace

// The credentials of a request go on only while these stay the same.
std::optional<std::string> koken(std::string_view adres_) {
  if (adres_.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string adres(adres_);
  std::unique_ptr<CURLU, CurlAdresSil> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, adres.c_str(), 0) != CURLUE_OK) return std::nullopt;
  std::string k;
  for (auto [parca, bayrak] : {std::pair{CURLUPART_SCHEME, 0u}, std::pair{CURLUPART_HOST, 0u},
                               std::pair{CURLUPART_PORT, static_cast<unsigned>(CURLU_DEFAULT_PORT)}}) {
    char* s = nullptr;
    if (curl_url_get(u.get(), parca, &s, bayrak) == CURLUE_OK && s) k += kucuk(s);
    curl_free(s);
    k += '|';
  }
  return k;
}

// A Location may be relative to the address that answered.
std::optional<std::string> adres_birlestir(std::string_view taban_, std::string_view konum_) {
  // A NUL would end the text early for libcurl: such an address is none.
  if (taban_.find('\0') != std::string_view::npos || konum_.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string taban(taban_), konum(konum_);
  std::unique_ptr<CURLU, CurlAdresSil> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, taban.c_str(), 0) != CURLUE_OK ||
      curl_url_set(u.get(), CURLUPART_URL, konum.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  char* s = nullptr;
  if (curl_url_get(u.get(), CURLUPART_URL, &s, 0) != CURLUE_OK || !s) return std::nullopt;
  std::string sonuc = s;
  curl_free(s);
  return sonuc;
}

bool baslik_gecerli_mi(std::string_view ad, std::string_view deger) {
  // A name is a token: nothing in it can end it early, hide a second header or make it read as
  // another name ("Cookie " is not "Cookie" to a filter, but may be to a server).
  constexpr std::string_view ISARETLER = "!#$%&'*+-.^_`|~";
  if (ad.empty()) return false;
  for (const char c : ad) {
    const bool harf = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!harf && ISARETLER.find(c) == std::string_view::npos) return false;
  }
  return deger.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

Basliklar koken_disina_gidenler(const Basliklar& basliklar, const std::vector<std::string>& kimlik_basliklari) {
  Basliklar kalan;
  for (const auto& b : basliklar) {
    const std::string ad = kucuk(b.first);
    if (ad == "authorization" || ad == "proxy-authorization" || ad == "cookie") continue;
    if (std::ranges::any_of(kimlik_basliklari, [&](const std::string& k) { return kucuk(k) == ad; })) continue;
    kalan.push_back(b);
  }
  return kalan;
}

namespace {

Saat::time_point saat_simdi(const Ayarlar& ayarlar) { return ayarlar.saat ? ayarlar.saat() : Saat::now(); }

// One hop's state as the curl callbacks see it.
struct Aktarim {
  CURL* c = nullptr;
  Alici* alici = nullptr;
  const Ayarlar* ayarlar = nullptr;
  std::string adres;

  Saat::time_point basladi;
  Saat::time_point son_veri;
  YanitBasi bas;
  bool bas_verildi = false;
  bool yonlendirme = false;  // the current reply is a redirect: its body is not read
  std::string konum;
  bool durduruldu = false;
  std::string hata;  // why a callback ended the transfer
};

std::size_t baslik_oku(char* veri, std::size_t, std::size_t n, void* kullanici) {
  auto& a = *static_cast<Aktarim*>(kullanici);
  const std::string_view satir(veri, n);
  if (satir.starts_with("HTTP/")) {
    // A new reply begins (after a 1xx, or the only one).
    a.bas.basliklar.clear();
    a.konum.clear();
    return n;
  }
  if (satir == "\r\n" || satir == "\n") {
    long durum = 0;
    curl_easy_getinfo(a.c, CURLINFO_RESPONSE_CODE, &durum);
    if (durum >= 100 && durum < 200) return n;
    a.bas.durum = durum;
    if (yonlendirme_mi(durum) && !a.konum.empty()) {
      a.yonlendirme = true;
      return n;
    }
    curl_off_t uzunluk = -1;
    curl_easy_getinfo(a.c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &uzunluk);
    if (uzunluk >= 0) a.bas.uzunluk = static_cast<std::uint64_t>(uzunluk);
    a.bas.adres = a.adres;
    a.bas_verildi = true;
    a.son_veri = saat_simdi(*a.ayarlar);
    if (!a.alici->bas(a.bas)) {
      a.durduruldu = true;
      return 0;
    }
    return n;
  }
  const auto iki_nokta = satir.find(':');
  if (iki_nokta == std::string_view::npos || iki_nokta == 0) return n;
  std::string ad = kucuk(satir.substr(0, iki_nokta));
  const std::string_view deger = kirp(satir.substr(iki_nokta + 1));
  if (ad == "location") a.konum = std::string(deger);
  if (a.bas.basliklar.size() < BASLIK_EN_COK) a.bas.basliklar.emplace_back(std::move(ad), std::string(deger));
  return n;
}

std::size_t govde_yaz(char* veri, std::size_t, std::size_t n, void* kullanici) {
  auto& a = *static_cast<Aktarim*>(kullanici);
  if (a.yonlendirme) return 0;   // ends the hop; the next address is already known
  if (!a.bas_verildi) return 0;  // a body before its head cannot happen over HTTP
  if (n == 0) return 0;
  a.son_veri = saat_simdi(*a.ayarlar);
  if (a.ayarlar->durdur && a.ayarlar->durdur->load()) {
    a.durduruldu = true;
    return 0;
  }
  if (!a.alici->parca(std::span<const char>(veri, n))) {
    a.durduruldu = true;
    return 0;
  }
  return n;
}

int zaman_denetle(void* kullanici, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& a = *static_cast<Aktarim*>(kullanici);
  if (a.ayarlar->durdur && a.ayarlar->durdur->load()) {
    a.durduruldu = true;
    return 1;
  }
  const auto simdi = saat_simdi(*a.ayarlar);
  using std::chrono::milliseconds;
  if (a.ayarlar->toplam_suresi_ms && simdi - a.basladi > milliseconds(*a.ayarlar->toplam_suresi_ms)) {
    a.hata = fmt::format("{} did not finish within {} ms", a.adres, *a.ayarlar->toplam_suresi_ms);
    return 1;
  }
  if (!a.bas_verildi && !a.yonlendirme && simdi - a.basladi > milliseconds(a.ayarlar->yanit_basi_suresi_ms)) {
    a.hata = fmt::format("{} gave no reply within {} ms", a.adres, a.ayarlar->yanit_basi_suresi_ms);
    return 1;
  }
  if (a.bas_verildi && simdi - a.son_veri > milliseconds(a.ayarlar->okuma_suresi_ms)) {
    a.hata = fmt::format("{} sent no data for {} ms", a.adres, a.ayarlar->okuma_suresi_ms);
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<std::string_view> YanitBasi::baslik(std::string_view ad) const {
  const std::string k = kucuk(ad);
  for (const auto& [a, d] : basliklar)
    if (a == k) return std::string_view(d);
  return std::nullopt;
}

std::expected<void, std::string> adres_kabul_mu(std::string_view adres) {
  if (auto r = adres_izinli_mi(adres); !r) {
    // The updater's rule, with a text that fits every caller rather than only updates.
    if (r.error().starts_with("not a valid address")) return std::unexpected(r.error());
    return std::unexpected(fmt::format("refusing {}: only https is allowed, plain http only to this machine", adres));
  }
  return {};
}

std::expected<Bitis, HttpHatasi> gonder(const Istek& istek, Alici& alici, const Ayarlar& ayarlar) {
  curl_hazirla();
  std::string adres = istek.adres;
  std::string yontem = istek.yontem;
  // The body is sent from the caller's text (a report is megabytes); only a redirect that goes
  // on as a GET drops it.
  bool govde_dustu = false;
  Basliklar basliklar = istek.basliklar;
  const auto ilk_koken = koken(adres);
  const auto istek_hatasi = [](std::string metin) {
    return std::unexpected(HttpHatasi{Asama::Istek, std::move(metin)});
  };

  for (int adim = 0;; ++adim) {
    if (auto r = adres_kabul_mu(adres); !r) return istek_hatasi(r.error());
    std::unique_ptr<CURL, CurlSil> c(curl_easy_init());
    if (!c) return istek_hatasi("could not start an HTTP transfer");

    std::unique_ptr<curl_slist, ListeSil> liste;
    const auto ekle = [&](const std::string& satir) {
      curl_slist* yeni = curl_slist_append(liste.get(), satir.c_str());
      if (yeni) {
        (void)liste.release();
        liste.reset(yeni);
      }
    };
    for (const auto& [ad, deger] : basliklar) {
      // Names and values never carry line breaks: a header cannot smuggle another one in.
      if (!baslik_gecerli_mi(ad, deger))
        return istek_hatasi(fmt::format("the request header \"{}\" is not valid", ad));
      ekle(deger.empty() ? ad + ";" : ad + ": " + deger);
    }
    ekle("Expect:");  // the body goes at once, without waiting for 100 Continue

    Aktarim a;
    a.c = c.get();
    a.alici = &alici;
    a.ayarlar = &ayarlar;
    a.adres = adres;
    char hata_tamponu[CURL_ERROR_SIZE] = "";

    curl_easy_setopt(c.get(), CURLOPT_URL, adres.c_str());
    curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, hata_tamponu);
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.get(), CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(c.get(), CURLOPT_BUFFERSIZE, TAMPON);
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT_MS, ayarlar.baglanti_suresi_ms.value_or(ayarlar.yanit_basi_suresi_ms));
    if (ayarlar.toplam_suresi_ms) curl_easy_setopt(c.get(), CURLOPT_TIMEOUT_MS, *ayarlar.toplam_suresi_ms);
    if (ayarlar.kullanici_araci) curl_easy_setopt(c.get(), CURLOPT_USERAGENT, ayarlar.kullanici_araci->c_str());
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, liste.get());
    curl_easy_setopt(c.get(), CURLOPT_HEADERFUNCTION, baslik_oku);
    curl_easy_setopt(c.get(), CURLOPT_HEADERDATA, &a);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, govde_yaz);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &a);
    curl_easy_setopt(c.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c.get(), CURLOPT_XFERINFOFUNCTION, zaman_denetle);
    curl_easy_setopt(c.get(), CURLOPT_XFERINFODATA, &a);

    const std::string_view govde = govde_dustu ? std::string_view() : std::string_view(istek.govde);
    const bool govdeli = !govde.empty() || yontem == "POST" || yontem == "PUT";
    if (yontem == "HEAD") {
      curl_easy_setopt(c.get(), CURLOPT_NOBODY, 1L);
    } else if (yontem == "POST") {
      curl_easy_setopt(c.get(), CURLOPT_POST, 1L);
    } else if (yontem != "GET") {
      curl_easy_setopt(c.get(), CURLOPT_CUSTOMREQUEST, yontem.c_str());
    }
    if (govdeli && yontem != "HEAD") {
      curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, govde.empty() ? "" : govde.data());
      curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(govde.size()));
    }

    a.basladi = saat_simdi(ayarlar);
    const CURLcode k = curl_easy_perform(c.get());
    const Asama asama = a.bas_verildi ? Asama::Govde : Asama::Istek;

    if (a.durduruldu) return Bitis::Durduruldu;
    if (!a.hata.empty()) return std::unexpected(HttpHatasi{asama, a.hata});
    if (a.yonlendirme) {
      if (adim >= ayarlar.yonlendirme_en_cok)
        return istek_hatasi(fmt::format("{}: more than {} redirects", istek.adres, ayarlar.yonlendirme_en_cok));
      auto sonraki = adres_birlestir(adres, a.konum);
      if (!sonraki) return istek_hatasi(fmt::format("{} redirects to an invalid address: {}", adres, a.konum));
      adres = std::move(*sonraki);
      // What browsers and curl do: a 303, and a 301 or 302 after a POST, go on as a GET.
      if (a.bas.durum == 303 || ((a.bas.durum == 301 || a.bas.durum == 302) && yontem == "POST")) {
        if (yontem != "HEAD") yontem = "GET";
        govde_dustu = true;
      }
      if (const auto yeni = koken(adres); !yeni || yeni != ilk_koken) {
        if (!ayarlar.koken_disina_yonlendirme)
          return std::unexpected(HttpHatasi{.asama = Asama::Istek,
                                            .metin = fmt::format("{} redirects to another origin: {}", istek.adres, adres),
                                            .erken_bitti = false,
                                            .koken_disi_adres = adres});
        basliklar = koken_disina_gidenler(basliklar, ayarlar.kimlik_basliklari);
      }
      continue;
    }
    if (k != CURLE_OK)
      return std::unexpected(
          HttpHatasi{asama, fmt::format("{}: {}", adres, *hata_tamponu ? hata_tamponu : curl_easy_strerror(k)),
                     a.bas_verildi && k == CURLE_PARTIAL_FILE});
    if (!a.bas_verildi) return istek_hatasi(fmt::format("{} ended without a reply", adres));
    return Bitis::Tamam;
  }
}

std::expected<Yanit, HttpHatasi> al(const Istek& istek, std::size_t en_cok, const Ayarlar& ayarlar) {
  struct Toplayici final : Alici {
    std::size_t en_cok;
    Yanit y;
    bool fazla = false;
    bool bas(const YanitBasi& b) override {
      y.bas = b;
      if (b.uzunluk && *b.uzunluk > en_cok) {
        fazla = true;
        return false;
      }
      return true;
    }
    bool parca(std::span<const char> veri) override {
      if (veri.size() > en_cok - y.govde.size()) {
        fazla = true;
        return false;
      }
      y.govde.append(veri.data(), veri.size());
      return true;
    }
  } t;
  t.en_cok = en_cok;
  auto r = gonder(istek, t, ayarlar);
  if (!r) return std::unexpected(std::move(r.error()));
  if (t.fazla)
    return std::unexpected(
        HttpHatasi{Asama::Govde, fmt::format("{}: the reply is larger than {} bytes", istek.adres, en_cok)});
  if (*r == Bitis::Durduruldu) return std::unexpected(HttpHatasi{Asama::Istek, "the request was stopped"});
  return std::move(t.y);
}

}  // namespace tessaravondel_lib::cerceve::http
