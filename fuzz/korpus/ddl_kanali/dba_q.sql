BEGIN DBMS_SCHEDULER.CREATE_JOB(job_name => 'J', job_action => q'{BEGIN NULL; END;}'); END;
/