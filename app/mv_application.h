#pragma once

#include <QApplication>
#include <functional>

// The application object. Every event goes through notify(); a failure that escapes a handler
// there (an exception or a failed allocation the handler did not turn into a refusal itself)
// ends that one event instead of the program.
class MvApplication : public QApplication
{
public:
    MvApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Told what went wrong, for the status bar.
    std::function<void(const QString &why)> on_failure;
};
