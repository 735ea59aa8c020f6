/*
 * Drives the player's main window as a user would, by key, click, resize and close, and checks
 * what it shows and which MIDI words it sends. Each test gets a new window whose output writes
 * opens, words, resets and closes into a shared record. One press of the play button starts a run,
 * a further press stops it, and form->player() is non-null while the run lasts. That pointer
 * clears before the output has closed, so tests wait for the pointer first and then for the Close
 * event. Cleanup destroys the window and then checks that the outputs were closed.
 */
#include "core/play/UMidi.h"
#include "io/midi/recordout.h"
#include "ui/window/UMain.h"
#include "ui/window/floatscrollbar.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using Kind = MidiRecord::Kind;

// A word holds the MIDI status in its lowest byte and the data bytes above it. 0x42C0 is a Program
// Change (C0) to program 0x42 = 66, the entry the instrument box starts with.
constexpr std::uint32_t kProgram66 = 0x000042C0;
// Note On (90) with key 0x30 = 48 and velocity 0x7F = 127, from the first note line of the sample
// score, "48,12".
constexpr std::uint32_t kFirstSampleNote = 0x007F3090;
constexpr int kRunEnds = 5000; // ms; a stopped run ends within one tick

QStringList linesOf(const QPlainTextEdit *memo)
{
    // Empty lines are kept, so positions in the list match lines in the memo; an empty memo gives
    // one empty string, not an empty list.
    return memo->toPlainText().split(QLatin1Char('\n'));
}

// The sample score as the window describes it, built from that description.
QStringList expectedSampleScore()
{
    QStringList lines{QStringLiteral("サンプルのﾃﾞｰﾀです。"),
                      QStringLiteral("音程と長さのデータをカンマ区切りで入れていきます。"), QString()};
    // One row per octave-long scale. The top note of a row is also the first of the next, so 60,
    // 72 and 84 occur twice.
    const int scales[4][8] = {{48, 50, 52, 53, 55, 57, 59, 60},
                              {60, 62, 64, 65, 67, 69, 71, 72},
                              {72, 74, 76, 77, 79, 81, 83, 84},
                              {84, 86, 88, 89, 91, 93, 95, 96}};
    // Each pass adds eight notes of length 12, a blank line, a rest (pitch 0) and another blank
    // line: 11 lines.
    for (int s = 0; s < 4; ++s) {
        for (int pitch : scales[s])
            lines << QStringLiteral("%1,12").arg(pitch);
        // The last scale has two blank lines before its rest instead of one.
        if (s == 3)
            lines << QString();
        lines << QString() << QStringLiteral("0,12") << QString();
    }
    // From 96 down to 10 there are 87 pitches; without 43, 86 lines remain. With 3 heading lines,
    // 4 * 11 + 1 = 45 for the scales and 4 closing blanks, that makes 3 + 45 + 86 + 4 = 138, the
    // size sampleScore() expects.
    for (int pitch = 96; pitch >= 10; --pitch) {
        if (pitch != 43)
            lines << QStringLiteral("%1,%2").arg(pitch).arg(pitch == 56 ? 4 : 3);
    }
    lines << QString() << QString() << QString() << QString();
    return lines;
}

// The position in the array is the program number that goes into the Program Change word, so
// entries must not be reordered. The list box is compared with these strings character by
// character, including the space at the end of "ファンタジア ".
const char *const kInstrumentNames[128] = {
    "アコースティックピアノ", "ブライトピアノ", "エレクトリックグランドピアノ",
    "ホンキートンクピアノノ", "エレクトリックピアノ", "エレクトリックピアノ2",
    "ハープシコード", "クラビネット", "チェレスタノ", "グロッケンシュピール",
    "オルゴール", "ヴィブラフォン", "マリンバノ", "シロフォン", "チューブラーベル",
    "ダルシマー", "ドローバーオルガン", "パーカッシブオルガン", "ロックオルガン",
    "チャーチオルガン", "リードオルガン", "アコーディオン", "ハーモニカ",
    "タンゴアコーディオン", "アコースティックギター（ナイロン弦）",
    "アコースティックギター（スチール弦）", "ジャズギター", "クリーンギター",
    "ミュートギター", "オーバードライブギター", "ディストーションギター",
    "ギターハーモニクス", "アコースティックベース", "フィンガー・ベース", "ピック・ベース",
    "フレットレスベース", "スラップベース 1", "スラップベース 2", "シンセベース 1",
    "シンセベース 2", "ヴァイオリン", "ヴィオラ", "チェロ", "コントラバス", "トレモロ",
    "ピッチカート", "ハープ", "ティンパニ", "ストリングアンサンブル 1",
    "ストリングアンサンブル 2", "シンセストリングス 1", "シンセストリングス 2", "声 あ",
    "声 お", "シンセヴォイス", "オーケストラヒット", "トランペット", "トロンボーン",
    "チューバ", "ミュート トランペット", "フレンチ・ホルン", "ブラスセクション",
    "シンセブラス 1", "シンセブラス 2", "ソプラノサックス", "アルトサックス",
    "テナーサックス", "バリトンサックス", "オーボエ", "イングリッシュホルン",
    "ファゴット", "クラリネット", "ピッコロ", "フルート", "リコーダー", "パンフルート",
    "茶瓶", "尺八", "口笛", "オカリナ", "矩形波", "ノコギリ波", "カリオペ", "チフ",
    "チャランゴ", "声", "フィフスズ", "バス + リード", "ファンタジア ", "ウォーム",
    "ポリシンセ", "クワイア", "ボウ", "メタリック", "ハロー", "スウィープ", "雨",
    "サウンドトラック", "クリスタル", "アトモスフィア", "ブライトネス", "ゴブリン",
    "エコー", "サイファイ", "シタール", "バンジョー", "三味線", "琴", "カリンバ",
    "バグパイプ", "フィドル", "シャハナーイ", "ティンクルベル", "アゴゴ",
    "スチールドラム", "ウッドブロック", "太鼓", "メロディックタム", "シンセドラム",
    "逆シンバル", "ギターフレットノイズ", "ブレスノイズ", "海岸", "鳥の囀り", "電話",
    "ヘリコプター", "拍手", "銃声"};

