#include "common_helper.h"

#include <QFile>
#include <QFileInfo>

QString CommonHelper::readQss(const QString &path)
{
    // Only a regular file of a style sheet's size: a FIFO or a device named like one would hang
    // or flood the start-up.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > max_qss_bytes)
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.read(max_qss_bytes));
}
