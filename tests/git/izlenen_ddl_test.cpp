// The DDL times of tracked objects: which statements a key list becomes (owner groups from 400
// keys of one owner, OR-lists of at most 400 keys numbered from 0), and the answers of the real
// sidecar and the simulated database — every object of a large owner, a dropped object absent, the
// git-poll session shared and opened again after a close.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "destek/benzetim_testi.hpp"
#include "git/izlenen_ddl.hpp"
#include "oracle/baglanti_komutlari.hpp"
#include "oracle/sidecar_cagrilari.hpp"
#include "destek/test_kaynak.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using git::IzlenenAnahtar;
using json = tessaravondel_lib::Json;

// Builds n distinct keys, P_0 to P_(n-1), under one owner and one type, so a test picks between an
// owner group and a list just by the count it asks for.
std::vector<IzlenenAnahtar> anahtarlar(const std::string& owner, std::size_t n, const std::string& tip = "PROCEDURE") {
  std::vector<IzlenenAnahtar> v;
  for (std::size_t i = 0; i < n; i++) v.push_back({owner, tip, "P_" + std::to_string(i)});
  return v;
}

TEST(IzlenenDdl, TheStatementsOfAKeyList) {
  // The bind suffix is the key's position in the list: HR's view takes o0, t0, n0 and SCOTT's
  // package body o1, t1, n1. Names travel as binds and stay out of the SQL text.
  const auto [liste, baglar] = git::liste_sorgusu(std::vector<IzlenenAnahtar>{{"HR", "VIEW", "V"}, {"SCOTT", "PACKAGE BODY", "P"}});
  EXPECT_EQ(liste,
            "SELECT owner, object_type, object_name, TO_CHAR(last_ddl_time,'YYYY-MM-DD HH24:MI:SS') ddl FROM all_objects "
            "WHERE (owner = :o0 AND object_type = :t0 AND object_name = :n0) OR (owner = :o1 AND object_type = :t1 AND "
            "object_name = :n1)");
  EXPECT_EQ(baglar, (json{{"o0", "HR"}, {"t0", "VIEW"}, {"n0", "V"}, {"o1", "SCOTT"}, {"t1", "PACKAGE BODY"}, {"n1", "P"}}));
  // The group statement neither selects the owner, which is fixed by :o, nor restricts object
  // names. Its answer can therefore hold objects nobody tracks, and the rows are filtered
  // afterwards.
  const auto [grup, gbaglar] = git::grup_sorgusu("HR", {"PACKAGE", "VIEW"});
  EXPECT_EQ(grup,
            "SELECT object_type, object_name, TO_CHAR(last_ddl_time,'YYYY-MM-DD HH24:MI:SS') ddl FROM all_objects WHERE "
            "owner = :o AND object_type IN (:t0, :t1)");
  EXPECT_EQ(gbaglar, (json{{"o", "HR"}, {"t0", "PACKAGE"}, {"t1", "VIEW"}}));
}

