#include "worksheet/uzun_is.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <pthread.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/oturum.hpp"
#include "worksheet/tehlike.hpp"
#include "worksheet/worksheet.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::uzun_is {

using json = tessaravondel_lib::Json;

namespace {

std::uint64_t simdi_ms() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

std::optional<std::uint64_t> kimlik_no(std::int64_t id) {
  if (id < 0) return std::nullopt;
  return static_cast<std::uint64_t>(id);
}

std::shared_ptr<UzunIs> bul(UzunIsDurum& d, std::optional<std::uint64_t> id) {
  if (!id) return nullptr;
  auto it = d.isler.find(*id);
  return it == d.isler.end() ? nullptr : it->second;
}

bool ascii_harf(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view bosluk_atla(std::string_view s) {
  const auto k = metin_kirp(s);
  if (k.empty()) return {};
  return s.substr(static_cast<std::size_t>(k.data() - s.data()));
}

std::string ilk_satir(std::string_view s) {
  auto p = s.find('\n');
  auto satir = s.substr(0, p);
  if (p != std::string_view::npos && !satir.empty() && satir.back() == '\r') satir.remove_suffix(1);
  return std::string(satir);
}

// ---- the two index patterns, compiled once ----------------------------------------------------

struct Desen {
  pcre2_code* kod = nullptr;
  explicit Desen(std::string_view metin) {
    int hata_kodu = 0;
    PCRE2_SIZE konum = 0;
    kod = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(metin.data()), metin.size(), PCRE2_UTF | PCRE2_UCP, &hata_kodu,
                        &konum, nullptr);
    if (kod) (void)pcre2_jit_compile(kod, PCRE2_JIT_COMPLETE);
  }
  ~Desen() {
    if (kod) pcre2_code_free(kod);
  }
  Desen(const Desen&) = delete;
  Desen& operator=(const Desen&) = delete;

  // The text of group 1 when the whole pattern matches.
  std::optional<std::string> grup1(std::string_view konu) const {
    if (!kod) return std::nullopt;
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> veri(
        pcre2_match_data_create_from_pattern(kod, nullptr), pcre2_match_data_free);
    if (!veri) return std::nullopt;
    const int rc =
        pcre2_match(kod, reinterpret_cast<PCRE2_SPTR>(konu.data()), konu.size(), 0, 0, veri.get(), nullptr);
    if (rc < 2) return std::nullopt;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(veri.get());
    if (ov[2] == PCRE2_UNSET) return std::nullopt;
    return std::string(konu.substr(ov[2], ov[3] - ov[2]));
  }
};

constexpr std::string_view AD_GRUBU =
    R"(((?:"[^"]+"|[A-Za-z][\w$#]*)(?:\s*\.\s*(?:"[^"]+"|[A-Za-z][\w$#]*))?))";

const Desen& yapim_deseni() {
  static const Desen d(std::string(R"((?is)^\s*CREATE\s+(?:UNIQUE\s+|BITMAP\s+)?INDEX\s+)") +
                       std::string(AD_GRUBU) + R"(\s+ON\b.*\bONLINE\b)");
  return d;
}

const Desen& yeniden_yapim_deseni() {
  static const Desen d(std::string(R"((?is)^\s*ALTER\s+INDEX\s+)") + std::string(AD_GRUBU) +
                       R"(\s+REBUILD\b.*\bONLINE\b)");
  return d;
}

// ---- sessions ---------------------------------------------------------------------------------

void oturumu_kapat(sidecar::SidecarDurum& d, std::string_view ad) {
  (void)sidecar::kapat(d, {.ad = std::string(ad)});
}

std::string iplik_hatasi(std::string_view neden) {
  return fmt::format("uzun iş iş parçacığı başlatılamadı: {}", neden);
}

// ---- the job's thread -------------------------------------------------------------------------

struct IsBaglami {
  oturum::OturumAcici acici;
  UzunIsDurum& durum;
  sidecar::SidecarDurum& yan;
  std::uint64_t id;
  std::string baglanti;
  std::string oturum;
  std::string sql;
  bool sorgu;
};

struct Cikti {
  std::vector<std::string> mesajlar;
  std::optional<json> bitti_yuku;
};

json sonuc_nesnesi(const json& yanit) {
  json s = json::object();
  for (const char* ad : {"kolonlar", "tipler", "satirlar"}) {
    auto it = yanit.find(ad);
    s[ad] = it == yanit.end() ? json() : *it;
  }
  auto b = yanit.find("bitti");
  s["bitti"] = b == yanit.end() || !b->is_boolean() ? true : b->get<bool>();
  return s;
}

std::optional<std::int64_t> isaretli_tamsayi(const json& d) {
  if (d.is_number_unsigned()) {
    const auto v = d.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  if (d.is_number_integer()) return d.get<std::int64_t>();
  return std::nullopt;
}

void uzun_is_kosucu(const IsBaglami& b) {
  auto& durum = b.durum;
  auto& yan = b.yan;
  const auto bas = std::chrono::steady_clock::now();

  // A job cancelled before its statement left is not sent at all.
  bool gonderilmedi = false;
  {
    std::lock_guard k(durum.kilit);
    auto is = bul(durum, b.id);
    gonderilmedi = !is || is->kayit.durum == IPTAL;
  }

  sidecar::Cagri<sidecar::SorguYaniti> yanit = std::unexpected(Hata{});
  if (!gonderilmedi)
    yanit = sidecar::sorgula(yan,
                             {.ad = b.oturum, .sql = b.sql, .degiskenler = json::object(),
                              .max_satir = b.sorgu ? SORGU_SATIR_SINIRI : 1},
                             std::nullopt);
  const auto gecen = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - bas);
  const auto sn = std::chrono::duration_cast<std::chrono::seconds>(gecen);
  const auto gecen_ms = static_cast<std::uint64_t>(sn.count()) * 1000 +
                        static_cast<std::uint64_t>((gecen - sn).count() / 1'000'000);

  std::optional<std::string> uyari;
  if (!gonderilmedi && !yanit && !sidecar::baglanti_koptu(yanit.error(), sidecar::KopmaYeri::Izleme))
    uyari = online_indeks_izi(b.acici, yan, b.oturum, b.baglanti, b.sql);

  const std::string etiket = is_etiketi(b.sql);
  Cikti cikti;
  if (uyari) cikti.mesajlar.push_back(ceviri_bicimle("is.mesaj", {etiket, TamMetin{*uyari}}));

  // The outcome is taken once no cancel is on its way: a cancel that succeeded wins.
  bool iptal = true;
  {
    std::unique_lock k(durum.kilit);
    durum.iptal_yanitlandi.wait(k, [&] {
      auto is = bul(durum, b.id);
      return !is || !is->iptal_suruyor;
    });
    if (auto is = bul(durum, b.id)) {
      iptal = is->kayit.durum == IPTAL;
      is->bitiriliyor = true;
    }
  }

  // DML left uncommitted would be rolled back when the job's session is closed below.
  bool commit_edildi = false;
  if (!gonderilmedi && yanit && !iptal && !b.sorgu) {
    auto c = sidecar::tamamla(yan, {.ad = b.oturum});
    if (c) commit_edildi = true;
    else yanit = std::unexpected(std::move(c.error()));
  }

  if (!gonderilmedi) {
    std::lock_guard k(durum.kilit);
    if (auto is = bul(durum, b.id)) {
      auto& r = is->kayit;
      r.sure_ms = std::max(r.sure_ms, gecen_ms);
      r.uyari = uyari;
      if (yanit) {
        const json& sonuc = yanit->sonuc;
        auto e = sonuc.find("etkilenen");
        r.satir = e == sonuc.end() ? std::nullopt : isaretli_tamsayi(*e);
        if (!iptal) {
          if (b.sorgu) {
            r.satir = static_cast<std::int64_t>(yanit->satirlar().size());
            is->sonuc = std::make_shared<const json>(sonuc_nesnesi(sonuc));
            r.sonuc_var = true;
          }
          r.commit_edildi = commit_edildi;
          r.durum = BITTI;
          json y = json::object();
          y["id"] = r.id;
          y["satir"] = r.satir ? json(*r.satir) : json();
          y["sureMs"] = r.sure_ms;
          y["etiket"] = etiket;
          y["sonucVar"] = r.sonuc_var;
          cikti.bitti_yuku = std::move(y);
        }
      } else {
        const bool kopuk = sidecar::baglanti_koptu(yanit.error(), sidecar::KopmaYeri::Izleme);
        if (!iptal && kopuk) cikti.mesajlar.push_back(ceviri_bicimle("is.kopuk-mesaj", {etiket}));
        r.hata = yanit.error().ui_metni();
        if (!iptal) r.durum = kopuk ? std::string(KOPUK) : std::string(HATA);
      }
    }
  }

  for (const auto& m : cikti.mesajlar) (void)b.acici.olay_yay("uzun-is-mesaj", json{{"mesaj", m}});
  if (cikti.bitti_yuku) (void)b.acici.olay_yay("uzun-is-bitti", *cikti.bitti_yuku);

  oturumu_kapat(yan, b.oturum);
  olcum_yaz(b.acici.gunluk(), "uzun_is", static_cast<double>(gecen_ms), "is" + std::to_string(b.id));
}

// Whatever escapes the run must not leave the job running for ever: it is recorded as failed
// and its session closed.
void kosucu_korumali(const IsBaglami& b) {
  try {
    uzun_is_kosucu(b);
  } catch (const std::exception& e) {
    auto& durum = b.durum;
    {
      std::lock_guard k(durum.kilit);
      if (auto is = bul(durum, b.id); is && is->kayit.durum == KOSUYOR) {
        is->kayit.durum = HATA;
        is->kayit.hata = e.what();
      }
    }
    oturumu_kapat(b.yan, b.oturum);
  }
}

}  // namespace

Sonuc<void> isletim_sistemi_ipligi(std::string ad, std::function<void()> govde) {
  try {
    std::thread t([ad = std::move(ad), govde = std::move(govde)] {
      // the kernel keeps at most 15 bytes of a thread's name
      (void)pthread_setname_np(pthread_self(), ad.substr(0, 15).c_str());
      govde();
    });
    t.detach();
    return {};
  } catch (const std::system_error& e) {
    return hata(iplik_hatasi(e.what()));
  }
}

// ---- pure parts ---------------------------------------------------------------------------------

bool sorgu_mu(std::string_view sql) {
  std::string_view s = bosluk_atla(sql);
  for (;;) {
    if (s.starts_with("--")) {
      const auto p = s.find('\n');
      s = p == std::string_view::npos ? std::string_view() : bosluk_atla(s.substr(p + 1));
    } else if (s.starts_with("/*")) {
      const auto p = s.find("*/", 2);
      s = p == std::string_view::npos ? std::string_view() : bosluk_atla(s.substr(p + 2));
    } else {
      break;
    }
  }
  std::string sozcuk;
  for (char c : s) {
    if (!ascii_harf(c)) break;
    sozcuk.push_back(static_cast<char>(c >= 'a' ? c - ('a' - 'A') : c));
  }
  return sozcuk == "SELECT" || sozcuk == "WITH";
}

std::string is_etiketi(std::string_view sql) {
  // Words are split at any white space, Unicode included; the cut counts characters, so only the
  // start of a long statement is read.
  constexpr std::size_t SINIR = 60;
  std::string r;
  std::size_t karakter = 0;
  bool bosluk_bekliyor = false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(sql.data());
  const auto n = static_cast<std::int32_t>(std::min<std::size_t>(sql.size(), INT32_MAX));
  std::int32_t i = 0;
  while (i < n && karakter < SINIR) {
    const std::int32_t bas = i;
    UChar32 c = 0;
    U8_NEXT(p, i, n, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      bosluk_bekliyor = !r.empty();
      continue;
    }
    if (bosluk_bekliyor) {
      r.push_back(' ');
      bosluk_bekliyor = false;
      if (++karakter == SINIR) break;
    }
    r.append(sql.substr(static_cast<std::size_t>(bas), static_cast<std::size_t>(i - bas)));
    ++karakter;
  }
  return r;
}

std::string tanimlayici_normalle(std::string_view ad) {
  const auto k = metin_kirp(ad);
  if (k.size() >= 2 && k.front() == '"' && k.back() == '"') return std::string(k.substr(1, k.size() - 2));
  // Oracle stores an unquoted name upper-cased, non-ASCII letters too (the name pattern admits
  // them), so the dictionary is searched for that form.
  std::string r;
  icu::UnicodeString::fromUTF8(icu::StringPiece(k.data(), static_cast<int32_t>(k.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(r);
  return r;
}

std::optional<IndeksAdi> online_indeks_adi(std::string_view sql) {
  auto ad = yapim_deseni().grup1(sql);
  if (!ad) ad = yeniden_yapim_deseni().grup1(sql);
  if (!ad) return std::nullopt;
  bool tirnakta = false;
  std::size_t nokta = std::string::npos;
  for (std::size_t i = 0; i < ad->size(); ++i) {
    if ((*ad)[i] == '"') tirnakta = !tirnakta;
    else if ((*ad)[i] == '.' && !tirnakta) {
      nokta = i;
      break;
    }
  }
  if (nokta == std::string::npos) return IndeksAdi{std::nullopt, tanimlayici_normalle(*ad)};
  return IndeksAdi{tanimlayici_normalle(std::string_view(*ad).substr(0, nokta)),
                   tanimlayici_normalle(std::string_view(*ad).substr(nokta + 1))};
}

std::string denetim_oturumu_adi(std::string_view baglanti) { return std::string(baglanti) + "::denetle"; }

std::string is_oturumu_adi(std::string_view baglanti, std::uint64_t id) {
  return std::string(baglanti) + "::is" + std::to_string(id);
}

// ---- the ONLINE index trace ---------------------------------------------------------------------

std::optional<std::string> online_indeks_izi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum,
                                             std::string_view oturum_adi, std::string_view baglanti,
                                             std::string_view sql) {
  const auto ad = online_indeks_adi(sql);
  if (!ad) return std::nullopt;
  const sidecar::OnlineIndeksIziIstegi istek{.ad = std::string(oturum_adi), .owner = ad->owner, .indeks = ad->indeks};
  auto y = sidecar::online_indeks_izi(durum, istek);
  if (!y) {
    oturumu_kapat(durum, oturum_adi);
    if (!oturum::oturum_hazirla(acici, durum, baglanti, oturum_adi, true)) return std::nullopt;
    y = sidecar::online_indeks_izi(durum, istek);
    if (!y) return std::nullopt;
  }
  if (!y->var) return std::nullopt;
  std::string gorunen;
  if (y->owner) gorunen = *y->owner + "." + ad->indeks;
  else if (ad->owner) gorunen = *ad->owner + "." + ad->indeks;
  else gorunen = ad->indeks;
  if (!y->online_bayrak) return ceviri_bicimle("is.online-iz-olasi", {gorunen});
  if (*y->online_bayrak) return ceviri_bicimle("is.online-iz-kesin", {gorunen});
  return std::nullopt;
}

// ---- commands -----------------------------------------------------------------------------------

Sonuc<std::uint64_t> uzun_is_baslat(const oturum::OturumAcici& acici, UzunIsDurum& durum, sidecar::SidecarDurum& yan,
                                    std::string_view baglanti, std::string sql) {
  // A job cannot be confirmed: a statement that would need the user's confirmation is refused.
  if (!tehlike::tehlike_sinifla(sql, worksheet::uretim_baglantisi_mi(acici.depo(), baglanti)))
    return hata(std::string(ceviri("ws.onaysiz-tehlikeli", DIL_TURKCE.load())));
  if (auto a = oturum::acik_oturum_gerekli(acici.kimlikler(), baglanti); !a) return hata(std::move(a.error()));

  std::uint64_t id = 0;
  {
    std::lock_guard k(durum.kilit);
    id = ++durum.son_id;
  }
  const std::string oturum_adi = is_oturumu_adi(baglanti, id);
  if (auto h = oturum::oturum_hazirla(acici, yan, baglanti, oturum_adi, true); !h) return hata(std::move(h.error()));

  auto is = std::make_shared<UzunIs>();
  is->kayit.id = id;
  is->kayit.baglanti = std::string(baglanti);
  is->kayit.sql = sql;
  is->kayit.durum = KOSUYOR;
  is->kayit.baslangic_ms = simdi_ms();
  IplikBaslatici baslatici;
  {
    std::lock_guard k(durum.kilit);
    durum.isler[id] = is;
    baslatici = durum.baslatici;
  }

  const bool sorgu = sorgu_mu(sql);
  IsBaglami b{acici, durum, yan, id, std::string(baglanti), oturum_adi, std::move(sql), sorgu};
  auto basladi = baslatici("uzun-is-" + std::to_string(id), [b = std::move(b)] { kosucu_korumali(b); });
  if (!basladi) {
    // Registered as running but never run: it would wait for ever with its session open.
    {
      std::lock_guard k(durum.kilit);
      is->kayit.durum = HATA;
      is->kayit.hata = basladi.error();
    }
    oturumu_kapat(yan, oturum_adi);
    return hata(std::move(basladi.error()));
  }
  return id;
}

std::vector<UzunIsKaydi> uzun_isler(UzunIsDurum& durum) {
  std::vector<UzunIsKaydi> liste;
  {
    std::lock_guard k(durum.kilit);
    liste.reserve(durum.isler.size());
    // newest id first, so that starts within the same millisecond keep that order too
    for (auto it = durum.isler.rbegin(); it != durum.isler.rend(); ++it) liste.push_back(it->second->kayit);
  }
  std::stable_sort(liste.begin(), liste.end(),
                   [](const UzunIsKaydi& a, const UzunIsKaydi& b) { return a.baslangic_ms > b.baslangic_ms; });
  return liste;
}

json uzun_is_sonuc(UzunIsDurum& durum, std::int64_t id) {
  std::shared_ptr<const json> sonuc;
  {
    std::lock_guard k(durum.kilit);
    if (auto is = bul(durum, kimlik_no(id))) sonuc = is->sonuc;
  }
  return sonuc ? *sonuc : json();
}

Sonuc<void> uzun_is_iptal(UzunIsDurum& durum, sidecar::SidecarDurum& yan, std::int64_t id) {
  std::string oturum_adi;
  {
    std::lock_guard k(durum.kilit);
    auto is = bul(durum, kimlik_no(id));
    if (!is || is->kayit.durum != KOSUYOR || is->bitiriliyor || is->iptal_suruyor) return {};
    is->iptal_suruyor = true;
    oturum_adi = is_oturumu_adi(is->kayit.baglanti, is->kayit.id);
  }
  auto r = sidecar::iptal(yan, {.ad = oturum_adi});
  {
    std::lock_guard k(durum.kilit);
    if (auto is = bul(durum, kimlik_no(id))) {
      is->iptal_suruyor = false;
      // Only a break that reached the sidecar cancels the job; otherwise it is still running.
      if (r && is->kayit.durum == KOSUYOR) {
        is->kayit.durum = IPTAL;
        const auto simdi = simdi_ms();
        is->kayit.sure_ms = simdi > is->kayit.baslangic_ms ? simdi - is->kayit.baslangic_ms : 0;
      }
    }
  }
  durum.iptal_yanitlandi.notify_all();
  if (!r) return hata(r.error().ui_metni());
  return {};
}

Sonuc<void> uzun_is_sil(UzunIsDurum& durum, std::int64_t id) {
  std::lock_guard k(durum.kilit);
  auto n = kimlik_no(id);
  auto is = bul(durum, n);
  if (!is) return {};
  if (is->kayit.durum == KOSUYOR) return hata(std::string(ceviri("is.kosan-silinmez", DIL_TURKCE.load())));
  durum.isler.erase(*n);
  return {};
}

Sonuc<std::string> uzun_is_denetle(const oturum::OturumAcici& acici, UzunIsDurum& durum, sidecar::SidecarDurum& yan,
                                   std::int64_t id) {
  std::string baglanti;
  std::string sql;
  std::uint64_t no = 0;
  {
    std::lock_guard k(durum.kilit);
    auto is = bul(durum, kimlik_no(id));
    if (!is) return hata(ceviri_bicimle("is.sunucu-okunamadi", {"?"}));
    baglanti = is->kayit.baglanti;
    sql = is->kayit.sql;
    no = is->kayit.id;
  }
  const std::string denetim = denetim_oturumu_adi(baglanti);
  if (auto a = worksheet::ws_oturum_ac(acici, yan, baglanti, denetim, true); !a) return hata(std::move(a.error()));

  auto y = sidecar::sorgula(yan, {.ad = denetim,
                                  .sql = std::string(SUNUCU_DURUM_SORGUSU),
                                  .degiskenler = json{{"ci", is_oturumu_adi(baglanti, no)}},
                                  .max_satir = 5});
  std::string cumle;
  if (!y) {
    cumle = ceviri_bicimle("is.sunucu-okunamadi", {TamMetin{ilk_satir(y.error().ui_metni())}});
  } else {
    const json* satirlar = &y->satirlar();
    if (satirlar->empty() || !(*satirlar)[0].is_object()) {
      cumle = std::string(ceviri("is.sunucu-yok", DIL_TURKCE.load()));
    } else {
      const auto& s = (*satirlar)[0];
      auto oku = [&](const char* ad) { return sidecar::json_metin(s.contains(ad) ? s[ad] : json()); };
      std::string durum_metni = oku("DURUM");
      std::transform(durum_metni.begin(), durum_metni.end(), durum_metni.begin(),
                     [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
      if (durum_metni == "ACTIVE")
        cumle = ceviri_bicimle("is.sunucu-suruyor", {oku("SID"), oku("OLAY"), oku("SURE")});
      else
        cumle = ceviri_bicimle("is.sunucu-bekliyor-degil", {oku("SID")});
    }
  }

  const auto uyari = online_indeks_izi(acici, yan, denetim, baglanti, sql);
  {
    std::lock_guard k(durum.kilit);
    if (auto is = bul(durum, no)) {
      is->kayit.sunucu = cumle;
      if (uyari) is->kayit.uyari = uyari;
    }
  }
  return cumle;
}

}  // namespace tessaravondel_lib::uzun_is
