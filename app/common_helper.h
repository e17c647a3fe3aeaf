#pragma once

#include <QString>

class CommonHelper
{
public:
    // The whole text of a file in the system's 8-bit encoding; empty when it cannot be read.
    static QString readQss(const QString &path);
};
