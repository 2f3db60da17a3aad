#include "eklentiler/surec.hpp"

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

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/sinirli_satir.hpp"
#include "cekirdek/utf8.hpp"
#include "cerceve/http_istemcisi.hpp"
#include "eklentiler/indirme.hpp"
#include "eklentiler/metinler.hpp"
#include "eklentiler/sunucu_kaydi.hpp"

namespace tessaravondel_lib::eklentiler {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What a start given up ends with inside; eklenti_baslat answers such a start with its own text.
constexpr std::string_view IPTAL = "iptal";

std::string sistem_metni(int no) { return os_hatasi(std::error_code(no, std::system_category())); }

void guvenle_yay(const OlayYayici& yay, std::string_view ad, const Json& yuk) {
  if (!yay) return;
  try {
    yay(ad, yuk);
  } catch (...) {
    // a window that cannot be told changes nothing about the plug-in
  }
}

// The pause between two health checks; a start given up meanwhile ends it early.
void uyu(const BaslatmaAyarlari& a, std::chrono::milliseconds sure, EklentiBaslangici* b) {
  if (a.uyu) {
    a.uyu(sure);
    return;
  }
  if (!b) {
    std::this_thread::sleep_for(sure);
    return;
  }
  std::unique_lock k(b->kilit);
  b->kosul.wait_for(k, sure, [&] { return b->iptal; });
}

void not_yaz(const std::string& metin_) {
  std::fwrite(metin_.data(), 1, metin_.size(), stderr);
  std::fflush(stderr);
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
  // A line that is not UTF-8 is dropped like any other that is not JSON; the stream goes on.
  if (satir.empty() || !utf8_gecerli(satir)) return;
  auto deger = json_deger_oku(satir);
  if (!deger) return;
  guvenle_yay(yay, olay_adi, *deger);
}

}  // namespace

CalisanEklenti::~CalisanEklenti() { eklenti_sureci_durdur(*this); }

void EklentiBaslangici::iptal_et() {
  std::lock_guard k(kilit);
  iptal = true;
  // Not reaped until the starting thread has cleared `sunucu`, so the id is still the server's.
  if (sunucu > 0) {
    (void)::kill(-sunucu, SIGKILL);
    (void)::kill(sunucu, SIGKILL);
  }
  kosul.notify_all();
}

void EklentiBaslangici::bitmesini_bekle() {
  std::unique_lock k(kilit);
  kosul.wait(k, [&] { return bitti; });
}

void EklentiBaslangici::bitir() {
  std::lock_guard k(kilit);
  bitti = true;
  kosul.notify_all();
}

bool EklentiBaslangici::iptal_mi() {
  std::lock_guard k(kilit);
  return iptal;
}

Sonuc<LlmSunucusu> llm_sunucusu_baslat(const fs::path& klasor, const LlmSunucuTanimi& tanim,
                                       const BaslatmaAyarlari& ayarlar, EklentiBaslangici* baslangic,
                                       const fs::path& kayit) {
  const fs::path model = klasor / tanim.model_dosyasi;
  if (indirme_suruyor_mu(model)) return hata(std::string(metin::MODEL_INDIRILIYOR));
  if (indirme_duraklatilmis_mi(model)) return hata(std::string(metin::MODEL_DURAKLATILDI));
  // A model a failed download left cut is as missing as one never fetched.
  std::error_code e;
  if (!fs::exists(model, e) || indirme_eksik_mi(model))
    return hata(fmt::format(metin::MODEL_EKSIK, tanim.model_dosyasi));

  // What a run that ended without stopping its server left holds the port and the memory the
  // new one needs.
  if (!kayit.empty()) (void)artik_sunucuyu_durdur(kayit);
  if (baslangic && baslangic->iptal_mi()) return hata(std::string(IPTAL));

  CocukTanimi t;
  t.program = program_yolu(klasor, tanim.binary).string();
  t.argumanlar = tanim.args;
  t.calisma_dizini = klasor;
  // The server's output is the program's own error output and standard output, not a pipe the
  // program reads: nothing of it is held here, however much it writes.
  t.girdi = Akis::Bos;
  t.cikti = Akis::Miras;
  t.hata = Akis::Miras;
  t.ebeveynle_bitsin = true;
  auto surec = CocukSurec::baslat(t);
  if (!surec) return hata(std::string(metin::LLM_BASLATILAMADI) + surec.error());
  if (!kayit.empty()) (void)sunucu_kaydi_yaz(kayit, surec->pid());
  // From here every way out either hands the server on or reaps it; before reaping, a Stop must
  // no longer signal its id.
  const auto birak = [&] {
    if (!baslangic) return;
    std::lock_guard k(baslangic->kilit);
    baslangic->sunucu = -1;
  };
  const auto durdur = [&](std::string_view neden) {
    birak();
    surec->bitir();
    if (!kayit.empty()) sunucu_kaydi_sil(kayit);
    return hata(std::string(neden));
  };
  if (baslangic) {
    std::lock_guard k(baslangic->kilit);
    if (baslangic->iptal) {
      // A Stop came while the server was being started: it could not end it yet.
      baslangic->sunucu = -1;
    } else {
      baslangic->sunucu = surec->pid();
    }
  }

  const std::string adres = "http://127.0.0.1:" + std::to_string(tanim.port);
  cerceve::http::Istek istek{.yontem = "GET", .adres = adres + "/health", .basliklar = {}, .govde = {}};
  cerceve::http::Ayarlar http;
  http.yanit_basi_suresi_ms = ayarlar.saglik_suresi.count();
  http.okuma_suresi_ms = ayarlar.saglik_suresi.count();
  http.toplam_suresi_ms = ayarlar.saglik_suresi.count();
  http.yonlendirme_en_cok = 0;
  const auto bas = ayarlar.saat();
  for (;;) {
    if (baslangic && baslangic->iptal_mi()) return durdur(IPTAL);
    auto yanit = cerceve::http::al(istek, 64 * 1024, http);
    if (yanit && yanit->bas.durum >= 200 && yanit->bas.durum <= 299) break;
    // The time is looked at only after a failed attempt: a server that answers during the last
    // one is still taken.
    if (std::chrono::duration_cast<std::chrono::seconds>(ayarlar.saat() - bas) > ayarlar.hazir_siniri)
      return durdur(metin::LLM_ZAMAN_ASIMI);
    uyu(ayarlar, ayarlar.deneme_arasi, baslangic);
  }
  birak();
  return LlmSunucusu{.surec = std::move(*surec), .ortam = {"PELVORAN_SERVER", adres}, .kayit = kayit};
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
  // A plug-in ends at the end of its input anyway; tied to the program, it also ends when the
  // program is killed before its pipe has closed.
  t.ebeveynle_bitsin = true;
  auto surec = CocukSurec::baslat(t);
  if (!surec) return hata(fmt::format(metin::BASLATILAMADI, manifest.id, surec.error()));
  return surec;
}

