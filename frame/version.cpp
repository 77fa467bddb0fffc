// build_version.h is written by the build (tools/version.cmake) into the build
// folder; it changes with the commit, so it is read here alone.
#include "frame/version.h"

#include "build_version.h"

const char* tarn_version() { return TARN_VERSION; }
const char* tarn_commit() { return TARN_COMMIT; }
