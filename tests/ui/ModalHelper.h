#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on a modal window once it is open: the test schedules the answer before the
// code under test calls exec(), then the timer finds the window among the modal ones.
class ModalAnswers
{
public:
    // action runs once, on the first active modal window of type W.
    template <typename W>
    void When(std::function<void(W*)> action)
    {
        auto* timer = new QTimer;
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
            if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
                timer->stop();
                action(window);
            }
        });
        m_timers.append(timer);
        timer->start();
    }

    // Answers still waiting: a test whose window never opened fails on this.
    int Pending() const
    {
        int pending = 0;
        for (const QPointer<QTimer>& timer : m_timers)
            pending += timer && timer->isActive();
        return pending;
    }

    ~ModalAnswers()
    {
        for (const QPointer<QTimer>& timer : m_timers)
            delete timer.data();
    }

private:
    QList<QPointer<QTimer>> m_timers;
};

// The widget that keyboard input would reach inside window.
inline QWidget* KeyTarget(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && window->isAncestorOf(focus))
        return focus;
    return window->focusWidget() ? window->focusWidget() : window;
}

// Every window of a test is gone once the test ends.
inline QList<QWidget*> LeftoverWindows()
{
    return QApplication::topLevelWidgets();
}
