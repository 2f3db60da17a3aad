#pragma once
// Typed calls of the sidecar: one function per method, its request and its reply as records
// (kayit.hpp gives their JSON forms), instead of JSON built by hand and reply members read by
// name where the call is made. A failed call gives the sidecar's error text as sidecar_cagir does.
#include <optional>
#include <string>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/kayit.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::sidecar {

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
Sonuc<KapatYaniti> kapat(SidecarDurum& durum, const KapatIstegi& istek);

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
Sonuc<void> kapat_aile(SidecarDurum& durum, const KapatAileIstegi& istek);

// ciktiOku: the DBMS_OUTPUT lines a session's last statement left.
struct CiktiOkuIstegi {
  std::string ad;
};
constexpr auto kayit_tanimi(std::type_identity<CiktiOkuIstegi>) {
  return kayit<CiktiOkuIstegi>("CiktiOkuIstegi", alan("ad", &CiktiOkuIstegi::ad));
}
struct CiktiOkuYaniti {
  Json satirlar;  // as the sidecar sent them (null when it sent none)
};
Sonuc<CiktiOkuYaniti> cikti_oku(SidecarDurum& durum, const CiktiOkuIstegi& istek);

}  // namespace tessaravondel_lib::sidecar
