#include <QtTest>

#include <opencv2/imgcodecs.hpp>

#include "imaging/image_io.h"
#include "support/images.h"


class TstImageIo : public QObject
{
    Q_OBJECT
private slots:
    void decodes_every_layout_to_bgr()
    {
        cv::Mat gray(3, 4, CV_8UC1);
        cv::randu(gray, 0, 256);
        cv::Mat g = image_io::decode_color(encode(gray, ".png"));
        QCOMPARE(g.type(), CV_8UC3);
        std::vector<cv::Mat> ch;
        cv::split(g, ch);
        for (const cv::Mat &c : ch)
            QCOMPARE(cv::norm(c, gray, cv::NORM_INF), 0.0);

        cv::Mat bgra(2, 2, CV_8UC4, cv::Scalar(10, 20, 30, 0));
        cv::Mat c = image_io::decode_color(encode(bgra, ".png"));
        QCOMPARE(c.type(), CV_8UC3);
        QCOMPARE(c.at<cv::Vec3b>(1, 1), cv::Vec3b(10, 20, 30));
    }

    void bad_input_gives_empty_never_throws_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        cv::Mat img(40, 40, CV_8UC3, cv::Scalar(1, 2, 3));
        const QByteArray png = encode(img, ".png");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("this is not an image at all");
        QTest::newRow("png header only") << png.left(16);
        QTest::newRow("png magic then zeros") << png.left(8) + QByteArray(64, '\0');
    }
    void bad_input_gives_empty_never_throws()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(image_io::decode_color(bytes).empty());
    }

    void reads_files_by_any_name()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("试卷 第1页.png"));
        cv::Mat img(5, 7, CV_8UC3, cv::Scalar(9, 8, 7));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(encode(img, ".png"));
        f.close();
        const cv::Mat back = image_io::load_color(path);
        QCOMPARE(back.size(), img.size());
        QCOMPARE(cv::norm(back, img, cv::NORM_INF), 0.0);

        QVERIFY(image_io::load_color(dir.filePath("missing.png")).empty());
        QVERIFY(image_io::load_color(dir.path()).empty());
    }
};

QTEST_GUILESS_MAIN(TstImageIo)
#include "tst_image_io.moc"
