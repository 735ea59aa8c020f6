#include "ui/importexport/importdialog.h"

#include "ui/window/instrumentnames.h"
#include "ui/settings/notenamesettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace {

// Middle C (60) is C4.
QString noteName(int pitch)
{
    return NoteNameSettings::read().pitch(pitch);
}

QString previewOf(const TaOnp &score)
{
    const NoteNameSettings names = NoteNameSettings::read();
    QStringList lines;
    lines.reserve(qsizetype(score.size()));
    for (const TOnp &entry : score)
        lines.append(QStringLiteral("%1,%2").arg(entry.g).arg(entry.n).leftJustified(9)
                     + entryName(entry, names.naming, names.middleC));
    return lines.join(QLatin1Char('\n'));
}

// What the import sets besides the lines.
QString settingsOf(const ImportedScore &imported)
{
    const bool tempo = imported.report.sourceTempo.has_value();
    if (tempo && imported.program)
        return ImportDialog::tr("テンポ %1、音色「%2」 にします。")
            .arg(QString::number(imported.tempo), instrumentName(*imported.program));
    if (tempo)
        return ImportDialog::tr("テンポ %1 にします。").arg(imported.tempo);
    if (imported.program)
        return ImportDialog::tr("音色「%1」 にします。").arg(instrumentName(*imported.program));
    return ImportDialog::tr("テンポと音色はそのままです。");
}

// The report's lines, in the window's words.
QStringList lossesOf(const ImportedScore &imported, VoicePick pick)
{
    const ImportReport &report = imported.report;
    const VoiceLosses &voice = report.voice;
    QStringList lines;
    auto count = [&lines](int value, const QString &text) {
        if (value > 0)
            lines.append(text.arg(value));
    };
    count(voice.chordNotesDropped, pick == VoicePick::Highest ? ImportDialog::tr("和音などで省いた音（高い音を残す）: %1")
                                                              : ImportDialog::tr("和音などで省いた音（低い音を残す）: %1"));
    count(voice.notesCut, ImportDialog::tr("次の音の始まりで切った音: %1"));
    count(voice.notesTooShort, ImportDialog::tr("1ティックより短く省いた音: %1"));
    count(voice.notesOutOfRange, ImportDialog::tr("音程0で省いた音: %1"));
    count(voice.longNotesSplit, ImportDialog::tr("255ティックを超え、複数の行に分けた音（行ごとに弾き直し）: %1"));
    count(report.lengthsRounded, ImportDialog::tr("グリッドに丸めた長さ: %1"));
    if (voice.largestShiftQuarters > 0)
        lines.append(ImportDialog::tr("グリッドに合わせた最大のずれ: %1 ms").arg(report.largestShiftMs, 0, 'f', 1));
    if (report.tempoClamped)
        lines.append(ImportDialog::tr("テンポ %1 を %2 にしました").arg(*report.sourceTempo, 0, 'f', 1).arg(imported.tempo));
    count(report.tempoChangesAfterFirst, ImportDialog::tr("最初より後のテンポ変更: %1"));
    if (report.otherSources > 0)
        lines.append(ImportDialog::tr("読み込まない他のトラック・チャンネル: %1（音符 %2）")
                         .arg(report.otherSources)
                         .arg(report.otherNotes));
    if (report.loopsCapped)
        lines.append(ImportDialog::tr("繰り返しは上限までしか展開していません"));
    if (voice.cut)
        lines.append(ImportDialog::tr("読み込める上限（%1行、%2ティック）で打ち切りました")
                         .arg(kMostImportLines)
                         .arg(kLongestImportTicks));
    for (const SkippedText &item : report.skipped)
        lines.append(ImportDialog::tr("%1行 %2桁: 「%3」を読み飛ばしました").arg(item.line).arg(item.column).arg(item.text));
    return lines;
}

} // namespace

ImportDialog::ImportDialog(const QString &name, MidiFileContent file, QWidget *parent)
    : QDialog(parent)
    , midi_(std::move(file))
{
    build(name, sourceList());
}

ImportDialog::ImportDialog(const QString &name, QString mml, QWidget *parent)
    : QDialog(parent)
    , mml_(std::move(mml))
{
    build(name, dialectChoice());
}

QString ImportDialog::previewText() const
{
    return preview_->toPlainText();
}

QString ImportDialog::reportText() const
{
    return report_->text();
}

