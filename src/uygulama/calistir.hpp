#pragma once
// The spine of the program: the start sequence, the setup hook, the page-load hook, the start-up
// watchdog and the run-event handler.
#include <chrono>
#include <functional>
#include <string_view>

#include "cekirdek/sonuc.hpp"
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib {

// Runs the whole application on the desktop implementation given; returns the exit code.
int uygulamayi_calistir(const cerceve::UygulamaCalistirici& masaustu, const cerceve::VarlikTablosu& varliklar);

// Steps 1 to 6 of the start: services, hooks, the sixteen states, the command handler.
cerceve::Kurucu uygulama_kurucusu();

Sonuc<void> uygulama_kur(const cerceve::Uygulama& app);

void tarayici_kisayollari_kapat(cerceve::WebGorunum& gorunum);

using Uyuyucu = std::function<void(std::chrono::milliseconds)>;
inline constexpr std::chrono::milliseconds BEKCI_SURESI{4000};
void ana_pencere_bekci(cerceve::Uygulama app, const Uyuyucu& uyu);

void calisma_olayi_isle(const cerceve::Uygulama& app, cerceve::CalismaOlayi& olay);

// Runs f on a thread with a stack of the given size and waits for it. The thread is needed
// because the context is deep to build; failing to start it ends the process.
void buyuk_yiginda_calistir(std::size_t yigin, const std::function<void()>& f);

}  // namespace tessaravondel_lib
