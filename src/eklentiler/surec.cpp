#include "eklentiler/surec.hpp"
#include "cekirdek/metin.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "cekirdek/utf8.hpp"
#include "cerceve/http_istemcisi.hpp"
#include "eklentiler/indirme.hpp"
#include "eklentiler/metinler.hpp"

namespace tessaravondel_lib::eklentiler {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string sistem_metni(int no) { return os_hatasi(std::error_code(no, std::system_category())); }

void guvenle_yay(const OlayYayici& yay, std::string_view ad, const Json& yuk) {
  if (!yay) return;
  try {
    yay(ad, yuk);
  } catch (...) {
    // a window that cannot be told changes nothing about the plug-in
  }
}

void uyu(const BaslatmaAyarlari& a, std::chrono::milliseconds sure) {
  if (a.uyu) a.uyu(sure);
  else std::this_thread::sleep_for(sure);
}

// Writes all of `veri` before `son` on the steady clock; a non-blocking descriptor is waited on.
Sonuc<void> hepsini_yaz(int fd, std::string_view veri, std::chrono::steady_clock::time_point son) {
  while (!veri.empty()) {
    const ssize_t n = ::write(fd, veri.data(), veri.size());
    if (n > 0) {
      veri.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return hata(sistem_metni(errno));
    const auto kalan = std::chrono::duration_cast<std::chrono::milliseconds>(son - std::chrono::steady_clock::now());
    if (kalan <= 0ms) return hata(sistem_metni(ETIMEDOUT));
    pollfd p{.fd = fd, .events = POLLOUT, .revents = 0};
    const int r = ::poll(&p, 1, static_cast<int>(kalan.count()));
    if (r < 0 && errno != EINTR) return hata(sistem_metni(errno));
    if (r == 0) return hata(sistem_metni(ETIMEDOUT));
    if (r > 0 && (p.revents & (POLLERR | POLLHUP)) && !(p.revents & POLLOUT)) return hata(sistem_metni(EPIPE));
  }
  return {};
}

void satiri_isle(const OlayYayici& yay, const std::string& olay_adi, std::string_view satir) {
  if (!satir.empty() && satir.back() == '\r') satir.remove_suffix(1);
  // A line that is not UTF-8 is dropped like any other that is not JSON; the stream goes on.
  if (satir.empty() || !utf8_gecerli(satir)) return;
  auto deger = json_deger_oku(satir);
  if (!deger) return;
  guvenle_yay(yay, olay_adi, *deger);
}

}  // namespace

CalisanEklenti::~CalisanEklenti() { eklenti_sureci_durdur(*this); }

Sonuc<LlmSunucusu> llm_sunucusu_baslat(const fs::path& klasor, const LlmSunucuTanimi& tanim,
                                       const BaslatmaAyarlari& ayarlar) {
  const fs::path model = klasor / tanim.model_dosyasi;
  if (indirme_suruyor_mu(model)) return hata(std::string(metin::MODEL_INDIRILIYOR));
  if (indirme_duraklatilmis_mi(model)) return hata(std::string(metin::MODEL_DURAKLATILDI));
  // A model a failed download left cut is as missing as one never fetched.
  std::error_code e;
  if (!fs::exists(model, e) || indirme_eksik_mi(model))
    return hata(fmt::format(metin::MODEL_EKSIK, tanim.model_dosyasi));

  CocukTanimi t;
  t.program = program_yolu(klasor, tanim.binary).string();
  t.argumanlar = tanim.args;
  t.calisma_dizini = klasor;
  t.girdi = Akis::Bos;
  t.cikti = Akis::Miras;
  t.hata = Akis::Miras;
  auto surec = CocukSurec::baslat(t);
  if (!surec) return hata(std::string(metin::LLM_BASLATILAMADI) + surec.error());

  const std::string adres = "http://127.0.0.1:" + std::to_string(tanim.port);
  cerceve::http::Istek istek{.yontem = "GET", .adres = adres + "/health", .basliklar = {}, .govde = {}};
  cerceve::http::Ayarlar http;
  http.yanit_basi_suresi_ms = ayarlar.saglik_suresi.count();
  http.okuma_suresi_ms = ayarlar.saglik_suresi.count();
  http.toplam_suresi_ms = ayarlar.saglik_suresi.count();
  http.yonlendirme_en_cok = 0;
  const auto bas = ayarlar.saat();
  for (;;) {
    auto yanit = cerceve::http::al(istek, 64 * 1024, http);
    if (yanit && yanit->bas.durum >= 200 && yanit->bas.durum <= 299) break;
    // The time is looked at only after a failed attempt: a server that answers during the last
    // one is still taken.
    if (std::chrono::duration_cast<std::chrono::seconds>(ayarlar.saat() - bas) > ayarlar.hazir_siniri) {
      surec->bitir();
      return hata(std::string(metin::LLM_ZAMAN_ASIMI));
    }
    uyu(ayarlar, ayarlar.deneme_arasi);
  }
  return LlmSunucusu{.surec = std::move(*surec), .ortam = {"PELVORAN_SERVER", adres}};
}

Sonuc<CocukSurec> eklenti_borulari(const fs::path& klasor, const EklentiManifest& manifest,
                                   std::vector<std::pair<std::string, std::string>> ek_ortam) {
  CocukTanimi t;
  t.program = program_yolu(klasor, manifest.giris_noktasi).string();
  t.argumanlar = manifest.args;
  t.calisma_dizini = klasor;
  t.ek_ortam = std::move(ek_ortam);
  t.girdi = Akis::Boru;
  t.cikti = Akis::Boru;
  t.hata = Akis::Miras;
  auto surec = CocukSurec::baslat(t);
  if (!surec) return hata(fmt::format(metin::BASLATILAMADI, manifest.id, surec.error()));
  return surec;
}

Sonuc<BaslayanEklenti> eklenti_sureci_baslat(const fs::path& klasor, const EklentiManifest& manifest,
                                             const BaslatmaAyarlari& ayarlar) {
  std::optional<LlmSunucusu> sunucu;
  std::vector<std::pair<std::string, std::string>> ortam;
  if (manifest.llm_sunucu) {
    auto s = llm_sunucusu_baslat(klasor, *manifest.llm_sunucu, ayarlar);
    if (!s) return hata(s.error());
    ortam.push_back(s->ortam);
    sunucu = std::move(*s);
  }
  // A failure from here on drops `sunucu`, which ends the server.
  auto surec = eklenti_borulari(klasor, manifest, std::move(ortam));
  if (!surec) return hata(surec.error());
  auto girdi = surec->girdiyi_al();
  if (!girdi) return hata(std::string(metin::STDIN_YOK));
  auto cikti = surec->ciktiyi_al();
  if (!cikti) {
    ::close(*girdi);
    return hata(std::string(metin::STDOUT_YOK));
  }
  // Writes wait with a limit rather than block: a plug-in that stops reading must not hold the
  // lock of every plug-in command for good.
  (void)::fcntl(*girdi, F_SETFL, ::fcntl(*girdi, F_GETFL) | O_NONBLOCK);
  auto kayit = std::make_shared<CalisanEklenti>();
  kayit->surec = std::move(*surec);
  if (sunucu) kayit->llm_sureci = std::move(sunucu->surec);
  kayit->girdi = *girdi;
  return BaslayanEklenti{.kayit = std::move(kayit), .cikti = *cikti};
}

bool CalisanEklenti::bitti() {
  if (cikti_bitti->load()) return true;
  const auto b = surec.bitti_mi();
  return b && *b;
}

void eklenti_cikti_okuyucu(const OlayYayici& yay, const std::string& olay_adi, int cikti,
                           const std::shared_ptr<std::atomic<bool>>& bitti) {
  char tampon[8192];
  std::string satir;
  for (;;) {
    const ssize_t n = ::read(cikti, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    std::string_view parca(tampon, static_cast<std::size_t>(n));
    while (!parca.empty()) {
      const auto lf = parca.find('\n');
      if (lf == std::string_view::npos) {
        satir.append(parca);
        break;
      }
      if (satir.empty()) {
        satiri_isle(yay, olay_adi, parca.substr(0, lf));
      } else {
        satir.append(parca.substr(0, lf));
        satiri_isle(yay, olay_adi, satir);
        satir.clear();
      }
      parca.remove_prefix(lf + 1);
    }
  }
  if (!satir.empty()) satiri_isle(yay, olay_adi, satir);
  ::close(cikti);
  if (bitti) bitti->store(true);
  guvenle_yay(yay, olay_adi, Json{{"ev", "surec-bitti"}});
}

Sonuc<std::uint64_t> eklentiye_istek_yaz(CalisanEklenti& kayit, std::string_view metod, const Json& params,
                                         const std::optional<IstekBaglantisi>& conn, std::chrono::milliseconds sinir) {
  // A plug-in that has closed its input answers a write with EPIPE, not with the end of the program.
  static std::once_flag sigpipe;
  std::call_once(sigpipe, [] { ::signal(SIGPIPE, SIG_IGN); });
  const std::uint64_t id = ++kayit.sayac;
  Json nesne = Json::object();
  nesne["id"] = id;
  nesne["cmd"] = std::string(metod);
  if (params.is_object())
    for (const auto& [ad, deger] : params.items()) nesne[ad] = deger;
  if (conn) nesne["conn"] = nullptr;  // its place in name order; written below with the password

  std::string satir;
  satir.reserve(256);
  satir += '{';
  bool ilk = true;
  for (const auto& [ad, deger] : nesne.items()) {
    if (!ilk) satir += ',';
    ilk = false;
    json_dize_yaz(satir, ad);
    satir += ':';
    if (conn && ad == "conn") {
      satir += "{\"dsn\":";
      json_dize_yaz(satir, conn->dsn);
      satir += ",\"password\":";
      json_dize_yaz(satir, conn->password.ac());
      satir += ",\"schema\":";
      json_dize_yaz(satir, conn->user);
      satir += conn->sysdba ? ",\"sysdba\":true" : ",\"sysdba\":false";
      satir += ",\"user\":";
      json_dize_yaz(satir, conn->user);
      satir += '}';
    } else {
      json_deger_yaz(satir, deger);
    }
  }
  satir += "}\n";
  auto r = kayit.girdi < 0 ? Sonuc<void>(hata(sistem_metni(EBADF)))
                           : hepsini_yaz(kayit.girdi, satir, std::chrono::steady_clock::now() + sinir);
  if (satir.capacity() > 0) sodium_memzero(satir.data(), satir.capacity());
  if (!r) return hata(std::string(metin::YAZILAMADI) + r.error());
  return id;
}

void eklenti_sureci_durdur(CalisanEklenti& kayit) {
  kayit.surec.bitir();
  if (kayit.llm_sureci) {
    kayit.llm_sureci->bitir();
    kayit.llm_sureci.reset();
  }
  if (kayit.girdi >= 0) ::close(std::exchange(kayit.girdi, -1));
}

Sonuc<void> eklenti_baslat(EklentilerDurum& durum, const fs::path& eklentiler, const std::string& id, OlayYayici yay,
                           const BaslatmaAyarlari& ayarlar) {
  std::lock_guard kilit(durum.kilit);
  if (auto it = durum.calisanlar.find(id); it != durum.calisanlar.end()) {
    if (!it->second->bitti()) return {};
    durum.calisanlar.erase(it);  // the last reference: stops it and its server
  }
  auto klasor = guvenli_alt_yol(eklentiler, id);
  if (!klasor) return hata(klasor.error());
  auto manifest = manifest_oku(*klasor);
  if (!manifest) return hata(manifest.error());
  auto baslayan = eklenti_sureci_baslat(*klasor, *manifest, ayarlar);
  if (!baslayan) return hata(baslayan.error());
  try {
    std::thread([yay = std::move(yay), ad = eklenti_olay_adi(id), fd = baslayan->cikti,
                 bitti = baslayan->kayit->cikti_bitti] {
      eklenti_cikti_okuyucu(yay, ad, fd, bitti);
    }).detach();
  } catch (const std::system_error& e) {
    // Without a reader nothing it writes would reach the pages, and a full pipe would stall it.
    ::close(baslayan->cikti);
    return hata(fmt::format(metin::BASLATILAMADI, manifest->id, os_hatasi(e.code())));
  }
  std::string duyuru = std::string(metin::BASLATILDI) + id + "\n";
  std::fwrite(duyuru.data(), 1, duyuru.size(), stdout);
  std::fflush(stdout);
  durum.calisanlar[id] = std::move(baslayan->kayit);
  return {};
}

Sonuc<std::uint64_t> eklenti_cagir(EklentilerDurum& durum, const std::string& id, std::string_view metod,
                                   const Json& params, const std::optional<IstekBaglantisi>& conn,
                                   const BaslatmaAyarlari& ayarlar) {
  std::lock_guard kilit(durum.kilit);
  auto it = durum.calisanlar.find(id);
  if (it == durum.calisanlar.end()) return hata(std::string(metin::CALISMIYOR) + alintila(id));
  if (it->second->bitti()) {
    durum.calisanlar.erase(it);
    return hata(std::string(metin::COKMUS) + id);
  }
  auto r = eklentiye_istek_yaz(*it->second, metod, params, conn, ayarlar.yazma_siniri);
  // A line that went in only in part leaves its input without whole lines: that plug-in is
  // stopped rather than fed the rest of it as the start of the next request.
  if (!r) durum.calisanlar.erase(it);
  return r;
}

void eklenti_durdur(EklentilerDurum& durum, const std::string& id) {
  std::shared_ptr<CalisanEklenti> kayit;
  std::lock_guard kilit(durum.kilit);
  if (auto it = durum.calisanlar.find(id); it != durum.calisanlar.end()) {
    kayit = std::move(it->second);
    durum.calisanlar.erase(it);
    eklenti_sureci_durdur(*kayit);
  }
}

void eklentileri_durdur(EklentilerDurum& durum) {
  std::lock_guard kilit(durum.kilit);
  for (auto& [_, kayit] : durum.calisanlar)
    if (kayit) eklenti_sureci_durdur(*kayit);
  durum.calisanlar.clear();
}

bool eklenti_calisiyor_mu(EklentilerDurum& durum, const std::string& id) {
  std::lock_guard kilit(durum.kilit);
  return durum.calisanlar.contains(id);
}

}  // namespace tessaravondel_lib::eklentiler
