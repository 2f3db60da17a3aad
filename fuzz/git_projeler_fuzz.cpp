// git_projeler.json, the list of git projects: the file's bytes as they may be found on disk
// (hand-edited, cut short, from an older version), and lists made of any texts. A text the reader
// takes is written back to a text it reads as the same list, and writing it again changes
// nothing; a text it refuses says the file is damaged; every list the program writes it reads
// back whole, whatever its names hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "gerekli.hpp"
#include "git/metinler.hpp"
#include "git/proje_deposu.hpp"
#include "git_metni.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::git;

namespace {

std::optional<std::string> belki(FuzzedDataProvider& fd) {
  if (fd.ConsumeBool()) return std::nullopt;
  return gecerli_metin(fd);
}

GitTrackedObject izlenen(FuzzedDataProvider& fd) {
  GitTrackedObject o;
  o.owner = gecerli_metin(fd);
  o.tip = gecerli_metin(fd);
  o.ad = gecerli_metin(fd);
  o.repo_yolu = gecerli_metin(fd);
  o.son_bilinen_db_hash = belki(fd);
  o.son_bilinen_git_hash = belki(fd);
  o.last_ddl_time = belki(fd);
  o.bekleyen_db_hash = belki(fd);
  o.head_hash_farkli = belki(fd);
  o.etkin = fd.ConsumeBool();
  return o;
}

GitProje proje(FuzzedDataProvider& fd) {
  GitProje p;
  p.ad = gecerli_metin(fd);
  p.baglanti = gecerli_metin(fd);
  p.klasor_yolu = gecerli_metin(fd, 64);
  p.remote_url = belki(fd);
  for (int i = fd.ConsumeIntegralInRange(0, 3); i > 0; --i) p.owner_listesi.push_back(gecerli_metin(fd));
  switch (fd.ConsumeIntegralInRange(0, 3)) {
    case 0: p.auth = SshAnahtarDosyasi{gecerli_metin(fd), gecerli_metin(fd), belki(fd)}; break;
    case 1: p.auth = SshAgent{gecerli_metin(fd)}; break;
    case 2: p.auth = HttpsKullaniciSifre{gecerli_metin(fd)}; break;
    default: p.auth = CredentialHelper{};
  }
  for (int i = fd.ConsumeIntegralInRange(0, 4); i > 0; --i) p.tracked_objects.push_back(izlenen(fd));
  p.otomatik_senkron = fd.ConsumeBool();
  p.bildirim = fd.ConsumeBool();
  p.otomatik_stage = fd.ConsumeBool();
  p.otomatik_commit = fd.ConsumeBool();
  p.otomatik_push = fd.ConsumeBool();
  if (fd.ConsumeBool()) p.ddl_poll_araligi_dk = fd.ConsumeIntegral<std::uint32_t>();
  p.surum = fd.ConsumeIntegral<std::uint32_t>();
  p.son_bilinen_head_oid = belki(fd);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const std::string ham(reinterpret_cast<const char*>(veri), boyut);
  if (auto r = git_projeleri_metinden(ham)) {
    const std::string m = git_projeleri_metni(*r);
    auto geri = git_projeleri_metinden(m);
    gerekli(geri.has_value(), "a list read from a file is written to a text that reads back", m);
    gerekli(*geri == *r, "and reads back as the same list", m);
    gerekli(git_projeleri_metni(*geri) == m, "writing it again gives the same text", m);
  } else {
    gerekli(r.error().starts_with(DOSYA_BOZUK), "a refused file is said to be damaged", r.error());
  }

  FuzzedDataProvider fd(veri, boyut);
  std::vector<GitProje> liste;
  for (int i = fd.ConsumeIntegralInRange(0, 3); i > 0; --i) liste.push_back(proje(fd));
  const std::string m = git_projeleri_metni(liste);
  auto geri = git_projeleri_metinden(m);
  gerekli(geri.has_value(), "every list written reads back", geri ? m : geri.error() + "\n" + m);
  gerekli(*geri == liste, "as the list that was written", m);
  return 0;
}