// A reset that takes a while, as a busy synthesizer's may.
class SlowResetOutput : public RecordOutput
{
public:
    using RecordOutput::RecordOutput;
    void reset() override
    {
        // The wait comes before the reset is recorded. It stretches the time between the end of a
        // run and the close of its output, the gap in which a new run could open too early.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        RecordOutput::reset();
    }
};

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot ending in _data fills the
// table for the test of the same name, and init() and cleanup() run around every row of it, so
// rows share no window and no record.
class TestWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void geometry_data();
    void geometry();
    void smallScreenKeepsTheScoreReadable_data();
    void smallScreenKeepsTheScoreReadable();
    void texts_data();
    void texts();
    void memoFonts();
    void instrumentList();
    void instrumentNamesShownInFull();
    void sampleScore();
    void setUpSendsNothing();
    void focusAtStart();
    void focusOrder_data();
    void focusOrder();
    void tempoKeys();
    void playButtonKeys_data();
    void playButtonKeys();
    void accessibleNames_data();
    void accessibleNames();
    void qtTextsInJapanese();

    void playEndsByItself_data();
    void playEndsByItself();
    void lineBreaksSeparateNotes_data();
    void lineBreaksSeparateNotes();
    void secondPressStops_data();
    void secondPressStops();
    void thirdPressOnlyRepeatsStop();
    void pressAtRunEndWaitsForTheOldOutput();
    void tempoBar_data();
    void tempoBar();
    void fractionalTempoStartsAtShownTempo();
    void instrumentChange_data();
    void instrumentChange();
    void choosingSelectedEntryRunsNoHandler();
    void errorInHandlerShowsDialog();
    void closeDuringPlay_data();
    void closeDuringPlay();
    void destroyDuringPlay();

private:
    // The leading :: in the body is needed: this member hides the free function of the same name,
    // and without it the call would look up the member again.
    template <typename T>
    T *control(const char *name) const
    {
        return ::control<T>(*form, name);
    }
    // Acts as a toggle: with no run going on it starts one, otherwise it asks the present run to
    // stop.
    void press() const { pressPlay(*form); }
    /// Where `widget` stands in the panel that holds it by design, through
    /// any container the layout puts between them (the roll's splitter).
    static QRect designedGeometry(const QWidget &widget);
    int count(Kind kind) const;
    int countWord(std::uint32_t word) const;
    bool outputClosedAfterEveryRun() const;

    // Deleted from disk together with the test object, and so are the files windows saved in it.
    QTemporaryDir dataHome;
    // Held apart from the window, so that what is recorded while the window is being destroyed can
    // still be read afterwards.
    std::shared_ptr<MidiRecord> record;
    // Declared last and so destroyed first, while the record and the data directory still exist.
    std::unique_ptr<TForm1> form;
};

void TestWindow::initTestCase()
{
    // Any score file the window reads or writes lives here, not in the user's home.
    QVERIFY(dataHome.isValid());
    // Set once before the first init(), because the window made there must already find the
    // changed paths.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", dataHome.path().toUtf8());
}

