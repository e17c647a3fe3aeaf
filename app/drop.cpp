// Files dropped on the window: one opens, several join the batch list.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStringListModel>
#include <QUrl>

#include "app/mycv.h"

// Builds a fresh model from bat_files, parented to the list view, and installs it before deleting
// the previous model, so the view never holds a deleted model.
void mycv::refresh_bat_files()
{
    QAbstractItemModel *old = tab_bat_lst_files->model();
    tab_bat_lst_files->setModel(new QStringListModel(eset.bat_files, tab_bat_lst_files));
    delete old;
}

void mycv::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasImage())
        event->ignore();
    else if (data->hasText()) // file URLs count as text too
        event->acceptProposedAction();
    else
        event->ignore();
}

QStringList mycv::dropped_paths(const QString &text) const
{
    QString t = QUrl::fromPercentEncoding(text.toUtf8());
    if (eset.sys_os == QLatin1String("Windows"))
        t.remove(QStringLiteral("file:///"));
    else if (eset.sys_os == QLatin1String("Linux"))
        t.remove(QStringLiteral("file://"));
    t.remove('\r');
    if (t.endsWith('\n'))
        t.chop(1);
    return t.split('\n');
}

void mycv::dropEvent(QDropEvent *event)
{
    const QString text = event->mimeData()->text();
    if (text.isEmpty())
        return;
    const QStringList entries = dropped_paths(text);
    auto usable = [this](const QString &p) { return QFileInfo::exists(p) && _is_ext(p); };

    // A single usable file is opened and listed once; an unusable one is ignored.
    if (entries.size() == 1) {
        const QString &path = entries.first();
        if (!usable(path))
            return;
        open_img(path);
        if (!eset.bat_files.contains(path)) {
            eset.bat_files.append(path);
            refresh_bat_files();
        }
        return;
    }
    // With several entries none opens; each usable path not yet listed is appended, so a path
    // repeated in the drop is listed once.
    for (const QString &path : entries)
        if (usable(path) && !eset.bat_files.contains(path))
            eset.bat_files.append(path);
    if (!eset.bat_files.isEmpty())
        refresh_bat_files();
}
