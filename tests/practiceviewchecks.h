#pragma once

#include "ui/roll/pianoroll.h"
#include "ui/window/practiceview.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

/// Checks of the practice view that hold at any window size, shared by the
/// tests at the designed size and on a small screen.
namespace practiceview {

/// The controls a user sees and works with: none may cover another.
inline const QList<const char *> kLeafControls{"Label2", "cb_sou",  "Label1", "lb_tempo", "sb_tempo",
                                               "beatLight", "B_Play", "Label3", "Memo1"};

/// An empty text when the view is as it should be, else what is wrong.
inline QString problems(const QWidget &window)
{
    QString found;
    const auto note = [&found](const QString &problem) { found += problem + QLatin1Char('\n'); };
    const auto *roll = window.findChild<PianoRoll *>();
    QList<QPair<QString, QRect>> shown;
    for (const char *name : kLeafControls) {
        const auto *widget = window.findChild<QWidget *>(QLatin1String(name));
        if (!widget || !widget->isVisible())
            note(QStringLiteral("%1 is not shown").arg(QLatin1String(name)));
        else
            shown.append({QLatin1String(name), QRect(widget->mapTo(&window, QPoint()), widget->size())});
    }
    if (!roll || !roll->isVisible())
        note(QStringLiteral("the roll is not shown"));
    else
        shown.append({QStringLiteral("roll"), QRect(roll->mapTo(&window, QPoint()), roll->size())});
    for (const char *hidden : {"Panel5", "Panel7"}) {
        if (window.findChild<QWidget *>(QLatin1String(hidden))->isVisible())
            note(QStringLiteral("%1 is shown").arg(QLatin1String(hidden)));
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto &[name, rect] = shown.at(i);
        if (!window.rect().contains(rect))
            note(QStringLiteral("%1 at (%2, %3) %4 x %5 stands outside the window")
                     .arg(name).arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            // The design lets the tempo's label run under the bar (72 + 41 > 104);
            // its three digits end well before it.
            if (name == QLatin1String("lb_tempo") && shown.at(j).first == QLatin1String("sb_tempo"))
                continue;
            if (rect.intersects(shown.at(j).second))
                note(QStringLiteral("%1 overlaps %2").arg(name, shown.at(j).first));
        }
    }
    if (roll && roll->view().rowHeight < 10)
        note(QStringLiteral("the roll's rows are %1 px high").arg(roll->view().rowHeight));
    return found;
}

} // namespace practiceview
