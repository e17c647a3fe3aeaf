#include "mycv_about.h"

#include "settings/mysetting.h"

mycv_about::mycv_about(const setting &eset, QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowTitle(QStringLiteral("mvTavik-") + eset.appver);
}
