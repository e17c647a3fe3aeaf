/*
 * Tests the checks that stand between stored window preferences and Qt: `window_state_plausible`
 * for the saved dock and toolbar state, and `clipped_window_geometry` for the saved window
 * geometry. It also tests how `readQss` and `read_server_settings` behave when special files sit
 * where preference files belong. States come from a fresh window's `saveState`; geometries are
 * built by hand so any rectangle can be stored.
 */
#include <QtTest>

#include <QDataStream>
#include <QScreen>
#include <QSettings>

#include "app/common_helper.h"
#include "app/mycv.h"
#include "app/resources.h"
#include "app/server_settings.h"
#include "app/window_prefs.h"
#include "support/hostile_files.h"
#include "test_support.h"

namespace {

// The layout of a freshly built window, used as the known-good input.
QByteArray saved_state()
{
    setting eset;
    mycv w(eset);
    return w.saveState();
}

// A geometry record as Qt 5.15 writes it, with the rectangles given.
QByteArray geometry_record(const QRect &frame, const QRect &normal)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // The header, then the frame and normal rectangles, fixed fields, and the normal rectangle
    // once more.
    s << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << normal << qint32(0) << quint8(0) << quint8(0)
      << qint32(800) << normal;
    return out;
}

} // namespace

class TstPrefs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    // Every byte of a real saved state changed in four ways: what passes the check restores
    // without a crash or a hang, and the two kinds of change that broke Qt are caught.
    void damaged_state_never_reaches_qt_unchecked()
    {
        WorkDir wd;
        const QByteArray state = saved_state();
        QVERIFY(window_state_plausible(state));
        setting eset;
        mycv w(eset);
        int refused = 0;
        for (int i = 0; i < state.size(); ++i) {
            // Each byte gets each of four values, skipping a value it already holds, so every test
            // is a real change.
            for (const char value : {char(0xff), char(0x7f), char(0x00), char(0x10)}) {
                QByteArray damaged = state;
                if (damaged[i] == value)
                    continue;
                damaged[i] = value;
                // Only states that pass the check reach `restoreState`; the test passes if none of
                // them crashes or hangs.
                if (window_state_plausible(damaged))
                    w.restoreState(damaged);
                else
                    ++refused;
            }
        }
        QVERIFY(refused > 0);
        // Restoring the undamaged state still succeeds after all the damaged attempts.
        QVERIFY(w.restoreState(state));
        // The dock area number (bytes 13 to 16) and the toolbar line count (the last four bytes).
        QByteArray area = state;
        area[16] = char(0x10);
        QVERIFY(!window_state_plausible(area));
        QByteArray lines = state;
        lines[lines.size() - 4] = char(0x7f);
        QVERIFY(!window_state_plausible(lines));
        // A state one byte longer or shorter is refused, so the length must match exactly.
        QVERIFY(!window_state_plausible(state + QByteArray(1, '\0')));
        QVERIFY(!window_state_plausible(state.left(state.size() - 1)));
    }

    void damaged_preferences_start_as_a_first_start()
    {
        WorkDir wd;
        {
            // The settings are written when `ini` goes out of scope, before the window reads them.
            QSettings ini(wd.path("config.ini"), QSettings::IniFormat);
            QByteArray state = saved_state();
            state[16] = char(0x10);
            ini.setValue("UI/STATE", state);
            // A width of 2e9 pixels must be clipped rather than applied.
            ini.setValue("UI/POS", geometry_record(QRect(0, 0, 2000000000, 700), QRect(0, 0, 2000000000, 700)));
            ini.setValue("USER_SET/X_WHEEL", "true");
        }
        setting eset;
        mycv w(eset);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The options still read; the hostile geometry is cut to the screen.
        QVERIFY(eset.mouse_wheel_x);
        const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        // The width is capped by the screen, unless the window's minimum size is larger.
        QVERIFY(w.width() <= std::max(screen.width(), w.minimumSizeHint().width()));
        // Both docks are visible, as in the default layout, because the damaged state was not
        // restored.
        QVERIFY(w.dock_files->isVisible() && w.dock_draw->isVisible());
    }

    void geometry_is_clipped_to_the_screens_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("expect");
        const QRect screens(0, 0, 1920, 1080);
        QTest::newRow("fits") << QRect(100, 50, 1222, 709) << QRect(100, 50, 1222, 709);
        QTest::newRow("2e9 wide") << QRect(0, 0, 2000000000, 709) << QRect(0, 0, 1920, 709);
        // Moved left until the right edge meets the screen's: 1920 - 1222 = 698.
        QTest::newRow("far off to the right") << QRect(90000, 40, 1222, 709) << QRect(698, 40, 1222, 709);
        // Pulled to the screen's top-left corner, size kept.
        QTest::newRow("above and left") << QRect(-5000, -5000, 800, 600) << QRect(0, 0, 800, 600);
    }
    void geometry_is_clipped_to_the_screens()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, expect);
        const QByteArray clipped = clipped_window_geometry(geometry_record(stored, stored), QRect(0, 0, 1920, 1080));
        QVERIFY(!clipped.isEmpty());
        QDataStream in(clipped);
        quint32 magic;
        quint16 major, minor;
        QRect frame, normal;
        in >> magic >> major >> minor >> frame >> normal;
        QCOMPARE(normal, expect);
        QCOMPARE(frame, expect);
        // Input that does not parse as a geometry record gives an empty result, and so does a
        // record with a trailing byte.
        QVERIFY(clipped_window_geometry("garbage", QRect(0, 0, 1920, 1080)).isEmpty());
        QVERIFY(clipped_window_geometry(geometry_record(stored, stored) + "x", QRect(0, 0, 1920, 1080)).isEmpty());
    }

    // A FIFO or device in place of config.ini or the style sheet: read nothing, wait for nothing,
    // replace nothing.
    void special_files_in_place_of_preferences()
    {
        WorkDir wd;
        // A FIFO with no writer would block a reader that opened it.
        QVERIFY(!hostile::make_fifo(wd.dir.path(), "config.ini").isEmpty());
        QDir(wd.dir.path()).mkdir("QSS");
        // `/dev/zero` never ends, so reading it without a limit would not finish.
        QVERIFY(QFile::link("/dev/zero", wd.path("QSS/UIStyle.qss")));
        QElapsedTimer t;
        t.start();
        {
            setting eset;
            mycv w(eset);
            QVERIFY(!eset.mouse_wheel_x);
            QVERIFY(CommonHelper::readQss(wd.path("QSS/UIStyle.qss")).isEmpty());
            QVERIFY(!read_server_settings(wd.path("config.ini")).usable());
            w.show();
            w.close();
        }
        // The whole start and close took less than 10 s.
        QVERIFY(t.elapsed() < 10000);
        // Closing the window did not replace the FIFO with a regular file.
        QVERIFY(!QFileInfo(wd.path("config.ini")).isFile()); // still the FIFO

        const QString qss = wd.path("real.qss");
        QVERIFY(write_bytes(qss, "QWidget { color: red; }"));
        // A normal style sheet is still read back in full.
        QCOMPARE(CommonHelper::readQss(qss), QStringLiteral("QWidget { color: red; }"));
    }
};

QTEST_MAIN(TstPrefs)
#include "tst_prefs.moc"
