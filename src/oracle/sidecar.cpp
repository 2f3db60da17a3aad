#include "oracle/sidecar.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "cekirdek/json.hpp"
#include "cekirdek/maskeleme.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/utf8.hpp"
#include "cekirdek/olcum.hpp"
#include "cekirdek/sinirli_satir.hpp"
#include "kabuk/veri_dizini.hpp"
#include "oracle/surucu.hpp"
#include "oracle/yanit_satiri.hpp"

extern char** environ;

namespace tessaravondel_lib::sidecar {

namespace {

namespace fs = std::filesystem;

std::string metin_(std::string_view anahtar) {
  return std::string(ceviri(anahtar, DIL_TURKCE.load(std::memory_order_relaxed)));
}

void stderr_yaz(std::string_view s) {
  std::fwrite(s.data(), 1, s.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// Reads a pipe line by line until it ends, as much as the pipe holds at a time: a row page of
// 100 KB is a few reads rather than a dozen. A line past the bound is not held (see
// sinirli_satir.hpp): `asti` gets its first bytes and its length.
template <class F, class A>
void satirlari_oku(int fd, SinirliSatirBolucu& bolucu, F&& satir_geldi, A&& asti,
                   const std::shared_ptr<std::atomic<std::size_t>>& olcum = nullptr) {
  std::vector<char> tampon(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(fd, tampon.data(), tampon.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bolucu.ekle(std::string_view(tampon.data(), static_cast<std::size_t>(n)), satir_geldi, asti);
    if (olcum) olcum->store(bolucu.en_buyuk_tutulan(), std::memory_order_relaxed);
  }
  bolucu.bitir(satir_geldi, asti);
  ::close(fd);
}

// The id a reply line begins with ({"id":N,...), read from its first bytes.
std::optional<std::uint64_t> bastaki_kimlik(std::string_view bas) {
  constexpr std::string_view ONEK = R"({"id":)";
  if (!bas.starts_with(ONEK)) return std::nullopt;
  bas.remove_prefix(ONEK.size());
  std::uint64_t id = 0;
  const auto [p, ec] = std::from_chars(bas.data(), bas.data() + bas.size(), id);
  if (ec != std::errc() || p == bas.data() || p == bas.data() + bas.size() || (*p != ',' && *p != '}'))
    return std::nullopt;
  return id;
}

// A log line of the sidecar is kept up to this many bytes; the rest of a longer one is dropped.
constexpr std::size_t HATA_SATIRI_EN_COK = 64 * 1024;
constexpr std::size_t HATA_SATIRI_BASI = 4096;

// What the child's output pipe is asked to hold: the default largest size an unprivileged
// process may ask for on Linux (/proc/sys/fs/pipe-max-size).
constexpr int CIKTI_BORUSU = 1024 * 1024;

// The running Node.js child.
class SurecCocugu final : public SidecarCocugu {
 public:
  SurecCocugu(pid_t pid, int girdi) : pid_(pid), girdi_(girdi) {}
  ~SurecCocugu() override {
    if (girdi_ >= 0) ::close(girdi_);
    if (!bitti_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  void oldur_ve_bekle() noexcept override {
    if (bitti_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    bitti_ = true;
  }

  bool bitti_mi() noexcept override {
    if (bitti_) return true;
    int durum = 0;
    const pid_t r = ::waitpid(pid_, &durum, WNOHANG);
    if (r == pid_) {
      bitti_ = true;
      return true;
    }
    // A child whose output ended can answer nobody: it counts as dead and is replaced.
    if (cikti_bitti->load()) {
      oldur_ve_bekle();
      return true;
    }
    return false;  // running, or the question failed
  }

  Sonuc<void> yaz(std::string_view satir) override {
    while (!satir.empty()) {
      const ssize_t n = ::write(girdi_, satir.data(), satir.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return hata(std::strerror(errno));
      }
      satir.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
  }

  std::shared_ptr<std::atomic<bool>> cikti_bitti = std::make_shared<std::atomic<bool>>(false);

 private:
  pid_t pid_;
  int girdi_;
  bool bitti_ = false;
};

void cikti_okuyucu(int fd, std::shared_ptr<BekleyenTablo> tablo, std::shared_ptr<std::atomic<bool>> bitti, pid_t pid,
                   std::size_t en_cok, std::shared_ptr<std::atomic<std::size_t>> olcum) {
  const auto teslim_et = [&](std::uint64_t id, GelenYanit y) {
    std::shared_ptr<BekleyenYanit> bekleyen;
    {
      std::lock_guard k(tablo->kilit);
      auto g = tablo->girdiler.find(id);
      if (g == tablo->girdiler.end()) return;
      bekleyen = std::move(g->second);
      tablo->girdiler.erase(g);
    }
    // Taken out of the table, the reply is this thread's alone to give: a waiter whose time runs
    // out now finds no entry and waits for the promise instead.
    if (bekleyen->ilet && y.sonuc_metni) {
      // A failure inside the hand-over must not end this thread, which reads every caller's
      // replies; the caller learns of it as of a reply that never came (and answers with that,
      // unless the hand-over had answered already).
      try {
        bekleyen->ilet(std::move(*y.sonuc_metni));
      } catch (...) {
        bekleyen->soz.set_exception(std::make_exception_ptr(std::future_error(std::future_errc::broken_promise)));
        return;
      }
      y = GelenYanit{.yanit = nullptr, .sonuc_metni = std::nullopt, .iletildi = true};
    }
    bekleyen->soz.set_value(std::move(y));
  };
  SinirliSatirBolucu bolucu(en_cok, 64);
  const auto asti = [&](const AsanSatir& a) {
    stderr_yaz(fmt::format("[sidecar] {} baytlık bir yanıt satırı {} bayt sınırını aştığı için atıldı", a.boyut, en_cok));
    // The caller it was meant for is told so now rather than waiting for a reply that will not come.
    if (const auto id = bastaki_kimlik(a.bas))
      teslim_et(*id, GelenYanit{.yanit = Json{{"id", *id},
                                              {"hata", fmt::format("the reply was longer than {} bytes", en_cok)},
                                              {"kod", "yanit-cok-buyuk"},
                                              {"param", Json::array({std::to_string(en_cok)})},
                                              {"tur", "diger"}},
                                .sonuc_metni = std::nullopt});
  };
  satirlari_oku(fd, bolucu, [&](std::string_view satir) {
    // A result whose caller passes it on as it came is not read here: a row page would be
    // parsed only to be written again.
    if (const auto id = sonuc_satiri_kimligi(satir)) {
      bool metin_olarak = false;
      {
        std::lock_guard k(tablo->kilit);
        auto g = tablo->girdiler.find(*id);
        metin_olarak = g != tablo->girdiler.end() && g->second->metin_olarak;
      }
      if (metin_olarak) {
        if (auto m = sonuc_metni(satir)) return teslim_et(*id, GelenYanit{.yanit = nullptr, .sonuc_metni = std::string(*m)});
      }
    }
    // A line that is not a reply is dropped; the stream goes on.
    auto okunan = yanit_satiri_oku(satir);
    if (!okunan) return;
    teslim_et(okunan->id, GelenYanit{.yanit = std::move(okunan->yanit), .sonuc_metni = std::nullopt});
  }, asti, olcum);
  // The output is gone: everybody still waiting is released now, and the child, which can no
  // longer answer, is ended so that the next call starts a fresh one.
  bitti->store(true);
  std::map<std::uint64_t, std::shared_ptr<BekleyenYanit>> birakilan;
  {
    std::lock_guard k(tablo->kilit);
    tablo->kapandi = true;
    birakilan.swap(tablo->girdiler);
  }
  birakilan.clear();
  ::kill(pid, SIGKILL);
}

void hata_okuyucu(int fd) {
  SinirliSatirBolucu bolucu(HATA_SATIRI_EN_COK, HATA_SATIRI_BASI);
  satirlari_oku(
      fd, bolucu, [](std::string_view satir) { sidecar_log_yaz(satir); },
      [](const AsanSatir& a) {
        sidecar_log_yaz(fmt::format("{} … ({} baytlık satırın geri kalanı atıldı)", a.bas, a.boyut));
      });
}

Sonuc<std::unique_ptr<SidecarCocugu>> cocuk_baslat(const std::vector<std::string>& komut, std::size_t en_cok) {
  int girdi[2], cikti[2], hatalar[2];
  if (::pipe2(girdi, O_CLOEXEC) != 0) return hata(metin_("sidecar.stdin-yok"));
  if (::pipe2(cikti, O_CLOEXEC) != 0) {
    ::close(girdi[0]);
    ::close(girdi[1]);
    return hata(metin_("sidecar.stdout-yok"));
  }
  const bool hata_borusu = ::pipe2(hatalar, O_CLOEXEC) == 0;
  // A row page of a few hundred KB fits the pipe whole: the child's write of a reply ends at
  // once, rather than its rest waiting, 64 KB at a time, behind the next page the child has
  // started to read ahead on the same thread. Where the system allows less, the pipe keeps the
  // size it has.
  (void)::fcntl(cikti[0], F_SETPIPE_SZ, CIKTI_BORUSU);

  posix_spawn_file_actions_t eylem;
  posix_spawn_file_actions_init(&eylem);
  posix_spawn_file_actions_adddup2(&eylem, girdi[0], 0);
  posix_spawn_file_actions_adddup2(&eylem, cikti[1], 1);
  if (hata_borusu) posix_spawn_file_actions_adddup2(&eylem, hatalar[1], 2);
  // Only those three: what the web engine and the libraries under it open is not always
  // close-on-exec, and a sidecar holding the window's sockets or files would keep them open
  // after the program has gone.
  posix_spawn_file_actions_addclosefrom_np(&eylem, 3);

  // The environment is ours, plus the driver mode when one was chosen.
  std::vector<std::string> ortam;
  for (char** e = environ; e && *e; ++e) {
    std::string_view v(*e);
    if (v.starts_with("TSVDL_SURUCU_MODU=") || v.starts_with("TSVDL_INSTANT_CLIENT=")) continue;
    ortam.emplace_back(v);
  }
  if (auto s = surucu_ayari(); s && !s->modu.empty()) {
    ortam.push_back("TSVDL_SURUCU_MODU=" + s->modu);
    ortam.push_back("TSVDL_INSTANT_CLIENT=" + s->dizin);
    stderr_yaz("[sidecar] sürücü modu: " + s->modu + " (" + (s->dizin.empty() ? std::string("sistem yolu") : s->dizin) + ")");
  }
  std::vector<char*> envp, argv;
  for (auto& e : ortam) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg = komut;
  for (auto& a : arg) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int r = posix_spawnp(&pid, argv[0], &eylem, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&eylem);
  ::close(girdi[0]);
  ::close(cikti[1]);
  if (hata_borusu) ::close(hatalar[1]);
  if (r != 0) {
    ::close(girdi[1]);
    ::close(cikti[0]);
    if (hata_borusu) ::close(hatalar[0]);
    return hata(ceviri_bicimle("sidecar.baslatilamadi", {std::string_view(std::strerror(r))}));
  }

  auto cocuk = std::make_unique<SurecCocugu>(pid, girdi[1]);
  if (hata_borusu) std::thread(hata_okuyucu, hatalar[0]).detach();
  std::thread(cikti_okuyucu, cikti[0], cocuk->bekleyenler, cocuk->cikti_bitti, pid, en_cok, cocuk->en_buyuk_satir).detach();
  return std::unique_ptr<SidecarCocugu>(std::move(cocuk));
}

std::string istek_satiri(std::uint64_t id, std::string_view metod, const Json& params) {
  std::string s = "{\"id\":" + std::to_string(id) + ",\"metod\":";
  json_dize_yaz(s, metod);
  s += ",\"params\":";
  json_deger_yaz(s, params);
  s += "}\n";
  return s;
}

std::string yerel_zaman() {
  const auto simdi = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(simdi);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(simdi.time_since_epoch()).count() % 1000;
  char tampon[64];
  std::strftime(tampon, sizeof tampon, "%Y-%m-%d %H:%M:%S", &tm);
  return fmt::format("{}.{:03}", tampon, ms);
}

std::mutex& log_kilidi() {
  static std::mutex m;
  return m;
}

std::string_view kirp(std::string_view s) {
  constexpr std::string_view BOSLUK = " \t\r\n\f\v";
  const auto bas = s.find_first_not_of(BOSLUK);
  if (bas == std::string_view::npos) return {};
  return s.substr(bas, s.find_last_not_of(BOSLUK) - bas + 1);
}

std::optional<std::int64_t> isaretli_tamsayi(std::string_view s) {
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty() || s == "-") return std::nullopt;
  std::int64_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::filesystem::path> exe_dizini() {
  std::error_code ec;
  const auto yol = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return yol.parent_path();
}

Sonuc<std::vector<std::string>> sidecar_komutu() {
  const auto dizin = exe_dizini();
  if (!dizin) return hata(metin_("sidecar.betik-yok"));
  std::error_code ec;
  const fs::path betik = *dizin / "sidecar-paket" / "index.mjs";
  if (!fs::exists(betik, ec)) return hata(metin_("sidecar.betik-yok"));
  const fs::path kanonik = fs::canonical(betik, ec);
  if (ec) return hata(ec.message());
  const fs::path yanindaki = *dizin / "node";
  const std::string node = fs::exists(yanindaki, ec) ? yanindaki.string() : std::string("node");
  stderr_yaz("[sidecar] node: " + node);
  return std::vector<std::string>{node, kanonik.string()};
}

Hata hata_oku(const Json& yanit) {
  Hata h;
  h.metin = yanit.value("hata", std::string());
  if (auto kod = yanit.find("kod"); kod != yanit.end() && kod->is_string()) {
    const std::string anahtar = "sidecar." + kod->get<std::string>();
    if (ceviri(anahtar, DIL_TURKCE.load(std::memory_order_relaxed)) != EKSIK_CEVIRI) {
      std::vector<std::string> arg;
      if (auto p = yanit.find("param"); p != yanit.end() && p->is_array()) arg = deger_metinleri(*p);
      h.metin = ceviri_bicimle(anahtar, std::span<const std::string>(arg));
    }
  }
  if (auto t = yanit.find("tur"); t != yanit.end() && t->is_string()) h.tur = hata_turu_oku(t->get_ref<const std::string&>());
  if (auto o = yanit.find("ofset"); o != yanit.end() && o->is_number_integer()) {
    if (!(o->is_number_unsigned() && o->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
      h.ofset = o->get<std::int64_t>();
  }
  return h;
}

std::string hata_metni(const Json& yanit) { return hata_oku(yanit).ui_metni(); }

namespace {

// Keeps the sessions of the running child as the replies show them, and turns "not connected"
// for a session that ended with an earlier child into the news of that end.
void oturum_kaydi(SidecarDurum& durum, std::string_view metod, const Json& params, Json& yanit) {
  const auto ad_it = params.find("ad");
  if (ad_it == params.end() || !ad_it->is_string()) return;
  const std::string& ad = ad_it->get_ref<const std::string&>();
  const bool basarili = yanit.is_object() && !yanit.contains("hata");
  std::lock_guard k(durum.kilit);
  if (basarili && metod == "baglan") {
    durum.acik_oturumlar.insert(ad);
    durum.olu_oturumlar.erase(ad);
    durum.son_imlecler.erase(ad);
  } else if (basarili && metod == "kapat") {
    durum.acik_oturumlar.erase(ad);
    durum.olu_oturumlar.erase(ad);
    durum.son_imlecler.erase(ad);
  } else if (basarili && metod == "kapatAile") {
    const auto& s = json_uye(yanit, "sonuc");
    const auto& kapanan = s.is_object() ? json_uye(s, "kapananlar") : s;
    if (kapanan.is_array())
      for (const auto& a : kapanan)
        if (a.is_string()) {
          durum.acik_oturumlar.erase(a.get_ref<const std::string&>());
          durum.son_imlecler.erase(a.get_ref<const std::string&>());
        }
  } else if (!basarili && yanit.is_object() && json_uye(yanit, "kod") == "baglanti-yok" &&
             durum.olu_oturumlar.contains(ad)) {
    yanit["kod"] = "oturum-gitti";
  }
}

std::expected<GelenYanit, Hata> gonder_ve_bekle(SidecarDurum& durum, std::string_view metod, Json params,
                                                std::optional<std::chrono::milliseconds> zaman_asimi,
                                                bool metin_olarak, MetinIletici ilet = {}) {
  const auto basarisiz = [](HataTuru tur, std::string metin) { return std::unexpected(Hata{tur, std::move(metin), {}}); };
  static std::once_flag sigpipe;
  // A write to a dead child must be an error text, not the end of the program.
  std::call_once(sigpipe, [] { ::signal(SIGPIPE, SIG_IGN); });

  std::future<GelenYanit> gelecek;
  std::shared_ptr<BekleyenTablo> tablo;
  std::uint64_t id = 0;
  {
    std::unique_lock k(durum.kilit);
    if (durum.cocuk && durum.cocuk->bitti_mi()) {
      stderr_yaz("[sidecar] ölmüş, yeniden başlatılıyor");
      durum.cocuk.reset();
      // Its open transactions are gone with it.
      durum.kayip_islemler.merge(durum.islemli);
      durum.islemli.clear();
      durum.olu_oturumlar.merge(durum.acik_oturumlar);
      durum.acik_oturumlar.clear();
      durum.son_imlecler.clear();
    }
    if (!durum.cocuk) {
      auto komut = durum.komut_ezme.empty() ? sidecar_komutu() : Sonuc<std::vector<std::string>>(durum.komut_ezme);
      if (!komut) return basarisiz(HataTuru::Diger, komut.error());
      auto cocuk = cocuk_baslat(*komut, durum.satir_en_cok);
      if (!cocuk) return basarisiz(HataTuru::Diger, cocuk.error());
      stderr_yaz("[sidecar] başlatıldı: " + komut->back());
      durum.cocuk = std::move(*cocuk);
    }
    id = ++durum.cocuk->sayac;
    tablo = durum.cocuk->bekleyenler;
    auto soz = std::make_shared<BekleyenYanit>();
    soz->metin_olarak = metin_olarak;
    soz->ilet = std::move(ilet);
    gelecek = soz->soz.get_future();
    {
      std::lock_guard t(tablo->kilit);
      if (!tablo->kapandi) tablo->girdiler[id] = std::move(soz);
    }
    if (auto y = durum.cocuk->yaz(istek_satiri(id, metod, params)); !y) {
      std::lock_guard t(tablo->kilit);
      tablo->girdiler.erase(id);
      return basarisiz(HataTuru::Diger, ceviri_bicimle("sidecar.yazma-hatasi", {std::string_view(y.error())}));
    }
  }

  const bool geldi = !zaman_asimi || gelecek.wait_for(*zaman_asimi) == std::future_status::ready;
  if (!geldi) {
    // A reply that arrives later finds no waiter and is dropped. One the reader has already
    // taken is on its way (perhaps being handed on this moment): it is waited for, not answered
    // a second time with the time-out.
    std::lock_guard t(tablo->kilit);
    if (tablo->girdiler.erase(id) > 0) return basarisiz(HataTuru::ZamanAsimi, metin_("sidecar.yanit-yok"));
  }
  try {
    auto g = gelecek.get();
    oturum_kaydi(durum, metod, params, g.yanit);
    return g;
  } catch (const std::future_error&) {
    // The output ended under the waiting call: the child died (killed, or crashed), which is
    // what the user is told, not a time-out that never ran.
    bool bitti = false;
    {
      std::lock_guard t(tablo->kilit);
      bitti = tablo->kapandi;
    }
    return basarisiz(HataTuru::Diger, metin_(bitti ? "sidecar.sonlandi" : "sidecar.yanit-yok"));
  }
}

}  // namespace

std::expected<Json, Hata> cagir(SidecarDurum& durum, std::string_view metod, Json params,
                                std::optional<std::chrono::milliseconds> zaman_asimi) {
  auto g = gonder_ve_bekle(durum, metod, std::move(params), zaman_asimi, false);
  if (!g) return std::unexpected(std::move(g.error()));
  Json& yanit = g->yanit;
  if (auto h = yanit.find("hata"); h != yanit.end() && h->is_string()) return std::unexpected(hata_oku(yanit));
  if (auto s = yanit.find("sonuc"); s != yanit.end()) return std::move(*s);
  return Json(nullptr);
}

std::expected<std::string, Hata> cagir_metin(SidecarDurum& durum, std::string_view metod, Json params,
                                             std::optional<std::chrono::milliseconds> zaman_asimi) {
  // With no hand-over the result always comes back to the caller.
  auto r = cagir_metin(durum, metod, std::move(params), MetinIletici{}, zaman_asimi);
  if (!r) return std::unexpected(std::move(r.error()));
  return std::move(**r);
}

std::expected<std::optional<std::string>, Hata> cagir_metin(SidecarDurum& durum, std::string_view metod, Json params,
                                                            MetinIletici ilet,
                                                            std::optional<std::chrono::milliseconds> zaman_asimi) {
  auto g = gonder_ve_bekle(durum, metod, std::move(params), zaman_asimi, true, std::move(ilet));
  if (!g) return std::unexpected(std::move(g.error()));
  if (g->iletildi) return std::optional<std::string>();
  if (g->sonuc_metni) return std::optional<std::string>(std::move(*g->sonuc_metni));
  // A reply in another form (an error, or a writer other than the sidecar's own) was read.
  Json& yanit = g->yanit;
  if (auto h = yanit.find("hata"); h != yanit.end() && h->is_string()) return std::unexpected(hata_oku(yanit));
  if (auto s = yanit.find("sonuc"); s != yanit.end()) return std::optional<std::string>(s->dump());
  return std::optional<std::string>("null");
}

void islem_durumu_yaz(SidecarDurum& durum, std::string_view ad, bool acik) {
  std::lock_guard k(durum.kilit);
  if (acik) durum.islemli.emplace(ad);
  else if (auto i = durum.islemli.find(ad); i != durum.islemli.end()) durum.islemli.erase(i);
}

void son_imlec_yaz(SidecarDurum& durum, std::string_view ad, std::optional<Imlec> imlec) {
  std::lock_guard k(durum.kilit);
  if (imlec) durum.son_imlecler.insert_or_assign(std::string(ad), std::move(*imlec));
  else if (auto i = durum.son_imlecler.find(ad); i != durum.son_imlecler.end()) durum.son_imlecler.erase(i);
}

std::optional<Imlec> son_imlec(SidecarDurum& durum, std::string_view ad) {
  std::lock_guard k(durum.kilit);
  auto i = durum.son_imlecler.find(ad);
  if (i == durum.son_imlecler.end()) return std::nullopt;
  return i->second;
}

bool kayip_islemi_al(SidecarDurum& durum, std::string_view ad) {
  std::lock_guard k(durum.kilit);
  auto i = durum.kayip_islemler.find(ad);
  if (i == durum.kayip_islemler.end()) return false;
  durum.kayip_islemler.erase(i);
  return true;
}

std::vector<std::string> kayip_islemler(SidecarDurum& durum, std::string_view onek) {
  std::lock_guard k(durum.kilit);
  std::vector<std::string> s;
  for (const auto& ad : durum.kayip_islemler)
    if (ad.starts_with(onek)) s.push_back(ad);
  return s;
}

Sonuc<Json> sidecar_cagir(SidecarDurum& durum, std::string_view metod, Json params,
                          std::optional<std::chrono::milliseconds> zaman_asimi) {
  auto r = cagir(durum, metod, std::move(params), zaman_asimi);
  if (!r) return hata(r.error().ui_metni());
  return std::move(*r);
}

void sidecar_kapat(SidecarDurum& durum) {
  std::unique_ptr<SidecarCocugu> cocuk;
  {
    std::lock_guard k(durum.kilit);
    cocuk = std::move(durum.cocuk);
  }
  // Waiting happens outside the lock: a dying child must not hold up other callers.
  if (cocuk) cocuk->oldur_ve_bekle();
}

void sidecar_log_yaz(std::string_view satir) {
  // The lines come one by one: a private key written over several of them is masked from its
  // BEGIN line to its END line. The lock keeps the lines in their order through the masking.
  std::lock_guard k(log_kilidi());
  static SatirMaskeleyici maskeleyici(olcum_maske_kurallari());
  const std::string maskeli = maskeleyici.maskele(satir);
  stderr_yaz(maskeli);
  const auto dizin = LOG_DIZINI();
  if (!dizin) return;
  std::error_code ec;
  fs::create_directories(*dizin, ec);
  const fs::path log = *dizin / "sidecar.log";
  if (const auto boyut = fs::file_size(log, ec); !ec && boyut >= SIDECAR_LOG_SINIRI)
    fs::rename(log, *dizin / "sidecar.1.log", ec);
  std::ofstream f(log, std::ios::binary | std::ios::app);
  if (!f) return;
  f << yerel_zaman() << ' ' << maskeli << '\n';
}

bool baglanti_koptu(const Hata& h, KopmaYeri yer) {
  const auto kural = std::ranges::find(KOPMA_YERLERI, yer, &KopmaKurali::yer);
  if (h.tur == HataTuru::BaglantiYok) return kural->oturum_yok_kopmadir;
  if (h.tur != HataTuru::Kopma) return false;
  bool yalniz_sayilmayan = false;
  for (std::string_view kod : KOPMA_KODLARI) {
    if (h.metin.find(kod) == std::string::npos) continue;
    if (std::ranges::find(kural->sayilmayan, kod) == kural->sayilmayan.end()) return true;
    yalniz_sayilmayan = true;
  }
  return !yalniz_sayilmayan;
}

bool zaman_asimi_mi(std::string_view metin) {
  if (metin.find("NJS-123") != std::string_view::npos || metin.find("DPI-1067") != std::string_view::npos ||
      metin.find("ORA-01013") != std::string_view::npos)
    return true;
  std::string kucuk(metin);
  std::transform(kucuk.begin(), kucuk.end(), kucuk.begin(), [](unsigned char c) { return std::tolower(c); });
  return kucuk.find("call timeout") != std::string::npos;
}

std::int64_t json_tamsayi(const Json& d) {
  if (d.is_number_integer()) {
    if (d.is_number_unsigned() && d.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return 0;
    return d.get<std::int64_t>();
  }
  if (d.is_string()) return isaretli_tamsayi(d.get_ref<const std::string&>()).value_or(0);
  return 0;
}

std::string deger_metni(const Json& d) { return d.is_string() ? d.get<std::string>() : d.dump(); }

std::vector<std::string> deger_metinleri(const Json& liste) {
  std::vector<std::string> r;
  r.reserve(liste.size());
  for (const auto& e : liste) r.push_back(deger_metni(e));
  return r;
}

std::string json_metin(const Json& d) {
  if (d.is_null()) return {};
  if (d.is_string()) return d.get<std::string>();
  return d.dump();
}

std::optional<std::string> json_metin_secimli(const Json& d) {
  if (d.is_number()) return d.dump();
  if (d.is_string()) {
    const auto k = kirp(d.get_ref<const std::string&>());
    if (k.empty()) return std::nullopt;
    return std::string(k);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> json_pozitif_tamsayi(const Json& d) {
  if (d.is_number_unsigned()) {
    const auto v = d.get<std::uint64_t>();
    return v > 0 ? std::optional(v) : std::nullopt;
  }
  if (d.is_number_integer()) {
    const auto v = d.get<std::int64_t>();
    return v > 0 ? std::optional(static_cast<std::uint64_t>(v)) : std::nullopt;
  }
  if (d.is_string()) {
    std::string_view s = kirp(d.get_ref<const std::string&>());
    if (s.starts_with('+')) s.remove_prefix(1);
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v == 0) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

}  // namespace tessaravondel_lib::sidecar
