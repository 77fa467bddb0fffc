// tarn export FILE [-o OUT] [--force]: a raw data file to CSV.
#include <cstdio>

#include "frame/cli.h"
#include "modules/export/export.h"

int main(int argc, char** argv) {
    cli_start();
    return export_main(argc, argv, stdout, stderr);
}
