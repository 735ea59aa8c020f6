/*
 * Watches a widget through an event filter until its first Paint, then queues the action and
 * disposes of the watcher.
 */
#include "ui/window/firstpaint.h"

#include <QEvent>
#include <QTimer>

namespace {

class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QWidget *widget, std::function<void()> action)
        : QObject(widget)
        , action_(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at once, since a second paint would queue an action already moved from.
            watched->removeEventFilter(this);
            // Queued, so the paint itself finishes first.
            QTimer::singleShot(0, [action = std::move(action_)] { action(); });
            // Deferred, as this object's own method is still running; the queued lambda owns the
            // action by now.
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void afterFirstPaint(QWidget *widget, std::function<void()> action)
{
    new FirstPaintWatcher(widget, std::move(action));
}