Sonuc<BaslayanEklenti> eklenti_sureci_baslat(const fs::path& klasor, const EklentiManifest& manifest,
                                             const BaslatmaAyarlari& ayarlar, EklentiBaslangici* baslangic,
                                             const fs::path& sunucu_kaydi) {
  std::optional<LlmSunucusu> sunucu;
  std::vector<std::pair<std::string, std::string>> ortam;
  if (manifest.llm_sunucu) {
    auto s = llm_sunucusu_baslat(klasor, *manifest.llm_sunucu, ayarlar, baslangic, sunucu_kaydi);
    if (!s) return hata(s.error());
    ortam.push_back(s->ortam);
    sunucu = std::move(*s);
  }
  // A failure from here on ends the server and removes its note.
  struct SunucuBirakici {
    std::optional<LlmSunucusu>& s;
    bool teslim = false;
    ~SunucuBirakici() {
      if (teslim || !s) return;
      s->surec.bitir();
      if (!s->kayit.empty()) sunucu_kaydi_sil(s->kayit);
    }
  } birakici{sunucu};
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
  if (sunucu) {
    kayit->llm_sureci = std::move(sunucu->surec);
    kayit->llm_kaydi = sunucu->kayit;
  }
  birakici.teslim = true;
  kayit->girdi = *girdi;
  return BaslayanEklenti{.kayit = std::move(kayit), .cikti = *cikti};
}

bool CalisanEklenti::bitti() {
  if (cikti_bitti->load()) return true;
  const auto b = surec.bitti_mi();
  return b && *b;
}