void TestWindow::init()
{
    // Every window starts from the sample score, whatever an earlier one saved.
    QVERIFY(QDir(dataHome.path() + "/velmora").removeRecursively());
    // A new record for every test row, so counts begin at zero and need no baseline.
    record = std::make_shared<MidiRecord>();
    // Also replaces the opener an earlier test may have left, such as the slow one or the one that
    // throws.
    setDefaultMidiOutput(RecordOutput::opener(record));
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Many tests send keys to QApplication::focusWidget(), which is null as long as no window of
    // the application is active.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestWindow::cleanup()
{
    // The window has to go before the check: a test may end with a run still going, and destroying
    // the window must finish that run and close its output.
    form.reset();
    QVERIFY(outputClosedAfterEveryRun());
}

int TestWindow::count(Kind kind) const
{
    // Takes a copy, so that begin and end belong to one unchanging list even if a run adds events
    // meanwhile.
    const auto events = record->events();
    return int(std::count_if(events.begin(), events.end(),
                             [kind](const MidiRecord::Event &e) { return e.kind == kind; }));
}

QRect TestWindow::designedGeometry(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    // Climbs until it meets a panel or the client area and passes over unnamed containers. The
    // widget must lie below one of these, since the loop has no other end.
    while (!parent->objectName().startsWith(QLatin1String("Panel")) && parent->objectName() != "ClientArea")
        parent = parent->parentWidget();
    return {widget.mapTo(parent, QPoint()), widget.size()};
}

int TestWindow::countWord(std::uint32_t word) const
{
    const auto words = record->words();
    return int(std::count(words.begin(), words.end(), word));
}

bool TestWindow::outputClosedAfterEveryRun() const
{
    // Equal counts alone would accept a reset or word that came after the last close, hence the
    // second condition. Open, word, Reset, Close passes; Open, Close, Reset does not. A record
    // without events passes too.
    const auto events = record->events();
    return count(Kind::Open) == count(Kind::Close)
        && (events.empty() || events.back().kind == Kind::Close);
}

void TestWindow::geometry_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected"); // inside the parent

    // The numbers add up from the edges: 998 - 230 (Panel5) = 768, and 768 - 289 (Panel7) = 479
    // for Panel3. Below the 65 px of Panel1, 592 - 65 = 527 remain, less 49 for a heading panel
    // gives memos of 478.
    const QSize design(998, 592);
    const QList<QPair<QString, QRect>> atDesignSize{
        {"Panel1", {0, 0, 998, 65}},     {"Label2", {16, 8, 41, 17}},
        {"cb_sou", {72, 11, 121, 22}},   {"Label1", {16, 40, 49, 17}},
        {"lb_tempo", {72, 40, 41, 17}},  {"sb_tempo", {104, 39, 297, 18}},
        {"B_Play", {432, 24, 185, 33}},  {"Panel2", {0, 65, 998, 527}},
        {"Panel5", {768, 0, 230, 527}},  {"Panel6", {0, 0, 230, 49}},
        {"Label4", {10, 16, 120, 17}},   {"Memo3", {119, 49, 111, 478}},
        {"Memo2", {0, 49, 119, 478}},    {"Panel7", {479, 0, 289, 527}},
        {"Panel3", {0, 0, 479, 527}},    {"Panel4", {0, 0, 479, 49}},
        {"Label3", {8, 16, 441, 17}},    {"Memo1", {0, 49, 479, 478}},
    };
    for (const auto &[name, rect] : atDesignSize)
        QTest::addRow("998x592 %s", qPrintable(name)) << design << name << rect;

    // Top stays on top, right panels keep their widths from the edge inward,
    // the client parts take the rest.
    const QSize larger(1200, 700);
    // The same sums at 1200 x 700: 1200 - 230 = 970, 970 - 289 = 681, 700 - 65 = 635 and 635 - 49
    // = 586. The controls in Panel1 keep their place and size.
    const QList<QPair<QString, QRect>> atLargerSize{
        {"Panel1", {0, 0, 1200, 65}},    {"sb_tempo", {104, 39, 297, 18}},
        {"B_Play", {432, 24, 185, 33}},  {"Panel2", {0, 65, 1200, 635}},
        {"Panel5", {970, 0, 230, 635}},  {"Panel6", {0, 0, 230, 49}},
        {"Memo3", {119, 49, 111, 586}},  {"Memo2", {0, 49, 119, 586}},
        {"Panel7", {681, 0, 289, 635}},  {"Panel3", {0, 0, 681, 635}},
        {"Panel4", {0, 0, 681, 49}},     {"Memo1", {0, 49, 681, 586}},
    };
    for (const auto &[name, rect] : atLargerSize)
        QTest::addRow("1200x700 %s", qPrintable(name)) << larger << name << rect;

    // Maximised on a large screen: the score column takes all the room.
    const QSize maximised(1920, 1050);
    // Here 1920 - 230 - 289 = 1401 is left for the score, and 1050 - 65 - 49 = 936 for its height.
    const QList<QPair<QString, QRect>> atMaximisedSize{
        {"Panel1", {0, 0, 1920, 65}},    {"B_Play", {432, 24, 185, 33}},
        {"Panel5", {1690, 0, 230, 985}}, {"Panel7", {1401, 0, 289, 985}},
        {"Panel3", {0, 0, 1401, 985}},   {"Memo1", {0, 49, 1401, 936}},
    };
    for (const auto &[name, rect] : atMaximisedSize)
        QTest::addRow("1920x1050 %s", qPrintable(name)) << maximised << name << rect;
}

void TestWindow::geometry()
{
    QFETCH(QSize, window);
    QFETCH(QString, name);
    QFETCH(QRect, expected);

    // The menu bar stands above the designed area.
    form->resize(window + QSize(0, control<QMenuBar>("menuBar")->sizeHint().height()));
    // A resize of a shown window may take effect only after further events, so both comparisons
    // are retried. The client area comes first, as the panel sizes follow from it.
    QTRY_COMPARE(control<QWidget>("ClientArea")->size(), window);
    QTRY_COMPARE(designedGeometry(*control<QWidget>(qPrintable(name))), expected);
}

