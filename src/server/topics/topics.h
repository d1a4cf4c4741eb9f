#pragma once
// The topic files: each declares the named procedures of one area of the
// hospital's databases and the demo rows that area needs. Their tables are
// declared per database (server/<database>/schema.cpp).

#include "server/topic.h"

namespace server {

Topic PatientsTopic();            // a login's check, discharge; patients, admissions and users
Topic SettingsTopic();            // nursing settings, remarks and the nurses' rights
Topic PatientListTopic();         // the station's patient list, maintained rooms
Topic StationReportsTopic();      // the station's audit and census reports
Topic ChartTopic();               // chart header, tags, clearances, statement of account
Topic DischargeWatchTopic();      // discharge watch, notice count, slip counter
Topic RequestsTopic();            // request lines and their fate, clinical assessment lines
Topic StationMenuReportsTopic();  // the main menu's station reports

}  // namespace server