void eklenti_cikti_okuyucu(const OlayYayici& yay, const std::string& olay_adi, int cikti,
                           const std::shared_ptr<std::atomic<bool>>& bitti, std::size_t en_cok, OkumaOlcumu* olcum) {
  char tampon[8192];
  SinirliSatirBolucu bolucu(en_cok, 0);
  std::uint64_t atilan = 0;
  const auto satir = [&](std::string_view s) { satiri_isle(yay, olay_adi, s); };
  const auto asti = [&](const AsanSatir& a) {
    ++atilan;
    not_yaz(fmt::format("[eklenti] {}: {} baytlık bir çıktı satırı {} bayt sınırını aştığı için atıldı\n", olay_adi,
                        a.boyut, en_cok));
  };
  for (;;) {
    const ssize_t n = ::read(cikti, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bolucu.ekle(std::string_view(tampon, static_cast<std::size_t>(n)), satir, asti);
  }
  bolucu.bitir(satir, asti);
  ::close(cikti);
  if (olcum) *olcum = OkumaOlcumu{.en_buyuk_tutulan = bolucu.en_buyuk_tutulan(), .atilan_satir = atilan};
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
  if (!kayit.llm_kaydi.empty()) sunucu_kaydi_sil(std::exchange(kayit.llm_kaydi, {}));
  if (kayit.girdi >= 0) ::close(std::exchange(kayit.girdi, -1));
}

Sonuc<void> eklenti_baslat(EklentilerDurum& durum, const fs::path& eklentiler, const std::string& id, OlayYayici yay,
                           const BaslatmaAyarlari& ayarlar) {
  fs::path klasor;
  EklentiManifest manifest;
  auto baslangic = std::make_shared<EklentiBaslangici>();
  {
    std::lock_guard kilit(durum.kilit);
    if (auto it = durum.calisanlar.find(id); it != durum.calisanlar.end()) {
      if (!it->second->bitti()) return {};
      durum.calisanlar.erase(it);  // the last reference: stops it and its server
    }
    // Already starting: that start answers for it.
    if (durum.baslayanlar.contains(id)) return {};
    auto k = eklenti_klasoru(eklentiler, id);
    if (!k) return hata(k.error());
    auto m = manifest_oku(*k);
    if (!m) return hata(m.error());
    klasor = std::move(*k);
    manifest = std::move(*m);
    durum.baslayanlar[id] = baslangic;
  }
  // Every way out of here ends the start, so a Stop waiting for it goes on.
  struct Bitirici {
    EklentiBaslangici& b;
    ~Bitirici() { b.bitir(); }
  } bitirici{*baslangic};

  // The server's readiness wait, up to 90 s, runs without the lock.
  auto baslayan = eklenti_sureci_baslat(klasor, manifest, ayarlar, baslangic.get(), sunucu_kaydi_yolu(eklentiler, id));

  std::lock_guard kilit(durum.kilit);
  if (auto it = durum.baslayanlar.find(id); it != durum.baslayanlar.end() && it->second == baslangic)
    durum.baslayanlar.erase(it);
  if (baslangic->iptal_mi()) {
    if (baslayan) {
      ::close(baslayan->cikti);
      baslayan->kayit.reset();  // the last reference: stops the plug-in and its server
    }
    return hata(ceviri_bicimle("eklenti.baslatma-durduruldu", {id}));
  }
  if (!baslayan) return hata(baslayan.error());
  try {
    std::thread([yay = std::move(yay), ad = eklenti_olay_adi(id), fd = baslayan->cikti,
                 bitti = baslayan->kayit->cikti_bitti] {
      eklenti_cikti_okuyucu(yay, ad, fd, bitti);
    }).detach();
  } catch (const std::system_error& e) {
    // Without a reader nothing it writes would reach the pages, and a full pipe would stall it.
    ::close(baslayan->cikti);
    return hata(fmt::format(metin::BASLATILAMADI, manifest.id, os_hatasi(e.code())));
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
  if (it == durum.calisanlar.end()) {
    if (durum.baslayanlar.contains(id)) return hata(ceviri_bicimle("eklenti.basliyor", {id}));
    return hata(std::string(metin::CALISMIYOR) + id);
  }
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

void eklentiyi_birak(EklentilerDurum& durum, std::unique_lock<std::mutex>& kilit, const std::string& id) {
  if (auto it = durum.calisanlar.find(id); it != durum.calisanlar.end()) {
    auto kayit = std::move(it->second);
    durum.calisanlar.erase(it);
    eklenti_sureci_durdur(*kayit);
  }
  auto b = durum.baslayanlar.find(id);
  if (b == durum.baslayanlar.end()) return;
  auto baslangic = b->second;
  baslangic->iptal_et();
  // The start needs the lock to end: it is let go meanwhile, and the start, seeing that it was
  // given up, stops what it had started.
  kilit.unlock();
  baslangic->bitmesini_bekle();
  kilit.lock();
}

void eklenti_durdur(EklentilerDurum& durum, const std::string& id) {
  std::unique_lock kilit(durum.kilit);
  eklentiyi_birak(durum, kilit, id);
}

void eklentileri_durdur(EklentilerDurum& durum) {
  std::unique_lock kilit(durum.kilit);
  for (auto& [_, kayit] : durum.calisanlar)
    if (kayit) eklenti_sureci_durdur(*kayit);
  durum.calisanlar.clear();
  std::vector<std::shared_ptr<EklentiBaslangici>> baslayanlar;
  for (auto& [_, b] : durum.baslayanlar) baslayanlar.push_back(b);
  for (auto& b : baslayanlar) b->iptal_et();
  kilit.unlock();
  for (auto& b : baslayanlar) b->bitmesini_bekle();
}

bool eklenti_calisiyor_mu(EklentilerDurum& durum, const std::string& id) {
  std::lock_guard kilit(durum.kilit);
  return durum.calisanlar.contains(id);
}

bool eklenti_basliyor_mu(EklentilerDurum& durum, const std::string& id) {
  std::lock_guard kilit(durum.kilit);
  return durum.baslayanlar.contains(id);
}

}  // namespace tessaravondel_lib::eklentiler
