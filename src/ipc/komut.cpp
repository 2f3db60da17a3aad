#include "ipc/komut.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>
#include <variant>

#include "cekirdek/json.hpp"
#include "cerceve/deneme.hpp"
#include "ipc/argumanlar.hpp"

namespace tessaravondel_lib::ipc {

namespace {

using cerceve::Cagri;
using cerceve::Yanitlayici;

template <class T>
struct secimli_mi : std::false_type {};
template <class T>
struct secimli_mi<std::optional<T>> : std::true_type {};

// Reads one argument and puts it at the end of the record: the value is built once, in the
// record's own element, and not moved again on its way to the body.
Sonuc<void> arg_oku(const ArgTanimi& a, std::string_view komut, const Yuk& yuk, Argumanlar& hedef) {
  const auto k = a.anahtar;
  // Each reader gives its value or the rejection text already in its final, wrapped form.
  const auto donustur = [&](auto&& sonuc) -> Sonuc<void> {
    if (!sonuc) return hata(std::move(sonuc.error()));
    using T = std::decay_t<decltype(*sonuc)>;
    if constexpr (secimli_mi<T>::value) {
      if (!sonuc->has_value()) hedef.yok_ekle(k);
      else hedef.ekle(k, std::move(**sonuc));
    } else {
      hedef.ekle(k, std::move(*sonuc));
    }
    return {};
  };
  switch (a.tur) {
    case ArgTuru::Metin: return donustur(komut_arg_zorunlu_metin(komut, k, yuk));
    case ArgTuru::SecimliMetin: return donustur(komut_arg_metin(komut, k, yuk));
    case ArgTuru::Bool: return donustur(komut_arg_zorunlu_bool(komut, k, yuk));
    case ArgTuru::SecimliBool: return donustur(komut_arg_bool(komut, k, yuk));
    case ArgTuru::I64: return donustur(komut_arg_zorunlu_i64(komut, k, yuk));
    case ArgTuru::SecimliI64: return donustur(komut_arg_i64(komut, k, yuk));
    case ArgTuru::U64: return donustur(komut_arg_zorunlu_u64(komut, k, yuk));
    case ArgTuru::SecimliU64: return donustur(komut_arg_u64(komut, k, yuk));
    case ArgTuru::Usize: {
      auto r = komut_arg_zorunlu_usize(komut, k, yuk);
      if (!r) return hata(std::move(r.error()));
      hedef.ekle(k, static_cast<std::uint64_t>(*r));
      return {};
    }
    case ArgTuru::SecimliUsize: {
      auto r = komut_arg_usize(komut, k, yuk);
      if (!r) return hata(std::move(r.error()));
      if (!*r) hedef.yok_ekle(k);
      else hedef.ekle(k, static_cast<std::uint64_t>(**r));
      return {};
    }
    case ArgTuru::F64: return donustur(komut_arg_f64(komut, k, yuk));
    case ArgTuru::Json: return donustur(komut_arg_zorunlu_json(komut, k, yuk));
    case ArgTuru::SecimliJson: return donustur(komut_arg_json(komut, k, yuk));
    case ArgTuru::MetinListesi: return donustur(komut_arg_zorunlu_metin_listesi(komut, k, yuk));
    case ArgTuru::SecimliMetinListesi: return donustur(komut_arg_metin_listesi(komut, k, yuk));
    case ArgTuru::JsonListesi: return donustur(komut_arg_json_listesi(komut, k, yuk));
    case ArgTuru::MetinHaritasi: return donustur(komut_arg_zorunlu_metin_haritasi(komut, k, yuk));
    case ArgTuru::SecimliMetinHaritasi: return donustur(komut_arg_metin_haritasi(komut, k, yuk));
    case ArgTuru::Kayit:
    case ArgTuru::KayitListesi:
      // A record whose reader this build does not have yet: no command with a body reads one,
      // so meeting it is a fault of the row, said plainly.
      if (!a.okuyucu) return hata("kayıt okuyucusu yok: " + std::string(a.kayit));
      return donustur(a.okuyucu(komut, k, yuk));
  }
  return hata("bilinmeyen argüman türü");
}

// The injected states, checked before the JSON arguments as the framework would.
Sonuc<void> enjekteleri_denetle(const KomutTanimi& t, const cerceve::Uygulama& app) {
  const auto yok = [&](std::string_view alan) {
    return hata("state not managed for field `" + std::string(alan) + "` on command `" + std::string(t.ad) +
                "`. You must call `.manage()` before using this command");
  };
  for (const auto& d : t.durumlar)
    if (!d.var_mi(app)) return yok(d.alan);
  return {};
}

// Fills the record the body will get, in the row's order; the first argument that fails gives
// the rejection text.
Sonuc<void> argumanlari_yerine_oku(const KomutTanimi& tanim, const cerceve::Uygulama& app, const Yuk& yuk,
                                   Argumanlar& a) {
  if (auto e = enjekteleri_denetle(tanim, app); !e) return e;
  a.ayir(tanim.argumanlar.size());
  for (const auto& at : tanim.argumanlar)
    if (auto d = arg_oku(at, tanim.ad, yuk, a); !d) return d;
  return {};
}

void govdeyi_calistir(KomutGovdesi govde, KomutBaglami& b, Yanitlayici& yanit) {
  b.yanit = &yanit;
  auto r = govde(b);
  if (r) yanit.basari(std::move(*r));
  else yanit.hata(r.error());
}

std::atomic<std::uint64_t> g_gorev_sayaci{0};

// A task's answer channel: a task that is dropped without having run (the pool shut down) is
// answered as cancelled, never left waiting.
struct GorevYaniti {
  GorevYaniti(Yanitlayici y, std::uint64_t n) : yanit(std::move(y)), no(n) {}
  GorevYaniti(const GorevYaniti&) = delete;
  GorevYaniti& operator=(const GorevYaniti&) = delete;
  Yanitlayici yanit;
  std::uint64_t no;
  ~GorevYaniti() {
    if (!yanit.yanitlandi()) yanit.hata(gorev_iptal_metni(no));
  }
};

void asenkron_baslat(const KomutTanimi& t, KomutGovdesi govde, Cagri& cagri) {
  const std::uint64_t no = ++g_gorev_sayaci;
  auto gy = std::make_shared<GorevYaniti>(std::move(cagri.yanit), no);
  auto app = cagri.uygulama;
  auto is = [&t, govde, gy, yuk = std::move(cagri.yuk), etiket = std::move(cagri.pencere_etiketi), app]() mutable {
    // Arguments are read inside the task, as the UI's contract says: nothing of the call is read
    // on the GUI thread.
    KomutBaglami b{std::move(app), std::move(etiket), {}};
    if (auto r = argumanlari_yerine_oku(t, b.app, yuk, b.arg); !r) return gy->yanit.hata(r.error());
    try {
      govdeyi_calistir(govde, b, gy->yanit);
    } catch (const std::exception& e) {
      gy->yanit.hata(gorev_panik_metni(gy->no, e.what()));
    } catch (...) {
      gy->yanit.hata(gorev_panik_metni(gy->no, std::nullopt));
    }
  };
  try {
    app.engelleyen_is(std::move(is));
  } catch (const std::system_error& e) {
    gy->yanit.hata(std::string("OS can't spawn worker thread: ") + e.what());
  }
}

// The end-to-end tests' hold on one command (TSVDL_DENEME_KOMUT_BEKLET).
void deneme_bekle(std::string_view komut) {
  static const auto b = cerceve::deneme_bekletmesi("TSVDL_DENEME_KOMUT_BEKLET");
  if (b && b->ad == komut) cerceve::deneme_fifosunu_bekle(b->fifo);
}

// A synchronous call: its place in the one serial order is taken now, on the thread that
// delivered it; the arguments are read and the body run when its turn comes. The job owns the
// answer channel: dropped unrun (the queue shut down), it answers that the command ended
// without an answer. It is built inside the job's own storage, taking the call's parts over
// directly, and holds the body's context itself, into which the arguments are read: every
// synchronous call pays for this, so nothing of it is copied or moved twice.
struct SiraliCagri {
  SiraliCagri(const KomutTanimi& tanim, Cagri& cagri)
      : t(&tanim),
        yanit(std::move(cagri.yanit)),
        yuk(std::move(cagri.yuk)),
        b{std::move(cagri.uygulama), std::move(cagri.pencere_etiketi), {}} {}

