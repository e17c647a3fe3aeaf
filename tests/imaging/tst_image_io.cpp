/*
 * Tests reading, probing, limiting and writing images. decode_color turns encoded bytes into
 * three-channel BGR, or into an empty Mat plus a reason. image_header::probe reads the announced
 * size without decoding, and image_limits::fits holds the size bounds. read_file and load_color
 * refuse anything that is not a regular file. write_file_atomic either replaces the target whole
 * or leaves the old bytes and returns a WriteError; it accepts a write function, which the
 * full-disk test uses to fail part-way.
 */
#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "imaging/image_header.h"
#include "imaging/image_io.h"
#include "imaging/image_limits.h"
#include "support/hostile_files.h"
#include "support/images.h"


class TstImageIo : public QObject
{
    Q_OBJECT
private slots:
    void decodes_every_layout_to_bgr()
    {
        // A random gray image checks that each of the three output channels equals the gray input
        // exactly.
        cv::Mat gray(3, 4, CV_8UC1);
        cv::randu(gray, 0, 256);
        cv::Mat g = image_io::decode_color(encode(gray, ".png"));
        QCOMPARE(g.type(), CV_8UC3);
        std::vector<cv::Mat> ch;
        cv::split(g, ch);
        for (const cv::Mat &c : ch)
            QCOMPARE(cv::norm(c, gray, cv::NORM_INF), 0.0);

        // Alpha 0 is dropped: the color bytes survive as they are, not blended with a background.
        cv::Mat bgra(2, 2, CV_8UC4, cv::Scalar(10, 20, 30, 0));
        cv::Mat c = image_io::decode_color(encode(bgra, ".png"));
        QCOMPARE(c.type(), CV_8UC3);
        QCOMPARE(c.at<cv::Vec3b>(1, 1), cv::Vec3b(10, 20, 30));
    }

    // The header's size is what every format announces, read without decoding.
    void header_sizes_of_each_format_data()
    {
        QTest::addColumn<QString>("ext");
        // Each extension becomes a row named after it.
        for (const char *ext : {".jpg", ".png", ".bmp", ".tif", ".webp", ".ppm", ".pgm", ".pfm", ".ras", ".hdr"})
            QTest::newRow(ext) << QString::fromLatin1(ext);
    }
    void header_sizes_of_each_format()
    {
        QFETCH(QString, ext);
        cv::Mat img(37, 53, CV_8UC3, cv::Scalar(40, 90, 200));
        // PGM stores one channel, so the image is made gray first.
        if (ext == ".pgm")
            cv::cvtColor(img, img, cv::COLOR_BGR2GRAY);
        if (ext == ".pfm" || ext == ".hdr")
            img.convertTo(img, CV_32FC3, 1 / 255.0);
        const image_header::Info info = image_header::probe(encode(img, ext.toLatin1().constData()));
        QVERIFY(info.format != image_header::Format::Unknown);
        // cv::Size is width by height, so a Mat of 37 rows and 53 columns reports 53 x 37.
        QCOMPARE(info.size, cv::Size(53, 37));
        QVERIFY(!info.truncated);
    }

