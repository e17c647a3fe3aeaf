/*
 * Reads the server's address and contact details from the INI file and builds the request
 * addresses from them. read_server_settings keeps base_url only as a bare http or https origin,
 * and each address method puts a fixed path onto that base.
 */
#include "server_settings.h"

#include <QFileInfo>
#include <QSettings>

#include "app/window_prefs.h"

namespace {
QUrl at(const QUrl &base, const QString &path)
{
    QUrl url = base;
    url.setPath(QLatin1Char('/') + path);
    return url;
}
} // namespace

QUrl ServerSettings::update_endpoint(const QString &appname, const QString &appver) const
{
    QUrl url = at(base, QStringLiteral("cknew.asp"));
    // The values go in as they are; the server expects exactly this query.
    url.setQuery(QStringLiteral("app=") + appname + QStringLiteral("&ver=") + appver);
    return url;
}

QUrl ServerSettings::download_page() const { return at(base, QStringLiteral("tavik/tavik.html")); }

QUrl ServerSettings::donation_picture() const { return at(base, QStringLiteral("img/tavik_money.png")); }

ServerSettings read_server_settings(const QString &ini_path)
{
    ServerSettings s;
    // A missing or unusable file leaves base empty, so usable() is false.
    if (!QFileInfo::exists(ini_path) || !usable_preferences_file(ini_path))
        return s;
    QSettings ini(ini_path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("SERVER"));
    // Only a plain http(s) origin is taken: no path, query, user or fragment can ride along.
    const QUrl base(ini.value(QStringLiteral("base_url")).toString().trimmed(), QUrl::StrictMode);
    if (base.isValid() && (base.scheme() == QLatin1String("http") || base.scheme() == QLatin1String("https")) &&
        !base.host().isEmpty() && base.userInfo().isEmpty() && !base.hasQuery() && !base.hasFragment() &&
        (base.path().isEmpty() || base.path() == QLatin1String("/"))) {
        // A lone "/" path is dropped as well, leaving the base with an empty path.
        s.base = base.adjusted(QUrl::RemovePath);
    }
    s.email = ini.value(QStringLiteral("email")).toString();
    s.im = ini.value(QStringLiteral("im")).toString();
    return s;
}
