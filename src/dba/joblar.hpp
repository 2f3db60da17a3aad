#pragma once
// The scheduler's jobs as the DBA session sees them: every job with its state and whether it is
// overdue, one job's last runs, and enabling or disabling one job.
#include <string>
#include <string_view>

#include "cekirdek/json.hpp"
#include "cekirdek/sonuc.hpp"
#include "oracle/oturum.hpp"
#include "oracle/sidecar.hpp"

namespace tessaravondel_lib::dba {

inline constexpr std::string_view JOBLAR_SQL =
    "SELECT owner, job_name, enabled, state, failure_count,\n"
    "                    to_char(last_start_date AT TIME ZONE to_char(SYSTIMESTAMP,'TZH:TZM'),'YYYY-MM-DD HH24:MI') son_calisma,\n"
    "                    to_char(next_run_date AT TIME ZONE to_char(SYSTIMESTAMP,'TZH:TZM'),'YYYY-MM-DD HH24:MI') sonraki_calisma,\n"
    "                    to_char(SYSTIMESTAMP,'TZH:TZM') sunucu_dilim,\n"
    "                    last_run_duration, repeat_interval,\n"
    "                    CASE WHEN enabled = 'TRUE' AND next_run_date < SYSTIMESTAMP - INTERVAL '10' MINUTE\n"
    "                         THEN 1 ELSE 0 END gecikmis\n"
    "               FROM dba_scheduler_jobs\n"
    "              ORDER BY DECODE(state,'RUNNING',0,'BROKEN',1,2), failure_count DESC, owner, job_name\n"
    "              FETCH FIRST 5000 ROWS ONLY";
inline constexpr std::string_view JOB_CALISMALARI_SQL =
    "SELECT to_char(log_date AT TIME ZONE to_char(SYSTIMESTAMP,'TZH:TZM'),'YYYY-MM-DD HH24:MI:SS') zaman, status durum, error# hata_no,\n"
    "                    to_char(run_duration) sure, additional_info bilgi\n"
    "               FROM dba_scheduler_job_run_details\n"
    "              WHERE owner = :o AND job_name = :j\n"
    "              ORDER BY log_date DESC\n"
    "              FETCH FIRST 20 ROWS ONLY";

// "OWNER"."JOB" with every double quote removed from the two names.
std::string job_tam_adi(std::string_view owner, std::string_view job);
// The PL/SQL block that enables the job, or disables it with force.
std::string job_degistir_sql(std::string_view owner, std::string_view job, bool etkin);

Sonuc<Json> dba_joblar(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar, std::string_view baglanti);
Sonuc<Json> dba_job_calismalari(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                std::string_view baglanti, std::string_view owner, std::string_view job);
Sonuc<std::string> dba_job_degistir(const oturum::OturumAcici& acici, sidecar::SidecarDurum& sidecar,
                                    std::string_view baglanti, std::string_view owner, std::string_view job, bool etkin);

}  // namespace tessaravondel_lib::dba
