#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "app/server_settings.h"

struct setting;

struct UpdateInfo {
    QString version;
    QString log;
};

// What the update endpoint's answer announces: nothing unless it holds "True" and "Info:".
std::optional<UpdateInfo> parse_update_answer(const QString &text);

// The notice, in Chinese when the system locale is "zh_CN", in English otherwise.
QString update_notice(const UpdateInfo &info, bool chinese, const ServerSettings &server);

// Waiting limits of the start-up requests: the two together stay under five seconds.
constexpr int update_timeout_ms = 2500;
constexpr int picture_timeout_ms = 2500;
constexpr qint64 update_max_bytes = 64 * 1024;
constexpr qint64 picture_max_bytes = 2 * 1024 * 1024;

struct UpdateHooks {
    std::function<void(const QString &title, const QString &text)> show_notice;
    std::function<void(const QUrl &)> open_browser;
    std::function<void()> close_splash;
};

// Asks the server once; on a newer version shows the notice, opens the configured download page
// and closes the splash. Silent on every failure, and makes no request without a server.
// Returns whether a notice was shown.
bool run_update_check(const setting &eset, const ServerSettings &server, const QString &locale_name,
                      const UpdateHooks &hooks);
