// mvtavik-cli: the window's batch engine without a window, for scripts and servers.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cfenv>
#include <cstdio>

#include "cli/cli_options.h"
#include "cli/cli_run.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::fenv_t fp_env;
    // feholdexcept saves the floating-point environment in fp_env, clears the exception flags and
    // switches to non-stop mode, so no floating-point exception traps during the run.
    std::feholdexcept(&fp_env);

    QTextStream out(stdout);
    QTextStream err(stderr);
    CliConfig config;
    QString error;
    // mid(1) drops the program's own name; a parse failure exits with 2, apart from the 0 and 1
    // that a run returns.
    if (!parse_cli(app.arguments().mid(1), config, error)) {
        err << "mvtavik-cli: " << error << '\n' << cli_usage() << '\n';
        return 2;
    }
    if (config.help) {
        out << cli_help();
        return 0;
    }
    if (config.version) {
        out << "mvtavik-cli " << config.job.s.appver << '\n';
        return 0;
    }
    // Detection returns before the output and PDF checks below, so it needs neither.
    if (config.detect)
        return run_cli_detect(config, out, err);
    if (!config.output.isEmpty() && !QFileInfo(config.output).isDir()) {
        err << "mvtavik-cli: the output folder does not exist: " << config.output << '\n' << cli_usage() << '\n';
        return 2;
    }
    const QFileInfo pdf(config.job.pdf_path);
    // An empty PDF path passes; otherwise the name must not be a folder and its parent folder must
    // exist.
    if (!config.job.pdf_path.isEmpty() && (pdf.isDir() || !QFileInfo(pdf.absolutePath()).isDir())) {
        err << "mvtavik-cli: the PDF's folder does not exist or the name is a folder: " << config.job.pdf_path << '\n'
            << cli_usage() << '\n';
        return 2;
    }
    // This is checked before any worker starts, so a refusal leaves every file untouched.
    const QStringList in_the_way = cli_sources_in_the_way(config);
    if (!in_the_way.isEmpty()) {
        err << "mvtavik-cli: the output folder holds " << in_the_way.size()
            << " of the source files, which the results would replace (nothing written; "
               "--overwrite-sources allows it):\n";
        for (const QString &path : in_the_way)
            err << "  " << path << '\n';
        return 2;
    }
    return run_cli_batch(config, err);
}
