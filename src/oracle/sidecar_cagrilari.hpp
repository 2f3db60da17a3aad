#pragma once
// Typed calls of the sidecar: one function per method, its request and its reply as records
// (kayit.hpp gives their JSON forms), instead of JSON built by hand and reply members read by
// name where the call is made. A failed call gives the failure as a value (Hata: the kind the
// sidecar named, its text, its offset); .ui_metni() is the text sidecar_cagir would have given.
// Replies that travel on to the page as they came (row pages, the connect reply) are kept whole
// as Json, not converted cell by cell.
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cekirdek/gizli.hpp"
#include "cekirdek/hata.hpp"
#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::sidecar {

template <class T>
using Cagri = std::expected<T, Hata>;

// Requests that name only the session: iptal, tamamla, gerial, ciktiAc.
struct OturumIstegi {
  std::string ad;
};
constexpr auto kayit_tanimi(std::type_identity<OturumIstegi>) {
  return kayit<OturumIstegi>("OturumIstegi", alan("ad", &OturumIstegi::ad));
}

// ciktiOku: with imlec, the reply also names the cursor of the statement the session ran last,
// read before the output's own block takes its place. Left out, the sidecar asks nothing more.
struct CiktiOkuIstegi {
  std::string ad;
  std::optional<bool> imlec{};
};
constexpr auto kayit_tanimi(std::type_identity<CiktiOkuIstegi>) {
  return kayit<CiktiOkuIstegi>("CiktiOkuIstegi", alan("ad", &CiktiOkuIstegi::ad),
                               alan("imlec", &CiktiOkuIstegi::imlec).yoksa_yazilmaz());
}

// A reply passed on as it came.
struct OlduguGibiYanit {
  Json sonuc;
};

// baglan: logs a session on. The passwords are not members of the record: they are put into the
// request only as it is sent, so no copy of them outlives the call.
struct BaglanIstegi {
  std::string ad;
  std::string kullanici;
  std::string baglanti_dizesi;
  std::string rol;
};
constexpr auto kayit_tanimi(std::type_identity<BaglanIstegi>) {
  using K = BaglanIstegi;
  return kayit<K>("BaglanIstegi", alan("ad", &K::ad), alan("kullanici", &K::kullanici),
                  alan("baglantiDizesi", &K::baglanti_dizesi), alan("rol", &K::rol));
}
using BaglanYaniti = OlduguGibiYanit;  // db, uyari, eskiOturum: the page gets it
Cagri<BaglanYaniti> baglan(SidecarDurum& durum, const BaglanIstegi& istek, const Gizli& sifre,
                           const Gizli* yeni_sifre);

// sifreDegistir: changes an account's password without keeping a session.
struct SifreDegistirIstegi {
  std::string kullanici;
  std::string baglanti_dizesi;
};
constexpr auto kayit_tanimi(std::type_identity<SifreDegistirIstegi>) {
  using K = SifreDegistirIstegi;
  return kayit<K>("SifreDegistirIstegi", alan("kullanici", &K::kullanici),
                  alan("baglantiDizesi", &K::baglanti_dizesi));
}
Cagri<void> sifre_degistir(SidecarDurum& durum, const SifreDegistirIstegi& istek, const Gizli& sifre,
                           const Gizli& yeni_sifre);

// durum: the names of the sessions the sidecar holds. A reply without a list of them, or
// entries that are not names, hold none.
struct DurumYaniti {
  std::vector<std::string> baglantilar;
  bool var_mi(std::string_view ad) const;
};
Cagri<DurumYaniti> durum_sor(SidecarDurum& durum);

// sorgula: one statement, all rows up to maxSatir at once.
struct SorgulaIstegi {
  std::string ad;
  std::string sql;
  std::optional<Json> degiskenler{};
  std::optional<std::int64_t> max_satir{};
  std::optional<std::int64_t> tampon{};
  std::optional<std::int64_t> zaman_asimi_ms{};  // the statement's own time-out inside the sidecar
};
constexpr auto kayit_tanimi(std::type_identity<SorgulaIstegi>) {
  using K = SorgulaIstegi;
  return kayit<K>("SorgulaIstegi", alan("ad", &K::ad), alan("sql", &K::sql),
                  alan("degiskenler", &K::degiskenler).yoksa_yazilmaz(),
                  alan("maxSatir", &K::max_satir).yoksa_yazilmaz(), alan("tampon", &K::tampon).yoksa_yazilmaz(),
                  alan("zamanAsimiMs", &K::zaman_asimi_ms).yoksa_yazilmaz());
}
// satirlar, kolonlar, etkilenen, ...: rows go on to the page as they came.
struct SorguYaniti {
  Json sonuc;
  // The row list; an empty list when the reply holds none.
  const Json& satirlar() const;
};
Cagri<SorguYaniti> sorgula(SidecarDurum& durum, const SorgulaIstegi& istek,
                           std::optional<std::chrono::milliseconds> zaman_asimi = VARSAYILAN_SURE);

