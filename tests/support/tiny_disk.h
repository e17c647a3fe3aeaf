#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// A file system of a few kilobytes (tmpfs), to run a real disk full. Needs the right to mount;
// `ok` is false where that is not granted.
struct TinyDisk {
    QTemporaryDir dir;
    bool ok = false;

    explicit TinyDisk(int kib = 64)
    {
        ok = dir.isValid() && QProcess::execute("mount", {"-t", "tmpfs", "-o", QStringLiteral("size=%1k").arg(kib), "tmpfs", dir.path()}) == 0;
    }
    ~TinyDisk()
    {
        if (ok)
            QProcess::execute("umount", {dir.path()});
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Takes every free byte.
    void fill() const
    {
        QFile f(dir.filePath(".filler"));
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'f');
        while (f.write(block) == block.size() && f.flush()) {
        }
        const QByteArray byte(1, 'f');
        while (f.write(byte) == 1 && f.flush()) {
        }
    }
};
