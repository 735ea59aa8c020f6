// The piano roll beside the score area with a 100,000-line score: how long
// showing it takes (every line read once), and, while the user types in the
// middle of the score, the roll's own repaint and the keystroke to both
// repaints.
#include "scoremix.h"
#include "ui/roll/pianoroll.h"
#include "ui/editor/scoreeditor.h"
#include "ui/editor/scorehighlighter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kKeystrokes = 60;

struct Figures {
    double median;
    double max;
};

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void measure(const QStringList &lines, const char *kind)
{
    const auto lineCount = int(lines.size());
    const QString text = lines.join(u'\n');
    // The score's column at the window's designed size, the roll shown.
    QWidget column;
    auto *layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *editor = new ScoreEditor;
    auto *roll = new PianoRoll(editor);
    layout->addWidget(editor, 3);
    layout->addWidget(roll, 2);
    column.resize(479, 478);
    roll->hide();
    column.show();
    editor->setPlainText(text);
    // The text's own marks read the lines beyond their budget in later
    // turns: done before the roll is timed.
    const auto *highlighter = editor->document()->findChild<ScoreHighlighter *>();
    while (highlighter->hasPending())
        QApplication::processEvents();
    QTextCursor cursor(editor->document()->findBlockByNumber(lineCount / 2));
    editor->setTextCursor(cursor);
    editor->centerCursor();
    QApplication::processEvents();

    QElapsedTimer showing;
    showing.start();
    roll->show();
    roll->viewport()->repaint();
    const double showMs = showing.nsecsElapsed() / 1e6;
    QApplication::processEvents();

    std::vector<double> rollRepaints;
    std::vector<double> keystrokes;
    for (int i = 0; i < kKeystrokes; ++i) {
        // A digit typed into the pitch and taken away again: the note moves
        // a row and back, and every later note in time with it.
        QElapsedTimer clock;
        clock.start();
        if (i % 2 == 0)
            QTest::keyClick(editor, Qt::Key_1);
        else
            QTest::keyClick(editor, Qt::Key_Backspace);
        editor->viewport()->repaint();
        QElapsedTimer paint;
        paint.start();
        roll->viewport()->repaint();
        rollRepaints.push_back(paint.nsecsElapsed() / 1e6);
        keystrokes.push_back(clock.nsecsElapsed() / 1e6);
    }
    const Figures roll_ = figures(rollRepaints);
    const Figures keys = figures(keystrokes);
    std::printf("piano roll, %d lines (%s): %zu notes in view, shown in %.1f ms; while typing, its repaint median %.2f ms, max %.2f ms; "
                "keystroke to both repaints median %.2f ms, max %.2f ms (target 16 ms)\n",
                lineCount, kind, rollBars(roll->timeline(), roll->view()).size(), showMs, roll_.median, roll_.max, keys.median, keys.max);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    measure(makeScore(1'000), "mixed");
    measure(makeScore(100'000), "mixed");
    // The most a view holds: a note on every tick, in two rows.
    QStringList dense;
    for (int i = 0; i < 100'000; ++i)
        dense << QStringLiteral("%1,1").arg(60 + i % 2);
    measure(dense, "a note every tick");
    return 0;
}
