/*
 * Works out how many semitones the notes shown lie above the sounding ones, and keeps the score's
 * transposition line in step with the chosen instrument. reread() is the hub: text edits, menu
 * choices and instrument changes lead to it, and it emits changed() only when semitones_ or
 * rangeProgram_ differ from before. Code that edits the score does not call it, since the
 * document's contentsChanged does. When the user picks an instrument, its line is either rewritten
 * in place or offered once.
 */
#include "ui/document/writtenpitch.h"

#include "core/score/instrumentnames.h"
#include "core/score/transposition.h"
#include "ui/document/noticeline.h"
#include "ui/document/scoredocument.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <utility>

namespace {

QString lineFor(const TransposingInstrument &instrument, SettingWords words)
{
    return transpositionLine(instrument.semitones,
                             QString::fromUtf8(words == SettingWords::Japanese ? instrument.japanese
                                                                                : instrument.english),
                             words);
}

} // namespace

WrittenPitch::WrittenPitch(QPlainTextEdit *area, QComboBox *instruments, NoticeLine *notice, QObject *parent)
    : QObject(parent)
    , area_(area)
    , instruments_(instruments)
    , notice_(notice)
{
    // The group is exclusive, so checking one action unchecks the other. setChecked() does not
    // fire triggered, so reread() can set the check mark without calling choose() again.
    auto *group = new QActionGroup(this);
    written_ = new QAction(group);
    sounding_ = new QAction(group);
    for (QAction *action : {written_, sounding_})
        action->setCheckable(true);
    connect(written_, &QAction::triggered, this, [this] { choose(Choice::Written); });
    connect(sounding_, &QAction::triggered, this, [this] { choose(Choice::Sounding); });
    connect(area_->document(), &QTextDocument::contentsChanged, this, &WrittenPitch::reread);
    // A choice by the user emits currentIndexChanged before activated, so previousProgram_ already
    // holds the instrument left behind when instrumentChosen() runs.
    connect(instruments_, &QComboBox::currentIndexChanged, this, [this](int program) {
        previousProgram_ = std::exchange(program_, program);
        reread();
    });
    // Only the user's own choice moves the line, not a score's 音色 line.
    connect(instruments_, &QComboBox::activated, this, &WrittenPitch::instrumentChosen);
    retranslate();
    reread();
}

QString WrittenPitch::missingLine(SettingWords words) const
{
    if (scoreSemitones_ || semitones_ == 0)
        return {};
    // The name is written only if the instrument's transposition is the one shown; otherwise the
    // line carries the number alone.
    if (const TransposingInstrument *instrument = transposingInstrumentOf(instruments_->currentIndex());
        instrument && instrument->semitones == semitones_)
        return lineFor(*instrument, words);
    return transpositionLine(semitones_, {}, words);
}

