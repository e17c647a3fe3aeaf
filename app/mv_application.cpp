/*
 * Wraps QApplication::notify in a try block; an escaping exception becomes a message for
 * on_failure, when set, and the event counts as not handled.
 */
#include "mv_application.h"

#include <exception>
#include <new>

MvApplication::MvApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool MvApplication::notify(QObject *receiver, QEvent *event)
{
    QString why;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc &) {
        why = QStringLiteral("内存不足");
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    } catch (...) {
        why = QStringLiteral("未知错误");
    }
    if (on_failure)
        on_failure(QStringLiteral("操作失败（") + why + QStringLiteral("）"));
    return false;
}
