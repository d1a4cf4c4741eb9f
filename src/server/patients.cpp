/*
 * Registers nothing: the patients installer leaves the registry untouched.
 */
#include "server/topics.h"

namespace server {

void InstallPatients(engine::Registry&) {}

}  // namespace server
