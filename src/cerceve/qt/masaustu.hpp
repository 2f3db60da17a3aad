#pragma once
// The desktop implementation of the framework: Qt Widgets windows with Qt WebEngine views, the
// page bridge over QWebChannel and the embedded assets served from the program's own scheme.
#include "cerceve/cerceve.hpp"

namespace tessaravondel_lib::cerceve::qt {

// Qt needs the process's argc/argv before anything else; main() hands them over here.
void komut_satirini_kaydet(int argc, char** argv);

Sonuc<int> masaustu_calistir(KurucuIcerigi icerik, Baglam baglam, CalismaOlayiIsleyici olay_isleyici);

}  // namespace tessaravondel_lib::cerceve::qt
