#include "uygulama/komutlar.hpp"

#include "dba/dba_komutlari.hpp"
#include "describe/describe_komutlari.hpp"
#include "debug/debug_komutlari.hpp"
#include "derle/derle_komutlari.hpp"
#include "eklentiler/eklentiler_komutlari.hpp"
#include "export/export_komutlari.hpp"
#include "git/git_komutlari.hpp"
#include "hata_raporu/hata_raporu_komutlari.hpp"
#include "ipc/komut.hpp"
#include "izleme/izleme_komutlari.hpp"
#include "kabuk/kabuk_komutlari.hpp"
#include "katalog/katalog_komutlari.hpp"
#include "kaynak/kaynak_komutlari.hpp"
#include "nesne/nesne_komutlari.hpp"
#include "oracle/oracle_komutlari.hpp"
#include "performans/performans_komutlari.hpp"
#include "sema/sema_komutlari.hpp"
#include "worksheet/worksheet_komutlari.hpp"

namespace tessaravondel_lib {

const ipc::KomutKumesi& uygulama_komutlari() {
  static const ipc::KomutKumesi k{
      kabuk_komutlari(),   oracle_komutlari(),  worksheet_komutlari(), katalog_komutlari(),
      nesne_komutlari(),   debug_komutlari(),   performans_komutlari(), dba_komutlari(),
      izleme_komutlari(),  export_komutlari(),  git_komutlari(),        eklentiler_komutlari(),
      hata_raporu_komutlari(),
      sema_komutlari(), kaynak_komutlari(), derle_komutlari(), describe_komutlari(),
  };
  return k;
}

bool komut_isleyici(cerceve::Cagri& cagri) { return ipc::komut_isle(cagri, uygulama_komutlari()); }

}  // namespace tessaravondel_lib
