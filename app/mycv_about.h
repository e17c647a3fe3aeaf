#pragma once

#include <QDialog>

#include "app/server_settings.h"
#include "ui_about_ui.h"

struct setting;

class mycv_about : public QDialog, public Ui_Dialog_About
{
    Q_OBJECT
public:
    // Fetches the current donation picture from the server once; the embedded one otherwise.
    explicit mycv_about(const setting &eset, const ServerSettings &server = ServerSettings(),
                        QWidget *parent = nullptr);
    bool picture_from_server = false;
};
