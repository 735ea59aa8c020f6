// The score area with a 100,000-line score: how long opening it blocks the
// window (the text and every line's marks), and how long a keystroke takes
// up to the repaint, the note column's part included.
#include "scoremix.h"
#include "ui/editor/notecolumn.h"
#include "ui/editor/scoreeditor.h"
#include "ui/editor/scorehighlighter.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 100'000;
constexpr int kKeystrokes = 60;

double openMs(QPlainTextEdit &editor, const QString &text)
{
    QElapsedTimer clock;
    clock.start();
    editor.setPlainText(text);
    editor.viewport()->repaint();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The note column's choice is kept in the settings: not the user's.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    const QString text = makeScore(kLines).join(u'\n');

    // Against the plain text area, for the part that is not the marks'
    // doing; fresh widgets each round, the best of three.
    double plainOpen = 1e9;
    double scoreOpen = 1e9;
    for (int round = 0; round < 3; ++round) {
        QPlainTextEdit plain;
        plain.resize(479, 478);
        plain.show();
        plainOpen = std::min(plainOpen, openMs(plain, text));
        ScoreEditor fresh;
        fresh.resize(479, 478);
        fresh.show();
        scoreOpen = std::min(scoreOpen, openMs(fresh, text));
    }
    std::printf("score editor: opening %d lines blocks %.1f ms, the plain text area %.1f ms: the marks "
                "add %.1f ms (target: all within 100 ms)\n",
                kLines, scoreOpen, plainOpen, scoreOpen - plainOpen);

    ScoreEditor editor;
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.resize(479, 478);
    editor.show();
    editor.setPlainText(text);
    // The lines left for later are read in turns of the event loop.
    const auto *highlighter = editor.document()->findChild<ScoreHighlighter *>();
    double longestTurn = 0;
    QElapsedTimer reading;
    reading.start();
    while (highlighter->hasPending()) {
        QElapsedTimer turn;
        turn.start();
        QApplication::processEvents();
        longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
    }
    std::printf("score editor: the rest of the lines read in the background in %.0f ms, longest turn %.1f ms\n",
                reading.nsecsElapsed() / 1e6, longestTurn);

    QTextCursor cursor(editor.document()->findBlockByNumber(kLines / 2));
    editor.setTextCursor(cursor);
    editor.centerCursor();
    QApplication::processEvents();
    const auto keystrokes = [&editor](QWidget *painted) {
        std::vector<double> times;
        for (int i = 0; i < kKeystrokes; ++i) {
            // Alternately breaks and mends the line, so its marks change each time.
            QElapsedTimer clock;
            clock.start();
            if (i % 2 == 0)
                QTest::keyClick(&editor, Qt::Key_Space);
            else
                QTest::keyClick(&editor, Qt::Key_Backspace);
            painted->repaint();
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        return times;
    };
    const std::vector<double> times = keystrokes(editor.viewport());
    std::printf("score editor: keystroke in %d lines, median %.2f ms, max %.2f ms (target 16 ms)\n", kLines,
                times[times.size() / 2], times.back());

    // The whole area, gutter and note column included, with the names and
    // without; and the column's own paint of every line in view.
    const QList<QAction *> choices = editor.noteColumn()->actions();
    choices.last()->trigger(); // no names
    QApplication::processEvents();
    const std::vector<double> withoutNames = keystrokes(&editor);
    choices.last()->trigger();
    QApplication::processEvents();
    const std::vector<double> withNames = keystrokes(&editor);
    std::vector<double> columnPaints;
    for (int i = 0; i < kKeystrokes; ++i) {
        QElapsedTimer clock;
        clock.start();
        editor.noteColumn()->repaint();
        columnPaints.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(columnPaints.begin(), columnPaints.end());
    std::printf("score editor: keystroke to the whole area's repaint in %d lines, median %.2f ms (max %.2f) with the "
                "note column, %.2f ms (max %.2f) without; the column's own paint of the %d lines in view median "
                "%.2f ms, max %.2f ms (target: all within 16 ms)\n",
                kLines, withNames[withNames.size() / 2], withNames.back(), withoutNames[withoutNames.size() / 2],
                withoutNames.back(), editor.viewport()->height() / editor.fontMetrics().lineSpacing(),
                columnPaints[columnPaints.size() / 2], columnPaints.back());
    return 0;
}
