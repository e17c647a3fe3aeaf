/*
 * Checks that an exception thrown from an event handler is caught by the application object and
 * reported on the window's status bar, instead of ending the program. A throwing receiver covers a
 * failed allocation from a sent event and an ordinary exception from a posted event. A last event
 * then shows that the receiver still gets events after both throws.
 */
#include <QtTest>

#include <QStatusBar>
#include <stdexcept>

#include "app/mv_application.h"
#include "app/mycv.h"
#include "app/resources.h"
#include "test_support.h"

namespace {

// Stands for any handler whose failure was not caught where it happened.
class Throwing : public QObject
{
public:
    bool event(QEvent *e) override
    {
        // User throws bad_alloc and User + 1 a runtime_error; any other type is counted in
        // delivered and handed on, so delivered counts only events that did not throw.
        if (e->type() == QEvent::User)
            throw std::bad_alloc();
        if (e->type() == QEvent::User + 1)
            throw std::runtime_error("broken");
        ++delivered;
        return QObject::event(e);
    }
    int delivered = 0;
};

} // namespace

// An event whose handler throws ends that event, not the program; the window says so.
int main(int argc, char **argv)
{
    MvApplication app(argc, argv);
    mv_init_resources();
    WorkDir wd;
    setting eset;
    mycv w(eset);
    // Failures go to the window's refuse, which produces the status bar text the checks below
    // read.
    app.on_failure = [&w](const QString &why) { w.refuse(why); };
    Throwing target;
    int failures = 0;
    auto check = [&](bool ok, const char *what) {
        if (!ok) {
            ++failures;
            qWarning("FAIL: %s", what);
        }
    };
    QEvent oom(QEvent::User);
    QCoreApplication::sendEvent(&target, &oom);
    check(w.statusBar()->currentMessage().contains(QStringLiteral("内存不足")), "failed allocation reported");
    // Posted rather than sent, so the throw happens during processEvents' dispatch instead of
    // inside sendEvent.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::processEvents();
    check(w.statusBar()->currentMessage().contains(QStringLiteral("broken")), "posted event's exception reported");
    QEvent plain(QEvent::Type(QEvent::User + 2));
    QCoreApplication::sendEvent(&target, &plain);
    check(target.delivered == 1, "ordinary events still delivered");
    return failures == 0 ? 0 : 1;
}
