#include "net_fetch.h"

#include <QEventLoop>
#include <algorithm>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

FetchResult fetch(const QUrl &url, int timeout_ms, qint64 max_bytes)
{
    FetchResult result;
    if (!url.isValid() || url.isEmpty() || timeout_ms <= 0)
        return result;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects could lead anywhere; the configured server answers itself or not at all.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    // Qt stops taking bytes from the socket once this much waits unread: a server that streams
    // without end cannot fill the memory while the answer is read here in small steps.
    reply->setReadBufferSize(64 * 1024);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool too_big = false;
    QByteArray body;
    auto take = [&] {
        while (reply->bytesAvailable() > 0 && !too_big) {
            body += reply->read(std::min<qint64>(reply->bytesAvailable(), max_bytes + 1 - body.size()));
            if (body.size() > max_bytes) {
                too_big = true;
                loop.quit();
            }
        }
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeout_ms);
    if (!reply->isFinished())
        loop.exec();
    const bool finished = reply->isFinished();
    if (finished)
        take();

    // A server that answered counts whatever its status: only the body is looked at.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (finished && !too_big && (reply->error() == QNetworkReply::NoError || answered)) {
        result.body = body;
        result.ok = true;
    }
    // Stop reading at once; nothing more of this answer is wanted.
    QObject::disconnect(reply, nullptr, &loop, nullptr);
    reply->abort();
    delete reply;
    return result;
}
