#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::sidecar {

namespace {

Cagri<OlduguGibiYanit> oldugu_gibi(SidecarDurum& durum, std::string_view metod, Json params) {
  auto r = cagir(durum, metod, std::move(params));
  if (!r) return std::unexpected(std::move(r.error()));
  return OlduguGibiYanit{std::move(*r)};
}

Cagri<void> yanitsiz(SidecarDurum& durum, std::string_view metod, Json params) {
  auto r = cagir(durum, metod, std::move(params));
  if (!r) return std::unexpected(std::move(r.error()));
  return {};
}

const Json& bos_dizi() {
  static const Json bos = Json::array();
  return bos;
}

}  // namespace

Cagri<BaglanYaniti> baglan(SidecarDurum& durum, const BaglanIstegi& istek, const Gizli& sifre,
                           const Gizli* yeni_sifre) {
  Json p = json_degere(istek);
  p["sifre"] = sifre.ac();
  if (yeni_sifre) p["yeniSifre"] = yeni_sifre->ac();
  return oldugu_gibi(durum, "baglan", std::move(p));
}

Cagri<void> sifre_degistir(SidecarDurum& durum, const SifreDegistirIstegi& istek, const Gizli& sifre,
                           const Gizli& yeni_sifre) {
  Json p = json_degere(istek);
  p["sifre"] = sifre.ac();
  p["yeniSifre"] = yeni_sifre.ac();
  return yanitsiz(durum, "sifreDegistir", std::move(p));
}

bool DurumYaniti::var_mi(std::string_view ad) const { return std::ranges::find(baglantilar, ad) != baglantilar.end(); }

Cagri<DurumYaniti> durum_sor(SidecarDurum& durum) {
  auto r = cagir(durum, "durum", Json::object());
  if (!r) return std::unexpected(std::move(r.error()));
  DurumYaniti y;
  if (const auto& acik = json_uye(*r, "baglantilar"); acik.is_array())
    for (const auto& a : acik)
      if (a.is_string()) y.baglantilar.push_back(a.get<std::string>());
  return y;
}

const Json& SorguYaniti::satirlar() const {
  const auto& s = json_uye(sonuc, "satirlar");
  return s.is_array() ? s : bos_dizi();
}

Cagri<SorguYaniti> sorgula(SidecarDurum& durum, const SorgulaIstegi& istek,
                           std::optional<std::chrono::milliseconds> zaman_asimi) {
  auto r = cagir(durum, "sorgula", json_degere(istek), zaman_asimi);
  if (!r) return std::unexpected(std::move(r.error()));
  return SorguYaniti{std::move(*r)};
}

Cagri<SorguYaniti> sorgula_akisli(SidecarDurum& durum, const SorgulaAkisliIstegi& istek,
                                  std::optional<std::chrono::milliseconds> zaman_asimi) {
  auto r = cagir(durum, "sorgulaAkisli", json_degere(istek), zaman_asimi);
  if (!r) return std::unexpected(std::move(r.error()));
  return SorguYaniti{std::move(*r)};
}

Cagri<SorguYaniti> devam_oku(SidecarDurum& durum, const DevamOkuIstegi& istek) {
  auto r = cagir(durum, "devamOku", json_degere(istek));
  if (!r) return std::unexpected(std::move(r.error()));
  return SorguYaniti{std::move(*r)};
}

Cagri<std::string> devam_oku_metni(SidecarDurum& durum, const DevamOkuIstegi& istek) {
  return cagir_metin(durum, "devamOku", json_degere(istek));
}

Cagri<std::optional<std::string>> devam_oku_metni(SidecarDurum& durum, const DevamOkuIstegi& istek, MetinIletici ilet) {
  return cagir_metin(durum, "devamOku", json_degere(istek), std::move(ilet));
}

Cagri<IptalYaniti> iptal(SidecarDurum& durum, const OturumIstegi& istek) {
  return oldugu_gibi(durum, "iptal", json_degere(istek));
}

