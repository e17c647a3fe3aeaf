#pragma once

#include <QTextStream>

#include "cli_options.h"

// The sources that the run would write over, unless the command line allows it.
QStringList cli_sources_in_the_way(const CliConfig &config);

// Runs the job over its files with `jobs` workers (each the window's batch worker). Progress goes
// to `err` one line per file, then a summary; returns 0 when every file was written, else 1.
int run_cli_batch(const CliConfig &config, QTextStream &err);

// Prints one JSON line per file with its page corners (left-top, left-bottom, right-top,
// right-bottom), found as the batch finds them. Returns 0, or 1 when a file could not be read.
int run_cli_detect(const CliConfig &config, QTextStream &out, QTextStream &err);
