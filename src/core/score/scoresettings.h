#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

/// A score's meter: how its ticks fall into bars. A pickup is the short bar
/// before the first full one; without one the first bar starts at tick 0.
struct Meter {
    int beats = 4;    ///< the time signature's upper number
    int beatUnit = 4; ///< its lower number: 1, 2, 4, 8 or 16
    int pickup = 0;   ///< ticks before the first full bar, less than a bar

    /// Ticks in one full bar (12 to a quarter note).
    int barTicks() const;
    /// The bar that holds `tick`: 0 is the pickup, full bars count from 1.
    /// Ticks before 0 belong to bar 0 (or, without a pickup, to bar 1).
    int barOfTick(std::int64_t tick) const;
    /// Where bar `bar` starts: bar 0 at tick 0, bar 1 after the pickup.
    std::int64_t tickOfBar(int bar) const;
    /// The first bar: 0 with a pickup, 1 without.
    int firstBar() const { return pickup > 0 ? 0 : 1; }

    bool operator==(const Meter &other) const
    {
        return beats == other.beats && beatUnit == other.beatUnit && pickup == other.pickup;
    }
};

/// Whether a time line takes `meter`: 1 to 32 over 1, 2, 4, 8 or 16, and a
/// pickup shorter than a bar.
bool isValidMeter(const Meter &meter);

/// What a setting line sets.
enum class SettingKind { Tempo, Instrument, Time, Transposition };

/// What keeps a setting line from counting.
enum class SettingProblem {
    None,
    Misspelt,   ///< a slip in the word or the digits (てんぽ 96, tempi 96, テンポ ９６)
    OutOfRange, ///< the value lies outside what the kind takes
    Unreadable, ///< the value after the word does not read (テンポ 96.5, 拍子 3/5)
};

/// The tempo a setting takes, as the tempo bar does.
constexpr std::int32_t kSettingLowestTempo = 60;
constexpr std::int32_t kSettingHighestTempo = 300;

/// One line read as a setting of the score: a word (テンポ/tempo, 音色/instrument,
/// 拍子/time, 移調/transpose), blanks, a value. It holds no comma, so the
/// parser skips it. A transposition's value is a signed number of semitones
/// ("移調 +14") or the name of a transposing instrument ("移調 テナーサックス").
struct SettingLine {
    SettingKind kind = SettingKind::Tempo;
    SettingProblem problem = SettingProblem::None;
    std::int32_t value = 0;   ///< the tempo, the program or the semitones
    Meter meter;              ///< for Time
    qsizetype valueStart = 0; ///< the value's text in the line
    qsizetype valueLength = 0;
    /// The line as it should read, when the problem is a slip; null otherwise.
    QString fix;

    bool counts() const { return problem == SettingProblem::None; }
};

/// The line read as a setting; none when it is not one (a note, a comment,
/// a word followed by something other than a value: "テンポ、速め").
std::optional<SettingLine> readSettingLine(QStringView line);

/// A setting that counts, with its line.
struct ScoreSetting {
    qsizetype line = -1;
    SettingLine setting;
};

/// Whether only the first line of `kind` counts, a later one being ignored:
/// so for instruments and transpositions; a tempo or time line changes the
/// tempo or the bars from its line on.
bool onlyFirstLineCounts(SettingKind kind);

/// The settings of a whole score: the first of each kind that counts; later
/// ones of the same kind are ignored, but for tempo and time lines, each of
/// which changes the tempo or the bars from its line on (see TempoLines,
/// ScoreTimeline::meters()).
struct ScoreSettings {
    std::optional<ScoreSetting> tempo;
    std::optional<ScoreSetting> instrument;
    std::optional<ScoreSetting> time;
    std::optional<ScoreSetting> transposition;
    std::vector<qsizetype> ignored; ///< lines of settings that a first one overrules

    Meter meter() const { return time ? time->setting.meter : Meter{}; }
    /// Semitones the written note lies above the sounding one: 0 without a line.
    int semitones() const { return transposition ? transposition->setting.value : 0; }
    std::optional<ScoreSetting> &of(SettingKind kind);
};

ScoreSettings readScoreSettings(const QStringList &lines);

/// `line` with its setting's value replaced by `value`, every other
/// character kept.
QString withSettingValue(QStringView line, const SettingLine &setting, std::int32_t value);

/// The words of the setting lines the program writes.
enum class SettingWords { Japanese, English };

/// A tempo line ("テンポ 96" / "tempo 96").
QString tempoLine(std::int32_t tempo, SettingWords words);
/// An instrument line, the name after the number as a comment ("音色 73 フルート").
QString instrumentLine(int program, const QString &name, SettingWords words);
/// A time line ("拍子 3/4 弱起 12" / "time 3/4 pickup 12"); the pickup only when there is one.
QString timeLine(const Meter &meter, SettingWords words);

/// A transposition line, the instrument's name after the number as a
/// comment ("移調 +14 テナーサックス" / "transpose +14 tenor sax").
QString transpositionLine(int semitones, const QString &name, SettingWords words);

/// The words of the language the program speaks now.
SettingWords appliedSettingWords();
