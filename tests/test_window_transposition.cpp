/*
 * Checks how the window handles transposing instruments: the offer to add a 移調 line, the rewriting
 * of that line when the instrument changes, the switch between written and sounding names, and the
 * range warnings. The tests set the score text, choose an instrument or trigger a menu item, then
 * read the text, the notice, the note column or the underlines. Pitches in the score are sounding
 * ones, and the transposition is added for display, so switching the view must leave the text
 * alone.
 */
#include "io/midi/recordout.h"
#include "ui/editor/notecolumn.h"
#include "ui/editor/scoreeditor.h"
#include "ui/window/UMain.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <memory>

class TestWindowTransposition : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void instrumentChangeOffersTheLine();
    void lineFollowsTheInstrument_data();
    void lineFollowsTheInstrument();
    void viewSwitchesWithoutTouchingTheScore();
    void rangeWarnedForTheChosenInstrument();

private:
    ScoreEditor *memo() const { return control<ScoreEditor>(*form, "Memo1"); }
    QLabel *notice() const { return control<QLabel>(*form, "documentNotice"); }
    // Asks the note column how it reads one line's text, so the checks do not depend on what has
    // been painted.
    QString column(int line) const
    {
        return memo()->noteColumn()->nameOf(memo()->document()->findBlockByNumber(line).text());
    }
    // setCurrentIndex does not emit activated, which a combo box keeps for choices made by the
    // user. It is emitted by hand so that the window takes this as the user's choice.
    void choose(int program) const
    {
        auto *list = control<QComboBox>(*form, "cb_sou");
        list->setCurrentIndex(program);
        emit list->activated(program);
    }
    QAction *viewItem(const QString &text) const;

    QTemporaryDir dataHome;
    std::unique_ptr<TForm1> form;
};

void TestWindowTransposition::initTestCase()
{
    QVERIFY(dataHome.isValid());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", dataHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dataHome.path().toUtf8());
}

// Data, state and config share one temporary directory, so what an earlier test saved there is
// removed before the window is built. No test here reads the MIDI record; it stands in for the
// default output.
void TestWindowTransposition::init()
{
    QVERIFY(QDir(dataHome.path() + "/velmora").removeRecursively());
    setDefaultMidiOutput(RecordOutput::opener(std::make_shared<MidiRecord>()));
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    memo()->setPlainText(QStringLiteral("60,12"));
}

void TestWindowTransposition::cleanup()
{
    form.reset();
}

// Only the 表示 menu is searched, by the item's visible text. A missing item ends the program, so
// the result is never null.
QAction *TestWindowTransposition::viewItem(const QString &text) const
{
    for (QAction *menu : form->findChild<QMenuBar *>()->actions()) {
        if (!menu->menu() || menu->text() != QStringLiteral("表示(&V)"))
            continue;
        for (QAction *item : menu->menu()->actions()) {
            if (item->text() == text)
                return item;
        }
    }
    qFatal("no view item %s", qPrintable(text));
}

void TestWindowTransposition::instrumentChangeOffersTheLine()
{
    QCOMPARE(column(0), QStringLiteral("ド4 4分"));
    choose(65);
    QTRY_VERIFY(notice()->isVisible());
    QCOMPARE(notice()->text(), QStringLiteral("アルトサックスは実音より長6度高く書かれます。記譜音で表示しますか？"));
    auto *button = notice()->findChild<QPushButton *>();
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(memo()->toPlainText(), QStringLiteral("移調 +9 アルトサックス\n60,12"));
    QVERIFY(!notice()->isVisible());
    // The sounding C4 reads as the alto's written A4; the score keeps 60.
    QCOMPARE(column(1), QStringLiteral("ラ4 4分"));
    QCOMPARE(column(0), QStringLiteral("記譜 +9"));
    QVERIFY(viewItem(QStringLiteral("記譜音"))->isChecked());

    // Once an instrument: the offer is not made again, nor with a line.
    memo()->setPlainText(QStringLiteral("60,12"));
    choose(0);
    choose(65);
    QVERIFY(!notice()->isVisible());
    memo()->setPlainText(QStringLiteral("移調 0\n60,12"));
    // The tenor has not been offered in this window yet, so it is the line, even one with 0, that
    // keeps the notice away.
    choose(66);
    QVERIFY(!notice()->isVisible());
    // A flute's parts are not transposed: nothing to offer.
    memo()->setPlainText(QStringLiteral("60,12"));
    choose(73);
    QVERIFY(!notice()->isVisible());
}

