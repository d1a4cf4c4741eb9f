#pragma once
// The tables, indexes and views of the suite's nine databases, one file per
// database (server/<database>/schema.cpp), each table declared once with all
// its columns. Procedures and demo rows live in the topic files (topics/).

#include <initializer_list>

#include "platform/engine/engine.h"

namespace server {

// The declarations of one database. Text columns compare ignoring case unless
// they say COLLATE BINARY (the engine adds COLLATE NOCASE to the others).
class Database {
 public:
  using Where = engine::Registry::Where;
  Database(engine::Registry& registry, const char* name) : registry_(registry), name_(QString::fromLatin1(name)) {}
  // A CREATE TABLE in SQLite syntax without a database prefix, and the
  // CREATE INDEX statements that go with it.
  void table(const char* ddl, std::initializer_list<const char*> indexes = {},
             const Where& where = Where::current()) const;
  // A view over tables of any database, in the server's dialect.
  void view(const char* name, const char* select, const Where& where = Where::current()) const;

 private:
  engine::Registry& registry_;
  QString name_;
};

void DeclareStationSchema(engine::Registry& registry);
void DeclarePatientDataSchema(engine::Registry& registry);
void DeclareBillingSchema(engine::Registry& registry);
void DeclareInventorySchema(engine::Registry& registry);
void DeclareBuildFileSchema(engine::Registry& registry);
void DeclareLaboratorySchema(engine::Registry& registry);
void DeclareRadiologySchema(engine::Registry& registry);
void DeclareScheduleSchema(engine::Registry& registry);
void DeclareHemodialysisSchema(engine::Registry& registry);

}  // namespace server
