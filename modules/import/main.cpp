// tarn import FILE [-o OUT] [--missing CODE] [--force]: a delimited text
// file to a raw data file.
#include <cstdio>

#include "modules/import/import.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
    backend_handlers();
    return import_main(argc, argv, stdout, stderr);
}
