#pragma once

#include <QByteArray>
#include <QUrl>

// One GET, waited for on the calling thread, with a time limit and a size limit. A server that
// answered gives its body whatever the status; no answer, the time limit or a body over
// `max_bytes` is a failure, and reading stops there. Redirects are not followed.
struct FetchResult {
    bool ok = false;
    QByteArray body;
};

FetchResult fetch(const QUrl &url, int timeout_ms, qint64 max_bytes);
