#include "hata_raporu/rapor_paketi.hpp"

#include <zlib.h>

#include <ctime>
#include <set>

#include <fmt/format.h>

#include "cekirdek/dosya_yaz.hpp"
#include "cekirdek/maskeleme.hpp"
#include "cekirdek/taban64.hpp"
#include "kabuk/dosya.hpp"

namespace tessaravondel_lib {

namespace {

std::string_view kirp(std::string_view s) {
  constexpr std::string_view B = " \t\n\r\f\v";
  const auto bas = s.find_first_not_of(B);
  if (bas == std::string_view::npos) return {};
  return s.substr(bas, s.find_last_not_of(B) - bas + 1);
}

std::tm yerel(std::chrono::system_clock::time_point an) {
  const std::time_t t = std::chrono::system_clock::to_time_t(an);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// Raw deflate at level 6 in one pass, the output sized by zlib's bound so nothing is copied.
Sonuc<std::string> sikistir(std::string_view veri) {
  z_stream z{};
  if (const int r = deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY); r != Z_OK)
    return hata(fmt::format("deflate: {}", z.msg ? z.msg : zError(r)));
  std::string cikti;
  cikti.resize(deflateBound(&z, static_cast<uLong>(veri.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(veri.data()));
  z.avail_in = static_cast<uInt>(veri.size());
  z.next_out = reinterpret_cast<Bytef*>(cikti.data());
  z.avail_out = static_cast<uInt>(cikti.size());
  const int r = deflate(&z, Z_FINISH);
  const std::string mesaj = z.msg ? z.msg : zError(r);
  const auto yazilan = z.total_out;
  deflateEnd(&z);
  if (r != Z_STREAM_END) return hata("deflate: " + mesaj);
  cikti.resize(yazilan);
  return cikti;
}

}  // namespace

Json hata_raporu_satirlari_yaz(const std::vector<Parca>& parcalar) {
  Json liste = Json::array();
  for (const auto& p : parcalar) {
    Json o = Json::object();
    o["ad"] = p.ad;
    o["boyut"] = p.boyut;
    liste.push_back(std::move(o));
  }
  return liste;
}

bool rapor_girdi_adi_guvenli(std::string_view ad) {
  if (ad.empty() || ad.size() > 0xFFFF) return false;
  std::size_t bas = 0;
  for (;;) {
    const auto son = ad.find('/', bas);
    const auto parca = ad.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas);
    if (parca.empty() || parca == "." || parca == "..") return false;
    for (const char c : parca) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7F || c == '\\' || c == ':') return false;
    }
    if (son == std::string_view::npos) return true;
    bas = son + 1;
  }
}

