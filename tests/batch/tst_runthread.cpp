/*
 * Drives Runthread over small generated images and checks what it reports and writes: the message
 * sequence, how output file names are formed and clashes refused, how the 'tavik', 'size', 'crop'
 * and 'fix' steps use the settings, failures for unreadable or refused files, and that set_job
 * takes a snapshot of the job. Batch owns temporary input and output folders; source() encodes an
 * image into the input folder and appends it to the job's file list. run() executes the worker
 * under a QSignalSpy and returns the first argument of each emission as a string.
 * batch_output_path, batch_sources_overwritten and batch_targets are also called directly.
 */
#include <QtTest>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include "batch/runthread.h"
#include "imaging/image_io.h"
#include "imaging/resize.h"
#include "imaging/tavik.h"
#include "support/files.h"
#include "support/images.h"

namespace {


// Seeded noise in 90..230, smoothed by a 7 × 7 Gaussian; the fixed seed makes the pixels repeat
// exactly, so results can be compared byte for byte.
cv::Mat page(int w, int h, int variant)
{
    cv::Mat img(h, w, CV_8UC3);
    cv::RNG(variant).fill(img, cv::RNG::UNIFORM, 90, 230);
    cv::GaussianBlur(img, img, cv::Size(7, 7), 0);
    return img;
}

struct Batch {
    QTemporaryDir in, out;
    BatchJob job;

    Batch()
    {
        job.s.bat_output_path = out.path();
        // Results stay in colour unless a test sets base_need_gray.
        job.s.base_need_gray = false;
    }
    // The extension passed to encode picks the data format, independently of the file name, and
    // defaults to PNG.
    QString source(const QString &name, const cv::Mat &img, const char *ext = ".png")
    {
        const QString path = in.filePath(name);
        write_bytes(path, encode(img, ext));
        job.s.bat_files << path;
        return path;
    }
    // The spy is connected before run, which is called directly, so every emission is recorded by
    // the time it returns.
    QStringList run()
    {
        Runthread worker;
        worker.set_job(job);
        QSignalSpy spy(&worker, &Runthread::signal);
        worker.run();
        QStringList messages;
        for (const auto &args : spy)
            messages << args.at(0).toString();
        return messages;
    }
    QString result(const QString &name) const { return out.filePath(name); }
};

} // namespace

class TstRunthread : public QObject
{
    Q_OBJECT
private slots:
    void message_sequences()
    {
        Batch empty;
        QCOMPARE(empty.run(), (QStringList{"start", "ok", "stop"}));

        Batch missing;
        // An output folder that does not exist, or an empty output path, ends the run before
        // start: only output_err and stop are sent.
        missing.job.s.bat_output_path = missing.out.filePath("nowhere");
        missing.source("a.png", page(20, 20, 1));
        QCOMPARE(missing.run(), (QStringList{"output_err", "stop"}));
        // The same job is run again with its source still listed.
        missing.job.s.bat_output_path.clear();
        QCOMPARE(missing.run(), (QStringList{"output_err", "stop"}));

        Batch three;
        const QString a = three.source("a.png", page(20, 20, 1));
        const QString b = three.source("b.png", page(20, 20, 2));
        const QString c = three.source("c.png", page(20, 20, 3));
        // Each source's path is sent in list order between start and ok.
        QCOMPARE(three.run(), (QStringList{"start", a, b, c, "ok", "stop"}));
        QVERIFY(QFile::exists(three.result("c.png")));
    }

    void output_names()
    {
        QCOMPARE(batch_output_path("D:/out", "C:/scan/a.jpg"), QStringLiteral("D:/out/a.jpg"));
        // A trailing slash on the folder is not doubled in the joined path.
        QCOMPARE(batch_output_path("D:/out/", "C:/scan/a.jpg"), QStringLiteral("D:/out/a.jpg"));

        // Two sources with one name: the first is written, the second fails and replaces nothing.
        Batch b;
        QDir(b.in.path()).mkdir("x");
        QDir(b.in.path()).mkdir("y");
        const QString first = b.source("x/p.png", page(10, 10, 1));
        const QString second = b.source("y/p.png", page(12, 12, 2));
        QString failed, reason;
        for (const QString &m : b.run())
            parse_batch_failure(m, &failed, &reason);
        QCOMPARE(failed, second);
        // The refusal names the first source, whose result already holds the name; the written
        // p.png is 10 wide, so the 12-wide second source replaced nothing.
        QVERIFY(reason.contains(first));
        QCOMPARE(image_io::load_color(b.result("p.png")).cols, 10);

        // page.JPG is JPEG data under its own name; Chinese names in and out.
        Batch j;
        // PNG data under a .JPG name: the result starts with the JPEG marker bytes FF D8 FF, so
        // the output format follows the file name, not the source data. The next name, with
        // Chinese characters and a space, is read and written as it stands.
        j.source("page.JPG", page(16, 16, 3), ".png");
        j.source("第二页 草稿.png", page(16, 16, 4));
        j.run();
        QVERIFY(file_bytes(j.result("page.JPG")).startsWith("\xFF\xD8\xFF"));
        QVERIFY(file_bytes(j.result("第二页 草稿.png")).startsWith("\x89PNG"));
    }

