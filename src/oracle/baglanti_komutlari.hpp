#pragma once
// The database side of a saved connection: open its main session, close its sessions, test a
// definition that need not be saved, and change the database password. Each runs on a worker
// thread and waits for the sidecar.
#include <optional>
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"

#include "cekirdek/gizli.hpp"
#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"
#include "oracle/baglanti_tanim.hpp"

namespace tessaravondel_lib::baglanti_komutlari {

Sonuc<Json> baglanti_ac(const cerceve::Uygulama& app, std::string_view ad, std::optional<Gizli> yeni_sifre);
void baglanti_kapat(const cerceve::Uygulama& app, std::string_view ad);
Sonuc<Json> baglanti_test_et(const cerceve::Uygulama& app, BaglantiTanim tanim,
                                       std::optional<Gizli> sifre);
Sonuc<void> baglanti_sifre_degistir(const cerceve::Uygulama& app, std::string_view ad, Gizli eski_sifre,
                                    Gizli yeni_sifre);

}  // namespace tessaravondel_lib::baglanti_komutlari
