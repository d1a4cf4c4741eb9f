#pragma once
// The topic files: each declares the named procedures of one area of the
// hospital's databases and the demo rows that area needs. Their tables are
// declared per database (server/<database>/schema.cpp). A new topic adds
// one line to topics.inc.

#include "server/topic.h"

namespace server {

#define RRS_TOPIC(name) Topic name();
#include "server/topics/topics.inc"
#undef RRS_TOPIC

}  // namespace server
