// The data scripts: INSERT ALL batches of 100 within a block and the COMMIT rule, one INSERT per
// row, MERGE with and without a key, the closing COMMIT, and names kept as the catalogue has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/veri_betigi.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::export_;
using json = tessaravondel_lib::Json;

std::vector<json> satirlar(int n, int bas = 0) {
  std::vector<json> r;
  for (int i = 0; i < n; ++i) r.push_back(json{{"ID", std::to_string(bas + i)}, {"AD", "a'" + std::to_string(i)}});
  return r;
}

InsertDurumu durum() { return {"HR", "Karisik", {{"ID", "NUMBER"}, {"AD", "VARCHAR2"}}, {"ID"}, 0}; }

std::size_t say(const std::string& m, std::string_view ne) {
  std::size_t n = 0;
  for (auto i = m.find(ne); i != std::string::npos; i = m.find(ne, i + 1)) ++n;
  return n;
}

TEST(VeriBetigi, InsertAllVeCommit) {
  struct Durum {
    std::uint64_t commit;
    std::vector<int> bloklar;
    std::size_t parti;
    std::size_t commitler;  // inside the blocks
    bool son_commit;
  };
  const Durum durumlar[] = {
      {1000, {2500}, 25, 2, true},        // commits after the batches reaching 1000 and 2000
      {250, {300}, 3, 1, true},           // 250 passed inside the third batch
      {0, {250}, 3, 0, true},             // no interval: only the closing one
      {100, {150, 150}, 4, 3, false},     // batches never span blocks: 100+50, 100+50
      {1000, {0}, 0, 0, true},            // an empty table
  };
  for (const auto& c : durumlar) {
    VeriAyar a;
    a.commitSikligi = c.commit;
    auto d = durum();
    std::string m;
    int bas = 0;
    for (int b : c.bloklar) {
      m += insert_blogu(d, satirlar(b, bas), a);
      bas += b;
    }
    EXPECT_EQ(say(m, "INSERT ALL\n"), c.parti) << c.commit;
    EXPECT_EQ(say(m, "COMMIT;\n"), c.commitler) << c.commit;
    EXPECT_EQ(insert_sonu(d, a) == "COMMIT;\n", c.son_commit) << c.commit;
  }
  VeriAyar a;
  auto d = durum();
  EXPECT_EQ(insert_blogu(d, satirlar(2), a),
            "INSERT ALL\n"
            "  INTO \"HR\".\"Karisik\" (\"ID\", \"AD\") VALUES (0, 'a''0')\n"
            "  INTO \"HR\".\"Karisik\" (\"ID\", \"AD\") VALUES (1, 'a''1')\n"
            "SELECT 1 FROM dual;\n");
}

TEST(VeriBetigi, TekSatirVeMerge) {
  VeriAyar a;
  a.insertTuru = "tek";
  a.commitSikligi = 2;
  auto d = durum();
  EXPECT_EQ(insert_blogu(d, {json{{"ID", "1"}}, json{{"ID", "2"}, {"AD", nullptr}}}, a),
            "INSERT INTO \"HR\".\"Karisik\" (\"ID\", \"AD\") VALUES (1, NULL);\n"
            "INSERT INTO \"HR\".\"Karisik\" (\"ID\", \"AD\") VALUES (2, NULL);\nCOMMIT;\n");
  EXPECT_EQ(insert_sonu(d, a), "");

  a.insertTuru = "merge";
  a.commitSikligi = 0;
  d = durum();
  EXPECT_EQ(insert_blogu(d, {json{{"ID", "1"}, {"AD", "x"}}}, a),
            "MERGE INTO \"HR\".\"Karisik\" t USING (SELECT 1 \"ID\", 'x' \"AD\" FROM dual) s ON (t.\"ID\" = s.\"ID\")\n"
            "  WHEN MATCHED THEN UPDATE SET t.\"AD\" = s.\"AD\"\n"
            "  WHEN NOT MATCHED THEN INSERT (\"ID\", \"AD\") VALUES (s.\"ID\", s.\"AD\");\n");
  // No key: every column but the LOB is one, compared NULL-safely; nothing to update.
  d = {"HR", "T", {{"ID", "NUMBER"}, {"DOC", "CLOB"}}, {}, 0};
  const auto m = insert_blogu(d, {json{{"ID", "1"}, {"DOC", "d"}}}, a);
  EXPECT_EQ(m,
            "MERGE INTO \"HR\".\"T\" t USING (SELECT 1 \"ID\", 'd' \"DOC\" FROM dual) s ON ((t.\"ID\" = s.\"ID\" OR "
            "(t.\"ID\" IS NULL AND s.\"ID\" IS NULL)))\n"
            "  WHEN NOT MATCHED THEN INSERT (\"ID\", \"DOC\") VALUES (s.\"ID\", s.\"DOC\");\n");
  EXPECT_EQ(insert_sonu(d, a), "COMMIT;\n");
}

}  // namespace
}  // namespace tessaravondel_test
