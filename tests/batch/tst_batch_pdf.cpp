/*
 * Runs the batch worker with a PDF output set and checks the result end to end: the emitted
 * messages, the pages read back from the written PDF, and the cases where no PDF is produced. Each
 * test builds a Batch, which owns temporary input and output folders and a BatchJob preset for
 * gray 'tavik' processing onto a 148 × 210 mm page. source() writes encoded pictures into the
 * input folder, run() drives a Runthread while collecting its messages, and pdf() parses the
 * written file. The last test checks the file-name rule for a name typed for the PDF.
 */
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include "batch/batch_pdf.h"
#include "batch/runthread.h"
#include "support/files.h"
#include "support/images.h"
#include "support/pdf_reader.h"

namespace {

// Points per millimetre (72 points per inch over 25.4 mm per inch), used to turn the paper's
// millimetre sizes into PDF units.
constexpr double pt = 72.0 / 25.4;

// Seeding cv::RNG with variant gives the same pixels on every run, and different variants give
// different pictures; all values lie in 90..250.
cv::Mat picture(int w, int h, int variant)
{
    cv::Mat img(h, w, CV_8UC3);
    cv::RNG(variant).fill(img, cv::RNG::UNIFORM, 90, 250);
    return img;
}

struct Batch {
    QTemporaryDir in, out;
    BatchJob job;
    QStringList messages;

    Batch()
    {
        job.s.bat_output_path = out.path();
        job.s.bat_do_list = QStringList{"tavik"};
        job.s.base_need_gray = true;
        job.pdf_path = out.filePath("all.pdf");
        // Page size in millimetres as width, height; a picture wider than tall gets 210 as its
        // page width, any other gets 148, as the first test checks.
        job.pdf_paper = pdf::Paper{148, 210};
    }
    QString source(const QString &name, const cv::Mat &img, const char *format)
    {
        const QString path = in.filePath(name);
        // Creates subfolders for names such as "a/p.jpg", so two sources with one file name can
        // exist side by side.
        QDir().mkpath(QFileInfo(path).path());
        write_bytes(path, encode(img, format));
        return path;
    }
    // run is called directly, so the work happens in the test's own thread and the lambda has
    // collected every message when it returns. Requesting cancellation first makes the run stop
    // before any file.
    void run(bool cancelled = false)
    {
        Runthread worker;
        QObject::connect(&worker, &Runthread::signal, [this](const QString &m) { messages << m; });
        worker.set_job(job);
        if (cancelled)
            worker.request_cancel();
        worker.run();
    }
    PdfReader pdf() const
    {
        PdfReader reader;
        // A failed read is only logged; the reader is still returned, so the page-count checks
        // that follow report the failure.
        if (!reader.read(file_bytes(job.pdf_path)))
            qWarning() << reader.error;
        return reader;
    }
};

} // namespace

class TstBatchPdf : public QObject
{
    Q_OBJECT
private slots:
    void written_results_become_the_pages_in_list_order()
    {
        Batch b;
        const QString wide = b.source("wide.jpg", picture(120, 80, 1), ".jpg");
        const QString missing = b.in.filePath("missing.jpg");
        const QString tall = b.source("tall.png", picture(50, 90, 2), ".png");
        const QString bmp = b.source("square.bmp", picture(64, 64, 3), ".bmp");
        b.job.s.bat_files = QStringList{wide, missing, tall, bmp};
        b.run();

        // The PDF is reported after the last file and before "ok"; the failed file is named.
        QCOMPARE(b.messages.size(), 9);
        QString path, reason;
        int pages = 0;
        QVERIFY(parse_batch_failure(b.messages[3], &path, &reason));
        QCOMPARE(path, missing);
        QVERIFY(parse_batch_pdf(b.messages[6], &path, &pages, &reason));
        QCOMPARE(path, b.job.pdf_path);
        QCOMPARE(pages, 3);
        // An empty reason means the PDF was written.
        QCOMPARE(reason, QString());
        QCOMPARE(b.messages.mid(7), (QStringList{"ok", "stop"}));

        const PdfReader pdf = b.pdf();
        QCOMPARE(pdf.pages.size(), 3);
        // Each page is the result as written: the JPEG's own bytes, the PNG's own pixels, gray.
        QCOMPARE(pdf.pages[0].stream, file_bytes(b.out.filePath("wide.jpg")));
        const cv::Mat written_png = cv::imread(b.out.filePath("tall.png").toStdString(), cv::IMREAD_UNCHANGED);
        // The PNG page is stored Flate-compressed, and its decoded pixels equal the written PNG
        // exactly.
        QVERIFY(same_pixels(PdfReader::picture(pdf.pages[1]), written_png));
        QCOMPARE(pdf.pages[1].filter, QStringLiteral("FlateDecode"));
        // The BMP result is embedded with DCTDecode, that is as JPEG data.
        QCOMPARE(pdf.pages[2].filter, QStringLiteral("DCTDecode"));
        const QList<QSize> sizes{{120, 80}, {50, 90}, {64, 64}};
        for (int i = 0; i < 3; ++i) {
            const PdfPage &p = pdf.pages[i];
            QCOMPARE(QSize(p.image_width, p.image_height), sizes[i]);
            QCOMPARE(p.color_space, QStringLiteral("DeviceGray"));
            // Worked example: 120 × 80 is wider than tall, so the page is 210 × 72 / 25.4 ≈ 595.28
            // points wide; 50 × 90 and the square 64 × 64 (not strictly wider) get 148 × 72 / 25.4
            // ≈ 419.53.
            const bool across = sizes[i].width() > sizes[i].height();
            QVERIFY(std::abs(p.width - (across ? 210 : 148) * pt) < 1e-3);
        }
    }

