// Retention of variables: which variables of a raw data file an analysis
// keeps.
#pragma once

// The SELECTING VARIABLES help over the current screen. The keys it names
// follow the question it helps with: by default " Do you wish to delete one
// or more variables?", where n or N keeps every variable; with
// RETAIN_QUESTION the question whether to retain all variables, where y or
// Y keeps every variable.
void selecting_help(bool retain_question = false);
