#pragma once
// Finishing touches the exchange and selection windows share.
#include <QPalette>
#include <QWidget>

namespace sap {

// The chosen colours are set for enabled and disabled controls alike, which
// would make a disabled option look as if it could be clicked. Disabled text
// is drawn halfway between the control's text and background instead. Call
// after the colours are applied.
inline void grey_disabled_text(QWidget* window) {
    const auto mix = [](const QColor& a, const QColor& b) {
        return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
    };
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* w : all) {
        QPalette p = w->palette();
        p.setColor(QPalette::Disabled, QPalette::WindowText,
                   mix(p.color(QPalette::Active, QPalette::WindowText), p.color(QPalette::Active, QPalette::Window)));
        p.setColor(QPalette::Disabled, QPalette::Text,
                   mix(p.color(QPalette::Active, QPalette::Text), p.color(QPalette::Active, QPalette::Base)));
        p.setColor(QPalette::Disabled, QPalette::ButtonText,
                   mix(p.color(QPalette::Active, QPalette::ButtonText), p.color(QPalette::Active, QPalette::Button)));
        w->setPalette(p);
    }
}

} // namespace sap