zip::DosZamani yerel_dos_zamani(std::chrono::system_clock::time_point an) {
  const std::tm t = yerel(an);
  return zip::dos_zamani(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

Sonuc<std::string> zip_arsivi_olustur(const std::vector<ArsivGirdisi>& girdiler, zip::DosZamani zaman) {
  if (girdiler.size() > 0xFFFF) return hata(std::string(RAPOR_ZIP_SINIRI));

  std::string arsiv, merkez;
  for (const auto& g : girdiler) {
    const auto crc = static_cast<std::uint32_t>(
        ::crc32_z(::crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(g.veri.data()), g.veri.size()));
    auto sikisik = sikistir(g.veri);
    if (!sikisik) return hata(std::move(sikisik.error()));
    if (arsiv.size() > 0xFFFFFFFFull || g.veri.size() > 0xFFFFFFFFull || sikisik->size() > 0xFFFFFFFFull)
      return hata(std::string(RAPOR_ZIP_SINIRI));
    const auto yer = static_cast<std::uint32_t>(arsiv.size());
    const auto sb = static_cast<std::uint32_t>(sikisik->size());
    const auto ab = static_cast<std::uint32_t>(g.veri.size());
    arsiv += zip::zip_yerel_basligi(g.ad, crc, sb, ab, zip::BAYRAK_UTF8_AD, zip::YONTEM_DEFLATE, zaman);
    arsiv += *sikisik;
    merkez += zip::zip_merkez_kaydi(g.ad, crc, sb, ab, yer, zip::BAYRAK_UTF8_AD, zip::YONTEM_DEFLATE, zaman);
  }
  if (arsiv.size() > 0xFFFFFFFFull || merkez.size() > 0xFFFFFFFFull) return hata(std::string(RAPOR_ZIP_SINIRI));
  const auto merkez_yeri = static_cast<std::uint32_t>(arsiv.size());
  arsiv += merkez;
  arsiv += zip::zip_son_kaydi(static_cast<std::uint16_t>(girdiler.size()), static_cast<std::uint32_t>(merkez.size()),
                              merkez_yeri);
  return arsiv;
}

Sonuc<std::string> rapor_paketi_olustur(const Form& form, const std::vector<Parca>& parcalar, zip::DosZamani zaman) {
  std::vector<ArsivGirdisi> girdiler;
  {
    // Each text is masked as a value, before it is written: masking the written JSON would let a
    // bare secret at the end of a value take the closing quote with it (token=x", becomes
    // token=***,), and the file would no longer be JSON.
    Json rapor = Json::object();
    rapor["aciklama"] = rapor_maskele(form.aciklama);
    rapor["adimlar"] = rapor_maskele(form.adimlar);
    rapor["baslik"] = rapor_maskele(form.baslik);
    rapor["beklenen"] = rapor_maskele(form.beklenen);
    rapor["e_posta"] = rapor_maskele(form.e_posta);
    rapor["gerceklesen"] = rapor_maskele(form.gerceklesen);
    rapor["onem"] = rapor_maskele(form.onem);
    Json satirlar = hata_raporu_satirlari_yaz(parcalar);
    for (auto& satir : satirlar)
      if (satir.is_object() && satir["ad"].is_string()) satir["ad"] = rapor_maskele(satir["ad"].get_ref<const std::string&>());
    rapor["parcalar"] = std::move(satirlar);
    std::string metin;
    JsonGuzelYazici y(metin);
    json_guzel_deger_yaz(y, rapor);
    girdiler.push_back({"rapor.json", std::move(metin)});
  }
  std::set<std::string_view> adlar{"rapor.json"};
  for (const auto& p : parcalar) {
    // An unsafe name is left out like an empty one: the part stays listed in rapor.json.
    if (!rapor_girdi_adi_guvenli(p.ad) || !adlar.insert(p.ad).second) continue;
    if (p.tur == "png") {
      auto bayt = taban64_coz_kati(kirp(p.icerik));
      if (!bayt) return hata(std::string(RAPOR_EK_BOZUK));
      girdiler.push_back({p.ad, std::move(*bayt)});
    } else {
      girdiler.push_back({p.ad, rapor_maskele(p.icerik)});
    }
  }
  return zip_arsivi_olustur(girdiler, zaman);
}

Sonuc<std::string> rapor_paketi_olustur(const Form& form, const std::vector<Parca>& parcalar,
                                        std::chrono::system_clock::time_point an) {
  return rapor_paketi_olustur(form, parcalar, yerel_dos_zamani(an));
}

std::string rapor_dosya_adi(std::chrono::system_clock::time_point an) {
  const std::tm t = yerel(an);
  return fmt::format("tessaravondel-hata-{:04}{:02}{:02}-{:02}{:02}.zip", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                     t.tm_hour, t.tm_min);
}

Sonuc<std::optional<std::string>> hata_raporu_kaydet(const cerceve::Uygulama& app, const Form& form,
                                                     const std::vector<Parca>& parcalar,
                                                     std::chrono::system_clock::time_point an) {
  auto paket = rapor_paketi_olustur(form, parcalar, an);
  if (!paket) return hata(std::move(paket.error()));
  cerceve::DiyalogAyarlari a;
  a.onerilen_ad = rapor_dosya_adi(an);
  a.filtreler.push_back({"ZIP", {"zip"}});
  const auto secim = app.platform().dosya_kaydet_diyalogu(a);
  if (!secim) return std::optional<std::string>{};
  if (auto r = dosya_yaz_atomik(*secim, *paket); !r) return hata(std::move(r.error()));
  return std::optional<std::string>{dosya::yol_metni(*secim)};
}

}  // namespace tessaravondel_lib
