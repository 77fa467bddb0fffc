// tarn import FILE [-o OUT] [--missing CODE] [--force]: a delimited text
// file to a raw data file.
#include <cstdio>

#include "frame/cli.h"
#include "modules/import/import.h"

int main(int argc, char** argv) {
    cli_start();
    return import_main(argc, argv, stdout, stderr);
}
