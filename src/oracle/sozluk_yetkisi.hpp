#pragma once
// Dictionary views a developer's account often may not read (V$SQL, V$SESSION and the like
// need SELECT on them, SELECT ANY DICTIONARY or SELECT_CATALOG_ROLE): the failure that says so,
// told in the user's terms instead of the bare error.
#include <string>
#include <string_view>

namespace tessaravondel_lib {

// Whether a database error is the session's want of access to what the statement reads:
// ORA-00942 (a view the user has no privilege on is, to that user, one that does not exist) or
// ORA-01031.
bool yetkisiz_mi(std::string_view hata);

// The error in the user's terms: the views the feature reads, that SELECT on them or
// SELECT_CATALOG_ROLE gives them, and the database's own text after it.
std::string sozluk_yetkisi_metni(std::string_view hata, std::string_view gorunumler);

}  // namespace tessaravondel_lib