// The line is rewritten when it names the instrument chosen until now and the new one transposes.
// Indentation and language are kept, and a line with just a name gains the number: 移調 テナーサックス
// becomes 移調 +7 ホルン. In the other rows the text stays as it was.
void TestWindowTransposition::lineFollowsTheInstrument_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("after");

    // From the tenor saxophone the window starts on.
    QTest::newRow("as the window writes it") << QStringLiteral("移調 +14 テナーサックス") << 65
                                             << QStringLiteral("移調 +9 アルトサックス");
    QTest::newRow("by name, in English") << "transpose tenor sax" << 56 << QStringLiteral("transpose +2 B♭ trumpet");
    QTest::newRow("indented") << QStringLiteral("  移調 テナーサックス") << 60 << QStringLiteral("  移調 +7 ホルン");
    QTest::newRow("a bare number is the score's own") << QStringLiteral("移調 +14") << 65 << QStringLiteral("移調 +14");
    QTest::newRow("another instrument's line stays") << QStringLiteral("移調 +2 トランペット") << 65
                                                     << QStringLiteral("移調 +2 トランペット");
    QTest::newRow("an instrument that does not transpose") << QStringLiteral("移調 +14 テナーサックス") << 73
                                                           << QStringLiteral("移調 +14 テナーサックス");
}

void TestWindowTransposition::lineFollowsTheInstrument()
{
    QFETCH(QString, line);
    QFETCH(int, program);
    QFETCH(QString, after);

    memo()->setPlainText(line + QStringLiteral("\n60,12"));
    choose(program);
    QCOMPARE(memo()->toPlainText(), after + QStringLiteral("\n60,12"));
    QVERIFY(!notice()->isVisible());
}

// With the tenor's +14, 60 is written as 74, which is レ5; the sounding view gives ド4. In the
// second half there is no line, so the trumpet chosen in the list supplies +2, and 60 reads as 62,
// レ4.
void TestWindowTransposition::viewSwitchesWithoutTouchingTheScore()
{
    const QString score = QStringLiteral("transpose tenor sax\n60,12");
    memo()->setPlainText(score);
    QCOMPARE(column(1), QStringLiteral("レ5 4分"));
    viewItem(QStringLiteral("実音"))->trigger();
    QCOMPARE(column(1), QStringLiteral("ド4 4分"));
    viewItem(QStringLiteral("記譜音"))->trigger();
    QCOMPARE(column(1), QStringLiteral("レ5 4分"));
    QCOMPARE(memo()->toPlainText(), score);

    // 記譜音 without a line reads as the instrument's parts are written, and
    // 「テンポと音色を楽譜に書く」 then writes the line.
    memo()->setPlainText(QStringLiteral("60,12"));
    control<QComboBox>(*form, "cb_sou")->setCurrentIndex(56);
    viewItem(QStringLiteral("記譜音"))->trigger();
    QCOMPARE(column(0), QStringLiteral("レ4 4分"));
    QAction *write = nullptr;
    for (QAction *action : form->findChildren<QAction *>()) {
        if (action->text() == QStringLiteral("テンポと音色を楽譜に書く"))
            write = action;
    }
    QVERIFY(write);
    write->trigger();
    QVERIFY2(memo()->toPlainText().contains(QStringLiteral("移調 +2 B♭トランペット\n")),
             qPrintable(memo()->toPlainText()));
    // The new lines go above the notes, which stay last.
    QVERIFY(memo()->toPlainText().endsWith(QStringLiteral("60,12")));
}

void TestWindowTransposition::rangeWarnedForTheChosenInstrument()
{
    const auto warnedAt = [this](int line) {
        const QTextBlock block = memo()->document()->findBlockByNumber(line);
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                return true;
        }
        return false;
    };
    // The tenor saxophone the window starts on judges no score by itself.
    const QString notes = QStringLiteral("43,12\n60,12\n42,12");
    memo()->setPlainText(QStringLiteral("移調 +14\n") + notes);
    QVERIFY(!warnedAt(1));
    QVERIFY(!warnedAt(3));
    // An instrument line names it: below the keys, and below anything.
    memo()->setPlainText(QStringLiteral("音色 66\n") + notes);
    QVERIFY(warnedAt(1));
    QVERIFY(!warnedAt(2));
    QVERIFY(warnedAt(3));
    // So does the user's choice; a piano has every one of these notes.
    memo()->setPlainText(QStringLiteral("移調 +14\n") + notes);
    // A bare 移調 +14 is not rewritten by a choice, so the line numbers still hold, and the warnings
    // change with the instrument alone.
    choose(0);
    QVERIFY(!warnedAt(1));
    QVERIFY(!warnedAt(3));
    choose(66);
    QVERIFY(warnedAt(1));
    QVERIFY(!warnedAt(2));
    QVERIFY(warnedAt(3));
}

QTEST_MAIN(TestWindowTransposition)
#include "test_window_transposition.moc"
