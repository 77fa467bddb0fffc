// tarn export FILE [-o OUT] [--force]: a raw data file to CSV.
#include <cstdio>

#include "modules/export/export.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
    backend_handlers();
    return export_main(argc, argv, stdout, stderr);
}