void ImportDialog::build(const QString &name, QWidget *chooser)
{
    setWindowTitle(tr("%1を読み込む").arg(QFileInfo(name).fileName()));
    lowest_ = new QCheckBox(tr("重なる音は低い音を残す"), this);
    preview_ = new QPlainTextEdit(this);
    preview_->setReadOnly(true);
    preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    report_ = new QLabel(this);
    report_->setWordWrap(true);
    report_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(this);
    replace_ = buttons->addButton(tr("置き換える"), QDialogButtonBox::AcceptRole);
    insert_ = buttons->addButton(tr("カーソル位置に挿入"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("キャンセル"), QDialogButtonBox::RejectRole);
    connect(replace_, &QPushButton::clicked, this, [this] { take(Placement::Replace); });
    connect(insert_, &QPushButton::clicked, this, [this] { take(Placement::InsertAtCaret); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lowest_, &QCheckBox::toggled, this, &ImportDialog::refresh);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chooser);
    layout->addWidget(lowest_);
    layout->addWidget(new QLabel(tr("読み込む行"), this));
    layout->addWidget(preview_, 1);
    layout->addWidget(report_);
    layout->addWidget(buttons);
    resize(560, 520);
    refresh();
}

QWidget *ImportDialog::sourceList()
{
    sources_ = new QTreeWidget(this);
    sources_->setRootIsDecorated(false);
    sources_->setHeaderLabels({tr("トラック"), tr("チャンネル"), tr("名前"),
                               tr("音色"), tr("音符"), tr("音域"),
                               tr("重なり")});
    const std::vector<MidiSource> &sources = midi_->sources;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const MidiSource &source = sources[i];
        const QString instrument = source.channel == kPercussionChannel ? tr("打楽器")
                                   : source.program >= 0 ? instrumentName(source.program)
                                                         : QString();
        auto *item = new QTreeWidgetItem(
            sources_, {QString::number(source.track + 1), QString::number(source.channel + 1), source.name,
                       instrument, QString::number(source.notes.size()),
                       QStringLiteral("%1 – %2").arg(noteName(source.lowest),
                                                     noteName(source.highest)),
                       QString::number(source.overlaps)});
        item->setData(0, Qt::UserRole, qulonglong(i));
    }
    if (const auto proposed = likeliestMelody(sources))
        sources_->setCurrentItem(sources_->topLevelItem(int(*proposed)));
    sources_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(sources_, &QTreeWidget::currentItemChanged, this, &ImportDialog::refresh);
    return sources_;
}

QWidget *ImportDialog::dialectChoice()
{
    dialect_ = new QComboBox(this);
    dialect_->addItem(tr("一般的なMML（o4c が 60、> で1オクターブ上）"), int(MmlDialect::Common));
    dialect_->addItem(tr("日本のテキスト音楽（o5c が 60、< で1オクターブ上、@1 から）"),
                      int(MmlDialect::Japanese));
    dialect_->setCurrentIndex(guessMmlDialect(mml_) == MmlDialect::Japanese ? 1 : 0);
    connect(dialect_, &QComboBox::currentIndexChanged, this, &ImportDialog::refresh);
    return dialect_;
}

void ImportDialog::refresh()
{
    const VoicePick pick = lowest_->isChecked() ? VoicePick::Lowest : VoicePick::Highest;
    imported_ = {};
    bool chosen = true;
    if (midi_) {
        const QTreeWidgetItem *item = sources_->currentItem();
        chosen = item != nullptr;
        if (chosen)
            imported_ = importMidiSource(*midi_, std::size_t(item->data(0, Qt::UserRole).toULongLong()), pick);
    } else {
        imported_ = importMml(mml_, MmlDialect(dialect_->currentData().toInt()), pick);
    }
    preview_->setPlainText(previewOf(imported_.score));
    const QStringList losses = lossesOf(imported_, pick);
    const auto &deep = imported_.report.nestedTooDeep;
    chosen = chosen && !deep;
    if (deep)
        report_->setText(tr("%1行 %2桁: 繰り返しの入れ子が深すぎるため読み込めません（%3段まで）")
                             .arg(deep->line)
                             .arg(deep->column)
                             .arg(kDeepestMmlLoops));
    else if (midi_ && midi_->sources.empty())
        report_->setText(tr("このファイルには音符がありません。"));
    else if (!chosen)
        report_->setText(tr("読み込むトラックとチャンネルを選んでください。"));
    else
        report_->setText(settingsOf(imported_) + QLatin1Char('\n')
                         + (losses.isEmpty() ? tr("失われるものはありません。") : losses.join(QLatin1Char('\n'))));
    replace_->setEnabled(chosen);
    insert_->setEnabled(chosen);
}

void ImportDialog::take(Placement placement)
{
    placement_ = placement;
    accept();
}
