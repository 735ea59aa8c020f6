/*
 * Lets the user check an import before it is taken. Each constructor makes its chooser first, a
 * list of sources or a box of MML dialects, and hands it to build(), which adds the other widgets
 * and ends in refresh(). From then on a change of the chooser or of the low-note box runs
 * refresh(), which imports again into imported_, the one result that the preview, the report, the
 * test playback and the caller read. The pickup box instead writes into imported_ directly.
 * Accepting goes through take(), which records the placement first.
 */
#include "ui/importexport/importdialog.h"

#include "core/importexport/melodychoice.h"
#include "core/importexport/printabletext.h"
#include "core/play/UMidi.h"
#include "core/play/runwords.h"
#include "core/score/instrumentnames.h"
#include "core/score/scoresettings.h"
#include "ui/settings/notenamesettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>


namespace {

// Middle C (60) is C4.
QString noteName(int pitch)
{
    return NoteNameSettings::read().pitch(pitch);
}

QString reasonOf(MelodyReason reason)
{
    switch (reason) {
    case MelodyReason::None:
        break;
    case MelodyReason::OnlySource:
        return ImportDialog::tr("音符のあるただ一つのパート");
    case MelodyReason::Named:
        return ImportDialog::tr("名前がメロディを示すパート");
    case MelodyReason::TopVoice:
        return ImportDialog::tr("同じ楽器の1声ずつのパートが重なるので、全パートの最上声");
    case MelodyReason::FirstPart:
        return ImportDialog::tr("楽譜の最初のパート（楽譜はメロディを一番上に書く）");
    case MelodyReason::FirstTune:
        return ImportDialog::tr("最初の曲（ほかの曲は一覧から選べます）");
    case MelodyReason::Register:
        return ImportDialog::tr("十分な音符があり、順次進行の多い単旋律のうち最も高いパート");
    }
    return {};
}

QString clueOf(MmlClue clue)
{
    switch (clue) {
    case MmlClue::Solfege:
        return ImportDialog::tr("ドレミの音名（日本のテキスト音楽だけが読む）");
    case MmlClue::ProgramNumber:
        return ImportDialog::tr("@ の音色番号（一般的なMMLは 0 から、日本のテキスト音楽は 1 から）");
    case MmlClue::Octaves:
        return ImportDialog::tr("オクターブの番号（メロディが鍵盤の中ほどに来る読み方）");
    case MmlClue::ReadsMore:
        return ImportDialog::tr("読み飛ばす部分が少ない読み方");
    case MmlClue::Nothing:
        break;
    }
    return ImportDialog::tr("どちらでも同じに読めるので一般的なMML");
}

// Pads the number pair to nine columns so that the names line up: 60 and 12 give "60,12" and four
// spaces. A longer pair is not cut.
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
    // sourceTempo tells whether the file gave a tempo; the number shown is imported.tempo, the one
    // that will be used, which differs when the source's was clamped.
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
QStringList lossesOf(const ImportedScore &imported, VoicePick pick, bool notation)
{
    const ImportReport &report = imported.report;
    const VoiceLosses &voice = report.voice;
    QStringList lines;
    // A count gets a line only when it is above zero, so an empty list means that nothing was
    // lost, which showReport() then says.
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
    count(voice.gapsClosed, ImportDialog::tr("休符にせず前の音に含めた短い切れ目: %1"));
    count(report.lengthsRounded, ImportDialog::tr("グリッドに丸めた長さ: %1"));
    if (voice.largestShiftQuarters > 0)
        lines.append(ImportDialog::tr("グリッドに合わせた最大のずれ: %1 ms").arg(report.largestShiftMs, 0, 'f', 1));
    if (report.tempoClamped)
        lines.append(ImportDialog::tr("テンポ %1 を %2 にしました").arg(*report.sourceTempo, 0, 'f', 1).arg(imported.tempo));
    count(report.tempoChangesAfterFirst, ImportDialog::tr("最初より後のテンポ変更: %1"));
    if (report.otherSources > 0)
        lines.append((notation ? ImportDialog::tr("読み込まない他のパート・声部: %1（音符 %2）")
                               : ImportDialog::tr("読み込まない他のトラック・チャンネル: %1（音符 %2）"))
                         .arg(report.otherSources)
                         .arg(report.otherNotes));
    // The sign tells the direction and the text takes the size: -2 reads as written 2 semitones
    // above the sound, 2 as written 2 below it.
    if (imported.transpose != 0)
        lines.append((imported.transpose < 0
                          ? ImportDialog::tr("移調楽器のパート: 実音より %1 半音高く書かれているので、実音で読み込みます")
                          : ImportDialog::tr("移調楽器のパート: 実音より %1 半音低く書かれているので、実音で読み込みます"))
                         .arg(std::abs(imported.transpose)));
    // The quoted text goes in last, after both numbers, so a %1 or %2 inside it is not taken for a
    // place to fill.
    for (const SkippedText &loop : report.loopsCut)
        lines.append(ImportDialog::tr("%1行 %2桁: 繰り返し「%3」は上限までしか展開せず、その後から読み続けました")
                         .arg(loop.line)
                         .arg(loop.column)
                         .arg(printableText(loop.text)));
    if (voice.cut)
        lines.append(ImportDialog::tr("読み込める上限（%1行、%2ティック）で打ち切りました")
                         .arg(kMostImportLines)
                         .arg(kLongestImportTicks));
    for (const SkippedText &item : report.skipped)
        lines.append(ImportDialog::tr("%1行 %2桁: 「%3」を読み飛ばしました")
                         .arg(item.line)
                         .arg(item.column)
                         .arg(printableText(item.text)));
    return lines;
}

} // namespace

