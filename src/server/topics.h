#pragma once
// Each file of server/ declares one area of the hospital's databases.

#include "platform/engine/engine.h"

namespace server {

void InstallFoundation(engine::Registry& registry);  // foundation.cpp: bookkeeping tables
void InstallPatients(engine::Registry& registry);    // patients.cpp: patients, admissions, rooms, users
void InstallSettings(engine::Registry& registry);    // settings.cpp: hospital, nursing settings, rights
void InstallPatientList(engine::Registry& registry);  // patient_list.cpp: patient list, maintained rooms
void InstallStationReports(engine::Registry& registry);  // station_reports.cpp: the station's audit and census reports
void InstallChart(engine::Registry& registry);  // chart.cpp: chart header, tags, clearances, statement of account
void InstallDischargeWatch(engine::Registry& registry);  // discharge_watch.cpp: discharge watch, notice count, slip counter
void InstallRequests(engine::Registry& registry);  // requests.cpp: request lines and their fate, clinical assessment lines
void InstallStationMenuReports(engine::Registry& registry);  // station_menu_reports.cpp: the main menu's station reports

}  // namespace server
