#include "worksheet/worksheet.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>
#include <limits>

#include "cekirdek/json.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "derle/ws_derleme.hpp"
#include "kabuk/gunluk.hpp"
#include "oracle/baglantilar.hpp"
#include "oracle/gecis.hpp"
#include "oracle/oturum.hpp"
#include "oracle/surucu.hpp"
#include "worksheet/gecmis.hpp"
#include "worksheet/tehlike.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::worksheet {

namespace {

using Json = tessaravondel_lib::Json;
using Saat = std::chrono::steady_clock;

double gecen_ms(Saat::time_point bas) {
  return std::chrono::duration<double, std::milli>(Saat::now() - bas).count();
}

// Only queries are repeated after a reconnect: anything else may have changed data in the lost
// transaction, and running it again could do it twice.
bool tekrar_edilebilir_mi(std::string_view sql) {
  const auto bas = metin_kirp(sql).substr(0, 6);
  std::string kucuk;
  for (char c : bas) kucuk += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return kucuk.starts_with("select") || kucuk.starts_with("with");
}

// The error text up to the first message marker; an offset suffix stays.
std::string_view isaretten_once(std::string_view m) {
  const auto p = m.find(MESAJ_ISARETI);
  return p == std::string_view::npos ? m : m.substr(0, p);
}

double sure_oku(const Json& sonuc) {
  const auto& s = json_uye(sonuc, "sureMs");
  if (s.is_number_integer()) return static_cast<double>(s.get<std::int64_t>());
  if (s.is_number_unsigned()) {
    const auto u = s.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<double>(u);
  }
  return 0;
}

std::optional<std::chrono::milliseconds> akis_suresi() {
  const auto t = gecis::sorgu_zaman_asimi_ms();
  if (t == 0) return std::nullopt;
  return std::chrono::milliseconds(t + 30'000);
}

// The loss of a transaction that died with an earlier sidecar child, told to the first caller
// on that session: the new child has no such session, and a run or commit there must not look
// as if the work were still pending or saved.
Sonuc<void> kayip_islemi_bildir(sidecar::SidecarDurum& durum, std::string_view ad) {
  if (!sidecar::kayip_islemi_al(durum, ad)) return {};
  return hata(ceviri_bicimle("ws.kopma-geri-alindi", {TamMetin{ceviri_bicimle("ws.sidecar-oldu", {})}}) + std::string(KOPMA_ISARETI));
}

// Whether the session holds an open transaction now, as the sidecar sees it.
void islem_durumunu_guncelle(sidecar::SidecarDurum& durum, const std::string& ad) {
  auto r = sidecar::islemli_oturumlar(durum, {.onek = ad});
  if (!r) return;
  const auto& islemli = json_uye(r->sonuc, "islemli");
  const bool acik = islemli.is_array() && std::ranges::find(islemli, Json(ad)) != islemli.end();
  sidecar::islem_durumu_yaz(durum, ad, acik);
}

sidecar::Cagri<sidecar::SorguYaniti> akisli_sorgu(sidecar::SidecarDurum& durum, std::string_view oturum_adi,
                                                 std::string_view sql, const Json& degiskenler, std::int64_t ilk,
                                                 std::int64_t tampon) {
  return sidecar::sorgula_akisli(durum,
                                 {.ad = std::string(oturum_adi), .sql = std::string(sql), .degiskenler = degiskenler,
                                  .ilk = ilk, .tampon = tampon},
                                 akis_suresi());
}

// The lost-session message around the first line of a lost link's error text.
std::string kopma_mesaji(std::string_view metin) {
  auto satir = metin.substr(0, metin.find('\n'));
  if (satir.size() < metin.size() && satir.ends_with('\r')) satir.remove_suffix(1);
  return ceviri_bicimle("ws.kopma-geri-alindi", {TamMetin{satir}}) + std::string(KOPMA_ISARETI);
}

}  // namespace

bool uretim_baglantisi_mi(const baglantilar::BaglantiDeposu& depo, std::string_view baglanti) {
  // A definitions file that cannot be read says nothing about the connection: check as strictly
  // as for production rather than wave a DROP through.
  auto t = baglantilar::baglanti_tanimi_al(depo, baglanti);
  if (!t) return true;
  return *t && (*t)->tip == "prod";
}

std::string ws_oturum_adi(std::string_view baglanti, std::int64_t ws) {
  return std::string(baglanti) + "::ws" + std::to_string(ws);
}

Sonuc<Json> ws_akisli_sorgu(sidecar::SidecarDurum& durum, std::string_view oturum_adi, std::string_view sql,
                            const Json& degiskenler, std::int64_t ilk, std::int64_t tampon) {
  auto r = akisli_sorgu(durum, oturum_adi, sql, degiskenler, ilk, tampon);
  if (!r) return hata(r.error().ui_metni());
  return std::move(r->sonuc);
}

std::string ws_kopma_mesaji(const Hata& h) {
  const std::string metin = h.ui_metni();
  if (!sidecar::baglanti_koptu(h, sidecar::KopmaYeri::Worksheet)) return metin;
  return kopma_mesaji(metin);
}

Sonuc<std::optional<std::string>> ws_oturum_ac(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum,
                                               std::string_view baglanti, std::string_view oturum_adi, bool bildir) {
  const bool kayitli = oturum::oturum_kimligi_al(acici.kimlikler(), baglanti).has_value();
  if (!oturum::oturum_hazir_mi(kayitli, baglanti, oturum_adi)) {
    (void)sidecar::kapat(durum, {.ad = std::string(oturum_adi)});
    return hata(ceviri_bicimle("ws.baglanti-kapali", {baglanti}));
  }
  // The look-up and the opening are one step per session name: a second first run waits here and
  // then finds the session the first one opened.
  oturum::AcilisSirasi sira(durum, oturum_adi);
  auto d = sidecar::durum_sor(durum);
  if (!d) return hata(d.error().ui_metni());
  if (d->var_mi(oturum_adi)) return std::optional<std::string>{};
  const auto bas = Saat::now();
  auto r = oturum::oturum_hazirla(acici, durum, baglanti, oturum_adi, bildir);
  if (!r) return hata(r.error());
  (void)sidecar::cikti_ac(durum, {.ad = std::string(oturum_adi)});
  auto [tarih, zaman] = nls_bicimleri();
  (void)sidecar::nls_ayarla(durum, {.ad = std::string(oturum_adi), .tarih = std::move(tarih), .zaman = std::move(zaman)});
  olcum_yaz(acici.gunluk(), "ws_oturum_ac", gecen_ms(bas), oturum_adi);
  const auto& eski = json_uye(*r, "eskiOturum");
  if (eski.is_string()) return std::optional<std::string>(eski.get<std::string>());
  return std::optional<std::string>{};
}

Sonuc<Json> ws_calistir(const oturum::OturumAcici& acici, sidecar::SidecarDurum& durum, const WsCalistirIstegi& ist) {
  // 1. The back end's own guard for a call without the user's confirmation.
  if (!ist.onayli) {
    if (!tehlike::tehlike_sinifla(ist.sql, uretim_baglantisi_mi(acici.depo(), ist.baglanti)))
      return hata(ceviri_bicimle("ws.onaysiz-tehlikeli", {}));
  }
  const std::string ad = ws_oturum_adi(ist.baglanti, ist.ws);
  const std::int64_t ilk = ist.ilk.value_or(500);
  const std::int64_t tampon = ist.tampon.value_or(1000);

  // 2. The worksheet's session; a transaction that died with the sidecar is told first. The
  // cursor recorded for the previous run is no longer the session's last statement.
  if (auto k = kayip_islemi_bildir(durum, ad); !k) return hata(k.error());
  if (auto o = ws_oturum_ac(acici, durum, ist.baglanti, ad, true); !o) return hata(o.error());
  sidecar::son_imlec_yaz(durum, ad, std::nullopt);

  // 3-4. The statement, and one recovery from a lost connection.
  auto akis = akisli_sorgu(durum, ad, ist.sql, ist.degiskenler, ilk, tampon);
  const bool koptu = !akis && sidecar::baglanti_koptu(akis.error(), sidecar::KopmaYeri::Worksheet);
  Sonuc<Json> sonuc = akis ? Sonuc<Json>(std::move(akis->sonuc)) : hata(akis.error().ui_metni());
  if (koptu) {
    const std::string ilk_hata = sonuc.error();
    std::string eski_sid = "?";
    if (auto k = sidecar::kapat(durum, {.ad = ad, .kopuk = true}); k && k->sid) eski_sid = std::to_string(*k->sid);
    sidecar::islem_durumu_yaz(durum, ad, false);
    auto yeniden = ws_oturum_ac(acici, durum, ist.baglanti, ad, false);
    if (!yeniden) {
      sonuc = hata(ceviri_bicimle("ws.yeniden-baglanilamadi", {TamMetin{yeniden.error()}, TamMetin{ilk_hata}}) +
                   std::string(MESAJ_ISARETI));
    } else {
      const std::string eski_metin =
          yeniden->value_or(ceviri_bicimle("oturum.eski-belirsiz", {std::string_view(eski_sid)}));
      olcum_yaz(acici.gunluk(), "eski_oturum_temizlik", 0, ad + " " + eski_metin);
      olcum_yaz(acici.gunluk(), "ws_yeniden_baglan", 0, ad);
      if (tekrar_edilebilir_mi(ist.sql)) {
        sonuc = ws_akisli_sorgu(durum, ad, ist.sql, ist.degiskenler, ilk, tampon);
        if (sonuc && sonuc->is_object()) {
          (*sonuc)["yenidenBaglandi"] = true;
          (*sonuc)["eskiSid"] = eski_sid;
          (*sonuc)["eskiOturum"] = eski_metin;
        }
      } else {
        sonuc = hata(ceviri_bicimle("ws.tekrar-edilmedi", {TamMetin{ilk_hata}, TamMetin{eski_metin}}) +
                     std::string(MESAJ_ISARETI));
      }
    }
  }
  // 5. A failed run is recorded without the marker.
  if (!sonuc) {
    if (ist.gecmis) gecmis::gecmis_kaydet(acici.depo().dizin(), ist.baglanti, ist.sql, 0, isaretten_once(sonuc.error()));
    return hata(sonuc.error());
  }

  // 6. Stored code the database accepted only with compile errors: its errors and status.
  if (derle::derleme_uyarisi_mi(*sonuc)) (*sonuc)["derleme"] = derle::ws_derleme_sonucu(durum, ad, ist.sql);

  // 7-8. Whether the session now holds a transaction, and the statement's DBMS_OUTPUT, are asked
  // of the sidecar while this thread writes the log and the history row: the history's write to
  // disk would otherwise stand between the first page and the screen, one round trip after the
  // other. All of it is done before the answer. The output's read is a block of its own in the
  // session, so the statement's cursor is read first and kept for the runtime plan of the
  // worksheet's last statement.
  auto yandaki = std::async(std::launch::async, [&durum, &ad] {
    islem_durumunu_guncelle(durum, ad);
    auto c = sidecar::cikti_oku(durum, {.ad = ad, .imlec = true});
    sidecar::son_imlec_yaz(durum, ad, c ? c->imlec : std::nullopt);
    return c;
  });
  const double sure = sure_oku(*sonuc);
  olcum_yaz(acici.gunluk(), "ws_sorgu", sure, ad);
  if (ist.gecmis) gecmis::gecmis_ekle(acici.depo().dizin(), ist.baglanti, ist.sql, sure, "basarili", std::nullopt);
  if (auto c = yandaki.get(); c && sonuc->is_object()) (*sonuc)["cikti"] = std::move(c->satirlar);
  return sonuc;
}

Sonuc<Json> ws_devam(sidecar::SidecarDurum& durum, std::string_view baglanti, std::int64_t ws, std::int64_t adet) {
  auto r = sidecar::devam_oku(durum, {.ad = ws_oturum_adi(baglanti, ws), .adet = adet});
  if (!r) return hata(r.error().ui_metni());
  return std::move(r->sonuc);
}

Sonuc<std::string> ws_devam_metni(sidecar::SidecarDurum& durum, std::string_view baglanti, std::int64_t ws,
                                  std::int64_t adet) {
  auto r = sidecar::devam_oku_metni(durum, {.ad = ws_oturum_adi(baglanti, ws), .adet = adet});
  if (!r) return hata(r.error().ui_metni());
  return std::move(*r);
}

Sonuc<std::optional<std::string>> ws_devam_metni(sidecar::SidecarDurum& durum, std::string_view baglanti,
                                                 std::int64_t ws, std::int64_t adet, sidecar::MetinIletici ilet) {
  auto r = sidecar::devam_oku_metni(durum, {.ad = ws_oturum_adi(baglanti, ws), .adet = adet}, std::move(ilet));
  if (!r) return hata(r.error().ui_metni());
  return std::move(*r);
}

Sonuc<Json> ws_iptal(sidecar::SidecarDurum& durum, const Gunluk& gunluk, std::string_view baglanti, std::int64_t ws) {
  const std::string ad = ws_oturum_adi(baglanti, ws);
  const auto bas = Saat::now();
  auto r = sidecar::iptal(durum, {.ad = ad});
  if (!r) return hata(r.error().ui_metni());
  olcum_yaz(gunluk, "ws_iptal", gecen_ms(bas), ad + " " + json_uye(r->sonuc, "durum").dump());
  return std::move(r->sonuc);
}

namespace {

using IslemBitiren = sidecar::Cagri<void> (*)(sidecar::SidecarDurum&, const sidecar::OturumIstegi&);

Sonuc<void> islem_bitir(sidecar::SidecarDurum& durum, IslemBitiren bitir, std::string_view baglanti,
                        std::int64_t ws) {
  const std::string ad = ws_oturum_adi(baglanti, ws);
  if (auto k = kayip_islemi_bildir(durum, ad); !k) return k;
  auto r = bitir(durum, {.ad = ad});
  if (r) {
    sidecar::islem_durumu_yaz(durum, ad, false);
    return {};
  }
  if (sidecar::baglanti_koptu(r.error(), sidecar::KopmaYeri::Worksheet)) {
    (void)sidecar::kapat(durum, {.ad = ad, .kopuk = true});
    sidecar::islem_durumu_yaz(durum, ad, false);
  }
  return hata(ws_kopma_mesaji(r.error()));
}

}  // namespace

Sonuc<void> ws_commit(sidecar::SidecarDurum& durum, std::string_view baglanti, std::int64_t ws) {
  return islem_bitir(durum, sidecar::tamamla, baglanti, ws);
}

Sonuc<void> ws_rollback(sidecar::SidecarDurum& durum, std::string_view baglanti, std::int64_t ws) {
  return islem_bitir(durum, sidecar::gerial, baglanti, ws);
}

void ws_kapat(sidecar::SidecarDurum& durum, std::string_view baglanti, std::int64_t ws) {
  const std::string ad = ws_oturum_adi(baglanti, ws);
  (void)sidecar::kapat(durum, {.ad = ad});
  sidecar::islem_durumu_yaz(durum, ad, false);
  (void)sidecar::kayip_islemi_al(durum, ad);
}

Sonuc<Json> islemli_oturumlar(sidecar::SidecarDurum& durum, std::string_view onek) {
  auto r = sidecar::islemli_oturumlar(durum, {.onek = std::string(onek)});
  if (!r) return hata(r.error().ui_metni());
  if (!r->sonuc.is_object()) return std::move(r->sonuc);
  // Sessions whose transaction died with an earlier sidecar stay listed as lost until told.
  auto& kopuk = r->sonuc["kopuk"];
  if (!kopuk.is_array()) kopuk = Json::array();
  for (auto& ad : sidecar::kayip_islemler(durum, onek))
    if (std::ranges::find(kopuk, Json(ad)) == kopuk.end()) kopuk.push_back(std::move(ad));
  return std::move(r->sonuc);
}

}  // namespace tessaravondel_lib::worksheet
