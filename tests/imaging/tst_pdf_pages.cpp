/*
 * Checks the PDF page module from paper placement to the file on disk. `place` computes the page
 * size and the picture's rectangle for a paper and a margin. The `image_from_*` functions turn
 * pixels, encoded bytes, files or results into `PageImage`s. `pdf::Writer` collects such pages,
 * and `finish()` returns bytes that `PdfReader` parses back into sizes, colour spaces, filters and
 * streams to compare with the source pictures. `write_pdf` must either replace the target whole or
 * leave it and the folder as they were.
 */
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

#include "imaging/pdf_pages.h"
#include "support/files.h"
#include "support/images.h"
#include "support/pdf_reader.h"

namespace {

constexpr double pt = 72.0 / 25.4;

// Absolute tolerance in points. The tables give millimetres, and every expected value is
// multiplied by `pt` before it is compared here.
bool near(double a, double b) { return std::abs(a - b) < 1e-3; }

// Lines of dark writing on light, slightly uneven paper: what the pages usually hold.
cv::Mat writing(int w, int h, int channels, int variant = 1)
{
    // Light paper with a line of dark text every 24 rows, from row 30 while the baseline stays
    // more than 10 rows above the bottom.
    cv::Mat img(h, w, CV_8UC3, cv::Scalar(235, 238, 240));
    // Seeded by `variant`, so the same arguments always give the same picture and different
    // variants shift the text differently.
    cv::RNG rng(variant);
    for (int y = 30; y < h - 10; y += 24)
        cv::putText(img, "page text 123", {10 + int(rng.uniform(0, 20)), y}, cv::FONT_HERSHEY_SIMPLEX, 0.6,
                    cv::Scalar(40, 30, 120), 1);
    // Per-pixel noise from `rng`, added with 8-bit saturation, so the paper is not one flat value.
    cv::Mat noise(img.size(), img.type());
    rng.fill(noise, cv::RNG::NORMAL, 0, 3);
    img += noise;
    // Converted after the noise is added, so gray pictures carry the same unevenness as colour
    // ones.
    if (channels == 1)
        cv::cvtColor(img, img, cv::COLOR_BGR2GRAY);
    return img;
}

// A refused picture only logs a warning and returns a default `PageImage`, so the failure shows up
// in the `add_page` or write check that follows.
pdf::PageImage from_pixels(const cv::Mat &img, bool lossless)
{
    pdf::PageImage page;
    if (!pdf::image_from_pixels(img, lossless, page))
        qWarning("picture refused");
    return page;
}

} // namespace

class TstPdfPages : public QObject
{
    Q_OBJECT
private slots:
    // Example: a 1000x500 picture on A4 is wider than tall, so the page turns to 297x210. The
    // margins leave 277x190, and fitting the width gives 277x138.5, centred at y = 10 + (190 -
    // 138.5) / 2 = 35.75.
    void placement_turns_the_paper_and_centres_the_picture()
    {
        // Paper, picture, then the page and the picture's place in millimetres (10 mm margins).
        struct Row {
            pdf::Paper paper;
            int w, h;
            double page_w, page_h, x, y, pw, ph;
        };
        // The 33x22 row turns the paper upright to 22x33. The margins leave only 2 mm across, so
        // the picture is 2x2 at x = 10 and y = 10 + (13 - 2) / 2 = 15.5.
        const QList<Row> rows{
            {{210, 297}, 1000, 500, 297, 210, 10, 35.75, 277, 138.5},     // wide: the paper lies across
            {{210, 297}, 300, 400, 210, 297, 10, 21.8333333, 190, 253.3333333},
            {{210, 297}, 500, 500, 210, 297, 10, 53.5, 190, 190},          // square: upright
            {{594, 420}, 400, 800, 420, 594, 66.5, 10, 287, 574},          // a paper listed across, a tall picture
            {{33, 22}, 100, 100, 22, 33, 10, 15.5, 2, 2},                  // smaller than its margins allow
            {{215.9, 279.4}, 12, 3000, 215.9, 279.4, 107.4312, 10, 1.0376, 259.4},
        };
        for (const Row &r : rows) {
            // Margin of 10 mm on every side, matching the values in the table.
            const pdf::Placement p = pdf::place(r.paper, r.w, r.h, 10);
            const QString row = QStringLiteral("%1x%2 on %3x%4").arg(r.w).arg(r.h).arg(r.paper.width_mm).arg(r.paper.height_mm);
            QVERIFY2(near(p.page_w, r.page_w * pt) && near(p.page_h, r.page_h * pt), qPrintable(row));
            QVERIFY2(near(p.x, r.x * pt) && near(p.y, r.y * pt), qPrintable(row));
            QVERIFY2(near(p.w, r.pw * pt) && near(p.h, r.ph * pt), qPrintable(row));
        }
    }

