// Showing tables whose pages were cut beforehand (the analysis of variance
// and the correlation tables, whose set rows make pages of their own size).
#pragma once

#include <vector>

#include "modules/linfit/anova_rows.h"

// Shows PAGES under the four header lines HEAD, page by page, and appends
// them to the open report file; an empty text is a blank row.
void show_pages(const char* const head[4], const std::vector<table_page>& pages);
