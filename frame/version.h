// The package's version and the commit its build was made from, as
// --version tells them.
#pragma once

// "4.0"
const char* tarn_version();

// The short hash of the commit, with "-modified" when the build's sources
// differed from it; "unknown" for a source tree without git.
const char* tarn_commit();
