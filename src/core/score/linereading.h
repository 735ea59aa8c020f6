#pragma once

#include "core/play/UMidi.h"
#include "core/score/scoresettings.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// How the parser takes a line, seen from the user's side.
enum class LineClass {
    Note,                ///< an entry, read as written
    NoteReadDifferently, ///< an entry, but not the one the text seems to say
    LooksLikeNote,       ///< skipped, though it reads as a note after small fixes
    Skipped,             ///< skipped: a title, a comment, a blank line
    Setting,             ///< skipped by the parser, read as a setting of the score
};

/// What a warning is about.
enum class LineWarningKind {
    PitchUnreadable,  ///< a non-empty pitch piece does not convert: a rest
    PitchWrapped,     ///< the pitch is cut to 8 bits and plays as 0-127
    PitchSilent,      ///< the pitch is 128-255 after the cut: never sounds
    LengthUnreadable, ///< the length piece is empty or does not convert: 0
    LengthZero,       ///< the length is 0, or cut to 0
    LengthWrapped,    ///< the length is outside 1-255 and cut to 8 bits
    LooksLikeNote,    ///< see LineClass::LooksLikeNote
    NoteName,         ///< a note name and octave where the pitch belongs (C4, ド4)
    ThirdPiece,       ///< a note line with a third piece (60,12,0): skipped
    LineSeparator,    ///< a U+2028 makes one line look like two
    SettingMisspelt,  ///< a setting with a slip in its word or digits: not used
    SettingOutOfRange,///< a setting whose value is out of its range: not used
    SettingUnreadable,///< a setting whose value does not read: not used
    SettingIgnored,   ///< a setting of a kind an earlier line has set: not used
};

/// Why a piece does not convert to a number.
enum class Unreadable { Empty, TrailingBlank, Blank, FullWidth, OutOfRange, NotANumber };

/// One warning on a line, with the piece of the line it is about.
struct LineWarning {
    LineWarningKind kind;
    qsizetype start;    ///< the offending piece: first character
    qsizetype length;   ///< and its length
    std::int32_t value; ///< the converted number, or the sounding pitch a note name stands for
    Unreadable why;     ///< for the *Unreadable kinds
    bool fixable;       ///< LineReading::fix mends it
};

/// How one line is read: its class, its entry if it makes one, its warnings.
struct LineReading {
    LineClass lineClass = LineClass::Skipped;
    TOnp entry{0, 0}; ///< valid when makesEntry()
    std::array<LineWarning, 3> warnings; ///< the first warningCount are set
    int warningCount = 0;
    /// The line as it would be fixed, written as the parser reads it
    /// ("６４，１２" gives "64,12", "ド4,12" "60,12", "48 ,12" "48,12"); null
    /// unless a warning has a certain fix. Warnings without one stay: "３００,12"
    /// gives "300,12", still cut to 44.
    QString fix;
    /// When lineClass is Setting.
    std::optional<SettingLine> setting;

    bool makesEntry() const
    {
        return lineClass == LineClass::Note || lineClass == LineClass::NoteReadDifferently;
    }
    bool warned() const { return warningCount > 0; }
    bool hasFix() const { return !fix.isNull(); }
};

/// Reads one line exactly as parseScore() does, and explains it. A note
/// name in place of the pitch is read as a written note `semitones` above
/// the sounding one (see the transposition line): under +14, "D5,12" is
/// fixed to "60,12".
LineReading readLine(QStringView line, int semitones = 0);

/// One short sentence, Japanese or translated: what will be played and why.
QString warningMessage(const LineWarning &warning, QStringView line, int semitones = 0);

/// Every warning of a line as one message per line of text.
QString warningMessages(QStringView line, int semitones = 0);

/// The warning on a setting line that an earlier one of its kind overrules
/// (see ScoreSettings::ignored); the line reading alone cannot tell.
LineWarning ignoredSettingWarning(QStringView line);

/// What the window says of a score in which no entry sounds.
QString noNotesMessage();