    void sources_of_one_name_fail_the_later()
    {
        // The second result would replace the first in the folder: it fails and is left out.
        Batch b;
        const QString first = b.source("a/p.jpg", picture(40, 30, 1), ".jpg");
        const QString second = b.source("b/p.jpg", picture(30, 40, 2), ".jpg");
        b.job.s.bat_files = QStringList{first, second};
        b.run();
        const PdfReader pdf = b.pdf();
        QCOMPARE(pdf.pages.size(), 1);
        QCOMPARE(pdf.pages[0].image_width, 40);
        // The only page is the first source's result, 40 wide, and it matches the p.jpg left in
        // the output folder.
        QCOMPARE(pdf.pages[0].stream, file_bytes(b.out.filePath("p.jpg")));
        QString failed;
        for (const QString &m : b.messages)
            parse_batch_failure(m, &failed, nullptr);
        QCOMPARE(failed, second);
    }

    void a_pdf_that_cannot_be_written_is_reported_and_left_alone()
    {
        Batch b;
        b.job.s.bat_files = QStringList{b.source("a.png", picture(40, 30, 1), ".png")};
        QVERIFY(write_bytes(b.job.pdf_path, "old"));
        // Read-only for the owner makes the existing PDF unwritable for the run; its old bytes
        // must survive.
        QFile::setPermissions(b.job.pdf_path, QFile::ReadOwner);
        b.run();
        QString path, reason;
        int pages = 0;
        // start, a.png, then the PDF report at index 2; value() returns an empty string rather
        // than failing if fewer messages arrive.
        QVERIFY(parse_batch_pdf(b.messages.value(2), &path, &pages, &reason));
        QCOMPARE(pages, 1);
        QVERIFY(!reason.isEmpty());
        QCOMPARE(file_bytes(b.job.pdf_path), QByteArray("old"));
        QVERIFY(QFile::exists(b.out.filePath("a.png"))); // the images are written all the same

        // Nothing to put in it: reported, no file.
        Batch none;
        none.job.s.bat_files = QStringList{none.in.filePath("missing.png")};
        none.run();
        // start, the missing path, its failure, then the PDF report with zero pages at index 3.
        QVERIFY(parse_batch_pdf(none.messages.value(3), &path, &pages, &reason));
        QCOMPARE(pages, 0);
        QCOMPARE(reason, QStringLiteral("没有可放入PDF的页面"));
        QVERIFY(!QFile::exists(none.job.pdf_path));

        // A run cut short writes no PDF.
        Batch cut;
        cut.job.s.bat_files = QStringList{cut.source("a.png", picture(40, 30, 1), ".png")};
        // Cancelled before the first file: nothing between start and ok, and no PDF report.
        cut.run(true);
        QCOMPARE(cut.messages, (QStringList{"start", "ok", "stop"}));
        QVERIFY(!QFile::exists(cut.job.pdf_path));
    }

    void names_typed_for_the_pdf()
    {
        // Rows are typed name and expected file name. Surrounding spaces are trimmed and ".pdf" is
        // added unless the name already ends in it in any letter case; an empty name, a bare
        // extension, or a name with a slash or backslash gives an empty string.
        const QList<QPair<QString, QString>> rows{
            {"scan", "scan.pdf"}, {" exam.PDF ", "exam.PDF"}, {QStringLiteral("试卷"), QStringLiteral("试卷.pdf")},
            {"", ""},             {".pdf", ""},               {"out/x.pdf", ""},
            {"..\\x", ""},
        };
        for (const auto &r : rows)
            QCOMPARE(batch_pdf_file_name(r.first), r.second);
    }
};

QTEST_GUILESS_MAIN(TstBatchPdf)
#include "tst_batch_pdf.moc"
