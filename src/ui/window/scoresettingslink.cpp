#include "ui/window/scoresettingslink.h"

#include "core/importexport/scoreexport.h"
#include "core/score/instrumentnames.h"
#include "ui/document/scoredocument.h"
#include "ui/document/writtenpitch.h"
#include "ui/window/floatscrollbar.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextBlock>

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
    , tempo_(tempo)
    , instruments_(instruments)
    , write_(new QAction(this))
{
    // Only what the user settles on: a drag is written once, at its release.
    connect(tempo_, &FloatScrollBar::valueSettled, this, [this] { keep(SettingKind::Tempo); });
    connect(instruments_, &QComboBox::activated, this, [this] { keep(SettingKind::Instrument); });
    connect(write_, &QAction::triggered, this, &ScoreSettingsLink::writeLines);
    retranslate();
}

void ScoreSettingsLink::follow()
{
    const ScoreSettings settings = readScoreSettings(linesOf(*area_));
    const ScoreRun start;
    tempo_->setValue(settings.tempo ? settings.tempo->setting.value : start.tempo);
    instruments_->setCurrentIndex(settings.instrument ? settings.instrument->setting.value : start.program);
}

void ScoreSettingsLink::keep(SettingKind kind)
{
    ScoreSettings settings = readScoreSettings(linesOf(*area_));
    const std::optional<ScoreSetting> &found = settings.of(kind);
    if (!found || found->setting.value == shownValue(kind))
        return;
    QTextCursor cursor(area_->document());
    cursor.beginEditBlock();
    rewrite(cursor, *found, shownValue(kind));
    cursor.endEditBlock();
}

void ScoreSettingsLink::writeLines()
{
    const ScoreSettings settings = readScoreSettings(linesOf(*area_));
    const SettingWords words = appliedSettingWords();
    QTextCursor cursor(area_->document());
    cursor.beginEditBlock();
    QStringList added;
    if (settings.tempo)
        rewrite(cursor, *settings.tempo, shownValue(SettingKind::Tempo));
    else
        added << tempoLine(shownValue(SettingKind::Tempo), words);
    const std::int32_t program = shownValue(SettingKind::Instrument);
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

std::int32_t ScoreSettingsLink::shownValue(SettingKind kind) const
{
    // The label shows the tempo's integer part, and a run plays at it.
    return kind == SettingKind::Tempo ? std::int32_t(tempo_->value()) : std::int32_t(instruments_->currentIndex());
}
