// The import in the window: the dialog on one MIDI fixture, its choices, the
// lines put in as one undo step with the tempo and instrument, the preview
// heard; the menu's items, a file opened or dropped, and pasted MML.
#include "io/midi/recordout.h"
#include "smfbytes.h"
#include "ui/window/UMain.h"
#include "ui/importexport/exportmenu.h"
#include "ui/window/floatscrollbar.h"
#include "ui/importexport/importdialog.h"
#include "ui/importexport/scoreimporter.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <memory>
#include <optional>

using namespace smf;

// Lets the optional travel through QVariant, which addColumn() and QFETCH need for the "ticked"
// column.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// Two voices and a drum: the lead is proposed.
QByteArray band()
{
    // 96 ticks make a quarter, which the score writes as 12. The tempo of 400,000 µs a quarter is
    // 60,000,000 / 400,000 = 150. The lead starts 72 and 76 together, so a single melody line has
    // to drop one of them. The three sources sit on channels 1, 0 and 9, with one note each in the
    // bass and the drum; the report's counts in the tests rest on that.
    return file(1, 96,
                {setTempo(0, 400000) + meta(0, 0x03, "Bass") + raw(0, {0xC1, 33}) + on(0, 36, 1) + off(96, 36, 1),
                 meta(0, 0x03, "Lead") + raw(0, {0xC0, 73}) + on(0, 72) + on(0, 76) + off(96, 72) + off(0, 76)
                     + on(0, 74) + off(96, 74),
                 on(0, 42, 9) + off(24, 42, 9)});
}

