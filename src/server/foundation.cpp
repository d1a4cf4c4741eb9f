/*
 * Registers nothing: installing the foundation leaves the registry as it was.
 */
#include "server/topics.h"

namespace server {

void InstallFoundation(engine::Registry&) {}

}  // namespace server
