#include "file_tree.h"

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QTreeView>

#include "settings/mysetting.h"

file_tree::file_tree(QTreeView *view, const QString &root_path, setting &eset)
    : tree(view), path_default(root_path), filemodel(new QFileSystemModel(view))
{
    filemodel->setNameFilterDisables(false);
    // The model compares names case-sensitively on this platform; "*.jpg" becomes "*.[jJ][pP][gG]"
    // so that PHOTO.JPG is listed too.
    QStringList filters;
    for (const QString &pattern : eset.sys_exts_file_tree) {
        QString any_case;
        for (const QChar c : pattern)
            any_case += c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper()) : QString(c);
        filters << any_case;
    }
    filemodel->setNameFilters(filters);
    filemodel->setRootPath(path_default);
    tree->setModel(filemodel);

    // Looking the program's folder up loads the path down to it; expanding what is loaded
    // then opens the way to the root path and to the program's folder.
    tree->expand(filemodel->index(QCoreApplication::applicationDirPath()));
    tree->expandAll();

    for (int column = 1; column <= 3; ++column)
        tree->hideColumn(column);
    tree->setHeaderHidden(true);
}

file_tree::~file_tree() = default;