    // Hostile bytes: each is refused with its reason, quickly, without a large allocation.
    void hostile_bytes_are_refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // A PNG and a JPEG of the same page are the base for the damaged and lying variants below.
        const cv::Mat page = hostile::page(400, 300);
        const QByteArray png = encode(page, ".png");
        const QByteArray jpg = encode(page, ".jpg");
        QTest::newRow("empty") << QByteArray() << "空";
        QTest::newRow("text") << QByteArray("this is not an image at all") << "无法识别";
        QTest::newRow("png header only") << png.left(16) << "损坏";
        QTest::newRow("png magic then zeros") << png.left(8) + QByteArray(64, '\0') << "损坏";
        QTest::newRow("jpeg claiming 30000 x 30000") << hostile::jpeg_claiming(jpg, 30000, 30000) << "过大";
        QTest::newRow("png claiming 20000 x 20000") << hostile::png_claiming(png, 20000, 20000) << "过大";
        QTest::newRow("jpeg 40000 wide, 1 high") << hostile::jpeg_claiming(jpg, 40000, 1) << "过大";
        // 2 % of the file breaks it off early; the next row cuts inside the compressed scan.
        QTest::newRow("jpeg cut to 2 %") << jpg.left(jpg.size() / 50) << "不完整";
        QTest::newRow("jpeg cut in its scan") << jpg.left(jpg.size() * 2 / 3) << "不完整";
        for (const char *ext : {".png", ".bmp", ".tif", ".webp"}) {
            const QByteArray whole = encode(page, ext);
            // The reason is empty, and QString::contains with an empty string is always true, so
            // these rows only require some reason.
            QTest::newRow(qPrintable(QStringLiteral("%1 cut in half").arg(ext))) << whole.left(whole.size() / 2) << "";
        }
    }
    void hostile_bytes_are_refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString why;
        // A refusal is an empty Mat together with a non-empty reason.
        QVERIFY(image_io::decode_color(bytes, &why).empty());
        QVERIFY2(!why.isEmpty(), "a refusal names its reason");
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    void limits_are_the_stated_ones()
    {
        // 8160 * 6120 = 49,939,200 pixels.
        QVERIFY(image_limits::fits(8160, 6120)); // a 50-megapixel phone photograph
        QVERIFY(image_limits::fits(601, 1));
        // 32766 * 9155 = 299,972,730, just under the area limit.
        QVERIFY(image_limits::fits(32766, 9155));
        // Only two rows, yet 32767 columns is past the width limit.
        QVERIFY(!image_limits::fits(32767, 2));
        // 17321 * 17321 = 300,017,041.
        QVERIFY(!image_limits::fits(17321, 17321)); // just over 300 megapixels
        // A zero side does not fit.
        QVERIFY(!image_limits::fits(0, 5));
        // The too_large message names the size as "W x H".
        QVERIFY(image_limits::too_large(40000, 1).contains(QStringLiteral("40000 x 1")));
    }

    void reads_files_by_any_name()
    {
        QTemporaryDir dir;
        // A name with non-ASCII characters and a space must still load.
        const QString path = dir.filePath(QStringLiteral("试卷 第1页.png"));
        cv::Mat img(5, 7, CV_8UC3, cv::Scalar(9, 8, 7));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(encode(img, ".png"));
        f.close();
        const cv::Mat back = image_io::load_color(path);
        QCOMPARE(back.size(), img.size());
        QCOMPARE(cv::norm(back, img, cv::NORM_INF), 0.0);

        // A missing file gives an empty Mat.
        QVERIFY(image_io::load_color(dir.filePath("missing.png")).empty());
        QString why;
        // A directory is refused, and either of two reasons is accepted.
        QVERIFY(image_io::load_color(dir.path(), &why).empty());
        QVERIFY(why.contains(QStringLiteral("普通文件")) || why.contains(QStringLiteral("读取")));
    }

    // A FIFO or a device named like an image must neither hang nor be read.
    void special_files_are_not_read()
    {
        QTemporaryDir dir;
        const QString fifo = hostile::make_fifo(dir.path(), "x.jpg");
        QVERIFY(!fifo.isEmpty());
        const QString zero = dir.filePath("zero.jpg");
        // A symlink to /dev/zero would never reach end of file if it were read.
        QVERIFY(QFile::link("/dev/zero", zero));
        for (const QString &path : {fifo, zero}) {
            QElapsedTimer t;
            t.start();
            QByteArray bytes;
            QString why;
            // Both are refused before any bytes are taken, within five seconds.
            QVERIFY(!image_io::read_file(path, bytes, &why));
            QVERIFY(bytes.isEmpty());
            QVERIFY2(why.contains(QStringLiteral("普通文件")), qPrintable(why));
            QVERIFY(t.elapsed() < 5000);
        }
    }

    void writes_replace_in_one_step()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.jpg");
        QVERIFY(write_bytes(path, "old bytes"));
        // Owner read/write plus group read, so the check below can see whether the mode survives
        // the replacement.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(image_io::write_file_atomic(path, "new"), image_io::WriteError::None);
        QCOMPARE(file_bytes(path), QByteArray("new"));
        // The replaced file keeps its permissions and no temporary file stays behind.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::ReadGroup);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.jpg"});
    }

    // A disk that runs full part-way, or at once, or a device that stops taking bytes: the old
    // file stays byte for byte and the failure is named.
    void full_disk_keeps_the_old_file_data()
    {
        // accepted is how many bytes are written before failing; error is the errno then set,
        // where 0 means the write returns 0 instead of -1.
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("error");
        QTest::newRow("full at once") << 0 << ENOSPC;
        QTest::newRow("full after 100 bytes") << 100 << ENOSPC;
        QTest::newRow("quota after 4 KiB") << 4096 << EDQUOT;
        QTest::newRow("device stops taking bytes") << 10 << 0;
        QTest::newRow("io error") << 3000 << EIO;
    }
    void full_disk_keeps_the_old_file()
    {
        QFETCH(int, accepted);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("page.png");
        const QByteArray old = encode(hostile::page(64, 48), ".png");
        QVERIFY(write_bytes(path, old));
        long long taken = 0;
        // Writes at most accepted - taken bytes per call, so a caller has to handle short writes.
        // With accepted 100, the first call writes 100 of 16384 bytes and the next fails with
        // ENOSPC.
        auto filling = [&](int fd, const char *data, long long size) -> long long {
            if (taken >= accepted) {
                errno = error;
                return error == 0 ? 0 : -1;
            }
            const long long n = std::min<long long>(size, accepted - taken);
            taken += n;
            return ::write(fd, data, size_t(n));
        };
        // 16 KiB is more than any row's accepted count, so every row hits its failure.
        const QByteArray fresh(16 * 1024, 'x');
        const image_io::WriteError result = image_io::write_file_atomic(path, fresh, filling);
        QVERIFY(result != image_io::WriteError::None);
        // Disk-full and quota errors must both map to NoSpace; other failures only need to be some
        // error.
        if (error == ENOSPC || error == EDQUOT)
            QCOMPARE(result, image_io::WriteError::NoSpace);
        // The old file is byte for byte intact, and no partial or temporary file remains.
        QCOMPARE(file_bytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.png"});
        QVERIFY(!image_io::write_error_reason(result).isEmpty());
    }

    void protected_targets_are_not_replaced()
    {
        QTemporaryDir dir;
        const QString ro = dir.filePath("ro.jpg");
        QVERIFY(write_bytes(ro, "keep"));
        QFile::setPermissions(ro, QFile::ReadOwner);
        // A target without write permission is refused, not replaced, and keeps its bytes.
        QCOMPARE(image_io::write_file_atomic(ro, "lost"), image_io::WriteError::ReadOnly);
        QCOMPARE(file_bytes(ro), QByteArray("keep"));

        const QString fifo = hostile::make_fifo(dir.path(), "pipe.jpg");
        // A FIFO target is also reported as ReadOnly and stays a FIFO.
        QCOMPARE(image_io::write_file_atomic(fifo, "lost"), image_io::WriteError::ReadOnly);
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

        // A missing parent directory gives CannotWrite.
        QCOMPARE(image_io::write_file_atomic(dir.filePath("missing/x.jpg"), "lost"), image_io::WriteError::CannotWrite);
    }
};

// Runs the tests without a GUI application; the moc include is needed for the Q_OBJECT class
// defined in this .cpp.
QTEST_GUILESS_MAIN(TstImageIo)
#include "tst_image_io.moc"