  void operator()() {
    try {
      if (auto r = argumanlari_yerine_oku(*t, b.app, yuk, b.arg); !r) return yanit.hata(r.error());
      deneme_bekle(t->ad);
      govdeyi_calistir(t->govde, b, yanit);
    } catch (const std::exception& e) {
      yanit.hata(e.what());
    } catch (...) {
      yanit.hata("komut beklenmeyen bir hatayla sonlandı");
    }
  }

  const KomutTanimi* t;
  Yanitlayici yanit;
  std::variant<Json, std::string> yuk;
  KomutBaglami b;
};

void sirali_baslat(const KomutTanimi& t, Cagri& cagri) {
  const bool arayuzde = t.yer == Yer::Arayuzde;
  // The platform stays alive through the handle the job now holds.
  cerceve::Platform& platform = cagri.uygulama.platform();
  platform.sirali_is(SiraliIs(std::in_place_type<SiraliCagri>, t, cagri), arayuzde);
}

}  // namespace

ArgDegeri& Argumanlar::bul(std::string_view anahtar) {
  for (auto& [k, d] : degerler_)
    if (k == anahtar) return d;
  cerceve::panik("komut argümanı tabloda yok: " + std::string(anahtar));
}

Sonuc<Argumanlar> argumanlari_oku(const KomutTanimi& tanim, const Cagri& cagri) {
  return argumanlari_oku(tanim, cagri.uygulama, cagri.yuk);
}

Sonuc<Argumanlar> argumanlari_oku(const KomutTanimi& tanim, const cerceve::Uygulama& app,
                                  const std::variant<Json, std::string>& yuk) {
  Argumanlar a;
  if (auto r = argumanlari_yerine_oku(tanim, app, yuk, a); !r) return hata(std::move(r.error()));
  return a;
}

bool komut_isle(Cagri& cagri, const KomutKumesi& komutlar) {
  const KomutTanimi* t = komutlar.bul(cagri.komut);
  if (!t || !t->govde) return false;
  if (t->kip == Kip::Asenkron || t->yer == Yer::Havuzda) asenkron_baslat(*t, t->govde, cagri);
  else sirali_baslat(*t, cagri);
  return true;
}

Sonuc<std::string> deger_json_metni(const Json& deger) {
  std::string s;
  s.reserve(128);
  json_deger_yaz(s, deger);
  return s;
}

Sonuc<std::string> yanit::dize(Sonuc<std::string> r) {
  if (!r) return r;
  std::string s;
  json_dize_yaz(s, *r);
  return s;
}

std::string gorev_panik_metni(std::uint64_t gorev_no, std::optional<std::string_view> mesaj) {
  std::string s = "task " + std::to_string(gorev_no) + " panicked";
  if (!mesaj) return s;
  // The message quoted as the reader's error texts quote a found string.
  s += " with message ";
  s += json_bulunan_dize(*mesaj).substr(std::string_view("string ").size());
  return s;
}

std::string gorev_iptal_metni(std::uint64_t gorev_no) { return "task " + std::to_string(gorev_no) + " was cancelled"; }

}  // namespace tessaravondel_lib::ipc
