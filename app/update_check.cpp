/*
 * Asks the server for a newer version and turns its answer into a notice. run_update_check fetches
 * the endpoint within fixed time and size limits, decodes the bytes as GB2312 and parses them with
 * parse_update_answer. It then passes the notice and the configured download page to the caller's
 * hooks. The parsing helpers cut each field at the first '<' and shorten it, so the server's text
 * stays bounded.
 */
#include "update_check.h"

#include <QTextCodec>

#include "app/net_fetch.h"
#include "settings/mysetting.h"

namespace {

QString cut_before_tag(const QString &s)
{
    // Example: "1.2<br>more" gives "1.2"; text without '<' is returned whole.
    const int lt = s.indexOf('<');
    return lt < 0 ? s : s.left(lt);
}

// At most `lines` lines of at most `chars` characters in all: a notice must fit on the screen
// with its OK button, whatever the server sends.
QString shortened(const QString &text, int chars, int lines)
{
    QStringList kept = text.split('\n').mid(0, lines);
    QString out = kept.join('\n');
    // The ellipsis also marks text that has lines or more newlines: "a\nb\nc" with two lines gives
    // "a\nb…".
    const bool cut = out.size() > chars || text.count('\n') >= lines;
    if (out.size() > chars)
        out = out.left(chars);
    return cut ? out + QStringLiteral("…") : out;
}

QString decode_gb2312(const QByteArray &bytes)
{
    QTextCodec *codec = QTextCodec::codecForName("GB2312");
    if (!codec)
        codec = QTextCodec::codecForName("GB18030");
    // Latin-1 as the last resort maps each byte to one character, so decoding always yields text.
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

} // namespace

std::optional<UpdateInfo> parse_update_answer(const QString &text)
{
    if (!text.contains(QLatin1String("True")))
        return std::nullopt;
    const int info_at = text.indexOf(QLatin1String("Info:"));
    if (info_at < 0)
        return std::nullopt;

    UpdateInfo info;
    // The version is whatever lies between the first two colons of the whole text:
    // "True:1.3:Info:fixes" gives "1.3" and the log "fixes".
    const int first_colon = text.indexOf(':');
    if (first_colon >= 0) {
        const int second_colon = text.indexOf(':', first_colon + 1);
        const QString field = second_colon < 0 ? text.mid(first_colon + 1)
                                               : text.mid(first_colon + 1, second_colon - first_colon - 1);
        info.version = shortened(cut_before_tag(field), 40, 1);
    }
    const int log_start = info_at + 5;
    // The log ends at a second "Info:", if there is one.
    const int next_info = text.indexOf(QLatin1String("Info:"), log_start);
    info.log = shortened(cut_before_tag(next_info < 0 ? text.mid(log_start) : text.mid(log_start, next_info - log_start)),
                         600, 12);
    return info;
}

QString update_notice(const UpdateInfo &info, bool chinese, const ServerSettings &server)
{
    const QString page = server.download_page().toString();
    if (chinese) {
        return QStringLiteral("本工具已有更新版本：\n\nVer:") + info.version + QStringLiteral("\nLOG:") + info.log +
               QStringLiteral("\n\n请发送邮件至 %1 或通过即时通讯号 %2 联系作者获取最新版本。\n最新版下载地址：%3")
                   .arg(server.email, server.im, page);
    }
    return QStringLiteral("This tool has been updated:\n\nVer:") + info.version + QStringLiteral("\nLOG:") + info.log +
           QStringLiteral("\n\nPlease use the contact information below to get the new version:\n email:\n    ") +
           server.email + QStringLiteral("\nVisit the website:\n    ") + page;
}

bool run_update_check(const setting &eset, const ServerSettings &server, const QString &locale_name,
                      const UpdateHooks &hooks)
{
    if (!server.usable())
        return false;
    const FetchResult answer = fetch(server.update_endpoint(eset.appname, eset.appver), update_timeout_ms,
                                     update_max_bytes);
    if (!answer.ok)
        return false;
    const std::optional<UpdateInfo> info = parse_update_answer(decode_gb2312(answer.body));
    if (!info)
        return false;
    // Each hook is optional: an empty one is skipped.
    if (hooks.show_notice)
        hooks.show_notice(QStringLiteral("Morvane-Update"),
                          update_notice(*info, locale_name == QLatin1String("zh_CN"), server));
    // Only the configured page is opened, never an address taken from the answer.
    if (hooks.open_browser)
        hooks.open_browser(server.download_page());
    if (hooks.close_splash)
        hooks.close_splash();
    return true;
}
