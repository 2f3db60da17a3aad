#include "dba/joblar.hpp"

#include "dba/dba_sorgu.hpp"

namespace tessaravondel_lib::dba {

namespace {

std::string tirnaksiz(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != '"') r += c;
  return r;
}

}  // namespace

std::string job_tam_adi(std::string_view owner, std::string_view job) {
  return "\"" + tirnaksiz(owner) + "\".\"" + tirnaksiz(job) + "\"";
}

std::string job_degistir_sql(std::string_view owner, std::string_view job, bool etkin) {
  // the name goes in as a string literal: a single quote inside it is doubled there only
  std::string literal = "'";
  for (char c : job_tam_adi(owner, job)) {
    literal += c;
    if (c == '\'') literal += '\'';
  }
  literal += "'";
  return etkin ? "BEGIN DBMS_SCHEDULER.ENABLE(" + literal + "); END;"
               : "BEGIN DBMS_SCHEDULER.DISABLE(" + literal + ", force => TRUE); END;";
}

Sonuc<Json> dba_joblar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti) {
  auto r = dba_sorgula(acici, sidecar, baglanti, "dba_joblar", JOBLAR_SQL, Json::object());
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), "dba.joblar-yetkisiz"));
  return r->is_array() ? std::move(*r) : Json::array();
}

Sonuc<Json> dba_job_calismalari(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                std::string_view baglanti, std::string_view owner, std::string_view job) {
  auto r = dba_sorgula(acici, sidecar, baglanti, "dba_job_calismalari", JOB_CALISMALARI_SQL,
                       Json{{"o", std::string(owner)}, {"j", std::string(job)}});
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), "dba.joblar-yetkisiz"));
  return r->is_array() ? std::move(*r) : Json::array();
}

Sonuc<std::string> dba_job_degistir(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                    std::string_view baglanti, std::string_view owner, std::string_view job, bool etkin) {
  auto r = dba_sorgula(acici, sidecar, baglanti, "dba_job_degistir", job_degistir_sql(owner, job, etkin), Json::object());
  if (!r) return hata(dba_yetki_hatasi(std::move(r.error()), "dba.job-degistir-yetkisiz"));
  return job_tam_adi(owner, job) + (etkin ? " ENABLE edildi" : " DISABLE edildi");
}

}  // namespace tessaravondel_lib::dba
