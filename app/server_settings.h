#pragma once

#include <QString>
#include <QUrl>

// The maker's web server and the contact details shown in the update notice. Read from the
// [SERVER] group of config.ini and never written back; with no usable base address nothing is
// ever requested.
struct ServerSettings {
    QUrl base;        // scheme and host only, http or https; empty: no requests at all
    QString email;
    QString im;       // instant-messaging number
    bool usable() const { return base.isValid() && !base.isEmpty(); }
    QUrl update_endpoint(const QString &appname, const QString &appver) const;
    QUrl download_page() const;
    QUrl donation_picture() const;
};

ServerSettings read_server_settings(const QString &ini_path = QStringLiteral("config.ini"));
