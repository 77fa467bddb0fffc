// LINFIT: simultaneous and hierarchical multiple regression.
#pragma once

#include <cstdint>

// The input menu. Returns 1 when raw data were read, 0 when a summary data
// file was prepared, -1 when the module is to end.
int linfit_menu(int16_t* retain_map);
