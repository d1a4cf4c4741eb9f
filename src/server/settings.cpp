/*
 * Gives InstallSettings, which takes a registry and leaves it unchanged.
 */
#include "server/topics.h"

namespace server {

void InstallSettings(engine::Registry&) {}

}  // namespace server
