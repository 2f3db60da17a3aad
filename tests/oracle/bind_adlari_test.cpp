// The bind placeholders of a statement: what the database takes for one, and what it does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oracle/bind_adlari.hpp"

namespace tessaravondel_test {
namespace {

using tessaravondel_lib::bind_adlari;

TEST(BindAdlari, PlaceholdersOutsideLiteralsCommentsAndQuotedNames) {
  struct Durum {
    const char* sql;
    std::vector<std::string> adlar;
  };
  const Durum durumlar[] = {
      {"select * from t where a = :x and b = :x", {"X"}},
      {"select :b, :a, :B from dual", {"B", "A"}},
      {"select :x_1#$y from t where c = :ç", {"X_1#$Y", "Ç"}},
      {"select :1, :2 from t where a = :1", {"1", "2"}},
      {"select :\"Mixed\", :mixed from t", {"\"Mixed\"", "MIXED"}},
      {"select a:b from t", {"B"}},
      // not placeholders
      {"begin x := 1; end;", {}},
      {"select '10:30', 'it''s :no' from dual", {}},
      {"select \"a:b\" from t", {}},
      {"select 1 from dual -- :no\nwhere a = :yes", {"YES"}},
      {"select /* :no\n:no */ :yes from dual", {"YES"}},
      {"-- don't\nselect :x from t", {"X"}},
      {"select q'[it's :no]' || :yes from dual", {"YES"}},
      {"select Q'{:a}', nq'<:b>', N'x:y', :c from dual", {"C"}},
      {"select q'!a'b:c!' from dual where d = :d", {"D"}},
      {"select q'{a'b}' || :x || '{:y}' from dual", {"X"}},
      {"select q from t where a = :x", {"X"}},
      {"select :_z, : x, 1 from dual:", {}},
      // an unterminated literal, comment or quoted name runs to the end
      {"select 'open :x", {}},
      {"select /* open :x", {}},
      {"select q'[open :x", {}},
      {"select :\"open", {}},
      {"", {}},
  };
  for (const auto& d : durumlar) EXPECT_EQ(bind_adlari(d.sql), d.adlar) << d.sql;
}

}  // namespace
}  // namespace tessaravondel_test