    void order_of_tavik_and_geometry()
    {
        const cv::Mat img = page(300, 200, 5);
        // Each run halves the width with the same settings; equal bytes from both calls show the
        // result does not depend on the order of 'tavik' and 'size' in the list.
        auto run_with = [&](QStringList ops) {
            Batch b;
            b.job.s.bat_do_list = ops;
            b.job.s.scale_style = SCALE_SCALE;
            b.job.s.scale_scale_w = true;
            b.job.s.scale_scale_w_v = 0.5;
            b.source("p.png", img);
            b.run();
            return file_bytes(b.result("p.png"));
        };
        const QByteArray first = run_with({"tavik", "size"});
        QVERIFY(!first.isEmpty());
        QCOMPARE(first, run_with({"size", "tavik"}));
    }

    void tavik_uses_the_stored_white_point()
    {
        Batch b;
        const cv::Mat img = page(120, 90, 6);
        b.source("p.png", img);
        b.job.s.bat_do_list = QStringList{"tavik"};
        b.job.s.base_auto_pos = true; // ignored by the batch
        b.job.s.base_levels_light = 200;
        b.job.s.base_need_gray = true;
        b.run();
        // The stored light level 200 is passed straight into the reference call; an exact match
        // (infinity norm 0) with base_auto_pos set shows that flag took no part.
        const cv::Mat expect = tavik(img, 99, false, 200, 0.25).gray;
        const QByteArray bytes = file_bytes(b.result("p.png"));
        const cv::Mat written = cv::imdecode(std::vector<uchar>(bytes.begin(), bytes.end()), cv::IMREAD_UNCHANGED);
        QCOMPARE(written.channels(), 1); // a gray result is written as one channel
        QCOMPARE(cv::norm(written, expect, cv::NORM_INF), 0.0);
    }

    void ink_removal_comes_from_the_snapshot()
    {
        Batch b;
        cv::Mat img = page(160, 120, 8);
        cv::line(img, {10, 60}, {150, 70}, cv::Scalar(150, 60, 30), 4, cv::LINE_AA); // a blue stroke
        b.source("p.png", img);
        b.job.s.bat_do_list = QStringList{"tavik"};
        b.job.s.base_need_gray = true;
        b.job.s.base_ink_remove = true;
        b.job.s.base_ink_kind = INK_BLUE;
        b.job.s.base_ink_strength = 70;
        Runthread worker;
        worker.set_job(b.job);
        b.job.s.base_ink_remove = false; // a change after the start does not reach the run
        QSignalSpy spy(&worker, &Runthread::signal);
        worker.run();
        InkOptions ink;
        ink.remove = true;
        ink.kind = INK_BLUE;
        ink.strength = 70;
        const cv::Mat expect = tavik(img, 99, false, 225, 0.25, ink).gray;
        // Ink removal must change the picture, or the comparison below could not tell the snapshot
        // from the setting changed after set_job.
        QVERIFY(!same_pixels(expect, tavik(img, 99, false, 225, 0.25).gray));
        const QByteArray bytes = file_bytes(b.result("p.png"));
        const cv::Mat written = cv::imdecode(std::vector<uchar>(bytes.begin(), bytes.end()), cv::IMREAD_UNCHANGED);
        QVERIFY(same_pixels(written, expect));
    }

    void fix_without_a_page_loses_a_border()
    {
        Batch b;
        b.source("blank.png", cv::Mat(300, 400, CV_8UC3, cv::Scalar(200, 200, 200)));
        b.job.s.bat_do_list = QStringList{"fix"};
        b.run();
        // 400 × 300 becomes 352 × 252: 24 pixels come off each side, 48 in each dimension.
        QCOMPARE(image_io::load_color(b.result("blank.png")).size(), cv::Size(352, 252));
    }

    void broken_files_are_reported_and_skipped()
    {
        Batch b;
        const QString good1 = b.source("good1.png", page(20, 20, 1));
        const QString broken = b.in.filePath("broken.png");
        write_bytes(broken, "not an image");
        b.job.s.bat_files << broken;
        const QString gone = b.in.filePath("gone.png");
        b.job.s.bat_files << gone;
        const QString tiff = b.source("scan.tiff", page(20, 20, 9), ".png");
        const QString good2 = b.source("good2.png", page(20, 20, 2));

        const QStringList messages = b.run();
        QCOMPARE(messages.first(), QStringLiteral("start"));
        QCOMPARE(messages.last(), QStringLiteral("stop"));
        QStringList failed;
        for (const QString &m : messages) {
            QString path;
            if (parse_batch_failure(m, &path, nullptr))
                failed << path;
        }
        // Bytes that are no image, a path never written, and PNG data named .tiff fail in list
        // order; the good files around them are still written.
        QCOMPARE(failed, (QStringList{broken, gone, tiff}));
        // A failed file is still announced by its path, and the run goes on to the files after it.
        QVERIFY(messages.contains(good2) && messages.contains(broken));
        QCOMPARE(image_io::load_color(b.result("good1.png")).cols, 20);
        QCOMPARE(image_io::load_color(b.result("good2.png")).cols, 20);
        QVERIFY(!QFile::exists(b.result("broken.png")));
    }

