#include <QApplication>
#include <QFile>
#include <QSplashScreen>

#include <cfenv>

#include "app/common_helper.h"
#include "app/mycv.h"
#include "app/mycv_about.h"
#include "app/resources.h"
#include "settings/mysetting.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    mv_init_resources();

    // Per-pixel arithmetic that divides by zero or overflows must stay quiet: no traps.
    std::fenv_t fp_env;
    std::feholdexcept(&fp_env);

    QSplashScreen splash(QPixmap(QStringLiteral(":/big_pic/splash.png")));
    splash.show();
    app.processEvents();

    setting eset;
    mycv window(eset);
    mycv_about about(eset);
    window.set_about_dialog(&about);

    const QString qss_path = QStringLiteral("./QSS/UIStyle.qss");
    if (QFile::exists(qss_path))
        window.setStyleSheet(CommonHelper::readQss(qss_path));

    window.show();
    splash.finish(&window);
    return app.exec();
}