void TestWindow::smallScreenKeepsTheScoreReadable_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("referencesShown");

    // 200 % on 1280 x 800 leaves about 640 x 370 for the window.
    QTest::newRow("800x480: narrower lists") << QSize(800, 480) << true;
    // Lists at their least width of 150 would leave only 640 - 289 - 150 = 201 px for the score,
    // so here they give way altogether.
    QTest::newRow("640x370: lists hidden") << QSize(640, 370) << false;
}

void TestWindow::smallScreenKeepsTheScoreReadable()
{
    QFETCH(QSize, window);
    QFETCH(bool, referencesShown);

    auto *memo = control<QPlainTextEdit>("Memo1");
    auto *references = control<QWidget>("Panel5");
    form->resize(window + QSize(0, control<QMenuBar>("menuBar")->sizeHint().height()));
    QTRY_COMPARE(references->isVisible(), referencesShown);
    // Only the reference lists in Panel5 yield room; the panel beside them keeps its designed
    // width at both sizes.
    QCOMPARE(control<QWidget>("Panel7")->width(), 289);
    if (referencesShown) {
        // Narrower than designed, but not below 150. At 800 px the score thus gets between 800 -
        // 289 - 229 = 282 and 800 - 289 - 150 = 361 px.
        QVERIFY(references->width() < 230);
        QVERIFY(references->width() >= 150);
    }
    // The least width is measured in digits of the memo's own font, so the limit follows the font
    // in use rather than a fixed number of pixels.
    const int digit = memo->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QTRY_VERIFY2(memo->width() >= 40 * digit, qPrintable(QStringLiteral("%1 px for the score").arg(memo->width())));

    // Back at the designed size, the lists are as designed.
    form->resize(QSize(998, 592) + QSize(0, control<QMenuBar>("menuBar")->sizeHint().height()));
    QTRY_VERIFY(references->isVisible());
    QTRY_COMPARE(references->width(), 230);
}

void TestWindow::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected"); // one entry per line

    QTest::newRow("caption") << "TForm1" << QStringList{"ヴェルモラ"};
    QTest::newRow("Label2") << "Label2" << QStringList{"音色"};
    QTest::newRow("Label1") << "Label1" << QStringList{"テンポ"};
    QTest::newRow("lb_tempo") << "lb_tempo" << QStringList{"120"};
    QTest::newRow("B_Play") << "B_Play" << QStringList{"再生"};
    QTest::newRow("Label4") << "Label4" << QStringList{"参考：音程,長さ"};
    QTest::newRow("Label3") << "Label3"
        << QStringList{"楽譜データ(ここにメモ帳等から入力したデータを貼り付けてください\u3000音程,長さ）"};
    QTest::newRow("Memo3") << "Memo3"
        << QStringList{"二分音符：24", "四分音符：12", "八分音符：6", "16分音符：3"};
    QTest::newRow("Memo2") << "Memo2"
        << QStringList{"ソ\u3000：79", "ファ：77", "ミ\u3000：76", "レ\u3000：74",
                       "ド\u3000：72", "シ\u3000：71", "ラ\u3000：69", "ソ\u3000：67",
                       "ファ：65", "ミ\u3000：64", "レ\u3000：62", "ド\u3000：60",
                       "シ\u3000：59", "ラ\u3000：57", "ソ\u3000：55", "ファ：53",
                       "ミ\u3000：52", "レ\u3000：50", "ド\u3000：48", "休符：0"};
}

void TestWindow::texts()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);

    // The caption belongs to the window itself, which is not among its own child controls, so its
    // row is told apart by the object name.
    QWidget *widget = name == form->objectName() ? form.get() : control<QWidget>(qPrintable(name));
    // Stays empty for a widget of a kind not handled below, and the comparison then fails, because
    // every row expects at least one line.
    QStringList actual;
    if (widget == form.get())
        actual = QStringList{form->windowTitle()};
    else if (auto *label = qobject_cast<QLabel *>(widget))
        actual = QStringList{label->text()};
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        actual = QStringList{button->text()};
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        actual = linesOf(memo);
    QCOMPARE(actual, expected);
}

void TestWindow::memoFonts()
{
    for (const char *name : {"Memo2", "Memo3"}) {
        auto *memo = control<QPlainTextEdit>(name);
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->font().family(), QStringLiteral("MS Gothic"));
        QCOMPARE(memo->font().pixelSize(), 16);
        QCOMPARE(memo->font().families(), QStringList({"MS Gothic", "IPAGothic"}));
        // Without MS Gothic on the system, its metric twin draws every character.
        const QString expected = QFontDatabase::hasFamily("MS Gothic") ? "MS Gothic" : "IPAGothic";
        // QFont::family() only repeats what was asked for; QFontInfo tells which font is really
        // used, and so shows whether the fallback took effect.
        QCOMPARE(QFontInfo(memo->font()).family(), expected);
    }
    QVERIFY(!control<QPlainTextEdit>("Memo1")->isReadOnly());
}

void TestWindow::instrumentList()
{
    auto *box = control<QComboBox>("cb_sou");
    QCOMPARE(box->count(), 128);
    for (int i = 0; i < 128; ++i)
        QCOMPARE(box->itemText(i), QString::fromUtf8(kInstrumentNames[i]));
    // 66 is counted from zero, like the program number in kProgram66.
    QCOMPARE(box->currentIndex(), 66);
}

