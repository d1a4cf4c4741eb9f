#pragma once
// What the embedded server holds: the schema of each database, its
// procedures and the demo station, declared into the engine's registry.

#include "platform/ado/ado.h"
#include "platform/engine/engine.h"

#include <QString>

namespace server {

// Declares every database's schema, procedures and demo rows (once per process).
void Install(engine::Registry& registry);

// Where the program keeps its data folder unless told otherwise.
QString DefaultDataFolder();

}  // namespace server
