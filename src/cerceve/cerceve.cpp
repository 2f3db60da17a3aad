#include "cerceve/cerceve.hpp"

#include "cekirdek/mesajlar.hpp"
#include "cekirdek/hata_metni.hpp"
#include "cekirdek/metin.hpp"

#include "cekirdek/json.hpp"
#include "cerceve/deneme.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tessaravondel_lib::cerceve {

void panik(std::string_view mesaj) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(mesaj.size()), mesaj.data());
  std::fflush(stderr);
  std::_Exit(101);
}

std::string alinti(std::string_view metin) { return alintila(metin); }

bool pencere_yetkili_mi(const UygulamaYapilandirma& y, std::string_view etiket) {
  for (std::string_view desen : y.yetkili_pencereler) {
    if (!desen.empty() && desen.back() == '*') {
      desen.remove_suffix(1);
      if (etiket.starts_with(desen)) return true;
    } else if (desen == etiket) {
      return true;
    }
  }
  return false;
}

std::string_view hizmet_adi(const Hizmet& h) {
  struct Ad {
    std::string_view operator()(const TekOrnekHizmeti&) const { return "tek-ornek"; }
    std::string_view operator()(const AciciHizmeti&) const { return "acici"; }
    std::string_view operator()(const DiyalogHizmeti&) const { return "diyalog"; }
    std::string_view operator()(const GuncelleyiciHizmeti&) const { return "guncelleyici"; }
    std::string_view operator()(const SurecHizmeti&) const { return "surec"; }
  };
  return std::visit(Ad{}, h);
}

struct Yanitlayici::Durum {
  Gonderici gonder;
  std::atomic<bool> yanitlandi{false};

  void yanitla(bool basarili, std::string&& govde) {
    bool beklenen = false;
    if (!yanitlandi.compare_exchange_strong(beklenen, true)) return;
    if (gonder) gonder(basarili, std::move(govde));
  }
  ~Durum() {
    if (!yanitlandi.load() && gonder) yanitla(false, Json(std::string(YANITSIZ)).dump());
  }
};

Yanitlayici::Yanitlayici(Gonderici g) : d_(std::make_shared<Durum>()) { d_->gonder = std::move(g); }

Yanitlayici::~Yanitlayici() = default;

void Yanitlayici::basari(std::string govde_json) {
  if (d_) d_->yanitla(true, std::move(govde_json));
}

void Yanitlayici::basari_json(const Json& deger) { basari(deger.dump()); }

void Yanitlayici::hata(std::string_view metin) {
  // Every failure leaves through here, so this is where an input some path repeated whole is
  // quoted short. Error texts may hold bytes that are not UTF-8 (a file name, a driver message);
  // they are replaced rather than letting the writer throw.
  if (d_) d_->yanitla(false, Json(hata_metnini_kisalt(metin)).dump(-1, ' ', false, Json::error_handler_t::replace));
}

void komut_cagir(const KomutIsleyici& isleyici, const Uygulama& app, std::string pencere_etiketi,
                 std::string komut, std::string_view arguman_json, Yanitlayici yanit) {
  // The system's own reader: its number classes and error texts are the ones the forms expect.
  Json arguman = Json::object();
  if (!arguman_json.empty()) {
    auto r = json_deger_oku(arguman_json);
    if (!r) return yanit.hata("invalid IPC payload: " + r.error());
    // A command's arguments are an object; anything else would run the command as if it had
    // been given none (an argument-less command would then open its dialog).
    if (!r->is_object()) return yanit.hata("invalid IPC payload: the arguments must be a JSON object");
    arguman = std::move(*r);
  }
  Cagri cagri{komut, std::move(arguman), std::move(pencere_etiketi), app, std::move(yanit)};
  try {
    if (!isleyici || !isleyici(cagri)) cagri.yanit.hata("Command " + alinti(komut) + " not found");
  } catch (const std::exception& e) {
    cagri.yanit.hata(e.what());
  } catch (...) {
    cagri.yanit.hata(ceviri_bicimle("kopru.komut-coktu", {}));
  }
}

std::optional<DenemeBekletmesi> deneme_bekletmesi(const char* ortam_degiskeni) {
  const char* d = std::getenv(ortam_degiskeni);
  if (!d) return std::nullopt;
  const std::string_view v(d);
  const auto i = v.find(':');
  if (i == std::string_view::npos || i == 0 || i + 1 == v.size()) return std::nullopt;
  return DenemeBekletmesi{std::string(v.substr(0, i)), std::string(v.substr(i + 1))};
}

void deneme_fifosunu_bekle(const std::string& fifo) {
  if (std::FILE* f = std::fopen(fifo.c_str(), "rb")) {
    (void)std::fgetc(f);
    std::fclose(f);
  }
}

bool Yanitlayici::yanitlandi() const { return d_ && d_->yanitlandi.load(); }

}  // namespace tessaravondel_lib::cerceve