ImportDialog::ImportDialog(const QString &name, FileKind kind, MidiFileContent file, QWidget *parent)
    : QDialog(parent)
    , kind_(kind)
    , midi_(std::move(file))
{
    build(name, sourceList());
}

ImportDialog::ImportDialog(const QString &name, QString mml, QWidget *parent)
    : QDialog(parent)
    , mml_(std::move(mml))
{
    // midi_ stays empty here, which is how refresh() and showReport() know that the text in mml_
    // is what to import.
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

QString ImportDialog::choiceText() const
{
    return choice_ ? choice_->text() : QString();
}

// Covers a dialog deleted without done(), for example with its parent. The child widgets still
// exist at this point, so the player's callback can still reach the button.
ImportDialog::~ImportDialog()
{
    stopListening();
}

bool ImportDialog::changesSettings() const
{
    if (placement_ == Placement::NewScore)
        return true;
    // Until the box is clicked its tick doesn't count: it shows ticked, yet an insert leaves tempo
    // and instrument alone and a replace changes them. Once clicked, the tick decides for both.
    return settingsTouched_ ? settings_->isChecked() : placement_ == Placement::Replace;
}

// Call it before the user can accept: newScore_ makes take() record NewScore whatever placement it
// is given, and changesSettings() then answers true without looking at the hidden box.
void ImportDialog::offerNewScore()
{
    newScore_ = true;
    replace_->setText(tr("開く"));
    insert_->hide();
    settings_->hide();
}

void ImportDialog::done(int result)
{
    stopListening();
    QDialog::done(result);
}

// Expects the chooser to exist already, along with choice_ if it made one. Everything refresh()
// touches must be created before the last line calls it.
void ImportDialog::build(const QString &name, QWidget *chooser)
{
    setWindowTitle(tr("%1を読み込む").arg(printableText(QFileInfo(name).fileName())));
    lowest_ = new QCheckBox(tr("重なる音は低い音を残す"), this);
    preview_ = new QPlainTextEdit(this);
    preview_->setReadOnly(true);
    preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    report_ = new QLabel(this);
    report_->setWordWrap(true);
    // It quotes the file: nothing in it is markup.
    report_->setTextFormat(Qt::PlainText);
    report_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    settings_ = new QCheckBox(tr("テンポと音色も変える"), this);
    settings_->setChecked(true);
    settings_->setToolTip(tr("触れずにおくと、置き換えるときは変え、挿入するときは変えません。"));
    connect(settings_, &QCheckBox::clicked, this, [this] { settingsTouched_ = true; });

    auto *buttons = new QDialogButtonBox(this);
    listen_ = buttons->addButton(tr("試聴"), QDialogButtonBox::ActionRole);
    connect(listen_, &QPushButton::clicked, this, &ImportDialog::listen);
    // Both buttons have the accept role, so the box's accepted signal couldn't tell them apart;
    // each button's own click leads to take() instead.
    replace_ = buttons->addButton(tr("置き換える"), QDialogButtonBox::AcceptRole);
    insert_ = buttons->addButton(tr("カーソル位置に挿入"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("キャンセル"), QDialogButtonBox::RejectRole);
    connect(replace_, &QPushButton::clicked, this, [this] { take(Placement::Replace); });
    connect(insert_, &QPushButton::clicked, this, [this] { take(Placement::InsertAtCaret); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lowest_, &QCheckBox::toggled, this, &ImportDialog::refresh);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chooser);
    if (choice_)
        layout->addWidget(choice_);
    layout->addWidget(lowest_);
    layout->addWidget(new QLabel(tr("読み込む行"), this));
    layout->addWidget(preview_, 1);
    layout->addWidget(report_);
    layout->addWidget(pickupRow());
    layout->addWidget(settings_);
    layout->addWidget(buttons);
    resize(560, 520);
    refresh();
}

QWidget *ImportDialog::sourceList()
{
    sources_ = new QTreeWidget(this);
    sources_->setRootIsDecorated(false);
    const bool abc = kind_ == FileKind::Abc;
    const bool musicXml = kind_ == FileKind::MusicXml;
    sources_->setHeaderLabels({abc ? tr("曲") : musicXml ? tr("パート") : tr("トラック"),
                               abc || musicXml ? tr("声部") : tr("チャンネル"), tr("名前"), tr("音色"), tr("音符"),
                               tr("音域"), tr("重なり")});
    const std::vector<MidiSource> &sources = midi_->sources;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const MidiSource &source = sources[i];
        const QString instrument = source.channel == kPercussionChannel ? tr("打楽器")
                                   : source.program >= 0 ? instrumentName(source.program)
                                                         : QString();
        // A source that has parts is the row for all of them together, so it shows no single track
        // or voice number.
        const bool all = !source.parts.empty();
        // Tracks and channels are counted from 0 and shown from 1, so track 0 reads 1; a tune or
        // voice number is shown as it is.
        const int place = abc ? source.tune : source.track + 1;
        const int voice = abc || musicXml ? source.voice : source.channel + 1;
        auto *item = new QTreeWidgetItem(
            sources_, {all ? tr("全部") : QString::number(place),
                       all ? tr("全部") : QString::number(voice),
                       all ? tr("全パートの最上声") : printableText(source.name), instrument, QString::number(source.notes.size()),
                       QStringLiteral("%1 – %2").arg(noteName(source.lowest),
                                                     noteName(source.highest)),
                       QString::number(source.overlaps)});
        // refresh() reads this index back to find the source. The rows also stand in the order of
        // sources, which the selection of the proposed row below relies on.
        item->setData(0, Qt::UserRole, qulonglong(i));
    }
    const MelodyChoice proposed = chooseMelody(*midi_);
    choice_ = new QLabel(this);
    choice_->setWordWrap(true);
    if (proposed.source) {
        sources_->setCurrentItem(sources_->topLevelItem(int(*proposed.source)));
        choice_->setText(tr("選んだ理由: %1").arg(reasonOf(proposed.reason)));
    }
    sources_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Connected only after the first row is chosen: refresh() uses lowest_, the preview and other
    // widgets that don't exist yet.
    connect(sources_, &QTreeWidget::currentItemChanged, this, &ImportDialog::refresh);
    return sources_;
}

QWidget *ImportDialog::dialectChoice()
{
    dialect_ = new QComboBox(this);
    dialect_->addItem(tr("一般的なMML（o4c が 60、> で1オクターブ上）"), int(MmlDialect::Common));
    dialect_->addItem(tr("日本のテキスト音楽（o5c が 60、< で1オクターブ上、@1 から）"),
                      int(MmlDialect::Japanese));
    const MmlGuess guess = guessMmlDialect(mml_);
    dialect_->setCurrentIndex(guess.dialect == MmlDialect::Japanese ? 1 : 0);
    choice_ = new QLabel(tr("方言の決め手: %1").arg(clueOf(guess.clue)), this);
    choice_->setWordWrap(true);
    // Connected last, since adding the first item and setting the index can both change the
    // current index before the widgets that refresh() needs are there.
    connect(dialect_, &QComboBox::currentIndexChanged, this, &ImportDialog::refresh);
    return dialect_;
}

// Imports anew from the source each time, so a pickup set by hand is lost when the source, the
// dialect or the low-note box changes.
void ImportDialog::refresh()
{
    stopListening();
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
    pickupRow_->setVisible(imported_.meter.has_value());
    if (imported_.meter) {
        // Without the blocker, a lower maximum would clamp the old value and the valueChanged
        // handler would write it over the new pickup before it is read: with 40 in the box and a
        // new bar of 36 ticks, 35 would land in imported_. The maximum is one tick short of a bar,
        // so a pickup can't fill one.
        const QSignalBlocker blocker(pickup_);
        pickup_->setMaximum(imported_.meter->barTicks() - 1);
        pickup_->setValue(imported_.meter->pickup);
    }
    // Loops nested too deep count as no choice, so all three buttons go off. An empty score by
    // itself turns off only the playback.
    chosen = chosen && !imported_.report.nestedTooDeep;
    showReport();
    replace_->setEnabled(chosen);
    insert_->setEnabled(chosen);
    listen_->setEnabled(chosen && !imported_.score.empty());
}

void ImportDialog::showReport()
{
    const VoicePick pick = lowest_->isChecked() ? VoicePick::Lowest : VoicePick::Highest;
    const QStringList losses = lossesOf(imported_, pick, midi_ && midi_->notation);
    if (imported_.meter)
        time_->setText(tr("置き換えるときは「%1」の行を書きます。弱起:").arg(timeLine(*imported_.meter, appliedSettingWords())));
    // The first case that holds wins. A file without sources must be tested before the missing
    // selection, since it has no current row either and would ask for a choice that can't be made.
    const auto &deep = imported_.report.nestedTooDeep;
    if (deep)
        report_->setText(tr("%1行 %2桁: 繰り返しの入れ子が深すぎるため読み込めません（%3段まで）")
                             .arg(deep->line)
                             .arg(deep->column)
                             .arg(kDeepestMmlLoops));
    else if (midi_ && midi_->sources.empty())
        report_->setText(tr("このファイルには音符がありません。"));
    else if (midi_ && !sources_->currentItem())
        report_->setText(midi_->notation ? tr("読み込むパートを選んでください。")
                                         : tr("読み込むトラックとチャンネルを選んでください。"));
    else
        report_->setText(settingsOf(imported_) + QLatin1Char('\n')
                         + (losses.isEmpty() ? tr("失われるものはありません。") : losses.join(QLatin1Char('\n'))));
}

// The time line a replace writes: a file has no pickup of its own, so the
// one guessed from its last bar is offered to change.
QWidget *ImportDialog::pickupRow()
{
    pickupRow_ = new QWidget(this);
    time_ = new QLabel(pickupRow_);
    pickup_ = new QSpinBox(pickupRow_);
    pickup_->setSuffix(tr(" ティック"));
    pickup_->setToolTip(tr("最初の小節線より前の長さ（12 が4分音符）。曲が音符で始まり最後の小節が短いとき、"
                           "その短さから推し量ります。"));
    time_->setBuddy(pickup_);
    // Writes into imported_ and renews only the labels. refresh() would import again and put the
    // guessed pickup back in place of the one just entered.
    connect(pickup_, &QSpinBox::valueChanged, this, [this](int ticks) {
        if (!imported_.meter)
            return;
        imported_.meter->pickup = ticks;
        showReport();
    });
    auto *layout = new QHBoxLayout(pickupRow_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(time_);
    layout->addWidget(pickup_);
    layout->addStretch(1);
    return pickupRow_;
}

void ImportDialog::listen()
{
    if (player_) {
        stopListening();
        return;
    }
    // A source without a Program Change plays as General MIDI's first instrument.
    auto player = std::make_unique<TThMidi>(imported_.program.value_or(0), imported_.tempo);
    player->onp = imported_.score;
    player->tempos = tempoMarksAt(imported_.score, imported_.tempoChanges);
    // The guarded pointer lets the callback come after the dialog is gone. It is set before
    // Start(), and it is what clears player_ and turns the button back.
    player->OnTerminate = [dialog = QPointer<ImportDialog>(this)](TThMidi *) {
        if (!dialog)
            return;
        dialog->player_ = nullptr;
        dialog->listen_->setText(tr("試聴"));
    };
    // player_ only watches the player and doesn't own it; release() gives up the ownership held so
    // far.
    player_ = player.release();
    player_->Start();
    listen_->setText(tr("停止"));
}

// Does nothing when there is no player, so refresh(), done() and the destructor call it without
// asking first. player_ and the button are reset by the callback, not here.
void ImportDialog::stopListening()
{
    if (player_)
        player_->Terminate();
}

void ImportDialog::take(Placement placement)
{
    // Set before accept(), because the handlers of the accepted signal read placement().
    placement_ = newScore_ ? Placement::NewScore : placement;
    accept();
}
