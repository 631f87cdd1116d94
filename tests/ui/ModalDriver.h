// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uAsk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the modal windows that a command opens, one handler per window in the
// order they appear. The test schedules the answers before the code under test calls
// exec(); a timer looks for the active modal window while the nested event loop runs.
// Nothing sleeps.
class ModalDriver : public QObject
{
public:
    using Handler = std::function<void(QWidget* modal)>;

    ModalDriver()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::tick);
        m_timer.start();
    }

    void then(Handler handler) { m_handlers.append(std::move(handler)); }

    // A handler for a window of type W; any other window in its turn is unexpected.
    template <typename W>
    void then(std::function<void(W*)> action)
    {
        then([this, action](QWidget* modal) {
            if (auto* window = qobject_cast<W*>(modal)) {
                action(window);
                return;
            }
            m_unexpected.append(QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
        });
    }

    // Answers a question box with mrYes, mrNo or mrCancel (its close box).
    void answer(int code)
    {
        then([this, code](QWidget* modal) {
            auto* ask = qobject_cast<TfrmAsk*>(modal);
            if (!ask) {
                m_unexpected.append(QString::fromLatin1(modal->metaObject()->className()));
                modal->close();
                return;
            }
            m_questions.append(ask->Question());
            if (code == mrYes)
                ask->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"))->click();
            else if (code == mrNo)
                ask->findChild<QAbstractButton*>(QStringLiteral("BitBtn2"))->click();
            else
                ask->close();
        });
    }

    // The questions asked so far, in order.
    QStringList questions() const { return m_questions; }
    // Windows that appeared when a question was expected, or with no handler left.
    QStringList unexpected() const { return m_unexpected; }
    // Every handler has had its window.
    bool done() const { return m_handlers.isEmpty(); }

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last || !modal->isVisible())
            return;
        m_last = modal;
        if (m_handlers.isEmpty()) {
            m_unexpected.append(QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
            return;
        }
        m_handlers.takeFirst()(modal);
    }

    QTimer m_timer;
    QList<Handler> m_handlers;
    QPointer<QWidget> m_last;
    QStringList m_questions;
    QStringList m_unexpected;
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
