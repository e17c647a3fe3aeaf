#pragma once

#include <QString>
#include <QStringList>

#include "batch/runthread.h"

// What the command line asks for: the batch job (the record filled as the window's panels would
// fill it) and how to run it.
struct CliConfig {
    BatchJob job;
    QStringList files;
    QString output;
    bool detect = false;
    // Without it, a run whose output folder holds any of its sources is refused.
    bool overwrite_sources = false;
    int jobs = 1;
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name. False, with `error` set, for unusable arguments.
bool parse_cli(const QStringList &args, CliConfig &config, QString &error);

QString cli_usage();
QString cli_help();
