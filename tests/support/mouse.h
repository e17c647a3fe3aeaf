#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse events as a real drag delivers them: moves carry the buttons held. (QTest's widget
// mouseMove only moves the system cursor, which the offscreen platform ignores.)
struct MouseDrag {
    QWidget *target;
    Qt::MouseButtons held = Qt::NoButton;

    void send(QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        QMouseEvent ev(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &ev);
    }
    void press(Qt::MouseButton b, QPoint at)
    {
        held |= b;
        send(QEvent::MouseButtonPress, b, at);
    }
    void move(QPoint at) { send(QEvent::MouseMove, Qt::NoButton, at); }
    void release(Qt::MouseButton b, QPoint at)
    {
        held &= ~Qt::MouseButtons(b);
        send(QEvent::MouseButtonRelease, b, at);
    }
    void drag(Qt::MouseButton b, std::initializer_list<QPoint> path)
    {
        auto it = path.begin();
        press(b, *it);
        QPoint last = *it;
        for (++it; it != path.end(); ++it)
            move(last = *it);
        release(b, last);
    }
};
