#include "ui/window/scoresettingslink.h"

#include "core/importexport/scoreexport.h"
#include "core/score/instrumentnames.h"
#include "core/score/tempolines.h"
#include "ui/document/scoredocument.h"
#include "ui/document/writtenpitch.h"
#include "ui/window/floatscrollbar.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

namespace {

QString instrumentNameOf(std::int32_t program)
{
    return instrumentName(int(program)).trimmed();
}

// Rewrites the value of the line that `found` names, and the instrument's
// name after it when it is the old program's: the rest of the line stays.
void rewrite(QTextCursor &cursor, const ScoreSetting &found, std::int32_t value)
{
    const QTextBlock block = cursor.document()->findBlockByNumber(int(found.line));
    const QString text = block.text();
    const auto setting = readSettingLine(text);
    if (!setting || setting->value == value)
        return;
    const qsizetype valueEnd = setting->valueStart + setting->valueLength;
    qsizetype nameStart = valueEnd;
    while (nameStart < text.size() && text.at(nameStart).isSpace())
        ++nameStart;
    const bool staleName = setting->kind == SettingKind::Instrument && nameStart > valueEnd
        && text.sliced(nameStart).trimmed() == instrumentNameOf(setting->value);
    cursor.setPosition(block.position() + int(setting->valueStart));
    if (staleName) {
        cursor.setPosition(block.position() + int(text.size()), QTextCursor::KeepAnchor);
        cursor.insertText(QString::number(value) + text.sliced(valueEnd, nameStart - valueEnd)
                          + instrumentNameOf(value));
    } else {
        cursor.setPosition(block.position() + int(valueEnd), QTextCursor::KeepAnchor);
        cursor.insertText(QString::number(value));
    }
}

} // namespace

ScoreSettingsLink::ScoreSettingsLink(QPlainTextEdit *area, FloatScrollBar *tempo, QComboBox *instruments,
                                     QObject *parent)
    : QObject(parent)
    , area_(area)
    , write_(new QAction(this))
    , tempoBar_(tempo)
{
    const ScoreRun start;
    freeTempo_ = start.tempo;
    // The label shows the tempo's integer part, and a run plays at it.
    addView({SettingKind::Tempo, start.tempo, [tempo] { return std::int32_t(tempo->value()); },
             [tempo](std::int32_t value) { tempo->setValue(value); }});
    addView({SettingKind::Instrument, start.program,
             [instruments] { return std::int32_t(instruments->currentIndex()); },
             [instruments](std::int32_t value) { instruments->setCurrentIndex(value); }});
    // Where no line sets the tempo, the bar's own value is where the score starts.
    connect(tempo, &FloatScrollBar::valueChanged, this, [this](double value) {
        if (!showing_ && !known_.empty() && !known_.front())
            freeTempo_ = std::int32_t(value);
    });
    // Only what the user settles on: a drag is written once, at its release.
    connect(tempo, &FloatScrollBar::valueSettled, this, [this] { keep(SettingKind::Tempo); });
    connect(instruments, &QComboBox::activated, this, [this] { keep(SettingKind::Instrument); });
    connect(write_, &QAction::triggered, this, &ScoreSettingsLink::writeLines);

    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &ScoreSettingsLink::settle);
    connect(area_->document(), &QTextDocument::contentsChange, this, &ScoreSettingsLink::textChanged);
    // Leaving the line being typed completes it; another line may have
    // another tempo in force.
    connect(area_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int line = area_->textCursor().blockNumber();
        if (typed_.isValid() && area_->textCursor().block() != typed_)
            settle();
        else if (line != caretLine_ && !sounding_)
            showLines(false);
        caretLine_ = line;
    });
    retranslate();
}

void ScoreSettingsLink::addView(View view)
{
    const std::optional<ScoreSetting> line = lineSetting(view.kind, linesOf(*area_));
    known_.push_back(line ? std::optional(line->setting.value) : std::nullopt);
    views_.push_back(std::move(view));
}

void ScoreSettingsLink::followSounding(std::optional<qsizetype> line)
{
    if (line == sounding_)
        return;
    sounding_ = line;
    showLines(false);
}

qsizetype ScoreSettingsLink::place() const
{
    return sounding_.value_or(area_->textCursor().blockNumber());
}