void TestWindow::instrumentNamesShownInFull()
{
    // Five instruments begin 「アコースティック」: the closed box cuts them alike.
    auto *box = control<QComboBox>("cb_sou");
    // Any entry other than the initial 66 will do to see the tool tip follow the selection; 25 is
    // one with a long name.
    box->setCurrentIndex(25);
    QCOMPARE(box->toolTip(), QStringLiteral("アコースティックギター（スチール弦）"));
    const QFontMetrics metrics = box->view()->fontMetrics();
    // Strictly wider than each text, which leaves some room beside it. The popup list may be wider
    // than the closed box, and the last check demands that it is.
    for (int i = 0; i < box->count(); ++i)
        QVERIFY2(box->view()->minimumWidth() > metrics.horizontalAdvance(box->itemText(i)), kInstrumentNames[i]);
    QVERIFY(box->view()->minimumWidth() > box->width());
}

void TestWindow::sampleScore()
{
    const QStringList lines = linesOf(control<QPlainTextEdit>("Memo1"));
    QCOMPARE(lines.size(), 138);
    QCOMPARE(lines, expectedSampleScore());
}

void TestWindow::setUpSendsNothing()
{
    // Building and showing the window, with its initial tempo and instrument, must neither start a
    // run nor open an output.
    QCOMPARE(form->player(), nullptr);
    QVERIFY(record->events().empty());
}

void TestWindow::focusAtStart()
{
    auto *memo = control<QPlainTextEdit>("Memo1");
    QCOMPARE(QApplication::focusWidget(), memo);
    // The first keys go into the score; the instrument stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Key_Down has moved the cursor from the start of the first line to the start of the second,
    // so the digit lands in front of that line's text.
    QTest::keyClicks(QApplication::focusWidget(), "7");
    QCOMPARE(control<QComboBox>("cb_sou")->currentIndex(), 66);
    QCOMPARE(memo->textCursor().block().text(), QStringLiteral("7音程と長さのデータをカンマ区切りで入れていきます。"));
}

void TestWindow::focusOrder_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("order"); // from the score area, once round

    QTest::newRow("Tab") << Qt::KeyboardModifiers()
                         << QStringList{"cb_sou", "sb_tempo", "B_Play", "Memo1"};
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << QStringList{"B_Play", "sb_tempo", "cb_sou", "Memo1"};
}

void TestWindow::focusOrder()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, order);

    auto *memo = control<QPlainTextEdit>("Memo1");
    const QString text = memo->toPlainText();
    QStringList visited;
    // The focus widget is asked anew for each key, so every Tab goes to the control the one before
    // reached. Four steps lead back to the score area.
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
    // In a text editor Tab may also insert a character; the unchanged text shows that it only
    // moved the focus.
    QCOMPARE(memo->toPlainText(), text);
}

// Keys on the focused tempo bar, as the label shows them.
void TestWindow::tempoKeys()
{
    // The order matters, since each key works on the value the one before left. From 120: one step
    // up is 121, a page of 10 gives 131, then 130 and 120 again, and End and Home go to the limits
    // 300 and 60.
    const QList<QPair<Qt::Key, QString>> keys{
        {Qt::Key_Right, "121"}, {Qt::Key_PageUp, "131"}, {Qt::Key_Left, "130"},
        {Qt::Key_PageDown, "120"}, {Qt::Key_End, "300"}, {Qt::Key_Home, "60"},
    };
    // Two steps from the score area: first the instrument list, then the tempo bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control<FloatScrollBar>("sb_tempo"));
    for (const auto &[key, label] : keys) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(control<QLabel>("lb_tempo")->text(), label);
    }
    QVERIFY(record->events().empty());
}

void TestWindow::playButtonKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
    QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestWindow::playButtonKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    auto *button = control<QPushButton>("B_Play");
    button->setFocus();
    QSignalSpy clicks(button, &QPushButton::clicked);
    QTest::keyClick(button, key, modifiers);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(form->player());
    // Checked without waiting: the output must be open by the time the key press has been handled.
    QCOMPARE(count(Kind::Open), 1);

    // A held key repeats its press: the run goes on.
    QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
    QApplication::sendEvent(button, &repeat);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), true);
    QApplication::sendEvent(button, &release);
    QCOMPARE(clicks.count(), 1);

    QTest::keyClick(button, key, modifiers);
    QCOMPARE(clicks.count(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    // The second click stopped the run and did not open another output.
    QCOMPARE(count(Kind::Open), 1);
}

void TestWindow::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("score area") << "Memo1" << "楽譜データ";
    QTest::newRow("instrument list") << "cb_sou" << "音色";
    QTest::newRow("tempo bar") << "sb_tempo" << "テンポ";
    QTest::newRow("play button") << "B_Play" << "再生";
    QTest::newRow("pitch reference") << "Memo2" << "参考：音程";
    QTest::newRow("length reference") << "Memo3" << "参考：長さ";
}

void TestWindow::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);

    // A screen reader names a control by its own name or by the label it is
    // labelled by (on Linux a list box's name is its current entry).
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control<QWidget>(qPrintable(name)));
    QVERIFY(accessible);
    // Either source of a name is enough: the control's own name or that of a label related to it.
    // All are collected, so a failure can list what was found.
    QStringList names{accessible->text(QAccessible::Name)};
    for (const auto &[label, relation] : accessible->relations(QAccessible::Label))
        names << label->text(QAccessible::Name);
    QVERIFY2(names.contains(expected), qPrintable(names.join(", ")));
}

