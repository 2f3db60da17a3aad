#include "debug/debug_kosu.hpp"

#include <cstdio>
#include <thread>

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "debug/debug_cagri.hpp"
#include "debug/debug_degerler.hpp"
#include "debug/debug_hazirlik.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/bind_adlari.hpp"

namespace tessaravondel_lib::debug {

namespace {

using std::chrono::milliseconds;

// The debugger's detached threads still running, so that the end of the program (and a test)
// can wait for them.
struct CanliIplikler {
  std::mutex kilit;
  std::condition_variable cv;
  std::size_t sayi = 0;
};
CanliIplikler& canli() {
  static CanliIplikler c;
  return c;
}

template <class F>
bool iplik_baslat(F&& is) {
  {
    std::lock_guard k(canli().kilit);
    ++canli().sayi;
  }
  try {
    std::thread([is = std::forward<F>(is)]() mutable {
      is();
      std::lock_guard k(canli().kilit);
      --canli().sayi;
      canli().cv.notify_all();
    }).detach();
    return true;
  } catch (const std::system_error&) {
    std::lock_guard k(canli().kilit);
    --canli().sayi;
    return false;
  }
}

constexpr std::string_view AYRIL_BLOGU = "BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;";

bool hedef_bitti_mi(const DebugOturumu& o) {
  std::lock_guard k(o.hedef_sonucu->kilit);
  return o.hedef_sonucu->deger.has_value();
}
HedefSonucu hedef_sonucu(const DebugOturumu& o) {
  std::lock_guard k(o.hedef_sonucu->kilit);
  return o.hedef_sonucu->deger;
}
// Waits at most `sure` for the target's outcome.
HedefSonucu hedef_sonucunu_bekle(const DebugOturumu& o, milliseconds sure) {
  std::unique_lock k(o.uyari->kilit);
  saat().bekle(o.uyari->cv, k, sure, [&] { return hedef_bitti_mi(o); });
  k.unlock();
  return hedef_sonucu(o);
}

struct Kanal {
  std::mutex kilit;
  std::optional<Sonuc<Json>> mesaj;
  bool kapandi = false;
};

std::string senkron_blogu() {
  std::string s = "DECLARE ri SYS.DBMS_DEBUG.RUNTIME_INFO; r BINARY_INTEGER;\nBEGIN\n  r := SYS.DBMS_DEBUG.SYNCHRONIZE(ri, ";
  s += BILGI_BAYRAKLARI;
  s += ");\n";
  s += RI_SATIRI;
  s += "\nEND;";
  return s;
}

void debug_senkronize_et(std::shared_ptr<Kanal> kanal, std::shared_ptr<DebugOturumu> o) {
  auto r = debug_sql_calistir(*o, o->dbg_oturumu, senkron_blogu(), debug_cikti_baglari(), 0);
  {
    std::lock_guard k(kanal->kilit);
    kanal->mesaj = std::move(r);
    kanal->kapandi = true;
  }
  o->uyari->uyandir();
}

struct HedefKosusu {
  std::string hedef_oturumu;
  std::string sarmal_blok;
  std::string blok;
  std::string dbg_oturumu;
  Saat::An baslangic;
  CagiriciPtr cagirici;
  std::shared_ptr<Kilitli<std::vector<std::string>>> cikti;
  std::shared_ptr<Kilitli<HedefSonucu>> hedef_sonucu;
  std::shared_ptr<Kilitli<DebugHali>> hal;
  std::shared_ptr<Uyari> uyari;
};

void debug_hedef_calistir(HedefKosusu h) {
  auto r = (*h.cagirici)("plsql", Json{{"ad", h.hedef_oturumu},
                                       {"sql", h.sarmal_blok},
                                       {"girdiler", Json{{"blok", h.blok}}},
                                       {"ciktilar", Json{{"sonuc", "metin"}}},
                                       {"zamanAsimiMs", 0}});
  if (r) {
    const Json s = r->is_object() && r->contains("ciktilar") && (*r)["ciktilar"].is_object() &&
                           (*r)["ciktilar"].contains("sonuc")
                       ? (*r)["ciktilar"]["sonuc"]
                       : Json(nullptr);
    debug_iz("hedef RPC döndü: Ok(" + s.dump() + ")");
  } else {
    debug_iz("hedef RPC döndü: Err(" + r.error().substr(0, 120) + ")");
  }
  if (auto c = (*h.cagirici)("ciktiOku", Json{{"ad", h.hedef_oturumu}})) {
    std::vector<std::string> satirlar;
    if (c->is_object() && c->contains("satirlar") && (*c)["satirlar"].is_array())
      for (const auto& s : (*c)["satirlar"]) satirlar.push_back(s.is_string() ? s.get<std::string>() : std::string());
    debug_iz("hedef çıktısı: " + std::to_string(satirlar.size()) + " satır");
    std::lock_guard k(h.cikti->kilit);
    h.cikti->deger = std::move(satirlar);
  }
  std::optional<std::string> hata_metni;
  if (!r) hata_metni = r.error();
  {
    std::lock_guard k(h.hedef_sonucu->kilit);
    h.hedef_sonucu->deger = std::move(r);
  }
  {
    std::lock_guard k(h.hal->kilit);
    h.hal->deger = Bitti{std::move(hata_metni), gecen_ms(h.baslangic)};
  }
  h.uyari->uyandir();
  (void)(*h.cagirici)("iptal", Json{{"ad", h.dbg_oturumu}});
}

}  // namespace

bool debug_iplikleri_bekle(milliseconds sure) {
  std::unique_lock k(canli().kilit);
  return canli().cv.wait_for(k, sure, [] { return canli().sayi == 0; });
}

std::string_view adim_bayraklari(std::string_view mod) {
  if (mod == "gir") return GIR_BAYRAKLARI;
  if (mod == "atla") return "SYS.DBMS_DEBUG.BREAK_NEXT_LINE";
  if (mod == "cik") return "SYS.DBMS_DEBUG.BREAK_ANY_RETURN";
  return "0";
}

std::int64_t etkin_zaman_asimi(std::optional<std::int64_t> sn) {
  if (!sn) return 60;
  return std::clamp<std::int64_t>(*sn, 5, 60);
}

std::string hazir_blok(std::string_view blok) {
  std::string_view b = metin_kirp(blok);
  while (!b.empty() && b.back() == '/') b.remove_suffix(1);
  b = metin_kirp(b);
  while (!b.empty() && b.back() == ';') b.remove_suffix(1);
  b = metin_kirp(b);
  return std::string(b) + ";";
}

Sonuc<void> blok_boyu_denetimi(std::string_view blok) {
  if (hazir_blok(blok).size() > BLOK_SINIRI) return hata(std::string(ceviri("debug.blok-cok-uzun", DIL_TURKCE)));
  return {};
}

Sonuc<void> blok_bind_denetimi(std::string_view blok) {
  const auto adlar = bind_adlari(hazir_blok(blok));
  if (adlar.empty()) return {};
  std::string liste;
  for (const auto& a : adlar) liste += (liste.empty() ? ":" : ", :") + a;
  return hata(ceviri_bicimle("debug.blok-bindli", {TamMetin{liste}}));
}

std::string sarmal_blok(std::string_view id) {
  return "DECLARE tsvdl_blok VARCHAR2(32767) := :blok;\nBEGIN /* tsvdl-debug " + std::string(id) +
         " */\n  SYS.DBMS_DEBUG.DEBUG_ON(TRUE, TRUE);\n  BEGIN\n    EXECUTE IMMEDIATE tsvdl_blok;\n  EXCEPTION WHEN "
         "OTHERS THEN\n    SYS.DBMS_DEBUG.DEBUG_OFF;\n    RAISE;\n  END;\n  SYS.DBMS_DEBUG.DEBUG_OFF;\n  :sonuc := "
         "'OK';\nEND;";
}

std::string baglan_blogu(std::string_view id, std::int64_t zaman_asimi_sn) {
  return "DECLARE t BINARY_INTEGER; BEGIN SYS.DBMS_DEBUG.ATTACH_SESSION(" + sql_literali(id) +
         "); t := SYS.DBMS_DEBUG.SET_TIMEOUT(" + std::to_string(zaman_asimi_sn < 6 ? 5 : zaman_asimi_sn) + "); END;";
}

// ---- steps ------------------------------------------------------------------------------------

Sonuc<DebugHali> debug_devam_et(DebugOturumu& o, std::string_view bayraklar) {
  const auto t0 = saat().simdi();
  DebugHali bulunan;
  {
    std::lock_guard k(o.hal->kilit);
    bulunan = o.hal->deger;
    o.hal->deger = Kosuyor{};
  }
  std::string bayrak(bayraklar);
  for (;;) {
    if (auto h = debug_durum_oku(o); std::holds_alternative<Bitti>(h)) return h;
    debug_iz("continue " + bayrak);
    auto r = debug_sql_calistir(o, o.dbg_oturumu, devam_blogu(bayrak), debug_cikti_baglari(), 0);
    if (!r) {
      // The debugger session is gone: the run has ended, with this error, unless it already had.
      std::lock_guard k(o.hal->kilit);
      if (std::holds_alternative<Bitti>(o.hal->deger)) return o.hal->deger;
      o.hal->deger = Bitti{r.error(), gecen_ms(o.baslangic)};
      return hata(std::move(r.error()));
    }
    const auto kod = alan_tamsayi_al(*r, "r");
    debug_iz("continue → " + r->dump());
    if (kod == KOD_ZAMAN_ASIMI) {
      if (o.durduruldu->load()) return DebugHali{Kosuyor{}};
      bayrak = "0";
      continue;
    }
    if (kod != 0) {
      // Nothing moved: the run stands where the step found it.
      hal_yaz(o, bulunan);
      return hata("CONTINUE " + std::to_string(kod));
    }
    const auto bitti = alan_tamsayi_al(*r, "bitti");
    auto konum = debug_dur_konumu_oku(*r);
    if (bitti != 0 || konum.sebep == SEBEP_CIKIS || konum.sebep == SEBEP_KNL_CIKIS) {
      std::lock_guard k(o.hal->kilit);
      if (!std::holds_alternative<Bitti>(o.hal->deger)) o.hal->deger = Bitti{std::nullopt, gecen_ms(o.baslangic)};
      return o.hal->deger;
    }
    if (konum.sebep == SEBEP_BREAKPOINT && konum.breakpoint) {
      std::string kosul;
      {
        std::lock_guard k(o.breakpointler.kilit);
        for (const auto& b : o.breakpointler.deger)
          if (b.no == konum.breakpoint) {
            kosul = b.kosul;
            break;
          }
      }
      if (!bos_metin_mi(kosul) && kosul_degerlendir(o, metin_kirp(kosul)) == KosulSonucu::Yanlis) {
        bayrak = "0";
        continue;
      }
    }
    konum.gecen_ms = gecen_ms(t0);
    DebugHali h = Durdu{std::move(konum)};
    hal_yaz(o, h);
    return h;
  }
}

Sonuc<DebugHali> debug_adim_at(DebugOturumu& o, std::string_view bayraklar) {
  auto r = debug_devam_et(o, bayraklar);
  if (!r) return r;
  auto* b = std::get_if<Bitti>(&*r);
  if (!b || b->hata) return r;
  const auto s = hedef_sonucunu_bekle(o, milliseconds(4000));
  if (s && !*s) b->hata = s->error();
  hal_yaz(o, *r);
  return r;
}

// ---- set-up -----------------------------------------------------------------------------------

Sonuc<std::shared_ptr<DebugOturumu>> debug_oturumu_kur(CagiriciPtr cagirici, std::string_view dbg,
                                                       std::string_view hedef, const BaslatIstegi& istek,
                                                       const std::vector<DerlemeBirimi>& onaylilar,
                                                       std::vector<DerlemeBirimi>& derlenenler) {
  auto o = std::make_shared<DebugOturumu>();
  o->dbg_oturumu = std::string(dbg);
  o->hedef_oturumu = std::string(hedef);
  o->baslangic = saat().simdi();
  o->cagirici = std::move(cagirici);
  const auto H = o->hedef_oturumu, D = o->dbg_oturumu;

  debug_iz("plsql_debug");
  if (auto r = debug_sql_calistir(*o, H,
                                  "BEGIN\n  EXECUTE IMMEDIATE 'ALTER SESSION SET PLSQL_DEBUG = TRUE';\n  EXECUTE "
                                  "IMMEDIATE 'ALTER SESSION SET PLSQL_OPTIMIZE_LEVEL = 1';\n  "
                                  "DBMS_SESSION.RESET_PACKAGE;\nEND;",
                                  Json::object(), 15000);
      !r)
    return hata(std::move(r.error()));
  debug_iz("initialize");
  auto ilk = debug_sql_calistir(*o, H, "BEGIN DBMS_OUTPUT.ENABLE(NULL); :id := SYS.DBMS_DEBUG.INITIALIZE; END;",
                                Json{{"id", "metin"}}, 30000);
  if (!ilk) return hata(std::move(ilk.error()));
  std::string id;
  if (ilk->is_object() && ilk->contains("id") && (*ilk)["id"].is_string())
    id = std::string(metin_kirp((*ilk)["id"].get<std::string>()));
  if (id.empty()) return hata(std::string(ceviri("debug.oturum-acilmadi", DIL_TURKCE)));

  if (!onaylilar.empty()) {
    (void)(*o->cagirici)("sorgula", Json{{"ad", H}, {"sql", "ALTER SESSION SET DDL_LOCK_TIMEOUT = 5"},
                                         {"degiskenler", Json::object()}, {"maxSatir", 1}});
    for (const auto& b : onaylilar) {
      auto ddl = debug_derleme_ddl(b, true, 1);
      if (!ddl) return hata(std::move(ddl.error()));
      debug_iz("hedefte debug derleme: " + *ddl);
      if (auto r = debug_derleme_hedefte(*o, H, *ddl, b.owner + "." + b.ad); !r) return hata(std::move(r.error()));
      if (std::ranges::find(derlenenler, b) == derlenenler.end()) derlenenler.push_back(b);
    }
    auto govdeliler = govdesi_derlenecekler(*o->cagirici, H, onaylilar);
    if (!govdeliler) return hata(std::move(govdeliler.error()));
    for (const auto& b : *govdeliler) {
      auto ddl = govde_derle_ddl(b);
      if (!ddl) return hata(std::move(ddl.error()));
      if (!*ddl) continue;
      debug_iz("spec sonrası gövde: " + **ddl);
      if (auto r = debug_derleme_hedefte(*o, H, **ddl, b.owner + "." + b.ad + " BODY"); !r)
        return hata(std::move(r.error()));
    }
  }

  debug_iz("attach " + id);
  if (auto r = debug_sql_calistir(*o, D, baglan_blogu(id, etkin_zaman_asimi(istek.zaman_asimi_sn)), Json::object(),
                                  30000);
      !r)
    return hata(std::move(r.error()));
  hal_yaz(*o, Kosuyor{});

  debug_iz("synchronize");
  auto kanal = std::make_shared<Kanal>();
  if (!iplik_baslat([kanal, o] { debug_senkronize_et(kanal, o); })) return hata("failed to spawn thread");

  if (auto r = blok_boyu_denetimi(istek.blok); !r) return hata(std::move(r.error()));
  const auto t_run = saat().simdi();
  HedefKosusu hk{H, sarmal_blok(id), hazir_blok(istek.blok), D, t_run, o->cagirici, o->cikti, o->hedef_sonucu,
                 o->hal, o->uyari};
  if (!iplik_baslat([hk = std::move(hk)]() mutable { debug_hedef_calistir(std::move(hk)); }))
    return hata("failed to spawn thread");

  // The first stop: the synchronising thread's answer, or the target's end when it came first.
  const auto kanal_dolu = [&] {
    std::lock_guard k(kanal->kilit);
    return kanal->kapandi;
  };
  Json yanit;
  for (;;) {
    bool dolu = false;
    {
      std::unique_lock k(o->uyari->kilit);
      dolu = saat().bekle(o->uyari->cv, k, milliseconds(150), [&] { return kanal_dolu() || hedef_bitti_mi(*o); });
    }
    if (!dolu) continue;
    std::optional<Sonuc<Json>> mesaj;
    {
      std::lock_guard k(kanal->kilit);
      if (kanal->kapandi) mesaj = kanal->mesaj;
    }
    // A SYNCHRONIZE broken by the target's own end counts as that end.
    if (mesaj && !*mesaj && hedef_bitti_mi(*o)) mesaj.reset();
    if (!mesaj) {
      // The target ended before it reached the debugger.
      debug_iz("hedef bitti, SYNCHRONIZE bekleme kesiliyor");
      (void)(*o->cagirici)("iptal", Json{{"ad", D}});
      (void)debug_sql_calistir(*o, D, AYRIL_BLOGU, Json::object(), 10000);
      const auto s = hedef_sonucu(*o);
      std::string ayrinti = s && !*s ? " · hedef hatası: " + s->error()
                                     : " · birim DEBUG bilgisiyle derlenmemiş ya da PLSQL_OPTIMIZE_LEVEL 1 değil" +
                                           debug_ayar_denetimi(*o, istek.breakpoints);
      return hata("hedef blok debugger'a ulaşmadan bitti" + ayrinti);
    }
    if (!*mesaj) return hata(std::move(mesaj->error()));
    yanit = std::move(**mesaj);
    debug_iz("synchronize → " + yanit.dump());
    break;
  }
  if (const auto r = alan_tamsayi_al(yanit, "r"); r != 0) {
    const auto s = hedef_sonucunu_bekle(*o, milliseconds(300));
    (void)debug_sql_calistir(*o, D, AYRIL_BLOGU, Json::object(), 10000);
    const std::string neden = r == KOD_ZAMAN_ASIMI ? "hedef debugger'a ulaşmadı — zaman aşımı" : "hata";
    const std::string ayrinti = !s    ? " · hedef hâlâ koşuyor/bekliyor"
                                : !*s ? " · hedef hatası: " + s->error()
                                      : " · hedef blok debugger'ı beklemeden bitti";
    return hata("SYNCHRONIZE " + std::to_string(r) + " (" + neden + ")" + ayrinti);
  }

  for (const auto& bp : istek.breakpoints) {
    debug_iz("breakpoint " + bp.ad + " " + std::to_string(bp.satir));
    auto r = debug_breakpoint_koy(*o, bp);
    debug_iz("breakpoint → " + (r ? "Ok(" + breakpoint_tani_metni(*r) + ")" : "Err(" + r.error() + ")"));
  }
  hal_yaz(*o, Durdu{debug_dur_konumu_oku(yanit)});

  for (int adim = 0; adim < 12; ++adim) {
    const auto h = debug_durum_oku(*o);
    const auto* d = std::get_if<Durdu>(&h);
    if (!d) break;
    std::string_view bayrak;
    if (d->konum.sebep == SEBEP_BASLIYOR) bayrak = istek.ilk_satirda_dur ? GIR_BAYRAKLARI : "0";
    else if (istek.ilk_satirda_dur) {
      if (d->konum.sebep == SEBEP_SATIR && d->konum.derinlik >= 2) break;
      bayrak = GIR_BAYRAKLARI;
    } else {
      if (d->konum.sebep == SEBEP_BREAKPOINT) break;
      bayrak = "0";
    }
    if (auto r = debug_adim_at(*o, bayrak); !r) return hata(std::move(r.error()));
  }
  {
    std::lock_guard k(o->hal->kilit);
    if (auto* d = std::get_if<Durdu>(&o->hal->deger)) d->konum.gecen_ms = gecen_ms(t_run);
  }
  if (std::holds_alternative<Bitti>(debug_durum_oku(*o))) {
    const auto s = hedef_sonucunu_bekle(*o, milliseconds(4000));
    if (s && !*s) {
      (void)debug_sql_calistir(*o, D, AYRIL_BLOGU, Json::object(), 10000);
      return hata(s->error());
    }
  }
  return o;
}

// ---- stops ------------------------------------------------------------------------------------

void debug_durdur_oturum(DebugOturumu& o) {
  o.durduruldu->store(true);
  bool durmustu = false;
  {
    std::lock_guard k(o.hal->kilit);
    durmustu = std::holds_alternative<Durdu>(o.hal->deger);
    if (!std::holds_alternative<Bitti>(o.hal->deger)) o.hal->deger = Bitti{"iptal", gecen_ms(o.baslangic)};
  }
  if (durmustu)
    (void)debug_sql_calistir(o, o.dbg_oturumu, devam_blogu("SYS.DBMS_DEBUG.ABORT_EXECUTION"), debug_cikti_baglari(),
                             5000);
  for (const auto& ad : {o.dbg_oturumu, o.hedef_oturumu}) {
    (void)(*o.cagirici)("iptal", Json{{"ad", ad}});
    (void)(*o.cagirici)("kapat", Json{{"ad", ad}});
  }
}

void debug_durdur(sidecar::SidecarDurum& sc, DebugDurum& d, std::string_view baglanti) {
  if (auto o = debug_oturumu_bul(d, baglanti)) {
    debug_durdur_oturum(**o);
    std::lock_guard k(d.kilit);
    const auto it = d.oturumlar.find(std::string(baglanti));
    if (it != d.oturumlar.end() && it->second == *o) d.oturumlar.erase(it);
    return;
  }
  {
    auto& i = debug_iptal_istekleri();
    std::lock_guard k(i.kilit);
    i.adlar.insert(std::string(baglanti));
  }
  const auto c = sidecar_cagirici_olustur(sc);
  for (const auto& ad : {dbg_adi(baglanti), hedef_adi(baglanti)}) {
    (void)(*c)("iptal", Json{{"ad", ad}});
    (void)(*c)("kapat", Json{{"ad", ad}});
  }
}

std::uint64_t debug_hepsini_durdur(DebugDurum& d) {
  std::vector<std::shared_ptr<DebugOturumu>> hepsi;
  {
    std::lock_guard k(d.kilit);
    for (auto& [ad, o] : d.oturumlar) hepsi.push_back(std::move(o));
    d.oturumlar.clear();
  }
  for (auto& o : hepsi) debug_durdur_oturum(*o);
  if (!hepsi.empty()) {
    const auto satir = "[debug] sayfa açılışı: " + std::to_string(hepsi.size()) + " sahipsiz debug oturumu durduruldu\n";
    std::fwrite(satir.data(), 1, satir.size(), stderr);
  }
  return hepsi.size();
}

// ---- the start --------------------------------------------------------------------------------

namespace {

bool iptal_istegini_al(std::string_view baglanti) {
  auto& i = debug_iptal_istekleri();
  std::lock_guard k(i.kilit);
  return i.adlar.erase(std::string(baglanti)) > 0;
}

Sonuc<std::shared_ptr<DebugOturumu>> debug_baslatmayi_yurut(const CagiriciPtr& cagirici, std::string_view dbg,
                                                            std::string_view hedef, const BaslatIstegi& istek,
                                                            const std::vector<DerlemeBirimi>& adaylar) {
  std::vector<DerlemeBirimi> onaylilar;
  for (const auto& b : adaylar)
    if (birim_listede_mi(istek.derleme_onayi, b)) onaylilar.push_back(b);
  std::vector<DerlemeBirimi> derlenenler;
  auto r = debug_oturumu_kur(cagirici, dbg, hedef, istek, onaylilar, derlenenler);
  if (r) return r;
  auto metin = std::move(r.error());
  if (metin.find("ulaşmadan bitti") != std::string::npos) {
    std::vector<DerlemeBirimi> kararsiz;
    for (const auto& b : adaylar)
      if (!derleme_karari_var_mi(istek.derleme_onayi, istek.derleme_red, b)) kararsiz.push_back(b);
    if (!kararsiz.empty()) metin = std::string(DERLEME_IMI) + birimler_json(kararsiz);
  }
  if (!derlenenler.empty()) metin += std::string(DERLENEN_IMI) + birimler_json(derlenenler);
  return hata(std::move(metin));
}

}  // namespace

Sonuc<DebugHali> debug_baslat_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sc, DebugDurum& d,
                                     std::string_view baglanti, BaslatIstegi istek) {
  // Refused before anything is analysed, opened or compiled.
  if (auto r = blok_boyu_denetimi(istek.blok); !r) return hata(std::move(r.error()));
  if (auto r = blok_bind_denetimi(istek.blok); !r) return hata(std::move(r.error()));
  const auto kilit = d.baglanti_kilidi(baglanti);
  std::lock_guard bk(*kilit);
  (void)iptal_istegini_al(baglanti);
  if (debug_kosusu_var_mi(d, baglanti)) return hata(std::string(ceviri("debug.suruyor", DIL_TURKCE)));
  const auto H = hedef_adi(baglanti), D = dbg_adi(baglanti);
  const auto t0 = std::chrono::steady_clock::now();
  const auto cagirici = sidecar_cagirici_olustur(sc);
  istek.zaman_asimi_sn = etkin_zaman_asimi(istek.zaman_asimi_sn);

  auto meta = debug_meta_oturumu(acici, sc, baglanti);
  if (!meta) return hata(std::move(meta.error()));
  auto adaylar = debug_hazirlik_analizi(*cagirici, *meta, istek);
  if (!adaylar) return hata(std::move(adaylar.error()));

  std::optional<Saat::An> hazirlik;
  {
    auto& h = debug_hazirliklari();
    std::lock_guard k(h.kilit);
    if (const auto it = h.girdiler.find(baglanti); it != h.girdiler.end()) {
      hazirlik = it->second;
      h.girdiler.erase(it);
    }
  }
  bool sicak = false;
  if (hazirlik &&
      std::chrono::duration_cast<std::chrono::seconds>(saat().simdi() - *hazirlik) <= std::chrono::seconds(599)) {
    if (const auto acik = acik_oturum_adlari(sc))
      sicak = std::ranges::find(*acik, H) != acik->end() && std::ranges::find(*acik, D) != acik->end();
  }
  debug_iz(std::string("yardımcı oturumlar ") + (sicak ? "ısınmış (form açılışında açıldı)" : "açılıyor"));
  if (!sicak) {
    if (auto r = debug_oturumlari_ac({H, D}, acici, sc, baglanti); !r) {
      (void)(*cagirici)("kapat", Json{{"ad", H}});
      (void)(*cagirici)("kapat", Json{{"ad", D}});
      return hata(std::move(r.error()));
    }
  }

  auto o = debug_baslatmayi_yurut(cagirici, D, H, istek, *adaylar);
  if (!o) {
    for (const auto& ad : {H, D}) {
      (void)(*cagirici)("iptal", Json{{"ad", ad}});
      (void)(*cagirici)("kapat", Json{{"ad", ad}});
    }
    if (iptal_istegini_al(baglanti)) return hata(std::string(ceviri("debug.baslatma-iptal", DIL_TURKCE)));
    return hata(std::move(o.error()));
  }
  if (iptal_istegini_al(baglanti)) {
    debug_durdur_oturum(**o);
    return hata(std::string(ceviri("debug.baslatma-iptal", DIL_TURKCE)));
  }
  olcum_yaz(acici.gunluk(), "debug_baslat",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(), baglanti);
  auto h = debug_durum_oku(**o);
  std::lock_guard k(d.kilit);
  d.oturumlar.insert_or_assign(std::string(baglanti), std::move(*o));
  return h;
}

Sonuc<DebugHali> debug_adim_gorevi(const oturum::OturumAcici& acici, DebugDurum& d, std::string_view baglanti,
                                   std::string_view mod) {
  auto o = debug_oturumu_bul(d, baglanti);
  if (!o) return hata(std::move(o.error()));
  // A finished run has no session left to step: its end is the answer.
  if (auto h = debug_durum_oku(**o); std::holds_alternative<Bitti>(h)) return h;
  const auto t0 = std::chrono::steady_clock::now();
  auto r = debug_adim_at(**o, adim_bayraklari(mod));
  if (!r) return r;
  olcum_yaz(acici.gunluk(), "debug_adim",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(), mod);
  if (std::holds_alternative<Bitti>(*r)) debug_ayril(**o);
  return r;
}

}  // namespace tessaravondel_lib::debug
