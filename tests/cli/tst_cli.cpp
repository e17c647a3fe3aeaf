/*
 * Tests of the command-line program, done two ways: option parsing is checked in-process by
 * calling parse_cli and inspecting the CliConfig record it fills, and whole runs start the built
 * binary at MV_CLI_PATH through QProcess. The runs' output files, exit statuses and stderr
 * summaries are compared with the batch worker (Runthread) run on the same record, with direct
 * calls to tavik, with poppler's tools and with a PDF reader. Helpers in the anonymous namespace
 * generate pages, write them as PNG into temporary folders, and start the binary with or without a
 * display. Across these tests the binary is expected to exit with 0 when every file is written, 1
 * when some file fails, and 2 when the arguments or the output target are unusable.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include "cli/cli_options.h"
#include "imaging/tavik.h"
#include "support/files.h"
#include "support/hostile_files.h"
#include "support/images.h"
#include "support/ink_page.h"
#include "support/pdf_reader.h"
#include "support/synthetic_photo.h"
#include "support/tiny_disk.h"

namespace {

// The outcome of one run of the binary; status starts at -1, but both launchers below always fill
// it from the process's exit code.
struct Run {
    int status = -1;
    QString out, err;
};

// Starts the binary with the given arguments, waits up to two minutes, and returns the exit code
// with stdout and stderr decoded as UTF-8.
Run cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(MV_CLI_PATH), args);
    p.waitForFinished(120000);
    // Both streams are read only after the wait, so they hold everything the process printed
    // before it ended.
    return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Encodes the image as PNG in memory and writes those bytes with QFile, so the file is always PNG,
// whatever extension the path has.
void write_image(const QString &path, const cv::Mat &img)
{
    std::vector<uchar> buf;
    cv::imencode(".png", img, buf);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char *>(buf.data()), qint64(buf.size()));
}

// The command line as a server runs it: no display, no platform named.
Run headless_cli(const QStringList &args, const QString &folder)
{
    QProcess p;
    // The child's environment starts as a copy of this process's, with the display variables and
    // the platform choice removed, so Qt in the child must get by without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    p.setProcessEnvironment(env);
    // Relative output paths given in args, such as all.pdf, land in this folder.
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(MV_CLI_PATH), args);
    p.waitForFinished(120000);
    return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// poppler's own reading of a PDF: the tools the files are inspected with elsewhere.
QString poppler(const char *tool, const QStringList &args)
{
    // An empty result means the tool is not on PATH; checks made against that empty text then fail
    // rather than crash.
    const QString exe = QStandardPaths::findExecutable(QLatin1String(tool));
    if (exe.isEmpty())
        return QString();
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A 320 x 240 colour page of uniform noise in 80..240, seeded by variant so the same variant
// always gives the same pixels, then smoothed with a 9 x 9 Gaussian blur.
cv::Mat page(int variant)
{
    cv::Mat img(240, 320, CV_8UC3);
    cv::RNG(variant).fill(img, cv::RNG::UNIFORM, 80, 240);
    cv::GaussianBlur(img, img, cv::Size(9, 9), 0);
    return img;
}

} // namespace

// Registers setting with Qt's meta-type system, so it can be held in a QVariant.
Q_DECLARE_METATYPE(setting)

class TstCli : public QObject
{
    Q_OBJECT
private slots:
    // Each row's args, with a file and an output folder appended, must parse, and its predicate
    // must hold on the resulting record.
    void options_map_onto_the_record()
    {
        // Each row: arguments, then a check of the record the panels would have produced.
        struct Row {
            QStringList args;
            std::function<bool(const CliConfig &)> holds;
        };
        const QList<Row> rows{
            {{}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.bat_do_list == QStringList{"tavik"} && s.base_need_gray && s.base_levels_light == 225 &&
                        s.base_levels_mid == 0.25 && s.base_gauss_v == 99 && !c.job.auto_white &&
                        s.scale_style == SCALE_NOT && s.cut_style == CUT_NO && !s.rotate_rotate;
             }},
            {{"--ops", "fix,size,crop,rotate,tavik"},
             [](const CliConfig &c) { return c.job.s.bat_do_list == QStringList{"fix", "size", "crop", "rotate", "tavik"}; }},
            {{"--white", "200", "--mid", "0.4", "--window", "34", "--auto-white", "--color"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.base_levels_light == 200 && s.base_levels_mid == 0.4 && s.base_gauss_v == 35 &&
                        c.job.auto_white && !s.base_need_gray;
             }},
            {{"--resize", "500x"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.scale_style == SCALE_ABS && s.scale_abs_w && s.scale_abs_w_v == 500 && !s.scale_abs_h &&
                        s.scale_lock_wh;
             }},
            {{"--resize", "x400", "--no-lock", "--no-enlarge", "--no-shrink"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return !s.scale_abs_w && s.scale_abs_h && s.scale_abs_h_v == 400 && !s.scale_lock_wh &&
                        s.scale_abs_xsmall && s.scale_abs_xbig;
             }},
            {{"--resize", "1500x600"}, [](const CliConfig &c) {
                 return c.job.s.scale_abs_w && c.job.s.scale_abs_h && c.job.s.scale_abs_w_v == 1500;
             }},
            {{"--scale", "70"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.scale_style == SCALE_SCALE && s.scale_scale_w && !s.scale_scale_h && s.scale_scale_w_v == 0.7 &&
                        s.scale_lock_wh;
             }},
            {{"--scale", "50x200", "--interp", "nearest"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.scale_scale_w && s.scale_scale_h && s.scale_scale_w_v == 0.5 && s.scale_scale_h_v == 2.0 &&
                        s.scale_speed_mode == cv::INTER_NEAREST;
             }},
            {{"--crop", "30,40,10,20"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.cut_style == CUT_ABS && s.cut_abs_top == 30 && s.cut_abs_bottom == 40 && s.cut_abs_left == 10 &&
                        s.cut_abs_right == 20;
             }},
            {{"--crop-pct", "1,2,3,4"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.cut_style == CUT_SCALE && s.cut_scale_top == 1 && s.cut_scale_right == 4;
             }},
            {{"--rotate", "x90", "--flip", "h"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.rotate_rotate && s.rotate_rotate_x90 && !s.rotate_rotate_90 && s.rotate_h && !s.rotate_v;
             }},
            {{"--rotate", "45", "--flip", "hv"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.rotate_rotate_x && s.rotate_rotate_drg == 45 && s.rotate_h && s.rotate_v;
             }},
            {{"--paper", "A4"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.trans_o_size_man && s.trans_o_unit == "mm" && s.trans_o_size_w == 210 && s.trans_o_size_h == 297;
             }},
            {{"--paper", "ID card 85.6*54mm"}, [](const CliConfig &c) { return c.job.s.trans_o_size_w == 85.6; }},
            {{"--size", "800x600", "--unit", "px", "--dpi", "300"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.trans_o_size_man && s.trans_o_unit == "px" && s.trans_o_size_w == 800 && c.job.dpi_y == 300;
             }},
            {{"--jobs", "3"}, [](const CliConfig &c) { return c.jobs == 3; }},
            {{}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return !s.base_ink_remove && s.base_ink_kind == INK_ANY && s.base_ink_strength == 50;
             }},
            {{"--remove-ink"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.base_ink_remove && s.base_ink_kind == INK_ANY && s.base_ink_strength == 50;
             }},
            {{"--ink", "red", "--ink-strength", "80"}, [](const CliConfig &c) {
                 const setting &s = c.job.s;
                 return s.base_ink_remove && s.base_ink_kind == INK_RED && s.base_ink_strength == 80;
             }},
            {{"--ink", "blue", "--ink-strength", "0"}, [](const CliConfig &c) {
                 return c.job.s.base_ink_kind == INK_BLUE && c.job.s.base_ink_strength == 0;
             }},
            {{"--ink-strength", "100"}, [](const CliConfig &c) {
                 return !c.job.s.base_ink_remove && c.job.s.base_ink_strength == 100; // strength alone does not switch it on
             }},
        };
        // Every row receives the same single file, so bat_files must hold exactly that file each
        // time.
        for (const Row &row : rows) {
            CliConfig config;
            QString error;
            QVERIFY2(parse_cli(row.args + QStringList{"a.png", "-o", "/tmp"}, config, error), qPrintable(error));
            QVERIFY2(row.holds(config), qPrintable(row.args.join(' ')));
            QCOMPARE(config.job.s.bat_files, QStringList{"a.png"});
        }

        // Each of these must fail with a non-empty message: a missing output or missing files,
        // white 149, mid 1.5, an unknown step, a half-given resize, a three-value crop, rotation
        // 400, an unknown paper, an unknown option, an unknown ink colour, a strength outside
        // 0..100, and an option left without its value at the end.
        const QList<QStringList> unusable{
            {"a.png"},                                  // no output folder
            {"-o", "/tmp"},                             // no files
            {"--white", "149", "a.png", "-o", "/tmp"},
            {"--mid", "1.5", "a.png", "-o", "/tmp"},
            {"--ops", "tavik,blur", "a.png", "-o", "/tmp"},
            {"--resize", "x", "a.png", "-o", "/tmp"},
            {"--crop", "1,2,3", "a.png", "-o", "/tmp"},
            {"--rotate", "400", "a.png", "-o", "/tmp"},
            {"--paper", "A9", "a.png", "-o", "/tmp"},
            {"--frobnicate", "a.png", "-o", "/tmp"},
            {"--ink", "green", "a.png", "-o", "/tmp"},
            {"--ink-strength", "101", "a.png", "-o", "/tmp"},
            {"--ink-strength", "-1", "a.png", "-o", "/tmp"},
            {"a.png", "-o", "/tmp", "--ink"},
            {"a.png", "-o"},
        };
        for (const QStringList &args : unusable) {
            CliConfig config;
            QString error;
            QVERIFY2(!parse_cli(args, config, error), qPrintable(args.join(' ')));
            QVERIFY(!error.isEmpty());
        }
    }

    // Five pages are processed by the binary with one job, by the binary with two jobs, and by
    // Runthread in-process on the record parse_cli builds from the same arguments; all three
    // outputs must match byte for byte, so the number of jobs changes nothing.
    void runs_like_the_batch_worker()
    {
        QTemporaryDir in, out1, out2, out_ref;
        QStringList files;
        for (int i = 0; i < 5; ++i) {
            files << in.filePath(QStringLiteral("p%1.png").arg(i));
            write_image(files.last(), page(i));
        }
        const QStringList ops{"--ops", "size,tavik", "--scale", "50", "--white", "210"};
        Run one = cli(ops + files + QStringList{"-o", out1.path(), "--jobs", "1"});
        QCOMPARE(one.status, 0);
        // The binary reports its summary on stderr.
        QVERIFY(one.err.contains("5 written, 0 failed"));
        Run two = cli(ops + files + QStringList{"-o", out2.path(), "--jobs", "2"});
        QCOMPARE(two.status, 0);

        // The batch worker itself with the same record.
        CliConfig config;
        QString error;
        QVERIFY(parse_cli(ops + files + QStringList{"-o", out_ref.path()}, config, error));
        Runthread worker;
        worker.set_job(config.job);
        // run() is called directly on this thread, so every reference file exists before the
        // comparisons.
        worker.run();

        for (int i = 0; i < 5; ++i) {
            const QString name = QStringLiteral("/p%1.png").arg(i);
            const QByteArray ref = file_bytes(out_ref.path() + name);
            // The reference must have content, or two equally empty results would pass.
            QVERIFY(!ref.isEmpty());
            QCOMPARE(file_bytes(out1.path() + name), ref);
            QCOMPARE(file_bytes(out2.path() + name), ref);
        }
    }

    void remove_ink_in_colour_and_gray()
    {
        // The real binary on a generated photographed page, against the library.
        QTemporaryDir in, gray_out, color_out;
        // The expected images come from calling tavik directly with the binary's defaults (window
        // 99, no auto white, white 225, mid 0.25) and with ink removal on.
        const InkPage generated = ink_page(2, cv::Size(600, 800), 0);
        const QString file = in.filePath("answered.png");
        write_image(file, generated.photo);
        InkOptions ink;
        ink.remove = true;
        const TavikResult expect = tavik(generated.photo, 99, false, 225, 0.25, ink);
        // Ink removal must change the gray result; otherwise the equality below would not show
        // that the flag reached the binary.
        QVERIFY(!same_pixels(expect.gray, tavik(generated.photo, 99, false, 225, 0.25).gray));

        QCOMPARE(cli({"--ops", "tavik", "--remove-ink", file, "-o", gray_out.path()}).status, 0);
        const cv::Mat gray = cv::imread((gray_out.path() + "/answered.png").toStdString(), cv::IMREAD_UNCHANGED);
        QVERIFY(same_pixels(gray, expect.gray));
        // With --color, the binary's output is compared with the colour result instead of the gray
        // one.
        QCOMPARE(cli({"--ops", "tavik", "--remove-ink", "--color", file, "-o", color_out.path()}).status, 0);
        const cv::Mat color = cv::imread((color_out.path() + "/answered.png").toStdString(), cv::IMREAD_UNCHANGED);
        QVERIFY(same_pixels(color, expect.color));

        // --help must list the option and the strength range exactly as printed.
        const Run help = cli({"--help"});
        QVERIFY(help.out.contains("--remove-ink") && help.out.contains("--ink-strength N       0..100 (default 50)"));
    }

    void exit_statuses()
    {
        QTemporaryDir in, out;
        const QString good = in.filePath("good.png");
        write_image(good, page(1));
        const QString corrupt = in.filePath("corrupt.png");
        QFile c(corrupt);
        c.open(QIODevice::WriteOnly);
        c.write("garbage");
        c.close();

        // One good file, one missing file and one corrupt file: status 1, both failures named, and
        // the good result still written.
        Run r = cli({good, in.filePath("missing.png"), corrupt, "-o", out.path()});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("1 written, 2 failed"));
        QVERIFY(r.err.contains("missing.png") && r.err.contains("corrupt.png"));
        QVERIFY(QFile::exists(out.filePath("good.png")));

        // A target that cannot be replaced (read-only) fails that file.
        QFile::setPermissions(out.filePath("good.png"), QFile::ReadOwner);
        QCOMPARE(cli({good, "-o", out.path()}).status, 1);

        // A missing output folder is refused as a whole run with status 2, as is a bad option
        // value, which also prints the usage text.
        QCOMPARE(cli({good, "-o", in.filePath("no-such-folder")}).status, 2);
        Run bad = cli({"--white", "7", good, "-o", out.path()});
        QCOMPARE(bad.status, 2);
        QVERIFY(bad.err.contains("usage:"));
        QCOMPARE(cli({"--help"}).status, 0);
        QVERIFY(cli({"--version"}).out.contains("20211215"));
    }

    // Hostile files among good ones: no signal, no hang, every file its line with a reason, the
    // good files written, exit status 1.
    void hostile_files_fail_alone()
    {
        QTemporaryDir in, out;
        const QString good = in.filePath("good.png");
        write_image(good, page(1));
        // The inputs: a JPEG whose header claims 30000 x 30000, the first fiftieth of a JPEG, a
        // FIFO, a link to /dev/zero, a one-row strip, and two good pages around them.
        const QByteArray jpg = encode(hostile::page(400, 300), ".jpg");
        const QString bomb = in.filePath("bomb.jpg");
        write_bytes(bomb, hostile::jpeg_claiming(jpg, 30000, 30000));
        const QString cut = in.filePath("cut.jpg");
        write_bytes(cut, jpg.left(jpg.size() / 50));
        const QString fifo = hostile::make_fifo(in.path(), "fifo.jpg");
        const QString zero = in.filePath("zero.jpg");
        QFile::link("/dev/zero", zero);
        const QString strip = in.filePath("strip.png");
        write_image(strip, cv::Mat(1, 601, CV_8UC3, cv::Scalar(90, 90, 90)));
        const QString last = in.filePath("last.png");
        write_image(last, page(2));

        // Read naively, a FIFO with no writer would block and /dev/zero would never end, so the
        // whole run must finish within a minute.
        QElapsedTimer t;
        t.start();
        Run r = cli({"--ops", "fix,tavik", "--jobs", "1", good, bomb, cut, fifo, zero, strip, last, "-o", out.path()});
        QVERIFY(t.elapsed() < 60000);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("2 written, 5 failed"), qPrintable(r.err));
        for (const QString &f : {bomb, cut, fifo, zero, strip})
            QVERIFY2(r.err.contains(f + ": failed ("), qPrintable(f));
        // Each of these four reason texts must appear among the failures.
        QVERIFY(r.err.contains(QStringLiteral("过大")) && r.err.contains(QStringLiteral("不完整")) &&
                r.err.contains(QStringLiteral("普通文件")) && r.err.contains(QStringLiteral("校正")));
        // Only the two good results are left in the output folder, with no partial files from the
        // failures.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"good.png", "last.png"}));

        // In --detect mode the strip's corners go to stdout, while the bomb's failure goes to
        // stderr with status 1.
        Run d = cli({"--detect", strip, bomb});
        QCOMPARE(d.status, 1);
        QVERIFY(d.out.contains(strip));
        QVERIFY(d.err.contains(bomb));
    }

    // Sizes that no photograph needs are refused per file, never attempted.
    void results_past_the_limits_fail()
    {
        QTemporaryDir in, out;
        const QString p = in.filePath("p.png");
        write_image(p, page(3)); // 320 x 240
        for (const QStringList &args : {QStringList{"--ops", "size", "--resize", "99999x99999"},
                                        QStringList{"--ops", "size", "--scale", "1000x1000"},
                                        QStringList{"--ops", "fix", "--paper", "A0", "--dpi", "1000"}}) {
            Run r = cli(args + QStringList{p, "-o", out.path()});
            // 1000 percent of 320 x 240 is 3200 x 2400 and must succeed; its result is removed so
            // that the absence check on later iterations starts clean.
            if (args.contains("--scale")) { // 3200 x 2400 is a size like any other
                QCOMPARE(r.status, 0);
                QVERIFY(QFile::remove(out.filePath("p.png")));
                continue;
            }
            // A 99999 x 99999 resize and A0 at 1000 dpi must each fail as too large, with no file
            // written.
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(QStringLiteral("过大")), qPrintable(r.err));
            QVERIFY(!QFile::exists(out.filePath("p.png")));
        }
    }

    void the_run_never_replaces_its_sources_unasked()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("x");
        const QString a = dir.filePath("a.png"), b = dir.filePath("x/a.png");
        write_image(a, page(4));
        write_image(b, page(5));
        const QByteArray before = file_bytes(a);
        // a.png's result would replace a.png itself.
        Run r = cli({a, "-o", dir.path()});
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains("--overwrite-sources"));
        QCOMPARE(file_bytes(a), before);
        // Two sources named a.png: the later one fails, its result would replace the earlier's.
        QTemporaryDir out;
        // Two inputs share the base name a.png, and with two jobs the later one on the command
        // line is still the one that fails.
        Run twice = cli({a, b, "-o", out.path(), "--jobs", "2"});
        QCOMPARE(twice.status, 1);
        QVERIFY(twice.err.contains(b + ": failed ("));
        QVERIFY(twice.err.contains("1 written, 1 failed"));
        // With the flag given, the source is replaced by its result.
        Run allowed = cli({"--overwrite-sources", a, "-o", dir.path()});
        QCOMPARE(allowed.status, 0);
        QVERIFY(file_bytes(a) != before);
    }

    // A small result on a full disk: the earlier result stays byte for byte, the file is failed.
    void full_disk_keeps_the_old_result()
    {
        // A small file system to fill; the test is skipped where it cannot be mounted.
        TinyDisk disk(64);
        if (!disk.ok)
            QSKIP("no right to mount a small file system here");
        QTemporaryDir in;
        const QString p = in.filePath("p.png");
        write_image(p, cv::Mat(16, 16, CV_8UC3, cv::Scalar(10, 200, 30)));
        Run first = cli({"--color", p, "-o", disk.dir.path()});
        QCOMPARE(first.status, 0);
        const QByteArray old = file_bytes(disk.path("p.png"));
        // The first result must exist and be under 16 KiB.
        QVERIFY(!old.isEmpty() && old.size() < 16 * 1024);
        disk.fill();
        // A different white level, so the new result would differ from the old one.
        Run again = cli({"--white", "180", "--color", p, "-o", disk.dir.path()});
        QCOMPARE(again.status, 1);
        QVERIFY2(again.err.contains("0 written, 1 failed") && again.err.contains(QStringLiteral("磁盘已满")), qPrintable(again.err));
        QCOMPARE(file_bytes(disk.path("p.png")), old);
        // Only the filler and the old result remain, with no leftover temporary file.
        QCOMPARE(QDir(disk.dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{".filler", "p.png"}));
    }

    void pdf_options()
    {
        CliConfig config;
        QString error;
        // --pdf alone needs no output folder, and the default PDF paper is 210 mm wide.
        QVERIFY2(parse_cli({"--pdf", "all.pdf", "a.png"}, config, error), qPrintable(error)); // no -o needed
        QCOMPARE(config.job.pdf_path, QStringLiteral("all.pdf"));
        QCOMPARE(config.job.pdf_paper.width_mm, 210.0);
        QVERIFY(config.output.isEmpty());
        QVERIFY(parse_cli({"--pdf", "all.pdf", "--pdf-paper", "letter", "a.png", "-o", "/tmp"}, config, error));
        QCOMPARE(config.job.pdf_paper.height_mm, 279.4);
        // Rejected: an unknown paper, a PDF paper without --pdf, and --pdf left without its path.
        const QList<QStringList> unusable{
            {"--pdf", "all.pdf", "--pdf-paper", "A9", "a.png"},
            {"--pdf-paper", "A4", "a.png", "-o", "/tmp"}, // a paper without a PDF
            {"a.png", "--pdf"},
        };
        for (const QStringList &args : unusable) {
            CliConfig c;
            QVERIFY2(!parse_cli(args, c, error), qPrintable(args.join(' ')));
        }
    }

    void pdf_of_the_inputs_in_their_order()
    {
        // Missing poppler tools fail this test instead of skipping it.
        QVERIFY2(!QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
                     !QStandardPaths::findExecutable("pdfimages").isEmpty(),
                 "poppler-utils is missing (scripts/deps.sh installs it)");
        QTemporaryDir in, work, out;
        // Photographs of pages, taken upright and across, given in this order.
        const QList<cv::Size> frames{{1200, 900}, {900, 1200}, {1000, 1000}};
        QStringList files;
        for (int i = 0; i < frames.size(); ++i) {
            const cv::Size f = frames[i];
            const std::array<cv::Point2f, 4> corners{cv::Point2f(80, 60), cv::Point2f(70, f.height - 50.f),
                                                     cv::Point2f(f.width - 90.f, 70), cv::Point2f(f.width - 60.f, f.height - 80.f)};
            files << in.filePath(QStringLiteral("photo%1.jpg").arg(i));
            std::vector<uchar> buf;
            cv::imencode(".jpg", synthetic_photo(f, corners, i + 1), buf, {cv::IMWRITE_JPEG_QUALITY, 92});
            QFile file(files.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char *>(buf.data()), qint64(buf.size()));
        }
        const QString corrupt = in.filePath("corrupt.jpg");
        QFile c(corrupt);
        QVERIFY(c.open(QIODevice::WriteOnly) && c.write("garbage") == 7);
        c.close();
        // The corrupt file sits second, so the PDF must keep the remaining inputs' order and leave
        // that one out.
        const QStringList inputs{files[0], corrupt, files[1], files[2]};

        // Only the PDF, on A5, without a display; the unreadable file is left out and named.
        Run only = headless_cli(QStringList{"--pdf", "all.pdf", "--pdf-paper", "A5", "--jobs", "2"} + inputs, work.path());
        QCOMPARE(only.status, 1);
        QVERIFY2(only.err.contains("PDF written: all.pdf (3 pages)"), qPrintable(only.err));
        QVERIFY(only.err.contains("corrupt.jpg: failed"));
        // Without -o no images are written, only the PDF.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList{"all.pdf"});
        const QString pdf = work.filePath("all.pdf");

        const QString info = poppler("pdfinfo", {"-f", "1", "-l", "3", pdf});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+3\\n")), qPrintable(info));
        // A5 in points is 419.52 x 595.27; the wider first photo gives a landscape page, while the
        // portrait and square photos give portrait pages.
        QVERIFY(info.contains(QRegularExpression("Page +1 size: +595.27\\d* x 419.52\\d* pts")));
        QVERIFY(info.contains(QRegularExpression("Page +2 size: +419.52\\d* x 595.27\\d* pts")));
        QVERIFY(info.contains(QRegularExpression("Page +3 size: +419.52\\d* x 595.27\\d* pts")));
        // mid(2) drops the two header lines that pdfimages -list prints.
        QStringList images = poppler("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        QCOMPARE(images.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Columns 3 to 8 must show each image at its photo's pixel size, as one-channel 8-bit
            // gray JPEG.
            const QStringList col = images[i].simplified().split(' ');
            // page num type width height color comp bpc enc
            QCOMPARE(col.mid(3, 6), (QStringList{QString::number(frames[i].width), QString::number(frames[i].height),
                                                 "gray", "1", "8", "jpeg"}));
        }

        // With an output folder too: the images, and the very same PDF made of them.
        Run both = cli(QStringList{"--pdf", out.filePath("all.pdf"), "--pdf-paper", "A5", "-o", out.path()} + inputs);
        QCOMPARE(both.status, 1);
        QCOMPARE(file_bytes(out.filePath("all.pdf")), file_bytes(pdf));
        PdfReader reader;
        QVERIFY2(reader.read(file_bytes(pdf)), qPrintable(reader.error));
        qint64 as_jpegs = 0;
        for (int i = 0; i < 3; ++i) {
            const QByteArray written = file_bytes(out.filePath(QStringLiteral("photo%1.jpg").arg(i)));
            // Each page's image stream must equal the JPEG file written for that photo.
            QCOMPARE(reader.pages[i].stream, written);
            // Each result is re-encoded at quality 95 to give a size baseline; the whole PDF may
            // be at most 1.3 times their total.
            std::vector<uchar> q95;
            cv::imencode(".jpg", cv::imdecode(cv::Mat(1, written.size(), CV_8UC1, const_cast<char *>(written.constData())),
                                              cv::IMREAD_UNCHANGED),
                         q95, {cv::IMWRITE_JPEG_QUALITY, 95});
            as_jpegs += qint64(q95.size());
        }
        const double ratio = double(QFileInfo(pdf).size()) / double(as_jpegs);
        QVERIFY2(ratio <= 1.3, qPrintable(QString::number(ratio)));

        // Colour stays three channels.
        Run colour = cli({"--color", "--pdf", work.filePath("colour.pdf"), files[1]});
        QCOMPARE(colour.status, 0);
        QVERIFY(poppler("pdfimages", {"-list", work.filePath("colour.pdf")}).contains(QRegularExpression(" rgb +3 +8 +jpeg")));
    }

    void a_pdf_that_cannot_be_written()
    {
        QTemporaryDir in, out;
        const QString good = in.filePath("good.png");
        write_image(good, page(1));
        // A PDF path in a missing folder, a folder's name, or one of the sources is refused with
        // status 2, and the source stays unchanged.
        QCOMPARE(cli({"--pdf", in.filePath("no-such-folder/all.pdf"), good}).status, 2);
        QCOMPARE(cli({"--pdf", out.path(), good}).status, 2); // a folder's name
        const QByteArray source = file_bytes(good);
        QCOMPARE(cli({"--pdf", good, good}).status, 2); // the PDF would replace its own source
        QCOMPARE(file_bytes(good), source);

        const QString locked = out.filePath("locked.pdf");
        QFile f(locked);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
        f.close();
        QFile::setPermissions(locked, QFile::ReadOwner);
        // An existing read-only PDF: status 1, a "PDF not written" line, the old content kept, and
        // no stray file beside it.
        Run r = cli({"--pdf", locked, good});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("PDF not written: " + locked));
        QCOMPARE(file_bytes(locked), QByteArray("old"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"locked.pdf"});
    }

    void detect_prints_the_corners()
    {
        QTemporaryDir in;
        // Known corners for the synthetic photo; each detected corner must lie within 10 pixels of
        // its match, in the same order.
        const std::array<cv::Point2f, 4> truth{cv::Point2f(260, 300), cv::Point2f(160, 1830), cv::Point2f(1240, 320),
                                               cv::Point2f(1380, 1800)};
        const QString photo = in.filePath("photo.png");
        write_image(photo, synthetic_photo(cv::Size(1500, 2000), truth));
        const QString blank = in.filePath("blank.png");
        write_image(blank, cv::Mat(100, 200, CV_8UC3, cv::Scalar(128, 128, 128)));

        // A blank gray picture is not a failure: status 0, and one JSON line per input on stdout.
        Run r = cli({"--detect", photo, blank});
        QCOMPARE(r.status, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
        QCOMPARE(first.value("path").toString(), photo);
        const QJsonArray corners = first.value("corners").toArray();
        QCOMPARE(corners.size(), 4);
        for (int k = 0; k < 4; ++k) {
            const QJsonArray p = corners[k].toArray();
            QVERIFY(cv::norm(cv::Point2f(float(p[0].toDouble()), float(p[1].toDouble())) - truth[k]) < 10);
        }
        const QJsonArray inset = QJsonDocument::fromJson(lines[1].toUtf8()).object().value("corners").toArray();
        // For the blank 200 x 100 picture the fourth corner is inset 24 pixels from the
        // bottom-right: 200 - 24 = 176 and 100 - 24 = 76.
        QCOMPARE(inset[3].toArray(), (QJsonArray{176, 76}));
    }
};

// Runs the tests with a QCoreApplication, with no GUI, since the images are produced by the binary
// in child processes or by library calls.
QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