    // A step the window refuses fails the file: nothing is written for it.
    void refused_steps_fail_the_file_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("reason");
        QTest::newRow("crop leaving nothing") << "crop" << QStringLiteral("裁剪");
        QTest::newRow("resize to no pixel") << "size" << QStringLiteral("调整尺寸");
        QTest::newRow("resize past the limits") << "size-huge" << QStringLiteral("过大");
        QTest::newRow("fix on a strip") << "fix" << QStringLiteral("校正");
        QTest::newRow("fix to A0 at 1000 dpi") << "fix-a0" << QStringLiteral("过大");
    }
    void refused_steps_fail_the_file()
    {
        QFETCH(QString, op);
        QFETCH(QString, reason);
        Batch b;
        // Only the plain "fix" row uses the 601 × 1 strip; the others use 40 × 30.
        const QString path = b.source("p.png", op == "fix" ? page(601, 1, 1) : page(40, 30, 1));
        setting &s = b.job.s;
        s.cut_style = CUT_SCALE;
        // 60 cut from the left and 60 from the right, 120 together, is the setting the "crop
        // leaving nothing" row relies on.
        s.cut_scale_left = s.cut_scale_right = 60;
        s.scale_style = SCALE_SCALE;
        s.scale_scale_w = true;
        // 0.01 of 40 pixels is 0.4 pixels, no whole pixel; 1000 × 40 is 40000 pixels, past the
        // limits.
        s.scale_scale_w_v = op == "size-huge" ? 1000 : 0.01;
        // Only "fix-a0" sets the manual output size 841 × 1189, in millimetres as for A0; at 1000
        // dpi that is about 841 / 25.4 × 1000 ≈ 33110 by 1189 / 25.4 × 1000 ≈ 46811 pixels.
        s.trans_o_size_man = op == "fix-a0";
        s.trans_o_size_w = 841;
        s.trans_o_size_h = 1189;
        b.job.dpi_x = b.job.dpi_y = 1000;
        // The step name is the text before the first '-': "size-huge" gives "size", "fix-a0" gives
        // "fix", names without '-' stay as they are.
        s.bat_do_list = QStringList{op.section('-', 0, 0)};
        QString failed, why;
        for (const QString &m : b.run())
            parse_batch_failure(m, &failed, &why);
        QCOMPARE(failed, path);
        // QVERIFY2 prints the actual reason when it lacks the expected words.
        QVERIFY2(why.contains(reason), qPrintable(why));
        QVERIFY(!QFile::exists(b.result("p.png")));
    }

    // A run whose folder holds its sources is known before it starts; so are repeated names.
    void targets_are_planned()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("out");
        QDir(dir.path()).mkpath("in");
        const QString in_out = dir.filePath("out/a.png"), other = dir.filePath("in/b.png");
        const QString same_name = dir.filePath("in/a.png");
        // The files hold one byte each, not image data.
        write_bytes(in_out, "x");
        write_bytes(other, "y");
        write_bytes(same_name, "z");
        // in_out lies in the output folder, so its result would overwrite it; other would not,
        // whether or not the folder ends in a slash.
        QCOMPARE(batch_sources_overwritten({in_out, other}, dir.filePath("out")), QStringList{in_out});
        QCOMPARE(batch_sources_overwritten({other}, dir.filePath("out/")), QStringList());
        // in/a.png would write out/a.png, which is itself a listed source.
        QCOMPARE(batch_sources_overwritten({same_name, in_out}, dir.filePath("out")), QStringList{in_out});
        const QList<BatchTarget> t = batch_targets({same_name, in_out, other}, dir.filePath("out") + "/");
        // The second entry, in_out, is refused; same_name, listed first, and other are not.
        QVERIFY(t[0].refusal.isEmpty() && !t[1].refusal.isEmpty() && t[2].refusal.isEmpty());
    }

    void the_job_is_a_copy()
    {
        setting live;
        QTemporaryDir out, in;
        live.bat_output_path = out.path();
        const QString path = in.filePath("p.png");
        write_bytes(path, encode(page(40, 30, 3), ".png"));
        live.bat_files << path;
        Runthread worker;
        // The job is built from live here; what happens to live afterwards must not matter.
        worker.set_job(BatchJob{live, 96, 96});
        live.bat_files.clear();            // the window changes its lists and settings...
        live.bat_do_list << "size";
        live.scale_style = SCALE_ABS;
        live.scale_abs_w = true;
        live.scale_abs_w_v = 4;
        QSignalSpy spy(&worker, &Runthread::signal);
        worker.run();                      // ...the run goes on with what it was given
        // start, the path, ok and stop: the file was processed though bat_files was cleared, and a
        // width of 40 shows the 'size' step added later was not applied.
        QCOMPARE(spy.count(), 4);
        QCOMPARE(image_io::load_color(out.filePath("p.png")).cols, 40);
    }
};

QTEST_GUILESS_MAIN(TstRunthread)
#include "tst_runthread.moc"
