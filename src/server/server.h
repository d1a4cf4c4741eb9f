#pragma once
// What the embedded server holds: the schema of each database, its
// procedures and the demo station, declared into the engine's registry.
//
// Layout: server/<database>/schema.cpp declares the tables, indexes and views
// of one database; server/topics/*.cpp declare the named procedures of one
// area and its demo rows; server/topic.h holds what the topics share.

#include <QString>

#include "platform/ado/ado.h"
#include "platform/engine/engine.h"

namespace server {

// Declares every database's schema, procedures and demo rows and sets the
// registry's version from what was declared. A registry that holds them
// already is left as it is.
void Install(engine::Registry& registry);
// The same without the demo rows, for tests and benchmarks that build their
// own station (with the generator, say).
void InstallWithoutDemo(engine::Registry& registry);
// Only the tables, indexes and views of the nine databases.
void DeclareSchema(engine::Registry& registry);

// Where the program keeps its data folder unless told otherwise.
QString DefaultDataFolder();
// The data folder the program was told to use (RRS_DATA_DIR); empty when none was named.
QString NamedDataFolder();

}  // namespace server