std::optional<ScoreSetting> ScoreSettingsLink::lineSetting(SettingKind kind, const QStringList &lines) const
{
    if (kind != SettingKind::Tempo)
        return readScoreSettings(lines).of(kind);
    const std::optional<TempoChange> change = TempoLines(lines).inForceAt(place());
    if (!change)
        return std::nullopt;
    return ScoreSetting{change->line, *readSettingLine(lines.at(change->line))};
}

void ScoreSettingsLink::follow()
{
    settle_.stop();
    typed_ = {};
    // What the window had before belongs to the score it came from.
    if (const View *tempo = viewOf(SettingKind::Tempo))
        freeTempo_ = tempo->startValue;
    showLines(true);
}

void ScoreSettingsLink::settle()
{
    settle_.stop();
    typed_ = {};
    showLines(false);
}

void ScoreSettingsLink::textChanged(int position, int removed, int added)
{
    // A key typed in the caret's line: the line may not say what is meant
    // until it is done ("tempo 1" on the way to "tempo 120").
    const QTextBlock caretLine = area_->textCursor().block();
    const QTextDocument *document = area_->document();
    const bool typing = removed + added <= 1 && area_->hasFocus() && document->findBlock(position) == caretLine
        && document->findBlock(position + added) == caretLine;
    if (typing) {
        typed_ = caretLine;
        settle_.start(kTypingPause);
        return;
    }
    // The next turn of the event loop: the steps of one change (a new text
    // is a removal, then an insertion) are read as one.
    typed_ = {};
    settle_.start(0);
}

void ScoreSettingsLink::showLines(bool all)
{
    const QStringList lines = linesOf(*area_);
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const View &view = views_[i];
        const std::optional<ScoreSetting> line = lineSetting(view.kind, lines);
        if (view.kind == SettingKind::Tempo) {
            const TempoLines tempoLines(lines);
            const std::vector<TempoChange> &changes = tempoLines.changes();
            const bool first = !line || changes.empty() || changes.front().line == line->line;
            tempoBar_->setToolTip(first ? QString() : tr("%1行目のテンポ").arg(line->line + 1));
        }
        const std::optional<std::int32_t> value = line ? std::optional(line->setting.value) : std::nullopt;
        if (!all && value == known_[i])
            continue;
        known_[i] = value;
        // The control's own value written into its line comes back here: it shows it already.
        const std::int32_t shown = value.value_or(view.kind == SettingKind::Tempo ? freeTempo_ : view.startValue);
        if (view.shown() != shown) {
            showing_ = true;
            view.show(shown);
            showing_ = false;
        }
    }
}

void ScoreSettingsLink::keep(SettingKind kind)
{
    const View *view = viewOf(kind);
    if (!view)
        return;
    const std::optional<ScoreSetting> found = lineSetting(kind, linesOf(*area_));
    if (!found || found->setting.value == view->shown())
        return;
    QTextCursor cursor(area_->document());
    cursor.beginEditBlock();
    rewrite(cursor, *found, view->shown());
    cursor.endEditBlock();
}

void ScoreSettingsLink::writeLines()
{
    // A line typed a moment ago says what is meant: it is written back as it reads.
    settle();
    const QStringList lines = linesOf(*area_);
    const ScoreSettings settings = readScoreSettings(lines);
    const SettingWords words = appliedSettingWords();
    QTextCursor cursor(area_->document());
    cursor.beginEditBlock();
    QStringList added;
    if (const std::optional<ScoreSetting> tempo = lineSetting(SettingKind::Tempo, lines))
        rewrite(cursor, *tempo, viewOf(SettingKind::Tempo)->shown());
    else
        added << tempoLine(viewOf(SettingKind::Tempo)->shown(), words);
    const std::int32_t program = viewOf(SettingKind::Instrument)->shown();
    if (settings.instrument)
        rewrite(cursor, *settings.instrument, program);
    else
        added << instrumentLine(program, instrumentNameOf(program), words);
    if (const QString line = written_ ? written_->missingLine(words) : QString(); !line.isNull())
        added << line;
    if (!added.isEmpty()) {
        cursor.movePosition(QTextCursor::Start);
        cursor.insertText(added.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
    cursor.endEditBlock();
}

void ScoreSettingsLink::retranslate()
{
    write_->setText(tr("テンポと音色を楽譜に書く"));
}

const ScoreSettingsLink::View *ScoreSettingsLink::viewOf(SettingKind kind) const
{
    const auto view = std::find_if(views_.begin(), views_.end(), [kind](const View &v) { return v.kind == kind; });
    return view == views_.end() ? nullptr : &*view;
}
