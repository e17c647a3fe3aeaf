/*
 * Starts the program by creating the application and showing a splash while the settings, main
 * window and About dialog are built. It then runs the update check with callbacks for notices, the
 * browser and the splash, applies the style sheet when the file exists, shows the window and runs
 * the event loop. The failure hook is set only after the window exists, since it reports through
 * the window.
 */
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QSplashScreen>

#include <cfenv>

#include "app/common_helper.h"
#include "app/mycv.h"
#include "app/mycv_about.h"
#include "app/mv_application.h"
#include "app/resources.h"
#include "app/server_settings.h"
#include "app/update_check.h"
#include "settings/mysetting.h"

int main(int argc, char *argv[])
{
    MvApplication app(argc, argv);
    mv_init_resources();

    // Per-pixel arithmetic that divides by zero or overflows must stay quiet: no traps.
    std::fenv_t fp_env;
    std::feholdexcept(&fp_env);

    QSplashScreen splash(QPixmap(QStringLiteral(":/big_pic/splash.png")));
    splash.show();
    app.processEvents();

    setting eset;
    mycv window(eset);
    // Captures the window by reference; the window lives in main until exec returns, so the hook
    // never outlives it.
    app.on_failure = [&window](const QString &why) { window.refuse(why); };
    const ServerSettings server = read_server_settings();
    mycv_about about(eset, server);
    window.set_about_dialog(&about);

    const QString locale_name = QLocale::system().name();
    UpdateHooks hooks;
    hooks.show_notice = [](const QString &title, const QString &text) {
        QMessageBox::information(nullptr, title, text, QMessageBox::Ok, QMessageBox::Ok);
    };
    hooks.open_browser = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    hooks.close_splash = [&splash] { splash.close(); };
    run_update_check(eset, server, locale_name, hooks);

    const QString qss_path = QStringLiteral("./QSS/UIStyle.qss");
    if (QFile::exists(qss_path))
        window.setStyleSheet(CommonHelper::readQss(qss_path));

    window.show();
    splash.finish(&window);
    return app.exec();
}