    void pages_keep_their_pixels_and_channels()
    {
        // The four pages cover the lossy and lossless paths for gray, colour, and gray stored as
        // three equal channels.
        const cv::Mat gray = writing(640, 480, 1, 1);
        const cv::Mat colour = writing(300, 420, 3, 2);
        cv::Mat gray_as_bgr;
        cv::cvtColor(writing(200, 100, 1, 3), gray_as_bgr, cv::COLOR_GRAY2BGR);

        // A5 paper; each page is turned to lie across only when its picture is wider than tall.
        pdf::Writer writer(pdf::Paper{148, 210});
        QVERIFY(writer.add_page(from_pixels(gray, false)));
        QVERIFY(writer.add_page(from_pixels(colour, true)));
        QVERIFY(writer.add_page(from_pixels(gray_as_bgr, true)));
        QVERIFY(writer.add_page(from_pixels(colour, false)));
        QCOMPARE(writer.pages(), 4);
        PdfReader pdf;
        // `finish()` hands over the whole document as bytes; the reader's error text explains a
        // parse failure.
        QVERIFY2(pdf.read(writer.finish()), qPrintable(pdf.error));
        QCOMPARE(pdf.pages.size(), 4);

        // Each row: size, channels, filter, and whether the page is the picture bit for bit.
        struct Expect {
            int w, h;
            QString space, filter;
            cv::Mat exact;
        };
        cv::Mat colour_rgb, gray_channel;
        // PDF DeviceRGB samples run red, green, blue, while OpenCV holds blue, green, red, so the
        // exact expectation is the swapped copy.
        cv::cvtColor(colour, colour_rgb, cv::COLOR_BGR2RGB);
        // All three channels of `gray_as_bgr` are equal, so channel 0 alone is what the
        // one-channel page should hold.
        cv::extractChannel(gray_as_bgr, gray_channel, 0);
        const QList<Expect> expect{
            {640, 480, "DeviceGray", "DCTDecode", {}},
            {300, 420, "DeviceRGB", "FlateDecode", colour_rgb},
            {200, 100, "DeviceGray", "FlateDecode", gray_channel}, // equal channels: one is kept
            {300, 420, "DeviceRGB", "DCTDecode", {}},
        };
        for (int i = 0; i < 4; ++i) {
            const PdfPage &page = pdf.pages[i];
            const Expect &e = expect[i];
            QCOMPARE(page.image_width, e.w);
            QCOMPARE(page.image_height, e.h);
            QCOMPARE(page.color_space, e.space);
            QCOMPARE(page.filter, e.filter);
            const cv::Mat decoded = PdfReader::picture(page);
            QCOMPARE(decoded.cols, e.w);
            QCOMPARE(decoded.rows, e.h);
            // DeviceGray pages must decode to one channel and DeviceRGB pages to three.
            QCOMPARE(decoded.channels(), e.space == "DeviceGray" ? 1 : 3);
            if (!e.exact.empty())
                QVERIFY(same_pixels(decoded, e.exact));
            // A wide picture on a page lying across, any other upright; A5 either way.
            const bool across = e.w > e.h;
            QVERIFY(near(page.width, (across ? 210 : 148) * pt) && near(page.height, (across ? 148 : 210) * pt));
        }
        // The JPEG pages are the encoder's quality-95 output, close to the picture.
        QVERIFY(cv::norm(PdfReader::picture(pdf.pages[0]), gray, cv::NORM_L1) / gray.total() < 2.0);
        // The JPEG stream must equal the support helper's encoding of the same picture, byte for
        // byte.
        QCOMPARE(pdf.pages[0].stream, encode(gray, ".jpg"));
    }

