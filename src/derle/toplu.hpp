#pragma once
// Compiling a list of objects one after another and telling which are still unusable, each with
// its first compile error; and the list of a database's invalid objects. Both work in the
// connection's compile session, never in a worksheet's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::derle {

struct DerlenecekObje {
  std::string owner;  // the dictionary's name (sozluk_adi): a plain name upper-cased
  std::string ad;     // the same
  std::string tip;    // as received; compared as ALL_OBJECTS writes it, without regard to case
};

// Of each element its text members owner, ad and tip; anything missing or not a text is empty.
std::vector<DerlenecekObje> derlenecekleri_oku(const Json& objeler);

// {basarili, toplam, basarisiz: [{owner, ad, tip, hata}], dogrulandi}. Fails only at the guard;
// once it has passed, one object's failure is data, not an error.
Sonuc<Json> toplu_derle_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                               std::string_view baglanti, const Json& objeler);

// OWNER, OBJECT_NAME, OBJECT_TYPE, SON_DDL of up to 500 invalid objects, of one owner when one is
// given (upper-cased), else of all.
Sonuc<Json> invalid_listesi_gorevi(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                   std::string_view baglanti, const std::optional<std::string>& owner);

// The first line of an error text, before any position marker (U+001F) and without its line end.
std::string ilk_satir(std::string_view metin);

}  // namespace tessaravondel_lib::derle