void TestWindow::qtTextsInJapanese()
{
    QStringList items;
    // The timer has to be set before the signal is emitted. The list is compared as soon as the
    // emit returns, so the menu must be read and closed while the emit is still in progress.
    QTimer::singleShot(0, this, [&items] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Without a menu the list stays empty, and the comparison at the end fails.
        if (!menu)
            return;
        // Separators are actions without text and show up as the empty strings in the expected
        // list.
        for (const QAction *action : menu->actions())
            items << action->text();
        menu->close();
    });
    emit control<QPlainTextEdit>("Memo1")->customContextMenuRequested(QPoint(5, 5));
    const QStringList expected{"元に戻す(&U)\tCtrl+Z", "やり直す(&R)\tCtrl+Y", "",
                               "切り取り(&T)\tCtrl+X", "コピー(&C)\tCtrl+C", "貼り付け(&P)\tCtrl+V", "削除", "",
                               "すべてを選択\tCtrl+A"};
    // Only the leading entries are compared; further ones after them are allowed.
    QCOMPARE(items.mid(0, expected.size()), expected);
}

void TestWindow::playEndsByItself_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QList<std::uint32_t>>("words"); // after the Program Change

    // Key 0x3C = 60 on, the same key with velocity 0, which ends it, then key 0x3E = 62 on. No
    // word ends the last note, as only a following note brings one.
    const QList<std::uint32_t> twoNotes{0x007F3C90, 0x00003C90, 0x007F3E90};
    QTest::newRow("empty") << QString() << QList<std::uint32_t>{};
    QTest::newRow("comments only") << "題名\nただのメモ\n\n四十八と十二" << QList<std::uint32_t>{};
    QTest::newRow("two notes") << "60,1\n62,1" << twoNotes;
    QTest::newRow("lone CR ends a line") << "60,1\r62,1" << twoNotes;
    // Put together from parts because a plain literal converted to QString would end at the NUL.
    // With the NUL gone the line reads "60,1" and gives a single note.
    QTest::newRow("NUL dropped") << QString("6" + QString(QChar::Null) + "0,1")
                                 << QList<std::uint32_t>{0x007F3C90};
    // U+2028 does not split the line, nor is it dropped as NUL is, so no valid pitch is left and
    // nothing is sent.
    QTest::newRow("line separator inside a line") << "6\u20280,1" << QList<std::uint32_t>{};
}

void TestWindow::playEndsByItself()
{
    QFETCH(QString, score);
    QFETCH(QList<std::uint32_t>, words);

    // One run after another: th returns to none and the button starts the next.
    control<QPlainTextEdit>("Memo1")->setPlainText(score);
    // Grows with each run, because the record is not cleared between the two.
    std::vector<std::uint32_t> expected;
    for (int run = 1; run <= 2; ++run) {
        press();
        QVERIFY(form->player());
        QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
        // The player is gone slightly before its output is closed, so the close is waited for on
        // its own.
        QTRY_COMPARE(count(Kind::Close), run);
        QCOMPARE(count(Kind::Open), run);
        // Even a score without notes sends the Program Change, so it heads the words of every run.
        expected.push_back(kProgram66);
        expected.insert(expected.end(), words.begin(), words.end());
        QCOMPARE(record->words(), expected);
    }
}

void TestWindow::lineBreaksSeparateNotes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("pasted"); // instead of the key

    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << QString();
    // Qt's text editors by default answer Shift+Enter with a line separator instead of a new
    // paragraph, which would leave both notes on one line.
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << QString();
    QTest::newRow("Shift+keypad Enter")
        << int(Qt::Key_Enter) << (Qt::ShiftModifier | Qt::KeypadModifier) << QString();
    // The break is shown in hex in the row name, since the raw characters would upset the output;
    // "\r\n" becomes 0d0a. The key in these rows is 0 and not used.
    for (const char *lineBreak : {"\r\n", "\n", "\r"})
        QTest::addRow("pasted %s", QByteArray(lineBreak).toHex().constData())
            << 0 << Qt::KeyboardModifiers() << QString::fromLatin1(lineBreak);
}

void TestWindow::lineBreaksSeparateNotes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, pasted);

    auto *memo = control<QPlainTextEdit>("Memo1");
    memo->clear();
    QTest::keyClicks(memo, "60,1");
    // An empty string marks the rows that press a key instead of pasting.
    if (pasted.isEmpty()) {
        QTest::keyClick(memo, Qt::Key(key), modifiers);
    } else {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(memo, QKeySequence::Paste);
    }
    QTest::keyClicks(memo, "62,1");
    press();
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    QTRY_COMPARE(count(Kind::Close), 1);
    // The same words as for two separate lines; were the notes joined as "60,162,1", the second
    // note could not appear.
    const std::vector<std::uint32_t> expected{kProgram66, 0x007F3C90, 0x00003C90, 0x007F3E90};
    QCOMPARE(record->words(), expected);
}

