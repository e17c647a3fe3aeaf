/*
 * Tests printing and the update check. `paint_fitted` scales an image into the painter's viewport,
 * and the print action goes through a preview hook. The update check asks the configured server
 * for a version answer, parses it, shows a notice, opens the download page and closes the splash
 * through `UpdateHooks`. `FakeServer` plays the server on the loopback interface with canned,
 * hanging or endless answers, so timeouts, size caps and bad answers can be checked.
 * `ServerSettings` from a written `config.ini` decides whether any request is made at all.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextCodec>

#include "app/mycv.h"
#include "app/mycv_about.h"
#include "app/printing.h"
#include "app/resources.h"
#include "app/server_settings.h"
#include "app/update_check.h"
#include "test_support.h"

namespace {

// A tiny web server on the loopback interface: each path has a canned answer; "hang" never
// answers.
class FakeServer : public QObject
{
public:
    // The answer for one path: a status line and body, or no reply at all, or an endless stream.
    struct Answer {
        QByteArray status = "200 OK";
        QByteArray body;
        bool hang = false;
        bool stream = false; // an endless answer, written as fast as the client takes it
    };
    // Answers keyed by URL path; a path not listed gets a 404 with an HTML body.
    QMap<QString, Answer> routes;
    // The request target of each request received, in order, query included.
    QStringList requests;

    FakeServer()
    {
        // Listens on any free loopback port; `base()` reports which one.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

private:
    void answer(QTcpSocket *s)
    {
        // The whole request is taken from one read, and the target is the second space-separated
        // word of the request line.
        const QByteArray request = s->readAll();
        const QString target = QString::fromLatin1(request.split(' ').value(1));
        requests << target;
        const Answer a = routes.value(QUrl(target).path(), Answer{"404 Not Found", "<html>missing</html>"});
        if (a.hang)
            return;
        if (a.stream) {
            // The length announced is far larger than any size cap, so only the client's own limit
            // can end the download.
            s->write("HTTP/1.0 200 OK\r\nContent-Length: 100000000000\r\n\r\n");
            const QByteArray chunk(64 * 1024, 'T');
            QObject::connect(s, &QTcpSocket::bytesWritten, this, [s, chunk] {
                // Tops up only while fewer than four chunks (256 KiB) are queued, so the stream
                // keeps pace with the reader instead of filling memory.
                if (s->bytesToWrite() < 4 * chunk.size())
                    s->write(chunk);
            });
            s->write(chunk);
            return;
        }
        // HTTP/1.0 with an exact length and a closed connection, so the client knows where the
        // body ends.
        s->write("HTTP/1.0 " + a.status + "\r\nContent-Length: " + QByteArray::number(a.body.size()) +
                 "\r\nConnection: close\r\n\r\n" + a.body);
        s->disconnectFromHost();
    }
    QTcpServer server;
};

// Writes a config file with the given base address and reads it back; the work folder is removed
// on return, after the settings have been read.
ServerSettings settings_for(const QString &base)
{
    WorkDir wd;
    QFile ini(wd.path("config.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[SERVER]\nbase_url=%1\nemail=maker@example.com\nim=12345\n").arg(base).toUtf8());
    ini.close();
    return read_server_settings(wd.path("config.ini"));
}

// Records every hook call, so a test can check that nothing was shown, opened or closed.
struct Calls {
    QStringList notices;
    QList<QUrl> opened;
    int splash_closed = 0;
    UpdateHooks hooks()
    {
        UpdateHooks h;
        h.show_notice = [this](const QString &title, const QString &text) { notices << title + "|" + text; };
        h.open_browser = [this](const QUrl &u) { opened << u; };
        h.close_splash = [this] { ++splash_closed; };
        return h;
    }
};

// Encodes text in GB2312, so the tests can check that a Chinese log in that encoding is decoded
// correctly.
QByteArray gb2312(const QString &s) { return QTextCodec::codecForName("GB2312")->fromUnicode(s); }

// The bounding box of every non-white pixel, as the union of one-pixel rectangles.
QRect painted_area(const QImage &img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class TstPrintUpdate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void print_fits_the_page_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRect>("expect"); // a 400 x 600 printable area, 20 pixels in
        // 800 by 200 scales by min(400/800, 600/200) = 0.5 to 400 by 100, placed at the area's
        // top-left.
        QTest::newRow("wide") << QSize(800, 200) << QRect(20, 20, 400, 100);
        // min(400/100, 600/800) = 0.75 gives 75 by 600.
        QTest::newRow("tall") << QSize(100, 800) << QRect(20, 20, 75, 600);
        // min(4, 6) = 4: small images are enlarged to fill the area.
        QTest::newRow("100 x 100 enlarged") << QSize(100, 100) << QRect(20, 20, 400, 400);
    }
    void print_fits_the_page()
    {
        QFETCH(QSize, image);
        QFETCH(QRect, expect);
        QImage page(440, 640, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        p.setViewport(20, 20, 400, 600); // the printable area inside the margins
        paint_fitted(p, cv::Mat(image.height(), image.width(), CV_8UC3, cv::Scalar(0, 0, 200)));
        p.end();
        QCOMPARE(painted_area(page), expect);
        // The Mat is BGR, so (0, 0, 200) shows as red 200.
        QCOMPARE(QColor(page.pixel(expect.center())), QColor(200, 0, 0));
    }

    void gray_prints_gray_and_print_goes_through_the_printer()
    {
        QImage page(100, 100, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        paint_fitted(p, cv::Mat(10, 10, CV_8UC1, cv::Scalar(90)));
        p.end();
        // A one-channel image prints as the matching gray, scaled up from 10 to 100 pixels.
        QCOMPARE(QColor(page.pixel(50, 50)), QColor(90, 90, 90));

        WorkDir wd;
        setting eset;
        mycv w(eset);
        int previews = 0;
        // Replaces running the preview dialog, checking how it was set up instead.
        w.run_print_preview = [&](QPrintPreviewDialog &dialog) {
            ++previews;
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Image"));
            QVERIFY(dialog.windowState() & Qt::WindowMaximized);
            QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        };
        w.actionPrint->trigger();
        QCOMPARE(previews, 0); // nothing open
        const QString path = wd.path("page.png");
        write_bytes(path, encode(noise_bgr(30, 20), ".png"));
        QVERIFY(w.open_img(path));
        w.tbtn_print->click();
        QCOMPARE(previews, 1);

        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(wd.path("page.pdf"));
        // Printing into a PDF printer must produce a file of real size.
        w.handlePrint(&pdf);
        QVERIFY(QFileInfo(wd.path("page.pdf")).size() > 500);
    }

    void answer_cutting()
    {
        // The answer must open with "True:", case included, and carry an "Info:" part; the version
        // ends at the next "<br>" and the log at the next "<br>".
        const auto info = parse_update_answer("True:20230101<br>Info:new features<br>more");
        QVERIFY(info);
        QCOMPARE(info->version, QStringLiteral("20230101"));
        QCOMPARE(info->log, QStringLiteral("new features"));
        QVERIFY(!parse_update_answer("False:1<br>Info:x"));
        QVERIFY(!parse_update_answer("true:1<br>Info:x"));
        QVERIFY(!parse_update_answer("True:20230101"));
        // The version also stops at a colon, and the log stops at the next "Info:", keeping its
        // trailing space.
        const auto two = parse_update_answer("True:2:x Info:a Info:b");
        QCOMPARE(two->version, QStringLiteral("2"));
        QCOMPARE(two->log, QStringLiteral("a "));

        ServerSettings server = settings_for("https://updates.example.com");
        const QString zh = update_notice(*info, true, server);
        // The Chinese notice starts with the version and log, then adds the contact details and
        // download page from the settings.
        QVERIFY(zh.startsWith(QStringLiteral("本工具已有更新版本：\n\nVer:20230101\nLOG:new features\n\n")));
        QVERIFY(zh.contains("maker@example.com") && zh.contains("12345") &&
                zh.contains("https://updates.example.com/tavik/tavik.html"));
        const QString en = update_notice(*info, false, server);
        QCOMPARE(en, QStringLiteral("This tool has been updated:\n\nVer:20230101\nLOG:new features\n\n"
                                    "Please use the contact information below to get the new version:\n email:\n"
                                    "    maker@example.com\nVisit the website:\n"
                                    "    https://updates.example.com/tavik/tavik.html"));
    }

    void server_address_must_be_a_plain_origin()
    {
        QVERIFY(!read_server_settings("/no/such/config.ini").usable());
        // The address must be an http or https origin with no path or user details; a trailing
        // slash and a port are accepted.
        QVERIFY(!settings_for("").usable());
        QVERIFY(!settings_for("ftp://example.com").usable());
        QVERIFY(!settings_for("file:///etc").usable());
        QVERIFY(!settings_for("https://example.com/other/path").usable());
        QVERIFY(!settings_for("https://user:pw@example.com").usable());
        const ServerSettings ok = settings_for("https://example.com:8443/");
        QVERIFY(ok.usable());
        // The current version, 20211215, is sent with the app name as query parameters.
        QCOMPARE(ok.update_endpoint("mvtavik", "20211215").toString(),
                 QStringLiteral("https://example.com:8443/cknew.asp?app=mvtavik&ver=20211215"));
        QCOMPARE(ok.donation_picture().toString(), QStringLiteral("https://example.com:8443/img/tavik_money.png"));
    }

    void update_check_against_a_server()
    {
        FakeServer web;
        const ServerSettings server = settings_for(web.base());
        setting eset;

        // The answer announces a version: notice, then the configured page, then the splash closes.
        web.routes["/cknew.asp"].body = gb2312(QStringLiteral("True:20230101<br>Info:修正若干问题<br>"));
        Calls c;
        QVERIFY(run_update_check(eset, server, "en_US", c.hooks()));
        // The request carries the app name and current version.
        QCOMPARE(web.requests.last(), QStringLiteral("/cknew.asp?app=mvtavik&ver=20211215"));
        QCOMPARE(c.notices.size(), 1);
        QVERIFY(c.notices[0].startsWith(QStringLiteral("Morvane-Update|This tool has been updated:")));
        QVERIFY(c.notices[0].contains(QStringLiteral("LOG:修正若干问题")));
        // After the notice the browser opens the configured download page, then the splash closes
        // once.
        QCOMPARE(c.opened, QList<QUrl>{server.download_page()});
        QCOMPARE(c.splash_closed, 1);

        Calls zh;
        // The locale picks the language of the notice.
        QVERIFY(run_update_check(eset, server, "zh_CN", zh.hooks()));
        QVERIFY(zh.notices[0].contains(QStringLiteral("本工具已有更新版本")));

        // A notice of any length stays readable: the log is cut short.
        web.routes["/cknew.asp"].body = "True:20230101<br>Info:" + QByteArray(60 * 1024, 'x') + "\n" + QByteArray(500, '\n');
        Calls long_log;
        QVERIFY(run_update_check(eset, server, "en_US", long_log.hooks()));
        QVERIFY(long_log.notices[0].size() < 1200);
        QVERIFY(long_log.notices[0].contains(QStringLiteral("…")));

        // Each answer fails to parse or passes a size limit, and so is refused with no hook called
        // at all.
        const QByteArray answers[] = {"False", "True:20230101 but no log", QByteArray(70 * 1024, 'T') + "True:1 Info:x"};
        for (const QByteArray &body : answers) {
            web.routes["/cknew.asp"].body = body;
            Calls none;
            QVERIFY(!run_update_check(eset, server, "en_US", none.hooks()));
            QVERIFY(none.notices.isEmpty() && none.opened.isEmpty() && none.splash_closed == 0);
        }
    }

    void silence_without_a_server()
    {
        setting eset;
        Calls c;
        QElapsedTimer timer;
        timer.start();
        // Default settings are not usable, so no request is made.
        QVERIFY(!run_update_check(eset, ServerSettings(), "en_US", c.hooks())); // nothing configured
        // Configured but nobody listening: a closed port.
        QTcpServer probe;
        // Binds a port and frees it at once, giving a port no one is listening on.
        probe.listen(QHostAddress::LocalHost);
        const quint16 closed = probe.serverPort();
        probe.close();
        QVERIFY(!run_update_check(eset, settings_for(QStringLiteral("http://127.0.0.1:%1").arg(closed)), "en_US",
                                  c.hooks()));
        QVERIFY(c.notices.isEmpty());
        // A refused connection fails at once, well inside the timeout.
        QVERIFY(timer.elapsed() < update_timeout_ms);

        // A server that streams without end is cut off at the size cap, at once.
        FakeServer flood;
        flood.routes["/cknew.asp"].stream = true;
        flood.routes["/img/tavik_money.png"].stream = true;
        timer.restart();
        // Both the update check and the about dialog's picture download stop at their size caps,
        // together taking less than both time limits.
        QVERIFY(!run_update_check(eset, settings_for(flood.base()), "en_US", c.hooks()));
        mycv_about flooded(eset, settings_for(flood.base()));
        QVERIFY(!flooded.picture_from_server);
        QVERIFY(timer.elapsed() < update_timeout_ms + picture_timeout_ms);

        // A server that never answers is given up after the time limit.
        FakeServer slow;
        slow.routes["/cknew.asp"].hang = true;
        timer.restart();
        QVERIFY(!run_update_check(eset, settings_for(slow.base()), "en_US", c.hooks()));
        // A silent server is dropped at the timeout, with 1.5 s of slack.
        QVERIFY(timer.elapsed() < update_timeout_ms + 1500);
    }

    void about_dialog_picture()
    {
        setting eset;
        mycv_about offline(eset);
        QCOMPARE(offline.windowTitle(), QStringLiteral("mvTavik-20211215"));
        QVERIFY(!offline.picture_from_server);
        // With no server configured, the built-in picture is shown at the fixed 338 by 170 size.
        QCOMPARE(offline.labDonateQR->pixmap(Qt::ReturnByValue).size(), QSize(338, 170));

        FakeServer web;
        // An error page is not taken as a picture.
        mycv_about error_page(eset, settings_for(web.base())); // 404 with an HTML body
        QVERIFY(!error_page.picture_from_server);
        QCOMPARE(error_page.labDonateQR->pixmap(Qt::ReturnByValue).size(), QSize(338, 170));

        QImage current(40, 30, QImage::Format_RGB32);
        current.fill(Qt::darkGreen);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        current.save(&buffer, "PNG");
        web.routes["/img/tavik_money.png"].body = buffer.data();
        mycv_about online(eset, settings_for(web.base()));
        QVERIFY(online.picture_from_server);
        // Any picture is fitted to the fixed picture area, centred.
        const QImage shown = online.labDonateQR->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(shown.size(), QSize(338, 170));
        // 40 by 30 scaled by min(338/40, 170/30), about 5.67, gives about 227 by 170, centred: the
        // middle is green and the margin about 56 pixels wide, so x = 5 is transparent.
        QCOMPARE(QColor(shown.pixel(169, 85)), QColor(Qt::darkGreen));
        QCOMPARE(qAlpha(shown.pixel(5, 85)), 0);
        QCOMPARE(web.requests.last(), QStringLiteral("/img/tavik_money.png"));

        // A small file claiming 20000 x 20000 pixels is not decoded.
        QByteArray bomb = buffer.data();
        for (int k = 0; k < 4; ++k)
            bomb[16 + k] = bomb[20 + k] = char((20000 >> (24 - 8 * k)) & 0xFF);
        web.routes["/img/tavik_money.png"].body = bomb;
        QElapsedTimer timer;
        timer.start();
        mycv_about bombed(eset, settings_for(web.base()));
        // The oversized picture is refused before decoding, within 2 s, and the built-in picture
        // stays.
        QVERIFY(!bombed.picture_from_server);
        QCOMPARE(bombed.labDonateQR->pixmap(Qt::ReturnByValue).size(), QSize(338, 170));
        QVERIFY(timer.elapsed() < 2000);

        // Shown by the Help entries and the Donate button alike.
        WorkDir wd;
        mycv w(eset);
        // The window shows this dialog instance, so its visibility can be checked after each
        // trigger.
        w.set_about_dialog(&online);
        w.tbtn_donate->click();
        QVERIFY(online.isVisible());
        online.hide();
        w.action_donate->trigger();
        QVERIFY(online.isVisible());
        online.hide();
    }
};

QTEST_MAIN(TstPrintUpdate)
#include "tst_print_update.moc"
