#include "common_helper.h"

#include <QFile>

QString CommonHelper::readQss(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll());
}