void TestWindow::secondPressStops_data()
{
    QTest::addColumn<bool>("afterFirstNote");
    QTest::newRow("at once") << false;
    QTest::newRow("after the first note") << true;
}

void TestWindow::secondPressStops()
{
    QFETCH(bool, afterFirstNote);

    press();
    // Waits until the run is well under way; the other row stops it before the event loop has run
    // again.
    if (afterFirstNote)
        QTRY_COMPARE_WITH_TIMEOUT(countWord(kFirstSampleNote), 1, kRunEnds);
    QElapsedTimer sinceStop;
    sinceStop.start();
    press();
    QVERIFY(form->player()); // stopping: the run has not ended yet
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    QTRY_COMPARE(count(Kind::Close), 1);
    // The time is taken from the stopping press, so the limit also holds for a stop in the middle
    // of a note.
    QVERIFY2(sinceStop.elapsed() < 1000, qPrintable(QString::number(sinceStop.elapsed())));
    QCOMPARE(control<QPushButton>("B_Play")->text(), QStringLiteral("再生"));
    // Zero or one: a stop at once may come before the first note, but that note must never be sent
    // twice.
    QVERIFY(countWord(kFirstSampleNote) <= 1);
}

void TestWindow::thirdPressOnlyRepeatsStop()
{
    press();
    press();
    press();
    // While a run is stopping, a press must not open a second output, although the button text is
    // the same as when idle.
    QCOMPARE(count(Kind::Open), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    QTRY_COMPARE(count(Kind::Close), 1);
    QCOMPARE(count(Kind::Open), 1);

    press(); // after onterm: a new run
    QCOMPARE(count(Kind::Open), 2);
    press();
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
}

// A press handled in the same turn as the run's end, before the ending player
// has reset and closed its output: that reset must not reach the new run.
void TestWindow::pressAtRunEndWaitsForTheOldOutput()
{
    // The lambda holds its own share of the record, so each output it makes writes into the same
    // list.
    setDefaultMidiOutput([record = record] { return std::make_unique<SlowResetOutput>(record); });
    control<QPlainTextEdit>("Memo1")->setPlainText("60,1");
    // The highest tempo keeps the fifty runs short.
    control<FloatScrollBar>("sb_tempo")->setValue(300);
    constexpr int rounds = 50;
    for (int round = 0; round < rounds; ++round) {
        press();
        QDeadlineTimer deadline(kRunEnds);
        // Looks at the player after each round of events, so the next press follows as soon as the
        // pointer clears and meets an output that may still be resetting. If the time ran out
        // instead, the next press would stop the run, and the number of closes below would fall
        // short.
        while (form->player() && !deadline.hasExpired())
            QCoreApplication::processEvents();
    }
    press();
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    // Fifty runs from the loop and the one started after it: 51 closes.
    QTRY_COMPARE(count(Kind::Close), rounds + 1);

    // One output at a time: each opens only after the one before has closed.
    int open = 0;
    int round = 0;
    for (const MidiRecord::Event &event : record->events()) {
        if (event.kind == Kind::Open) {
            QVERIFY2(open == 0, qPrintable(QStringLiteral("round %1 opened too early").arg(round)));
            ++round;
        }
        // Keeps the number of outputs open after this event: an open adds one, a close takes one
        // away, words and resets change nothing.
        open += event.kind == Kind::Open ? 1 : event.kind == Kind::Close ? -1 : 0;
        // After a close the count is 0, and that is the only event allowed to leave it so. A reset
        // arriving late from an old output would find 0 and fail.
        QVERIFY2(open == 1 || event.kind == Kind::Close,
                 qPrintable(QStringLiteral("round %1: a word or reset with no output open").arg(round)));
    }
}

void TestWindow::tempoBar_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");

    QTest::newRow("idle") << false << 200.0 << "200";
    QTest::newRow("idle, fraction") << false << 153.3 << "153";
    QTest::newRow("idle, top") << false << 300.0 << "300";
    QTest::newRow("playing") << true << 250.0 << "250";
    // The label cuts the fraction off and does not round: 77.9 shows as 77.
    QTest::newRow("playing, fraction") << true << 77.9 << "77";
    QTest::newRow("playing, bottom") << true << 60.0 << "60";
}

void TestWindow::tempoBar()
{
    QFETCH(bool, playing);
    QFETCH(double, value);
    QFETCH(QString, label);

    if (playing)
        press();
    control<FloatScrollBar>("sb_tempo")->setValue(value);
    QCOMPARE(control<QLabel>("lb_tempo")->text(), label);
    if (playing) {
        // The running player takes the whole number on the label, not the fraction of the bar.
        QCOMPARE(form->player()->tmp(), label.toInt());
        press();
        QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    } else {
        QVERIFY(record->events().empty());
    }
}

void TestWindow::fractionalTempoStartsAtShownTempo()
{
    control<FloatScrollBar>("sb_tempo")->setValue(153.3);
    QCOMPARE(control<QLabel>("lb_tempo")->text(), QStringLiteral("153"));
    press();
    // Here the fraction is set before the run exists, so this covers the tempo handed over at the
    // start, while tempoBar() covers a change during a run.
    QCOMPARE(form->player()->tmp(), 153);
    press();
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
}

