/*
 * Turns a list of object keys into a map of their last DDL times by querying ALL_OBJECTS over the
 * connection's poll session. The keys are first split into a plan of statements, each with its
 * binds, row limit and, for an owner group, the filter for its rows. The statements then run one
 * by one under the session's lock, each reply merged into the same map. Comparing the times with
 * earlier ones is left to the caller.
 */
#include "git/izlenen_ddl.hpp"

#include <algorithm>
#include <memory>

#include "oracle/sidecar_cagrilari.hpp"

namespace tessaravondel_lib::git {

namespace {

// Anything but a text value gives an empty string, so an object whose DDL time is NULL stays in
// the map with "" as its time.
std::string uye(const Json& satir, const char* ad) {
  if (!satir.is_object()) return {};
  const auto it = satir.find(ad);
  return it != satir.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

// harita_kilidi guards only the map; locking the returned mutex is up to the caller. Entries are
// never erased and each mutex sits behind a unique_ptr, so the reference stays valid while other
// sessions are added.
std::mutex& git_poll_kilidi(std::string_view oturum) {
  static std::mutex harita_kilidi;
  static std::map<std::string, std::unique_ptr<std::mutex>, std::less<>> kilitler;
  std::lock_guard g(harita_kilidi);
  auto it = kilitler.find(oturum);
  if (it == kilitler.end()) it = kilitler.emplace(std::string(oturum), std::make_unique<std::mutex>()).first;
  return *it->second;
}

Sonuc<Json> git_poll_sorgula(std::mutex& kilit, sidecar::SidecarDurum& sidecar, std::string_view oturum,
                             const oturum::OturumAcici& acici, std::string_view baglanti, std::string_view sql,
                             Json baglar, std::int64_t satir) {
  // held from the look-up to the end of the query: the check of the open session and its opening
  // do not interleave with another query of the connection
  std::lock_guard tut(kilit);
  auto d = sidecar::durum_sor(sidecar);
  if (!d) return hata(d.error().ui_metni());
  // Checked before each statement, so a session lost between two statements of a plan is opened
  // again.
  if (!d->var_mi(oturum)) {
    if (auto r = oturum::oturum_hazirla(acici, sidecar, baglanti, oturum, false); !r) return hata(std::move(r.error()));
  }
  auto r = sidecar::sorgula(sidecar, {.ad = std::string(oturum),
                                      .sql = std::string(sql),
                                      .degiskenler = std::move(baglar),
                                      .max_satir = satir,
                                      .tampon = GIT_POLL_TAMPON});
  if (!r) return hata(r.error().ui_metni());
  return std::move(r->sonuc);
}

void ddl_zamanlarini_topla(const Json& yanit, const std::optional<std::string>& sabit_owner,
                           const std::set<IzlenenAnahtar>* suzgec, DdlZamanlari& harita) {
  if (!yanit.is_object()) return;
  const auto it = yanit.find("satirlar");
  if (it == yanit.end() || !it->is_array()) return;
  for (const auto& s : *it) {
    // Group statements do not select the owner, so their rows take it from sabit_owner.
    IzlenenAnahtar a{sabit_owner ? *sabit_owner : uye(s, "OWNER"), uye(s, "OBJECT_TYPE"), uye(s, "OBJECT_NAME")};
    // A group statement matches all of the owner's objects of these types, tracked or not; the
    // filter keeps the tracked ones.
    if (suzgec && !suzgec->contains(a)) continue;
    harita.insert_or_assign(std::move(a), uye(s, "DDL"));
  }
}

std::pair<std::string, Json> grup_sorgusu(std::string_view owner, const std::vector<std::string>& tipler) {
  std::string sql =
      "SELECT object_type, object_name, TO_CHAR(last_ddl_time,'YYYY-MM-DD HH24:MI:SS') ddl FROM all_objects "
      "WHERE owner = :o AND object_type IN (";
  Json baglar = {{"o", std::string(owner)}};
  // Only placeholders enter the text: PACKAGE and VIEW give "IN (:t0, :t1)", their values bound as
  // t0 and t1. The list must not be empty; sorgu_plani gives each group at least one type.
  for (std::size_t i = 0; i < tipler.size(); i++) {
    if (i) sql += ", ";
    sql += ":t" + std::to_string(i);
    baglar["t" + std::to_string(i)] = tipler[i];
  }
  sql += ")";
  return {std::move(sql), std::move(baglar)};
}

std::pair<std::string, Json> liste_sorgusu(std::span<const IzlenenAnahtar> anahtarlar) {
  std::string sql =
      "SELECT owner, object_type, object_name, TO_CHAR(last_ddl_time,'YYYY-MM-DD HH24:MI:SS') ddl FROM all_objects "
      "WHERE ";
  Json baglar = Json::object();
  // Each key takes three binds numbered by its index, so a full batch of 400 carries 1200.
  for (std::size_t i = 0; i < anahtarlar.size(); i++) {
    const auto n = std::to_string(i);
    if (i) sql += " OR ";
    sql += "(owner = :o" + n + " AND object_type = :t" + n + " AND object_name = :n" + n + ")";
    baglar["o" + n] = anahtarlar[i].owner;
    baglar["t" + n] = anahtarlar[i].tip;
    baglar["n" + n] = anahtarlar[i].ad;
  }
  return {std::move(sql), std::move(baglar)};
}

std::vector<PlanliSorgu> sorgu_plani(const std::vector<IzlenenAnahtar>& anahtarlar) {
  std::map<std::string, std::size_t> sayilar;
  for (const auto& a : anahtarlar) sayilar[a.owner]++;
  struct Grup {
    std::string owner;
    std::vector<std::string> tipler;
    std::set<IzlenenAnahtar> anahtarlar;
  };
  std::vector<Grup> gruplar;
  std::vector<IzlenenAnahtar> tekler;
  for (const auto& a : anahtarlar) {
    // With 450 keys of one owner and 500 spread over small owners, the plan is one group statement
    // and two batches, of 400 and 100 keys.
    if (sayilar[a.owner] < LISTE_PARCASI) {
      tekler.push_back(a);
      continue;
    }
    auto g = std::ranges::find(gruplar, a.owner, &Grup::owner);
    // insert may move the vector's storage, so g is taken again from its result.
    if (g == gruplar.end()) g = gruplar.insert(gruplar.end(), Grup{a.owner, {}, {}});
    if (std::ranges::find(g->tipler, a.tip) == g->tipler.end()) g->tipler.push_back(a.tip);
    g->anahtarlar.insert(a);
  }
  std::vector<PlanliSorgu> plan;
  for (auto& g : gruplar) {
    auto [sql, baglar] = grup_sorgusu(g.owner, g.tipler);
    // 0: every row, however many objects the owner has of these types
    plan.push_back({std::move(sql), std::move(baglar), 0, g.owner, std::move(g.anahtarlar)});
  }
  for (std::size_t bas = 0; bas < tekler.size(); bas += LISTE_PARCASI) {
    const std::span<const IzlenenAnahtar> parca(tekler.data() + bas, std::min(LISTE_PARCASI, tekler.size() - bas));
    auto [sql, baglar] = liste_sorgusu(parca);
    plan.push_back({std::move(sql), std::move(baglar), static_cast<std::int64_t>(parca.size()), std::nullopt, {}});
  }
  return plan;
}

Sonuc<DdlZamanlari> degisen_objeleri_bul(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                         std::string_view baglanti, const std::vector<IzlenenAnahtar>& anahtarlar) {
  DdlZamanlari harita;
  if (anahtarlar.empty()) return harita;
  const std::string oturum = std::string(baglanti) + "::git-poll";
  std::mutex& kilit = git_poll_kilidi(oturum);
  for (auto& q : sorgu_plani(anahtarlar)) {
    // the first failure ends the check; what was gathered is dropped
    auto r = git_poll_sorgula(kilit, sidecar, oturum, acici, baglanti, q.sql, std::move(q.baglar), q.satir);
    if (!r) return hata(std::move(r.error()));
    // List batches must pass nullptr: their suzgec is empty, and an empty filter would drop every
    // row.
    ddl_zamanlarini_topla(*r, q.sabit_owner, q.sabit_owner ? &q.suzgec : nullptr, harita);
  }
  return harita;
}

}  // namespace tessaravondel_lib::git
