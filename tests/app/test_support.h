#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "support/files.h"
#include "support/images.h"

// Each window test runs in a fresh working folder, where config.ini and relative paths land.
struct WorkDir {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    WorkDir() { QDir::setCurrent(dir.path()); }
    ~WorkDir() { QDir::setCurrent(previous); }
    QString path(const QString &name) const { return dir.filePath(name); }
};