// sorgulaAkisli: a statement whose first rows come now and the rest through devamOku.
struct SorgulaAkisliIstegi {
  std::string ad;
  std::string sql;
  Json degiskenler;
  std::int64_t ilk = 0;
  std::int64_t tampon = 0;
};
constexpr auto kayit_tanimi(std::type_identity<SorgulaAkisliIstegi>) {
  using K = SorgulaAkisliIstegi;
  return kayit<K>("SorgulaAkisliIstegi", alan("ad", &K::ad), alan("sql", &K::sql),
                  alan("degiskenler", &K::degiskenler), alan("ilk", &K::ilk), alan("tampon", &K::tampon));
}
Cagri<SorguYaniti> sorgula_akisli(SidecarDurum& durum, const SorgulaAkisliIstegi& istek,
                                  std::optional<std::chrono::milliseconds> zaman_asimi);

// devamOku: the next rows of the session's open result.
struct DevamOkuIstegi {
  std::string ad;
  std::int64_t adet = 0;
};
constexpr auto kayit_tanimi(std::type_identity<DevamOkuIstegi>) {
  using K = DevamOkuIstegi;
  return kayit<K>("DevamOkuIstegi", alan("ad", &K::ad), alan("adet", &K::adet));
}
Cagri<SorguYaniti> devam_oku(SidecarDurum& durum, const DevamOkuIstegi& istek);
// The same page as the JSON text the sidecar wrote, for the page: rows pass through unread.
Cagri<std::string> devam_oku_metni(SidecarDurum& durum, const DevamOkuIstegi& istek);
// The same, the page handed to `ilet` on the thread that reads the sidecar as soon as it is read,
// and none returned then (cagir_metin with `ilet`).
Cagri<std::optional<std::string>> devam_oku_metni(SidecarDurum& durum, const DevamOkuIstegi& istek, MetinIletici ilet);

// akisKapat: closes the session's open result (`akis` names an extra stream of the session; none:
// its main one) and leaves the session open. The reply holds nothing.
struct AkisKapatIstegi {
  std::string ad;
  std::optional<std::string> akis;
};
constexpr auto kayit_tanimi(std::type_identity<AkisKapatIstegi>) {
  using K = AkisKapatIstegi;
  return kayit<K>("AkisKapatIstegi", alan("ad", &K::ad), alan("akis", &K::akis));
}
Cagri<void> akis_kapat(SidecarDurum& durum, const AkisKapatIstegi& istek);

// iptal: breaks the running call of the session; the reply (its `durum`) goes to the page.
using IptalYaniti = OlduguGibiYanit;
Cagri<IptalYaniti> iptal(SidecarDurum& durum, const OturumIstegi& istek);
// tamamla / gerial: commit and rollback of the session's transaction.
Cagri<void> tamamla(SidecarDurum& durum, const OturumIstegi& istek);
Cagri<void> gerial(SidecarDurum& durum, const OturumIstegi& istek);
// ciktiAc: the sidecar collects the session's DBMS_OUTPUT from now on.
Cagri<void> cikti_ac(SidecarDurum& durum, const OturumIstegi& istek);

// nlsAyarla: the session's date and timestamp formats.
struct NlsAyarlaIstegi {
  std::string ad;
  std::string tarih;
  std::string zaman;
};
constexpr auto kayit_tanimi(std::type_identity<NlsAyarlaIstegi>) {
  using K = NlsAyarlaIstegi;
  return kayit<K>("NlsAyarlaIstegi", alan("ad", &K::ad), alan("tarih", &K::tarih), alan("zaman", &K::zaman));
}
Cagri<void> nls_ayarla(SidecarDurum& durum, const NlsAyarlaIstegi& istek);

// onlineIndeksIzi: what the server shows of an ONLINE index build; owner is null when the
// statement named none.
struct OnlineIndeksIziIstegi {
  std::string ad;
  std::optional<std::string> owner;
  std::string indeks;
};
constexpr auto kayit_tanimi(std::type_identity<OnlineIndeksIziIstegi>) {
  using K = OnlineIndeksIziIstegi;
  return kayit<K>("OnlineIndeksIziIstegi", alan("ad", &K::ad), alan("owner", &K::owner), alan("indeks", &K::indeks));
}
struct OnlineIndeksIziYaniti {
  bool var = false;                     // a trace of that index was found
  std::optional<std::string> owner;     // the owner the server found
  std::optional<bool> online_bayrak;    // whether the server marks the build ONLINE, when it says
};
Cagri<OnlineIndeksIziYaniti> online_indeks_izi(SidecarDurum& durum, const OnlineIndeksIziIstegi& istek);

