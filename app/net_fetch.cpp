#include "net_fetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

FetchResult fetch(const QUrl &url, int timeout_ms, qint64 max_bytes)
{
    FetchResult result;
    if (!url.isValid() || url.isEmpty())
        return result;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects could lead anywhere; the configured server answers itself or not at all.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool too_big = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > max_bytes) {
            too_big = true;
            loop.quit();
        }
    });
    timer.start(timeout_ms);
    loop.exec();

    // A server that answered counts whatever its status: only the body is looked at.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (reply->isFinished() && !too_big && (reply->error() == QNetworkReply::NoError || answered)) {
        result.body = reply->readAll();
        result.ok = result.body.size() <= max_bytes;
        if (!result.ok)
            result.body.clear();
    }
    reply->abort();
    delete reply;
    return result;
}
