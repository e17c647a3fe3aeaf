#pragma once

#include <QString>

class QFileSystemModel;
class QTreeView;
struct setting;

// Configures the folder tree view of the files dock and keeps its model; not a widget itself.
class file_tree
{
public:
    file_tree(QTreeView *view, const QString &root_path, setting &eset);
    ~file_tree();
    file_tree(const file_tree &) = delete;
    file_tree &operator=(const file_tree &) = delete;

    QTreeView *tree;
    QString path_default;
    QFileSystemModel *filemodel;
};
