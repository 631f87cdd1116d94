// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusFrame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleOption>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lets the base style draw the control, then adds a focus rectangle on top for push buttons whose
// focus came from the keyboard.
class PushButtonFocusStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus)
            || !(option->state & State_KeyboardFocusChange))
            return;
        QStyleOptionFocusRect focus;
        // Copies the common part of the button's option, such as state and palette. This
        // overwrites rect too, so the focus rectangle is set afterwards.
        focus.QStyleOption::operator=(*option);
        focus.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
        focus.backgroundColor = option->palette.button().color();
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
};

} // namespace

void ShowFocusFrame(QAbstractItemView* view)
{
    // This replaces a style sheet set on the view earlier.
    view->setStyleSheet(u"QAbstractItemView { border: 1px solid transparent; }"
                        u"QAbstractItemView:focus { border: 1px solid palette(highlight); }"_s);
}

void ShowPushButtonFocus()
{
    // The type check keeps a second call from installing another style. QApplication takes
    // ownership of the new one.
    if (!dynamic_cast<PushButtonFocusStyle*>(QApplication::style()))
        QApplication::setStyle(new PushButtonFocusStyle);
}