// islemliOturumlar: the sessions whose names start with onek and hold an open transaction
// (islemli), and those whose link was lost with one open (kopuk); the page gets the reply.
struct IslemliOturumlarIstegi {
  std::string onek;
};
constexpr auto kayit_tanimi(std::type_identity<IslemliOturumlarIstegi>) {
  return kayit<IslemliOturumlarIstegi>("IslemliOturumlarIstegi", alan("onek", &IslemliOturumlarIstegi::onek));
}
using IslemliOturumlarYaniti = OlduguGibiYanit;
Cagri<IslemliOturumlarYaniti> islemli_oturumlar(SidecarDurum& durum, const IslemliOturumlarIstegi& istek);

// topluEkle: one INSERT run for every row; the reply goes to the page.
struct TopluEkleIstegi {
  std::string ad;
  std::string sql;
  Json satirlar;
};
constexpr auto kayit_tanimi(std::type_identity<TopluEkleIstegi>) {
  using K = TopluEkleIstegi;
  return kayit<K>("TopluEkleIstegi", alan("ad", &K::ad), alan("sql", &K::sql), alan("satirlar", &K::satirlar));
}
using TopluEkleYaniti = OlduguGibiYanit;
Cagri<TopluEkleYaniti> toplu_ekle(SidecarDurum& durum, const TopluEkleIstegi& istek);

// kapat: closes one session. kopuk says the link under it is known to be lost: the sidecar then
// does not wait for the server, and keeps the session's identity to report it as abandoned.
struct KapatIstegi {
  std::string ad;
  std::optional<bool> kopuk{};
};
constexpr auto kayit_tanimi(std::type_identity<KapatIstegi>) {
  using K = KapatIstegi;
  return kayit<K>("KapatIstegi", alan("ad", &K::ad), alan("kopuk", &K::kopuk).yoksa_yazilmaz());
}
struct KapatYaniti {
  std::optional<std::uint64_t> sid;  // the closed session's SID, when the sidecar knew one
};
Cagri<KapatYaniti> kapat(SidecarDurum& durum, const KapatIstegi& istek);

// kapatAile: closes every session of a connection (the name and "name::..."), but those whose
// suffix begins with one of haric.
struct KapatAileIstegi {
  std::string ad;
  std::vector<std::string> haric;
};
constexpr auto kayit_tanimi(std::type_identity<KapatAileIstegi>) {
  using K = KapatAileIstegi;
  return kayit<K>("KapatAileIstegi", alan("ad", &K::ad), alan("haric", &K::haric));
}
Cagri<void> kapat_aile(SidecarDurum& durum, const KapatAileIstegi& istek);

// plsql: one PL/SQL block with named in-binds and out-binds (bind name to "sayi" or "metin");
// zamanAsimiMs is the statement's own limit inside the sidecar, 0 for none.
struct PlsqlIstegi {
  std::string ad;
  std::string sql;
  Json girdiler = Json::object();
  Json ciktilar = Json::object();
  std::int64_t zaman_asimi_ms = 0;
};
constexpr auto kayit_tanimi(std::type_identity<PlsqlIstegi>) {
  using K = PlsqlIstegi;
  return kayit<K>("PlsqlIstegi", alan("ad", &K::ad), alan("sql", &K::sql), alan("girdiler", &K::girdiler),
                  alan("ciktilar", &K::ciktilar), alan("zamanAsimiMs", &K::zaman_asimi_ms));
}
struct PlsqlYaniti {
  Json ciktilar;  // the out-binds by name; null when the reply held none
};
Cagri<PlsqlYaniti> plsql(SidecarDurum& durum, const PlsqlIstegi& istek,
                         std::optional<std::chrono::milliseconds> zaman_asimi = VARSAYILAN_SURE);

// ciktiOku: the DBMS_OUTPUT lines a session's last statement left.
struct CiktiOkuYaniti {
  Json satirlar;  // as the sidecar sent them (null when it sent none)
  // The last statement's cursor: none when not asked for, when the session may not read
  // V$SESSION, or when the view names none.
  std::optional<Imlec> imlec;
};
Cagri<CiktiOkuYaniti> cikti_oku(SidecarDurum& durum, const CiktiOkuIstegi& istek);

}  // namespace tessaravondel_lib::sidecar
