#pragma once

#include <QString>

class CommonHelper
{
public:
    static constexpr qint64 max_qss_bytes = 1024 * 1024;
    // The whole text of a regular file of at most max_qss_bytes in the system's 8-bit encoding;
    // empty when it cannot be read or is no such file.
    static QString readQss(const QString &path);
};
