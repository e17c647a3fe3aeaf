#pragma once

#include <QDialog>

#include "ui_about_ui.h"

struct setting;

class mycv_about : public QDialog, public Ui_Dialog_About
{
    Q_OBJECT
public:
    explicit mycv_about(const setting &eset, QWidget *parent = nullptr);
};
