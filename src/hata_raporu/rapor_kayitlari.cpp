#include "hata_raporu/rapor_kayitlari.hpp"

namespace tessaravondel_lib {

void json_parca_listesi_yaz(std::string& cikti, const std::vector<Parca>& parcalar) { json_yaz(cikti, parcalar); }

std::string yanit_gonderim_sonucu(std::int64_t id, std::uint64_t boyut) { return json_metni(GonderimSonucu{id, boyut}); }

}  // namespace tessaravondel_lib