Cagri<void> tamamla(SidecarDurum& durum, const OturumIstegi& istek) {
  return yanitsiz(durum, "tamamla", json_degere(istek));
}

Cagri<void> gerial(SidecarDurum& durum, const OturumIstegi& istek) {
  return yanitsiz(durum, "gerial", json_degere(istek));
}

Cagri<void> cikti_ac(SidecarDurum& durum, const OturumIstegi& istek) {
  return yanitsiz(durum, "ciktiAc", json_degere(istek));
}

Cagri<void> nls_ayarla(SidecarDurum& durum, const NlsAyarlaIstegi& istek) {
  return yanitsiz(durum, "nlsAyarla", json_degere(istek));
}

Cagri<OnlineIndeksIziYaniti> online_indeks_izi(SidecarDurum& durum, const OnlineIndeksIziIstegi& istek) {
  auto r = cagir(durum, "onlineIndeksIzi", json_degere(istek));
  if (!r) return std::unexpected(std::move(r.error()));
  // Members of another type than the one expected count as not sent.
  OnlineIndeksIziYaniti y;
  if (const auto& v = json_uye(*r, "var"); v.is_boolean()) y.var = v.get<bool>();
  if (const auto& o = json_uye(*r, "owner"); o.is_string()) y.owner = o.get<std::string>();
  if (const auto& b = json_uye(*r, "onlineBayrak"); b.is_boolean()) y.online_bayrak = b.get<bool>();
  return y;
}

Cagri<IslemliOturumlarYaniti> islemli_oturumlar(SidecarDurum& durum, const IslemliOturumlarIstegi& istek) {
  return oldugu_gibi(durum, "islemliOturumlar", json_degere(istek));
}

Cagri<TopluEkleYaniti> toplu_ekle(SidecarDurum& durum, const TopluEkleIstegi& istek) {
  return oldugu_gibi(durum, "topluEkle", json_degere(istek));
}

Cagri<KapatYaniti> kapat(SidecarDurum& durum, const KapatIstegi& istek) {
  auto r = cagir(durum, "kapat", json_degere(istek));
  if (!r) return std::unexpected(std::move(r.error()));
  // Only a positive integer is a SID; anything else the sidecar sent there means none known.
  return KapatYaniti{json_pozitif_tamsayi(json_uye(*r, "sid"))};
}

Cagri<void> akis_kapat(SidecarDurum& durum, const AkisKapatIstegi& istek) {
  return yanitsiz(durum, "akisKapat", json_degere(istek));
}

Cagri<void> kapat_aile(SidecarDurum& durum, const KapatAileIstegi& istek) {
  return yanitsiz(durum, "kapatAile", json_degere(istek));
}

Cagri<CiktiOkuYaniti> cikti_oku(SidecarDurum& durum, const CiktiOkuIstegi& istek) {
  auto r = cagir(durum, "ciktiOku", json_degere(istek));
  if (!r) return std::unexpected(std::move(r.error()));
  CiktiOkuYaniti y{json_uye(*r, "satirlar"), std::nullopt};
  if (const Json& i = json_uye(*r, "imlec"); i.is_object()) {
    const Json& id = json_uye(i, "sqlId");
    const Json& cocuk = json_uye(i, "cocuk");
    if (id.is_string() && !id.get_ref<const std::string&>().empty())
      y.imlec = Imlec{id.get<std::string>(),
                      cocuk.is_number_integer() && cocuk.get<std::int64_t>() >= 0
                          ? std::optional<std::int64_t>(cocuk.get<std::int64_t>())
                          : std::nullopt};
  }
  return y;
}

Cagri<PlsqlYaniti> plsql(SidecarDurum& durum, const PlsqlIstegi& istek,
                         std::optional<std::chrono::milliseconds> zaman_asimi) {
  auto r = cagir(durum, "plsql", json_degere(istek), zaman_asimi);
  if (!r) return std::unexpected(std::move(r.error()));
  return PlsqlYaniti{r->is_object() && r->contains("ciktilar") ? (*r)["ciktilar"] : Json(nullptr)};
}

}  // namespace tessaravondel_lib::sidecar