TEST(IzlenenDdl, OwnersFrom400KeysAreGroupsAndTheRestGoesInBatchesOf400) {
  // 200 HR keys and 201 SCOTT keys both stay below the group threshold, so the 401 keys are cut
  // into lists of 400 and 1. With 3 keys of A and 450 of BIG, the group comes first in the plan
  // even though A's keys come first in the input.
  const struct {
    const char* ne;
    std::vector<IzlenenAnahtar> anahtarlar;
    std::vector<std::int64_t> satirlar;  // each statement's row limit, 0 for an owner group
    std::vector<std::string> sabit;      // each statement's fixed owner, "" for a list
  } durumlar[] = {
      {"399 of one owner", anahtarlar("HR", 399), {399}, {""}},
      {"400 of one owner", anahtarlar("HR", 400), {0}, {"HR"}},
      {"401 of small owners", [] { auto a = anahtarlar("HR", 200); auto b = anahtarlar("SCOTT", 201); a.insert(a.end(), b.begin(), b.end()); return a; }(), {400, 1}, {"", ""}},
      {"a large owner and small ones", [] { auto a = anahtarlar("A", 3); auto b = anahtarlar("BIG", 450, "VIEW"); a.insert(a.end(), b.begin(), b.end()); return a; }(), {0, 3}, {"BIG", ""}},
      {"none", {}, {}, {}},
  };
  for (const auto& d : durumlar) {
    const auto plan = git::sorgu_plani(d.anahtarlar);
    std::vector<std::int64_t> satir;
    std::vector<std::string> sabit;
    for (const auto& q : plan) {
      satir.push_back(q.satir);
      // A list has no fixed owner; the empty string stands in for that so the expected values can
      // be plain strings.
      sabit.push_back(q.sabit_owner.value_or(""));
    }
    EXPECT_EQ(satir, d.satirlar) << d.ne;
    EXPECT_EQ(sabit, d.sabit) << d.ne;
  }
  // the second batch numbers its binds from 0
  auto a = anahtarlar("HR", 200);
  auto b = anahtarlar("SCOTT", 201);
  a.insert(a.end(), b.begin(), b.end());
  const auto plan = git::sorgu_plani(a);
  ASSERT_EQ(plan.size(), 2u);
  // A full batch of 400 keys carries three binds per key: 400 * 3 = 1200.
  EXPECT_EQ(plan[0].baglar.size(), 1200u);
  // The first batch takes the 200 HR keys and SCOTT's P_0 to P_199, which leaves P_200 alone in
  // the second.
  EXPECT_EQ(plan[1].baglar, (json{{"o0", "SCOTT"}, {"t0", "PROCEDURE"}, {"n0", "P_200"}}));
  // a group takes its types in the order they first appear, once each
  const auto g = git::sorgu_plani([] {
    auto x = anahtarlar("HR", 300, "VIEW");
    auto y = anahtarlar("HR", 200, "PACKAGE");
    x.insert(x.end(), y.begin(), y.end());
    // These 501 keys of HR make a group. The last one repeats VIEW after PACKAGE has appeared, and
    // must add no third type bind.
    x.push_back({"HR", "VIEW", "EXTRA"});
    return x;
  }());
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].baglar, (json{{"o", "HR"}, {"t0", "VIEW"}, {"t1", "PACKAGE"}}));
}

TEST(IzlenenDdl, RowsAreKeyedByTheFixedOwnerOrTheRowsAndFilteredToTheGroup) {
  // The second row lacks an owner and has a number as its time; the third repeats the first row's
  // key with a later time.
  const json yanit = {{"satirlar", json::array({{{"OWNER", "HR"}, {"OBJECT_TYPE", "VIEW"}, {"OBJECT_NAME", "V"}, {"DDL", "2026-01-01 00:00:00"}},
                                                {{"OBJECT_TYPE", "VIEW"}, {"OBJECT_NAME", "W"}, {"DDL", 5}},
                                                {{"OWNER", "HR"}, {"OBJECT_TYPE", "VIEW"}, {"OBJECT_NAME", "V"}, {"DDL", "2026-02-02 00:00:00"}}})}};
  git::DdlZamanlari h;
  // With no fixed owner the key comes from the row, a missing OWNER becoming an empty string. A
  // time that is not text is stored as empty, and for a repeated key the last row wins.
  git::ddl_zamanlarini_topla(yanit, std::nullopt, nullptr, h);
  EXPECT_EQ(h, (git::DdlZamanlari{{{"HR", "VIEW", "V"}, "2026-02-02 00:00:00"}, {{"", "VIEW", "W"}, ""}}));
  git::DdlZamanlari g;
  // The fixed owner SYS replaces whatever the rows say, even HR, before the filter is applied.
  // Both V rows then fall outside the filter and W remains.
  const std::set<IzlenenAnahtar> suzgec{{"SYS", "VIEW", "W"}};
  git::ddl_zamanlarini_topla(yanit, std::string("SYS"), &suzgec, g);
  EXPECT_EQ(g, (git::DdlZamanlari{{{"SYS", "VIEW", "W"}, ""}}));
  git::DdlZamanlari bos;
  // A null answer, null rows and an answer that is an array instead of an object all add nothing
  // and raise no error.
  for (const json& y : {json(nullptr), json{{"satirlar", nullptr}}, json::array()}) git::ddl_zamanlarini_topla(y, std::nullopt, nullptr, bos);
  EXPECT_TRUE(bos.empty());
}