    // Already encoded JPEG (baseline or progressive) and PNG are taken as they stand. JPEG keeps
    // its exact bytes with `flate` false, and PNG comes back with `flate` true.
    void encoded_bytes_stand_as_they_are()
    {
        const cv::Mat gray = writing(90, 60, 1);
        const cv::Mat colour = writing(60, 90, 3);
        pdf::PageImage out;

        const QByteArray jpeg = encode(gray, ".jpg");
        QVERIFY(pdf::image_from_encoded(jpeg, out));
        QCOMPARE(out.data, jpeg);
        QCOMPARE(out.width, 90);
        QCOMPARE(out.height, 60);
        QCOMPARE(out.channels, 1);
        QVERIFY(!out.flate);

        std::vector<uchar> progressive;
        cv::imencode(".jpg", colour, progressive, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
        QVERIFY(pdf::image_from_encoded(QByteArray(reinterpret_cast<const char *>(progressive.data()), int(progressive.size())), out));
        QCOMPARE(out.channels, 3);

        QVERIFY(pdf::image_from_encoded(encode(colour, ".png"), out));
        QVERIFY(out.flate);
        QCOMPARE(out.channels, 3);
        QCOMPARE(out.width, 60);

        // Forms a page cannot take as they stand; a written file of such a form is decoded.
        cv::Mat deep;
        // Scaling by 256 makes a 16-bit picture that `image_from_encoded` must refuse.
        gray.convertTo(deep, CV_16U, 256);
        cv::Mat alpha;
        cv::cvtColor(colour, alpha, cv::COLOR_BGR2BGRA);
        struct Row {
            const char *name;
            QByteArray bytes;
            bool file_ok;
            int file_channels;
            bool file_flate;
        };
        // `image_from_encoded` refuses every row. `image_from_file` decodes the forms OpenCV can
        // read: the PNGs as flate pages of 1 or 3 channels, and BMP as a non-flate page. Truncated
        // bytes and text fail both ways.
        const QList<Row> rows{
            {"16-bit png", encode(deep, ".png"), true, 1, true},
            {"png with alpha", encode(alpha, ".png"), true, 3, true},
            {"bmp", encode(colour, ".bmp"), true, 3, false},
            {"jpeg cut before its frame header", jpeg.left(20), false, 0, false},
            {"png without its end", encode(colour, ".png").left(60), false, 0, false},
            {"text", QByteArray("not a picture"), false, 0, false},
        };
        for (const Row &r : rows) {
            pdf::PageImage page;
            // `page` is fresh for each row, so the channel and flate checks see only this row's
            // file result.
            QVERIFY2(!pdf::image_from_encoded(r.bytes, page), r.name);
            QCOMPARE(pdf::image_from_file(r.bytes, page), r.file_ok);
            if (r.file_ok) {
                QCOMPARE(page.channels, r.file_channels);
                QCOMPARE(page.flate, r.file_flate);
            }
        }
    }

    // Extensions are matched without regard to case, and `.jfif` counts as JPEG. A PNG result
    // keeps three channels even when they are equal, while other formats become one-channel JPEG
    // pages when the picture is gray.
    void results_follow_their_extension()
    {
        const cv::Mat colour = writing(80, 50, 3);
        cv::Mat gray_as_bgr;
        cv::cvtColor(writing(80, 50, 1), gray_as_bgr, cv::COLOR_GRAY2BGR);
        pdf::PageImage page;
        // The bytes a result file of that extension holds.
        QVERIFY(pdf::image_from_result(colour, ".JPG", page));
        QCOMPARE(page.data, encode(colour, ".jpg"));
        QVERIFY(pdf::image_from_result(colour, ".jfif", page));
        QCOMPARE(page.data, encode(colour, ".jpg"));
        QVERIFY(pdf::image_from_result(gray_as_bgr, ".png", page));
        QVERIFY(page.flate);
        QCOMPARE(page.channels, 3); // as the written file holds it
        // Other formats become JPEG pages, gray when the picture is.
        QVERIFY(pdf::image_from_result(gray_as_bgr, ".tif", page));
        QVERIFY(!page.flate);
        QCOMPARE(page.channels, 1);
    }

    void papers_by_name()
    {
        struct Row {
            QString name;
            bool found;
            double w, h;
        };
        // Names are trimmed and matched without regard to case. A free label with its size in
        // millimetres is also found, and an unknown or empty name returns false.
        const QList<Row> rows{
            {"A4", true, 210, 297},       {"a3", true, 297, 420},       {" A5 ", true, 148, 210},
            {"B5", true, 182, 257},       {"Letter", true, 215.9, 279.4}, {"LEGAL", true, 215.9, 355.6},
            {"ID card 85.6*54mm", true, 85.6, 54}, {QStringLiteral("名片"), true, 90, 55},
            {"A9", false, 0, 0},          {"", false, 0, 0},
        };
        for (const Row &r : rows) {
            // Starts as 1x1 so a found paper visibly overwrites both sizes; on failure the values
            // are not checked.
            pdf::Paper paper{1, 1};
            QCOMPARE(pdf::paper_by_name(r.name, paper), r.found);
            if (r.found)
                QVERIFY2(paper.width_mm == r.w && paper.height_mm == r.h, qPrintable(r.name));
        }
    }

    void writing_is_all_or_nothing()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("pages.pdf");
        QFile old(target);
        // A target with known content, so any partial or replaced write would show in
        // `file_bytes`.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        // Hidden files are listed too, so a leftover temporary file would make the listing differ.
        auto listing = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
        const pdf::Paper a4;

        // A page that cannot be completed: the file there stays, nothing else is left.
        std::vector<pdf::PageImage> pages{from_pixels(writing(40, 30, 1), false), pdf::PageImage{}};
        // Its data is only three text bytes, not a picture, so the writer cannot complete this
        // page after a valid first one.
        pages[1] = pdf::PageImage{40, 30, 2, false, QByteArray("bad")};
        // `write_pdf` reports failure as a non-empty message and success as an empty string.
        QVERIFY(!pdf::write_pdf(target, pages, a4).isEmpty());
        QCOMPARE(file_bytes(target), QByteArray("old"));
        QCOMPARE(listing(), QStringList{"pages.pdf"});

        // No page at all, a missing folder, a read-only file.
        std::vector<pdf::PageImage> none{pdf::PageImage{}};
        // A list holding only an empty `PageImage` counts as having no page, and gets its own
        // fixed message.
        QCOMPARE(pdf::write_pdf(dir.filePath("none.pdf"), none, a4), QStringLiteral("没有可放入PDF的页面"));
        std::vector<pdf::PageImage> one{from_pixels(writing(40, 30, 1), false)};
        QVERIFY(!pdf::write_pdf(dir.filePath("missing/x.pdf"), one, a4).isEmpty());
        // Only read permission on the existing target must give the read-only message and keep the
        // old bytes.
        QFile::setPermissions(target, QFile::ReadOwner);
        // `one` is rebuilt before every call; a successful write leaves the picture data empty, as
        // checked below.
        one = {from_pixels(writing(40, 30, 1), false)};
        QCOMPARE(pdf::write_pdf(target, one, a4), QStringLiteral("文件是只读的"));
        QCOMPARE(file_bytes(target), QByteArray("old"));
        QCOMPARE(listing(), QStringList{"pages.pdf"});

        // Written: the old file is replaced whole, and the pictures were handed over.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        one = {from_pixels(writing(40, 30, 1), false)};
        QCOMPARE(pdf::write_pdf(target, one, a4), QString());
        // The picture bytes were moved into the writer, not copied.
        QVERIFY(one[0].data.isEmpty());
        PdfReader pdf;
        QVERIFY2(pdf.read(file_bytes(target)), qPrintable(pdf.error));
        QCOMPARE(pdf.pages.size(), 1);
        QCOMPARE(listing(), QStringList{"pages.pdf"});
    }
};

QTEST_GUILESS_MAIN(TstPdfPages)
#include "tst_pdf_pages.moc"