void WrittenPitch::addLine(const TransposingInstrument &instrument)
{
    if (scoreSemitones_ || area_->isReadOnly())
        return;
    // Must come before the insertion, which runs reread() through contentsChanged: with Sounding
    // still chosen, the new line would be read but the view would stay at 0.
    choice_ = Choice::FollowScore;
    QTextCursor cursor(area_->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(lineFor(instrument, appliedSettingWords()) + QLatin1Char('\n'));
}

QList<QAction *> WrittenPitch::viewActions() const
{
    return {written_, sounding_};
}

void WrittenPitch::retranslate()
{
    written_->setText(tr("記譜音"));
    sounding_->setText(tr("実音"));
}

void WrittenPitch::reread()
{
    const ScoreSettings settings = readScoreSettings(linesOf(*area_));
    scoreSemitones_ = settings.transposition ? std::optional<int>(settings.semitones()) : std::nullopt;
    int semitones = 0;
    // With a +2 line, FollowScore and Written give 2 and Sounding 0. With no line and a +2
    // instrument, only Written gives 2.
    switch (choice_) {
    case Choice::FollowScore:
        semitones = scoreSemitones_.value_or(0);
        break;
    case Choice::Written:
        semitones = scoreSemitones_.value_or(instrumentSemitones());
        break;
    case Choice::Sounding:
        break;
    }
    (semitones != 0 || choice_ == Choice::Written ? written_ : sounding_)->setChecked(true);
    const int rangeProgram = instrumentChosen_ || settings.instrument ? instruments_->currentIndex() : -1;
    // The check mark is set before this return because the choice can change while the numbers do
    // not, as with Written for an instrument that does not transpose.
    if (semitones == semitones_ && rangeProgram == rangeProgram_)
        return;
    semitones_ = semitones;
    rangeProgram_ = rangeProgram;
    emit changed();
}

void WrittenPitch::choose(Choice choice)
{
    choice_ = choice;
    reread();
}

void WrittenPitch::instrumentChosen()
{
    // The list's own signal ran reread() before this flag was set, so the first choice needs
    // another pass to move rangeProgram_ from -1 to the instrument.
    if (!std::exchange(instrumentChosen_, true))
        reread();
    const int program = instruments_->currentIndex();
    const TransposingInstrument *instrument = transposingInstrumentOf(program);
    if (!instrument)
        return;
    if (scoreSemitones_) {
        followInstrument(*instrument);
        return;
    }
    // A program stays in the set once offered, so choosing it again brings no second notice.
    if (!offered_.insert(program).second)
        return;
    const QString name = instrumentName(program).trimmed();
    const QString interval = intervalName(instrument->semitones);
    const QString text = instrument->semitones > 0
        ? tr("%1は実音より%2高く書かれます。記譜音で表示しますか？").arg(name, interval)
        : tr("%1は実音より%2低く書かれます。記譜音で表示しますか？").arg(name, interval);
    // The pointer is used when the offer is accepted, so the instrument must outlive this call.
    // addLine() then checks the score's state again.
    notice_->offer(text, tr("「%1」を書く").arg(lineFor(*instrument, appliedSettingWords())),
                   [this, instrument] { addLine(*instrument); });
}

void WrittenPitch::followInstrument(const TransposingInstrument &instrument)
{
    const TransposingInstrument *before = transposingInstrumentOf(previousProgram_);
    const ScoreSettings settings = readScoreSettings(linesOf(*area_));
    if (!before || before == &instrument || !settings.transposition)
        return;
    const SettingLine &setting = settings.transposition->setting;
    const QTextBlock block = area_->document()->findBlockByNumber(int(settings.transposition->line));
    const QString text = block.text();
    // The line is the old instrument's when it names it, by its value or in
    // the comment after the number.
    const QString value = text.sliced(setting.valueStart, setting.valueLength);
    const QString named = transposingInstrumentNamed(value)
        ? value
        : text.sliced(setting.valueStart + setting.valueLength).trimmed();
    // Both number and name must match: the number alone cannot tell apart two instruments that
    // transpose alike, and a line changed by hand is left as it is.
    if (setting.value != before->semitones || transposingInstrumentNamed(named) != before)
        return;
    qsizetype indent = 0;
    while (indent < text.size() && text.at(indent).isSpace())
        ++indent;
    // The line's own keyword decides the language, so an English line stays English whatever words
    // are applied elsewhere.
    const bool english = text.sliced(indent).startsWith(QLatin1String("transpose"), Qt::CaseInsensitive);
    QTextCursor cursor(block);
    // The selection stops before the block's separator, so the insertion replaces this line's
    // text, comment included, and joins no lines.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text.first(indent) + lineFor(instrument, english ? SettingWords::English : SettingWords::Japanese));
}

int WrittenPitch::instrumentSemitones() const
{
    const TransposingInstrument *instrument = transposingInstrumentOf(instruments_->currentIndex());
    return instrument ? instrument->semitones : 0;
}
