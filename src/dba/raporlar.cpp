#include "dba/raporlar.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <mutex>

#include "cekirdek/mesajlar.hpp"
#include "dba/dba_sorgu.hpp"
#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::dba {

namespace {

// Unicode white space at both ends.
icu::UnicodeString kirp(const icu::UnicodeString& u) {
  int32_t bas = 0;
  int32_t son = u.length();
  while (bas < son && u_isUWhiteSpace(u.char32At(bas))) bas = u.moveIndex32(bas, 1);
  while (son > bas) {
    const int32_t onceki = u.moveIndex32(son, -1);
    if (!u_isUWhiteSpace(u.char32At(onceki))) break;
    son = onceki;
  }
  return icu::UnicodeString(u, bas, son - bas);
}

// The three calls of one report (read-only transaction, query, rollback) must not interleave with
// another report's in the same session: one lock per connection.
std::shared_ptr<std::mutex> rapor_kilidi(std::string_view baglanti) {
  static std::mutex harita_kilidi;
  static std::map<std::string, std::shared_ptr<std::mutex>, std::less<>> kilitler;
  std::lock_guard g(harita_kilidi);
  auto it = kilitler.find(baglanti);
  if (it == kilitler.end()) it = kilitler.emplace(std::string(baglanti), std::make_shared<std::mutex>()).first;
  return it->second;
}

}  // namespace

std::optional<std::string> rapor_sorgusu(std::string_view sql) {
  auto u = kirp(icu::UnicodeString::fromUTF8(icu::StringPiece(sql.data(), static_cast<int32_t>(sql.size()))));
  while (u.length() > 0 && u.charAt(u.length() - 1) == u';') u.truncate(u.length() - 1);
  u = kirp(u);
  icu::UnicodeString buyuk(u);
  buyuk.toUpper(icu::Locale::getRoot());
  if (!buyuk.startsWith(icu::UnicodeString(u"SELECT")) && !buyuk.startsWith(icu::UnicodeString(u"WITH"))) return std::nullopt;
  std::string s;
  u.toUTF8String(s);
  return s;
}

Sonuc<Json> dba_rapor_calistir(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                               std::string_view baglanti, std::string_view sql) {
  const auto sorgu = rapor_sorgusu(sql);
  if (!sorgu) return hata(std::string(ceviri("dba.rapor-yalniz-select", DIL_TURKCE.load(std::memory_order_relaxed))));
  const std::string oturum = std::string(baglanti) + "::dba-rapor";
  const auto kilit = rapor_kilidi(baglanti);
  std::lock_guard tut(*kilit);
  const auto geri_al = [&] { (void)sidecar::gerial(sidecar, {.ad = oturum}); };
  auto salt = dba_sorgu_calistir(acici, sidecar, baglanti, oturum, "dba_rapor_salt_okunur", "SET TRANSACTION READ ONLY",
                                 Json::object());
  if (!salt) {
    // a transaction left open by a lost rollback would refuse the next report too
    geri_al();
    return hata(dba_yetki_hatasi(std::move(salt.error()), "dba.rapor-calistir-yetkisiz"));
  }
  auto r = dba_sorgu_calistir(acici, sidecar, baglanti, oturum, "dba_rapor", *sorgu, Json::object());
  geri_al();
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), "dba.rapor-calistir-yetkisiz"));
  return r;
}

}  // namespace tessaravondel_lib::dba