class IzlenenDdlBenzetim : public BenzetimTesti {
 protected:
  IzlenenDdlBenzetim() { kaydet("DEV", "hr", "hr"); }
  void baglan() {
    auto r = baglanti_komutlari::baglanti_ac(app(), "DEV", std::nullopt);
    ASSERT_TRUE(r) << r.error();
  }
};

TEST_F(IzlenenDdlBenzetim, EveryObjectOfALargeOwnerIsSeenAndADroppedOneIsAbsent) {
  // 1,500 procedures of HR, made by the seeding script before the sidecar starts
  const std::string komut = "node " + (std::filesystem::path(TSVDL_TEST_KAYNAK) / "../sidecar/benzetim/tohumla.mjs").string() +
                            " TSVDL 1500 0 0";
  std::string cikti;
  {
    // The output is read to its end before pclose, which then yields the script's exit status; a
    // failed run shows what it printed.
    FILE* f = ::popen(komut.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char tampon[256];
    while (std::fgets(tampon, sizeof tampon, f)) cikti += tampon;
    ASSERT_EQ(::pclose(f), 0) << cikti;
  }
  const auto tohum = json::parse(cikti);
  // The script reports the number of its first procedure; the names run on from there without
  // gaps.
  const std::int64_t ilk = tohum["ilk"];
  std::vector<IzlenenAnahtar> anahtar;
  for (std::int64_t i = 0; i < 1500; i++) anahtar.push_back({"HR", "PROCEDURE", "TPR_" + std::to_string(ilk + i)});
  // HR now has 1501 keys and becomes an owner group, while SCOTT's two go into a list, so one call
  // exercises both kinds of statement.
  anahtar.push_back({"HR", "TABLE", "EMPLOYEES"});
  anahtar.push_back({"SCOTT", "TABLE", "DEPT"});
  anahtar.push_back({"SCOTT", "VIEW", "YOK_BOYLE"});
  baglan();

  auto r = git::degisen_objeleri_bul(app(), sc(), "DEV", anahtar);
  ASSERT_TRUE(r) << r.error();
  // 1500 procedures and two tables. The exact size also shows that other HR procedures and tables
  // returned by the group statement were filtered out.
  EXPECT_EQ(r->size(), 1502u) << "every tracked procedure and table; the missing view is absent";
  EXPECT_EQ(r->count({"SCOTT", "VIEW", "YOK_BOYLE"}), 0u);
  const std::regex zaman(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  for (const auto& [k, v] : *r) EXPECT_TRUE(std::regex_match(v, zaman)) << k.ad << " " << v;

  // the session is shared; closed by someone else, the next query opens it again
  auto d = sidecar::durum_sor(sc());
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->var_mi("DEV::git-poll"));
  ASSERT_TRUE(sidecar::kapat(sc(), {.ad = "DEV::git-poll"}));
  auto tekrar = git::degisen_objeleri_bul(app(), sc(), "DEV", {{"HR", "TABLE", "EMPLOYEES"}});
  ASSERT_TRUE(tekrar) << tekrar.error();
  EXPECT_EQ(tekrar->size(), 1u);
}

TEST_F(IzlenenDdlBenzetim, AQueryFailureEndsTheCheck) {
  baglan();
  // The fault is tied to a piece of SQL that both the group and the list statement contain.
  ariza_yaz(json::array({{{"tur", "hata"}, {"sql", "FROM all_objects"}, {"hata", "ORA-00942: table or view does not exist"}}}));
  auto r = git::degisen_objeleri_bul(app(), sc(), "DEV", {{"HR", "TABLE", "EMPLOYEES"}});
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("ORA-00942")) << r.error();
}

}  // namespace
}  // namespace tessaravondel_test