// Finds a box by its exact label, so a changed wording in the dialog has to be changed in the
// tests too.
QCheckBox *checkBox(const QWidget &dialog, const QString &text)
{
    for (QCheckBox *candidate : dialog.findChildren<QCheckBox *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    // QVERIFY returns without a value and cannot be used in a function that returns one. Ending
    // the whole run here names the missing label, where a null pointer would crash the caller.
    qFatal("no check box %s", qPrintable(text));
}

// Takes any widget, so it serves the import dialog and the message box that a paste brings up
// alike.
QPushButton *button(const QWidget &dialog, const QString &text)
{
    for (QPushButton *candidate : dialog.findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    qFatal("no button %s", qPrintable(text));
}

} // namespace

// Each test, and each row of a data table, gets a window of its own holding the two-line score
// "48,12\n50,12". The importer's open calls return the dialog without blocking, so a test reads
// its texts, clicks its buttons and then looks at the score area. Calls that fail return null and
// leave a message box in the window.
class TestImportDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The window's score and recovery files live here, not in the user's home.
        qputenv("XDG_DATA_HOME", folder_.path().toUtf8());
        qputenv("XDG_STATE_HOME", folder_.path().toUtf8());
        // Written once and shared by the tests that open band.mid. The QFile closes and flushes as
        // it leaves this function, before a test reads it.
        QFile fixture(path("band.mid"));
        QVERIFY(fixture.open(QIODevice::WriteOnly));
        fixture.write(band());
    }

    // Runs before every test and every data row, so a tempo, instrument or open dialog from one
    // does not reach the next.
    void init()
    {
        window_ = std::make_unique<TForm1>();
        area_ = control<QPlainTextEdit>(*window_, "Memo1");
        area_->setPlainText(QStringLiteral("48,12\n50,12"));
        // The history starts empty, so the undo checks measure the import alone: one undo has to
        // land exactly on this text.
        area_->document()->clearUndoRedoStacks();
        importer_ = area_->findChild<ScoreImporter *>();
        QVERIFY(importer_);
    }

    // Deletes the window and all it owns; area_ and importer_ dangle until the next init().
    void cleanup() { window_.reset(); }

    void dialogReplaces()
    {
        // Returns with the dialog open, so the test can work its controls directly instead of
        // through a queued timer.
        ImportDialog *dialog = importer_->openFile(path("band.mid"));
        QVERIFY(dialog);
        auto *sources = dialog->findChild<QTreeWidget *>();
        // The rows follow the order of the tracks: bass, lead, drum. Column 2 holds the name and
        // column 3 the instrument.
        QCOMPARE(sources->topLevelItemCount(), 3);
        QCOMPARE(sources->currentItem()->text(2), QStringLiteral("Lead"));
        QCOMPARE(sources->currentItem()->text(3), QStringLiteral("フルート"));
        QCOMPARE(sources->topLevelItem(2)->text(3), QStringLiteral("打楽器"));
        // Of the chord 72 and 76 the higher note stays, so the preview starts with 76 and the
        // report counts one note left out.
        QCOMPARE(dialog->previewText(), QStringLiteral("76,12    ミ5 4分\n74,12    レ5 4分"));
        QVERIFY2(dialog->reportText().contains(QStringLiteral("和音などで省いた音（高い音を残す）: 1")),
                 qPrintable(dialog->reportText()));
        // The parts not chosen are the bass and the drum with one note each, hence 2 parts and 2
        // notes.
        QVERIFY(dialog->reportText().contains(QStringLiteral("読み込まない他のトラック・チャンネル: 2（音符 2）")));
        QVERIFY(dialog->reportText().startsWith(QStringLiteral("テンポ 150、音色「フルート」 にします。\n")));
        QCOMPARE(dialog->choiceText(), QStringLiteral("選んだ理由: 名前がメロディを示すパート"));

        checkBox(*dialog, QStringLiteral("重なる音は低い音を残す"))->setChecked(true);
        // The same chord with the other rule: 72 stays. The preview follows the box at once,
        // before anything is put in the score.
        QCOMPARE(dialog->previewText(), QStringLiteral("72,12    ド5 4分\n74,12    レ5 4分"));
        // Another source brings its own instrument too: the replaced score below gets the bass's
        // 33, not the lead's 73.
        sources->setCurrentItem(sources->topLevelItem(0));
        QCOMPARE(dialog->previewText(), QStringLiteral("36,12    ド2 4分"));

        QTest::mouseClick(button(*dialog, QStringLiteral("置き換える")), Qt::LeftButton);
        // The score keeps the tempo and the instrument in its setting lines.
        QCOMPARE(area_->toPlainText(), QStringLiteral("テンポ 150\n音色 33 フィンガー・ベース\n36,12"));
        QCOMPARE(control<FloatScrollBar>(*window_, "sb_tempo")->value(), 150.0);
        QCOMPARE(control<QComboBox>(*window_, "cb_sou")->currentIndex(), 33);
        // One undo step brings the score back.
        area_->undo();
        QCOMPARE(area_->toPlainText(), QStringLiteral("48,12\n50,12"));
    }

    void dialogInsertsAtCaret_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("text");

        // Caret positions count characters, the line break included. "48,12" fills 0 to 4, the
        // break is 5 and "50,12" starts at 6. Position 8 is thus inside the second line and 11 is
        // its end. An insert goes in whole lines, so a caret inside a line does not split it.
        QTest::newRow("in a line: after it") << 8 << "48,12\n50,12\n76,12\n74,12";
        QTest::newRow("at the end of the last line: after it") << 11 << "48,12\n50,12\n76,12\n74,12";
        QTest::newRow("at the start of a line: before it") << 6 << "48,12\n76,12\n74,12\n50,12";
        QTest::newRow("at the very start") << 0 << "76,12\n74,12\n48,12\n50,12";
    }

    void dialogInsertsAtCaret()
    {
        QFETCH(int, caret);
        QFETCH(QString, text);
        // Read before the import, so the test does not depend on the values a new window starts
        // with.
        const double tempo = control<FloatScrollBar>(*window_, "sb_tempo")->value();
        const int instrument = control<QComboBox>(*window_, "cb_sou")->currentIndex();
        QTextCursor cursor = area_->textCursor();
        cursor.setPosition(caret);
        area_->setTextCursor(cursor);
        ImportDialog *dialog = importer_->openFile(path("band.mid"));
        QVERIFY(dialog);
        QTest::mouseClick(button(*dialog, QStringLiteral("カーソル位置に挿入")), Qt::LeftButton);
        QCOMPARE(area_->toPlainText(), text);
        // An insert leaves the tempo and instrument unless asked.
        QCOMPARE(control<FloatScrollBar>(*window_, "sb_tempo")->value(), tempo);
        QCOMPARE(control<QComboBox>(*window_, "cb_sou")->currentIndex(), instrument);
        // Insert, like replace, is a single undo step.
        area_->undo();
        QCOMPARE(area_->toPlainText(), QStringLiteral("48,12\n50,12"));
    }

    void settingsFollowTheBox_data()
    {
        QTest::addColumn<QString>("take");
        QTest::addColumn<std::optional<bool>>("ticked"); // none: left alone
        QTest::addColumn<bool>("changed");

        // `take` is the label of the button pressed and `changed` says whether the file's tempo
        // and instrument reach the window. A box left alone follows the button: replacing applies
        // them, inserting does not. A box the user has clicked wins over the button.
        QTest::newRow("replace, left alone") << "置き換える" << std::optional<bool>() << true;
        QTest::newRow("replace, unticked") << "置き換える" << std::optional<bool>(false) << false;
        QTest::newRow("insert, left alone") << "カーソル位置に挿入" << std::optional<bool>() << false;
        QTest::newRow("insert, ticked") << "カーソル位置に挿入" << std::optional<bool>(true) << true;
    }

    void settingsFollowTheBox()
    {
        QFETCH(QString, take);
        QFETCH(std::optional<bool>, ticked);
        QFETCH(bool, changed);
        ImportDialog *dialog = importer_->openFile(path("band.mid"));
        QVERIFY(dialog);
        QCheckBox *box = checkBox(*dialog, QStringLiteral("テンポと音色も変える"));
        // No value means the box is not touched at all, which differs from a box clicked to the
        // state it already showed.
        if (ticked) {
            // Clicked to what the user wants, whichever state it shows.
            if (box->isChecked() == *ticked)
                box->click();
            // This click is made in every ticked row and lands on the wanted state. To get
            // "unticked" from a box that starts ticked, one click is enough; from one that starts
            // unticked, the click above ticks it first. Either way the box was clicked by the
            // user, not just left at its default.
            box->click();
            QCOMPARE(box->isChecked(), *ticked);
        }
        QTest::mouseClick(button(*dialog, take), Qt::LeftButton);
        // The lead is still selected, so the values to look for are its 150 and 73. Where nothing
        // should change, the test asks only that these two did not arrive.
        QCOMPARE(control<FloatScrollBar>(*window_, "sb_tempo")->value() == 150.0, changed);
        QCOMPARE(control<QComboBox>(*window_, "cb_sou")->currentIndex() == 73, changed);
    }

    void listenPlaysAndStops()
    {
        // Shared between the test and the output, so the test can still read the record after the
        // output has closed.
        auto record = std::make_shared<MidiRecord>();
        // Set before listening starts, so the notes go to the record and not to a MIDI device.
        setDefaultMidiOutput(RecordOutput::opener(record));
        ImportDialog *dialog = importer_->openFile(path("band.mid"));
        QVERIFY(dialog);
        QPushButton *listen = button(*dialog, QStringLiteral("試聴"));
        QTest::mouseClick(listen, Qt::LeftButton);
        QVERIFY(dialog->isListening());
        QCOMPARE(listen->text(), QStringLiteral("停止"));
        // The preview's instrument, then its first note.
        QTRY_VERIFY(record->words().size() >= 2);
        // The program change comes first, or the first note would sound with whatever instrument
        // was set before. 73 and 76 are the lead's instrument and its first preview note.
        QCOMPARE(record->words().at(0), programChangeWord(73));
        QCOMPARE(record->words().at(1), noteStartWord(76));
        QTest::mouseClick(listen, Qt::LeftButton);
        // Polled, since the playing may end a little after the click.
        QTRY_VERIFY(!dialog->isListening());
        QCOMPARE(listen->text(), QStringLiteral("試聴"));
        QCOMPARE(area_->toPlainText(), QStringLiteral("48,12\n50,12"));
        // Closed while it plays, the dialog stops it.
        QTest::mouseClick(listen, Qt::LeftButton);
        QVERIFY(dialog->isListening());
        QTest::mouseClick(button(*dialog, QStringLiteral("キャンセル")), Qt::LeftButton);
        // Cancel must also end the playing: the last event on record has to be the output's
        // closing. Polled, as the closing may come after the click returns.
        QTRY_COMPARE(record->events().back().kind, MidiRecord::Kind::Close);
        QCOMPARE(area_->toPlainText(), QStringLiteral("48,12\n50,12"));
    }

    void cancelLeavesScore()
    {
        ImportDialog *dialog = importer_->openFile(path("band.mid"));
        QVERIFY(dialog);
        QTest::mouseClick(button(*dialog, QStringLiteral("キャンセル")), Qt::LeftButton);
        QCOMPARE(area_->toPlainText(), QStringLiteral("48,12\n50,12"));
        // 150 is the fixture's tempo; finding it here would mean that merely opening the dialog
        // had changed the window.
        QCOMPARE(control<FloatScrollBar>(*window_, "sb_tempo")->value() == 150.0, false);
    }

    void unreadableFileTold()
    {
        // A MIDI header chunk takes 14 bytes: 4 for the name, 4 for the length and 6 of data. The
        // cut at 30 therefore leaves the header whole and 16 bytes of the first track chunk, fewer
        // than its stated length. The message names byte 14, where the broken chunk starts, rather
        // than byte 30, where the data ends.
        QVERIFY(!importer_->openBytes(QStringLiteral("cut.mid"), band().left(30)));
        auto *box = window_->findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY2(box->informativeText().startsWith(QStringLiteral("byte 14: ")), qPrintable(box->informativeText()));
        QCOMPARE(area_->toPlainText(), QStringLiteral("48,12\n50,12"));
    }

    void menuItems()
    {
        auto *exports = area_->findChild<ExportMenu *>();
        QVERIFY(exports);
        const std::unique_ptr<QMenu> menu(exports->createMenu());
        const QList<QAction *> items = menu->actions();
        // The two items stand together, after the exports.
        const auto midi = std::find_if(items.begin(), items.end(), [](const QAction *item) {
            return item->text() == QStringLiteral("MIDIファイルを読み込む…");
        });
        // Also checks that an item follows, so that midi[1] below does not read past the list.
        QVERIFY(midi != items.end() && midi + 1 != items.end());
        QCOMPARE(midi[1]->text(), QStringLiteral("MMLを読み込む…"));
        const auto wav = std::find_if(items.begin(), items.end(), [](const QAction *item) {
            return item->text() == QStringLiteral("WAVファイルに書き出す…");
        });
        // Compares places in the list. A missing WAV item would give end(), which is not before
        // midi, so that fails here as well.
        QVERIFY(wav < midi);
        // The menu's paste item goes through the MML check as the key does.
        const auto paste = std::find_if(items.begin(), items.end(),
                                        [](const QAction *item) { return item->objectName() == "edit-paste"; });
        QVERIFY(paste != items.end());
        // The menu was made before the clipboard had this text, so its paste item may be disabled,
        // and trigger() does nothing on a disabled action. "52,6" is a score line, not MML, and so
        // goes into the area with no question asked.
        QApplication::clipboard()->setText(QStringLiteral("52,6"));
        (*paste)->setEnabled(true);
        (*paste)->trigger();
        QVERIFY(area_->toPlainText().contains(QStringLiteral("52,6")));
    }

    // However it is opened (FILE, 開く…, the recent list, a second start all
    // open through the document), a MIDI file goes to the import.
    void openedMidiFileGoesToImport_data()
    {
        // The second row has the same bytes under a .txt name, so the kind must be told from the
        // content.
        QTest::addColumn<QString>("name");
        QTest::newRow(".mid") << "opened.mid";
        QTest::newRow("MThd under another name") << "opened.txt";
    }

    void openedMidiFileGoesToImport()
    {
        QFETCH(QString, name);
        QFile fixture(path(name));
        QVERIFY(fixture.open(QIODevice::WriteOnly));
        fixture.write(band());
        // Flushes the bytes to disk before the window opens the same path.
        fixture.close();
        // The MIDI file is imported, not opened as the score, so until the user takes it the
        // window must go on naming the earlier document.
        const QString title = window_->windowTitle();
        window_->openScore(path(name));
        auto *dialog = window_->findChild<ImportDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->previewText(), QStringLiteral("76,12    ミ5 4分\n74,12    レ5 4分"));
        QCOMPARE(area_->toPlainText(), QStringLiteral("48,12\n50,12"));
        QCOMPARE(window_->windowTitle(), title);
        QVERIFY(!window_->findChild<QMessageBox *>());
    }

    // ABC and MusicXML go the same way, their tunes or parts listed by name.
    void openedNotationFileGoesToImport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("opened");

        // Two tunes in one book, so the list has two rows and the first is chosen. Its L:1/4 makes
        // each plain letter a quarter, 12 ticks, so G A B become 67, 69 and 71. Q and M become the
        // tempo and time lines; the second tune leaves no trace in the result.
        const QByteArray book = "X:1\nT:One\nM:3/4\nL:1/4\nQ:1/4=90\nK:G\nG A B\n\nX:2\nT:Two\nK:C\nc\n";
        QTest::newRow(".abc") << "book.abc" << book << QStringList{"曲", "声部"} << "One"
                              << "選んだ理由: 最初の曲（ほかの曲は一覧から選べます）"
                              << "テンポ 90\n拍子 3/4\n67,12\n69,12\n71,12";
        // The same book under .txt has to come out exactly as it does under .abc.
        QTest::newRow("an ABC book under another name") << "book.txt" << book << QStringList{"曲", "声部"} << "One"
                                                        << "選んだ理由: 最初の曲（ほかの曲は一覧から選べます）"
                                                        << "テンポ 90\n拍子 3/4\n67,12\n69,12\n71,12";
        // The second part lies two octaves higher, yet the first is chosen: here the place in the
        // score decides, not the pitch. With one division to the quarter, a duration of 1 is 12
        // ticks, and C in octave 5 is 72. The file gives no tempo or time signature, so the
        // expected text has no setting lines.
        const QByteArray duo = "<?xml version=\"1.0\"?><score-partwise><part-list>"
                               "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>"
                               "<score-part id=\"P2\"><part-name>Piccolo</part-name></score-part></part-list>"
                               "<part id=\"P1\"><measure><attributes><divisions>1</divisions></attributes>"
                               "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration></note>"
                               "</measure></part><part id=\"P2\"><measure><attributes><divisions>1</divisions>"
                               "</attributes><note><pitch><step>C</step><octave>7</octave></pitch><duration>1"
                               "</duration></note></measure></part></score-partwise>";
        QTest::newRow(".musicxml") << "duo.musicxml" << duo << QStringList{"パート", "声部"} << "Flute"
                                   << "選んだ理由: 楽譜の最初のパート（楽譜はメロディを一番上に書く）" << "72,12";
    }

    void openedNotationFileGoesToImport()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, columns);
        QFETCH(QString, chosen);
        QFETCH(QString, reason);
        QFETCH(QString, opened);
        QFile fixture(path(name));
        QVERIFY(fixture.open(QIODevice::WriteOnly));
        fixture.write(bytes);
        fixture.close();
        window_->openScore(path(name));
        auto *dialog = window_->findChild<ImportDialog *>();
        QVERIFY(dialog);
        auto *sources = dialog->findChild<QTreeWidget *>();
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{sources->headerItem()->text(0), sources->headerItem()->text(1)}), columns);
        QCOMPARE(sources->topLevelItemCount(), 2);
        QCOMPARE(sources->currentItem()->text(2), chosen);
        QCOMPARE(dialog->choiceText(), reason);
        // Files opened as a document are taken with this button. The expected text is the whole of
        // the area, so nothing of the earlier two lines stays.
        QTest::mouseClick(button(*dialog, QStringLiteral("開く")), Qt::LeftButton);
        QCOMPARE(area_->toPlainText(), opened);
    }

    void fileOfNoKindTold()
    {
        // Prose is neither a known file kind nor passed on as MML: no dialog comes back, and the
        // message lists the kinds that can be read.
        QVERIFY(!importer_->openBytes(QStringLiteral("letter.txt"), "Dear friend,\nthe tune is attached.\n"));
        auto *box = window_->findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY2(box->informativeText().contains(QStringLiteral("MusicXML (.musicxml, .mxl, .xml), ABC (.abc)")),
                 qPrintable(box->informativeText()));
        QCOMPARE(area_->toPlainText(), QStringLiteral("48,12\n50,12"));
    }

    void dropOpensDialog()
    {
        window_->show();
        QMimeData data;
        // The events only point to this data, so it must stay alive until both have been sent.
        data.setUrls({QUrl::fromLocalFile(path("band.mid"))});
        // In a real drag the drop comes only after the enter was accepted. Events sent by hand
        // skip that rule, so the acceptance is checked separately. They go to the viewport because
        // that is the widget of a scroll area that receives them.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area_->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area_->viewport(), &drop);
        auto *dialog = window_->findChild<ImportDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->previewText(), QStringLiteral("76,12    ミ5 4分\n74,12    レ5 4分"));
        // Score text is dropped as before.
        QMimeData text;
        text.setText(QStringLiteral("60,12"));
        QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &textEnter);
        // Sent to the window itself, which must not claim plain text; otherwise it would take
        // drops meant for the editor.
        QVERIFY(!textEnter.isAccepted());
    }

    // A file has no pickup: the one guessed from its short last bar is
    // shown, can be changed, and goes into the time line.
    void pickupGuessed()
    {
        // The data of a time signature event: 3 beats, and the lower number as a power of two, 2²
        // = 4, which makes 3/4.
        const QByteArray time = meta(0, 0x58, QByteArray(1, char(3)) + char(2) + char(24) + char(8));
        // A quarter's pickup, two full bars of 3/4.
        QByteArray notes;
        for (const int pitch : {67, 72, 71, 72, 74})
            notes += on(0, pitch) + off(96, pitch);
        // Seven quarters in all. Counted from the start in 3/4 they fall as 3 + 3 + 1, and the
        // single quarter left over is the hint that the tune begins with a pickup of that length.
        notes += on(0, 76) + off(96, 76);
        ImportDialog *dialog = importer_->openBytes(QStringLiteral("pickup.mid"), file(0, 96, {time + notes + on(0, 77) + off(96, 77)}));
        QVERIFY(dialog);
        auto *pickup = dialog->findChild<QSpinBox *>();
        // Asks whether the box would show inside its dialog, whether or not the dialog itself is
        // on screen.
        QVERIFY(pickup && pickup->isVisibleTo(dialog));
        // One quarter is 12 ticks. The maximum is 35 because a 3/4 bar has 3 × 12 = 36 and a
        // pickup must be shorter than a bar.
        QCOMPARE(pickup->value(), 12);
        QCOMPARE(pickup->maximum(), 35);
        QLabel *label = nullptr;
        for (QLabel *candidate : dialog->findChildren<QLabel *>()) {
            // The label is found through its buddy link, as its text changes with the value.
            if (candidate->buddy() == pickup)
                label = candidate;
        }
        QVERIFY(label);
        QVERIFY2(label->text().contains(QStringLiteral("「拍子 3/4 弱起 12」")), qPrintable(label->text()));

        pickup->setValue(0);
        // The closing bracket right after 3/4 is the point of this check: at zero the pickup word
        // disappears instead of showing as 0.
        QVERIFY2(label->text().contains(QStringLiteral("「拍子 3/4」")), qPrintable(label->text()));
        // Neither the guessed 12 nor zero, so the text below can only come from the value the user
        // set. The pickup changes the time line alone; the notes stay as they were.
        pickup->setValue(24);
        QTest::mouseClick(button(*dialog, QStringLiteral("置き換える")), Qt::LeftButton);
        QVERIFY2(area_->toPlainText().startsWith(QStringLiteral("拍子 3/4 弱起 24\n67,12\n72,12")),
                 qPrintable(area_->toPlainText()));
    }

    // MML that would crash or flood the window: refused at its bracket, or
    // cut at the most one import makes, before anything is put in.
    void boundedMml_data()
    {
        QTest::addColumn<QString>("mml");
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("takes");

        // Up to 32 levels are read, so the report points at column 33, the first bracket too many.
        // Nothing usable is left, so both buttons must be off.
        QTest::newRow("nested too deep") << QString(60000, u'[') + "c" + QString(60000, u']')
                                         << QStringLiteral("1行 33桁: 繰り返しの入れ子が深すぎるため読み込めません（32段まで）")
                                         << false;
        // Cut at the limit, not refused: what was read up to there can still be taken.
        QTest::newRow("too long") << QStringLiteral("T120 [c%100000]499999")
                                  << QStringLiteral("読み込める上限（100000行、432000ティック）で打ち切りました") << true;
        // The column is 3 because the loop's bracket follows "c ". Reading goes on after the loop,
        // so the d behind it is not lost, and the result can be taken.
        QTest::newRow("a loop past the cap")
            << "c [r16" + QStringLiteral(" l4").repeated(9) + "]1000000 d"
            << QStringLiteral("1行 3桁: 繰り返し「[r16 l4 l4 l4 l4 l4 l4 l4 l4 l4]1000000」は上限までしか展開せず、"
                              "その後から読み続けました")
            << true;
    }

    // Names and texts from the file are shown with their control characters
    // made visible, and nothing in them is read as markup.
    void controlCharactersShown()
    {
        // The length is given because the name contains a zero byte, where a plain literal would
        // end. The 12 bytes are the escape, eight printable characters, the line break, the zero
        // and the delete.
        const QByteArray name("\x1b[31mLead\n\0\x7f", 12);
        QFile fixture(path("controls.mid"));
        QVERIFY(fixture.open(QIODevice::WriteOnly));
        fixture.write(file(1, 96, {meta(0, 0x03, name) + on(0, 72) + off(96, 72), on(0, 60, 1) + off(96, 60, 1)}));
        fixture.close();
        ImportDialog *midi = importer_->openFile(path("controls.mid"));
        QVERIFY(midi);
        // Each control character becomes its visible symbol, while the printable "[31m" after the
        // escape stays as it was.
        QCOMPARE(midi->findChild<QTreeWidget *>()->topLevelItem(0)->text(2), QStringLiteral("␛[31mLead␊␀␡"));
        // Closed before the next import is opened, so the two dialogs do not overlap.
        midi->reject();

        ImportDialog *mml = importer_->openMml(QStringLiteral("MML"), QStringLiteral("c\n#\x1b[2J<b>x</b>"));
        QVERIFY(mml);
        QVERIFY2(mml->reportText().contains(QStringLiteral("2行 1桁: 「#␛[2J<b>x</b>」を読み飛ばしました")),
                 qPrintable(mml->reportText()));
        // QLabel's default is to guess the format, and the <b> in the skipped text could make it
        // render as markup. The label holding the report must therefore be set to plain text.
        for (const QLabel *label : mml->findChildren<QLabel *>()) {
            if (label->text() == mml->reportText())
                QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        mml->reject();
    }

    void boundedMml()
    {
        QFETCH(QString, mml);
        QFETCH(QString, report);
        QFETCH(bool, takes);
        // The dialog opens even when nothing can be taken, because it is where the reason is
        // shown.
        ImportDialog *dialog = importer_->openMml(QStringLiteral("MML"), mml);
        QVERIFY(dialog);
        QVERIFY2(dialog->reportText().contains(report), qPrintable(dialog->reportText()));
        // Both ways into the score follow the same rule, so neither can put in a refused text.
        QCOMPARE(button(*dialog, QStringLiteral("置き換える"))->isEnabled(), takes);
        QCOMPARE(button(*dialog, QStringLiteral("カーソル位置に挿入"))->isEnabled(), takes);
        dialog->reject();
        QCOMPARE(area_->toPlainText(), QStringLiteral("48,12\n50,12"));
    }

    void pastedMmlOffersImport()
    {
        window_->show();
        area_->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("t100 o4 l8 cdeg"));
        // Queued before the key press: the question blocks inside the paste until it is answered,
        // so this has to run in the question's own event loop. A failed check in here leaves only
        // the lambda, not the test.
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QTest::mouseClick(button(*box, QStringLiteral("MMLとして読み込む")), Qt::LeftButton);
        });
        QTest::keyClick(area_, Qt::Key_V, Qt::ControlModifier);
        // The paste has returned with the import dialog already open, so no waiting is needed.
        auto *dialog = window_->findChild<ImportDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QComboBox *>()->currentIndex(), 0);
        QCOMPARE(dialog->choiceText(), QStringLiteral("方言の決め手: オクターブの番号（メロディが鍵盤の中ほどに来る読み方）"));
        // With o4 read as the octave that starts at 60, c d e g become 60, 62, 64 and 67, and l8
        // makes each half a quarter, 6 ticks.
        QCOMPARE(dialog->previewText(), QStringLiteral("60,6     ド4 8分\n62,6     レ4 8分\n64,6     ミ4 8分\n67,6     ソ4 8分"));
        // This MML names no instrument, so only the tempo is announced, and the score below gets a
        // tempo line but no instrument line.
        QCOMPARE(dialog->reportText(), QStringLiteral("テンポ 100 にします。\n失われるものはありません。"));
        QTest::mouseClick(button(*dialog, QStringLiteral("置き換える")), Qt::LeftButton);
        QCOMPARE(area_->toPlainText(), QStringLiteral("テンポ 100\n60,6\n62,6\n64,6\n67,6"));
        QCOMPARE(control<FloatScrollBar>(*window_, "sb_tempo")->value(), 100.0);

        // Score lines paste as they are.
        QApplication::clipboard()->setText(QStringLiteral("\n72,3"));
        area_->moveCursor(QTextCursor::End);
        QTest::keyClick(area_, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(area_->toPlainText().endsWith(QStringLiteral("67,6\n72,3")));
    }

private:
    QString path(const QString &name) const { return folder_.filePath(name); }

    // Declared before the window, so it is destroyed after it and the window's score and recovery
    // files still have their folder.
    QTemporaryDir folder_;
    // Owns the two objects below through the widget tree; their pointers are valid only between
    // init() and cleanup().
    std::unique_ptr<TForm1> window_;
    QPlainTextEdit *area_ = nullptr;
    ScoreImporter *importer_ = nullptr;
};

QTEST_MAIN(TestImportDialog)
#include "test_importdialog.moc"