void TestWindow::instrumentChange_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("index");
    QTest::addColumn<std::uint32_t>("programChange"); // sent once on the change, 0: none

    QTest::newRow("idle") << false << 10 << 0u;
    // Index 10 is 0x0A, placed above the status byte C0. The index is sent as it is, without
    // adding one, so 0 and 127 give 0x00 and 0x7F.
    QTest::newRow("playing, 10") << true << 10 << 0x00000AC0u;
    QTest::newRow("playing, 0") << true << 0 << 0x000000C0u;
    QTest::newRow("playing, 127 stays 127") << true << 127 << 0x00007FC0u;
}

void TestWindow::instrumentChange()
{
    QFETCH(bool, playing);
    QFETCH(int, index);
    QFETCH(std::uint32_t, programChange);

    if (playing)
        press();
    control<QComboBox>("cb_sou")->setCurrentIndex(index);
    // With no run there is no output to send to, so the change must leave the record empty; the
    // expected word of this row is not looked at.
    if (!playing) {
        QVERIFY(record->events().empty());
        return;
    }
    // Counted without waiting: the word must be in the record once setCurrentIndex() has returned.
    QCOMPARE(countWord(programChange), 1);
    QCOMPARE(countWord(kProgram66), 1); // only the one sent at the start
    QCOMPARE(form->player()->neiro(), std::uint8_t(index));
    press();
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
}

void TestWindow::choosingSelectedEntryRunsNoHandler()
{
    auto *box = control<QComboBox>("cb_sou");
    // QComboBox emits activated() also when the user picks the entry already selected. The spy
    // thus proves that the click reached the list, without which the unchanged word count would
    // mean nothing.
    QSignalSpy chosen(box, &QComboBox::activated);
    press();

    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex entry = list->model()->index(66, 0);
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());

    QTRY_COMPARE(chosen.count(), 1);
    QCOMPARE(box->currentIndex(), 66);
    // Still just the Program Change from the start of the run, so choosing the same entry sent
    // nothing.
    QCOMPARE(countWord(kProgram66), 1);
    press();
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
}

void TestWindow::errorInHandlerShowsDialog()
{
    setDefaultMidiOutput([]() -> std::unique_ptr<MidiOutput> {
        throw std::runtime_error("no MIDI output here");
    });
    QString shown;
    QTimer closer;
    // Runs inside the dialog's own event loop, as press() does not return before the dialog is
    // closed. It fires repeatedly because the dialog may not be up at the first tick.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    closer.start(10);
    press();
    closer.stop();

    // Would still be empty if no message box had appeared.
    QCOMPARE(shown, QStringLiteral("no MIDI output here"));
    QCOMPARE(form->player(), nullptr);
    QVERIFY(form->isVisible());

    // With a working opener back in place the same window must be able to play, so the failed
    // start may leave nothing behind that blocks the next.
    setDefaultMidiOutput(RecordOutput::opener(record));
    press();
    QCOMPARE(count(Kind::Open), 1);
    press();
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
}

void TestWindow::closeDuringPlay_data()
{
    // The two times differ in what happens to the event loop: during the first it runs, during the
    // second it stands still.
    QTest::addColumn<int>("servedMs"); // the window serves the player meanwhile
    QTest::addColumn<int>("busyMs");   // then the window is busy: a beat is left waiting

    // Beats every 192 ms at 300: some closes land while a beat waits for the window.
    for (const int ms : {0, 1, 7, 30, 95, 190, 193, 250, 400})
        QTest::addRow("after %d ms", ms) << ms << 0;
    // A busy time of 300 ms is longer than one beat of 192 ms, so at least one beat comes due
    // while the window cannot handle it.
    QTest::newRow("a beat waiting") << 0 << 300;
    QTest::newRow("a later beat waiting") << 100 << 300;
}

void TestWindow::closeDuringPlay()
{
    QFETCH(int, servedMs);
    QFETCH(int, busyMs);

    control<FloatScrollBar>("sb_tempo")->setValue(300);
    press();
    // Handles events while waiting, unlike the sleep after it, which holds up this thread and
    // leaves the player's beats waiting.
    QTest::qWait(servedMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
    QElapsedTimer closing;
    closing.start();
    // Closing must end the run even when a beat is waiting for the very thread that is now closing
    // the window.
    QVERIFY(form->close());
    QVERIFY2(closing.elapsed() < 1000, qPrintable(QString::number(closing.elapsed())));
    // No retry here or below: once close() returns, the player must be gone and its output reset
    // and closed.
    QCOMPARE(form->player(), nullptr);
    QVERIFY(outputClosedAfterEveryRun());
    QVERIFY(count(Kind::Reset) >= 1);
}

void TestWindow::destroyDuringPlay()
{
    press();
    QTRY_COMPARE_WITH_TIMEOUT(countWord(kFirstSampleNote), 1, kRunEnds);
    // Destroys the window without close(), so the destructor alone has to end the run. The later
    // reset() in cleanup() then finds a null pointer and does nothing.
    form.reset();
    QVERIFY(outputClosedAfterEveryRun());
    QVERIFY(count(Kind::Reset) >= 1);
}

// The .moc include after it is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the meta-object code would be missing.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
