/*
 * Turns ABC notation text into MidiFileContent, with one source for each voice that sounds a note.
 * Lines are read from top to bottom into a Tune: fields set its key, meter, unit length and
 * current voice, while music characters append Items to that voice and record its repeat marks
 * beside them. Order matters, because a pending tuplet or broken rhythm is used up by the next
 * length read and accidentals last until the next bar line. When a tune ends, its repeats are
 * played out into timed notes, and the first voice supplies the timeline that all its sources
 * share. Unreadable text is noted with its place, while a Refusal drops the whole result and
 * leaves only an error.
 */
#include "core/importexport/notation/abcread.h"

#include "core/importexport/notation/repeats.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

constexpr std::int64_t kUnitsPerWhole = 4 * kAbcUnitsPerQuarter;
constexpr int kMiddleC = 60;
// Lengths past these are typing slips or hostile, never music.
constexpr std::int64_t kLargestMultiplier = 100'000;
// Bounds how far slashes pile up in a length: sixteen of them reach 65536 and still read, a
// seventeenth does not.
constexpr std::int64_t kLargestDivisor = 1 << 16;
constexpr std::int64_t kLongestUnits = kLongestImportTicks * kAbcUnitsPerQuarter / kTicksPerBeat;

// Semitones of C D E F G A B above C, and their places on the circle of fifths.
constexpr std::array<int, 7> kSemitones{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kFifths{0, 2, 4, -1, 1, 3, 5};
// The letters sharpened in turn by a key signature (F C G D A E B), as indices.
constexpr std::array<int, 7> kSharpOrder{3, 0, 4, 1, 5, 2, 6};

// Never reduced: callers multiply the parts and divide once at the end, so only one rounding
// happens.
struct Fraction {
    std::int64_t num = 1;
    std::int64_t den = 1;
};

// A key signature: the semitones each letter (C to B) is raised.
using KeySignature = std::array<int, 7>;

// C is 0 and B is 6, in either case; anything else gives -1. Callers that care about case, such as
// pitch() for the octave, must look at the character themselves.
int letterIndex(QChar c)
{
    static const QString letters = QStringLiteral("CDEFGAB");
    return int(letters.indexOf(c.toUpper()));
}

// Sharps are taken from the front of kSharpOrder and flats from its back: 2 raises F and C, -3
// lowers B, E and A. Past seven either way the signature stays at seven.
KeySignature signatureOfFifths(int fifths)
{
    KeySignature key{};
    for (int i = 0; i < std::min(std::abs(fifths), 7); ++i) {
        if (fifths > 0)
            key[kSharpOrder[i]] = 1;
        else
            key[kSharpOrder[6 - i]] = -1;
    }
    return key;
}

// The fifths a mode lies from the major key of the same tonic.
std::optional<int> modeOffset(const QString &word)
{
    // Three letters decide, so "minor", "Min" and "min" are alike and a lone "m" still matches. D
    // dorian is 2 - 2 = 0 fifths, no accidentals. An unknown word gives none, which key() uses to
    // tell a mode from other words.
    const QString mode = word.left(3).toLower();
    if (mode.isEmpty() || mode == u"maj" || mode == u"ion")
        return 0;
    if (mode == u"m" || mode == u"min" || mode == u"aeo")
        return -3;
    static const std::map<QString, int> modes{{"mix", -1}, {"dor", -2}, {"phr", -4}, {"lyd", 1}, {"loc", -5}};
    const auto it = modes.find(mode);
    return it == modes.end() ? std::nullopt : std::optional<int>(it->second);
}

// "a/b" or "a" (over 1); none when it does not read.
std::optional<Fraction> fractionOf(const QString &text)
{
    const QStringList parts = text.trimmed().split(u'/');
    bool ok = false;
    Fraction value{parts.value(0).toLongLong(&ok), 1};
    if (!ok || parts.size() > 2)
        return std::nullopt;
    if (parts.size() == 2)
        value.den = parts[1].toLongLong(&ok);
    // Zero and negative parts are refused here, so a unit length can be divided by without another
    // check.
    if (!ok || value.num <= 0 || value.den <= 0 || value.num > kLargestMultiplier || value.den > kLargestDivisor)
        return std::nullopt;
    return value;
}

struct Meter {
    int beats = 4;
    int unit = 4;
    bool free = false;
    // True for 6/8, 9/8 and 12/8 but not for 3/8 or 3/4; it decides how many beats an odd tuplet
    // such as `(5` fills.
    bool compound() const { return !free && beats % 3 == 0 && beats > 3; }
    // Free meter has no bar of its own, so a whole-bar rest there lasts a whole note. Otherwise it
    // multiplies before dividing: 6/8 is three quarters of a whole.
    std::int64_t barUnits() const { return free ? kUnitsPerWhole : kUnitsPerWhole * beats / unit; }
};

// "6/8", "C", "C|", "2+3/8", "none"; none when it does not read.
std::optional<Meter> meterOf(const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty() || text.compare(u"none", Qt::CaseInsensitive) == 0)
        return Meter{4, 4, true};
    if (text == u"C")
        return Meter{4, 4, false};
    if (text == u"C|")
        return Meter{2, 2, false};
    // Parentheses only group the beats, so "(2+3)/8" reads as "2+3/8": five beats of an eighth.
    const QStringList parts = QString(text).remove(u'(').remove(u')').split(u'/');
    if (parts.size() != 2)
        return std::nullopt;
    int beats = 0;
    for (const QString &term : parts[0].split(u'+')) {
        bool ok = false;
        beats += term.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const int unit = parts[1].trimmed().toInt(&ok);
    if (!ok || beats <= 0 || beats > 64 || unit <= 0 || unit > 64)
        return std::nullopt;
    return Meter{beats, unit, false};
}

// Quarter notes a minute of "1/4=120", "3/8=40", "1/8 3/8=40", "120" (in
// the unit length), "C=120"; quoted words are passed over.
std::optional<double> quartersPerMinuteOf(const QString &value, Fraction unit)
{
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    QString text = value;
    text.remove(quoted);
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype equals = text.indexOf(u'=');
    // The beat counted when none is written: a bare "120" or "C=120" counts unit lengths.
    double beat = double(unit.num) / double(unit.den);
    QString count = text;
    if (equals >= 0) {
        count = text.mid(equals + 1);
        const QString left = text.left(equals).trimmed();
        if (left != u"C" && !left.isEmpty()) {
            beat = 0;
            for (const QString &term : left.split(u' ', Qt::SkipEmptyParts)) {
                const std::optional<Fraction> part = fractionOf(term);
                if (!part)
                    return std::nullopt;
                beat += double(part->num) / double(part->den);
            }
        }
    }
    bool ok = false;
    const double perMinute = count.trimmed().toDouble(&ok);
    if (!ok || perMinute <= 0 || beat <= 0 || !std::isfinite(perMinute))
        return std::nullopt;
    // The beat is a part of a whole note, hence the 4: "3/8=40" is 40 * 0.375 * 4 = 60 quarters a
    // minute, and "1/8 3/8=40" adds its terms to a half note and gives 80.
    return perMinute * beat * 4;
}

std::uint32_t microsPerQuarter(double quartersPerMinute)
{
    // MIDI keeps a tempo in three bytes, so the value is held to 1..0xFFFFFF. 120 a minute gives
    // 500000; anything slower than about 3.6 a minute stays at the top.
    return std::uint32_t(std::clamp(std::lround(60e6 / quartersPerMinute), 1L, 0xFFFFFFL));
}

// A note, a rest or a change of tempo or meter, in written order.
struct Item {
    // The kind decides which fields count: pitch, length and tied for Note, microsPerQuarter for
    // Tempo, meter for Meter. The last two take no time.
    enum class Kind { Note, Tempo, Meter };
    Kind kind = Kind::Note;
    int pitch = 0; // 0: a rest
    std::int64_t length = 0;
    bool tied = false;
    std::uint32_t microsPerQuarter = 0;
    Meter meter;
    // Where the item was written, for the error when playing it out passes the import limits. Zero
    // lets addItem() fill in the current line.
    int line = 0;
    int column = 0;
};

// Reading state is kept for each voice, so that a tune switching between voices with V: finds each
// one's accidentals, tuplet and broken rhythm as it left them.
struct Voice {
    QString id;
    QString name;
    // -1 means none of its own; finishTune() then takes the tune's.
    int program = -1;
    std::vector<Item> items;
    // Repeats, endings and music in written order; a Music mark holds the index of its item in
    // `items`. Items must therefore only be appended, never removed or reordered.
    std::vector<RepeatMark> marks;
    std::map<std::pair<int, int>, int> barAccidentals; // (letter, octave) -> semitones
    // The sum of note and rest lengths as written, repeats not played out. It serves only to place
    // the first bar line.
    std::int64_t writtenTime = 0;
    // The written time at the first bar line that has music before it, from which finishTune()
    // tells a pickup bar.
    std::optional<std::int64_t> firstBarLine;
    // The note (or rest) a broken rhythm after it lengthens or shortens.
    std::optional<std::size_t> lastNote;
    // The factor waiting for the next length; units() applies it once and clears it.
    std::optional<Fraction> brokenNext;
    // How many more lengths the tuplet factor applies to; units() counts it down.
    int tupletLeft = 0;
    Fraction tuplet;
};

struct Tune {
    int number = 0;
    int line = 0;
    QString title;
    bool inBody = false;
    KeySignature key{};
    std::optional<Fraction> unit;
    Meter meter{4, 4, true};
    bool meterGiven = false;
    std::optional<Meter> startMeter; // the header's, where the music starts
    std::optional<std::uint32_t> tempo;
    int program = -1;
    std::vector<Voice> voices;
    std::size_t current = 0;
    // Shared by the tune's voices: each of its sources gets the whole list.
    std::vector<SkippedText> skipped;

    // For example 2/4 compares 8 with 12 and gives a 16th, while 3/4 (12 with 12) and 6/8 (24 with
    // 24) give an eighth.
    Fraction unitLength() const
    {
        if (unit)
            return *unit;
        // The standard's default: a 16th for meters under 3/4, else an eighth.
        return !meter.free && meter.beats * 4 < meter.unit * 3 ? Fraction{1, 16} : Fraction{1, 8};
    }
};

// Thrown to give up the whole text, and caught only in read(), which turns it into "line:column:
// reason".
struct Refusal {
    int line;
    int column;
    QString reason;
};

// Meant for a single read(): the tunes found, the file's program and sawTune_ are not reset
// between calls, so readAbc() makes a new reader each time.
class AbcReader
{
public:
    MidiFileContent read(const QString &text)
    {
        content_.division = kAbcUnitsPerQuarter;
        content_.notation = true;
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        try {
            for (int i = 0; i < lines.size(); ++i)
                readLine(lines[i], i + 1);
            // The last tune has no blank line or X: after it that would finish it.
            finishTune();
            if (!sawTune_)
                throw Refusal{1, 1, QStringLiteral("no tune: an ABC tune starts with X: and gives its key in K:")};
        } catch (const Refusal &refusal) {
            // Tunes already finished are dropped too, so a caller gets either the whole text or an
            // error, not a part.
            content_ = {};
            content_.error = QStringLiteral("%1:%2: %3").arg(refusal.line).arg(refusal.column).arg(refusal.reason);
        }
        return content_;
    }

private:
    void readLine(const QString &line, int number)
    {
        line_ = number;
        // A blank line ends the tune, so music after it is passed over until a new X: or K: opens
        // another.
        if (line.trimmed().isEmpty()) {
            finishTune();
            return;
        }
        // Must come before the test for `%`, which would pass over every directive as a comment.
        if (line.startsWith(QLatin1String("%%"))) {
            directive(line.mid(2));
            return;
        }
        if (line.startsWith(u'%'))
            return;
        // Tested before music, in the body too, so a line whose second character is a colon after
        // a letter is always a field.
        if (isField(line)) {
            field(line.at(0), line.mid(2), 3);
            return;
        }
        if (tune_ && tune_->inBody)
            music(line);
    }

    static bool isField(const QString &line)
    {
        // A line starting with `|:` is no field, as its first character is not a letter.
        return line.size() >= 2 && line.at(1) == u':' && line.at(0).isLetter() && line.at(0).unicode() < 128;
    }

    static QString withoutComment(const QString &value)
    {
        const qsizetype percent = value.indexOf(u'%');
        return (percent < 0 ? value : value.left(percent)).trimmed();
    }

    void directive(const QString &text)
    {
        // Only "MIDI program" is read. The last word is the program, so a channel written before
        // it is passed over: "%%MIDI program 2 40" gives 40.
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        if (words.size() < 3 || words[0] != u"MIDI" || words[1] != u"program")
            return;
        bool ok = false;
        const int program = words.last().toInt(&ok);
        if (!ok || program < 0 || program > 127)
            return;
        // Where the directive stands decides its reach: before a tune it is the default for the
        // tunes that follow, in a header it is for that tune, in the body for the current voice. A
        // voice has one program, so the last one written in it holds for all its notes.
        if (!tune_)
            fileProgram_ = program;
        else if (tune_->inBody)
            voice().program = program;
        else
            tune_->program = program;
    }

    // A field line, or an inline field's letter and value; `column` is where its value starts.
    void field(QChar letter, const QString &rawValue, int column)
    {
        const QString value = withoutComment(rawValue);
        // X: ends the tune before it even without a blank line between them.
        if (letter == u'X') {
            finishTune();
            tune_.emplace();
            tune_->number = value.toInt();
            tune_->line = line_;
            tune_->program = fileProgram_;
            sawTune_ = true;
            return;
        }
        if (!tune_) {
            // Of the other fields only K: can open a tune, since music follows it directly; the
            // rest are file-wide or stray and are passed over.
            if (letter != u'K')
                return;
            // A tune without its X: line, as some files are written.
            tune_.emplace();
            tune_->line = line_;
            tune_->program = fileProgram_;
            sawTune_ = true;
        }
        Tune &tune = *tune_;
        switch (letter.unicode()) {
        case u'T':
            if (tune.title.isEmpty() && !tune.inBody)
                tune.title = value;
            break;
        case u'M':
            if (const std::optional<Meter> meter = meterOf(value)) {
                tune.meter = *meter;
                // A free meter leaves the tune without an opening time signature, although `meter`
                // still sets the bar and unit lengths.
                tune.meterGiven = !meter->free;
                // In the body a change is also an item at its place, because its time is known
                // only once the repeats are played out.
                if (tune.inBody) {
                    Item item{Item::Kind::Meter};
                    item.meter = *meter;
                    addItem(item);
                }
            } else {
                skip(column, value);
            }
            break;
        case u'L':
            if (const std::optional<Fraction> unit = fractionOf(value); unit && unit->den <= 512)
                tune.unit = unit;
            else
                skip(column, value);
            break;
        case u'Q':
            if (const std::optional<double> perMinute = quartersPerMinuteOf(value, tune.unitLength())) {
                if (!tune.inBody) {
                    tune.tempo = microsPerQuarter(*perMinute);
                } else {
                    Item item{Item::Kind::Tempo};
                    item.microsPerQuarter = microsPerQuarter(*perMinute);
                    addItem(item);
                }
            }
            break;
        case u'K':
            // Every K: changes the key, but only the first one ends the header. From there on the
            // tune has at least one voice, which voice() relies on.
            key(value);
            if (!tune.inBody) {
                tune.inBody = true;
                if (tune.meterGiven)
                    tune.startMeter = tune.meter;
                if (tune.voices.empty())
                    tune.voices.push_back(Voice{});
                tune.current = 0; // the music starts in the first voice defined
            }
            break;
        case u'V':
            voiceField(value);
            break;
        default:
            break; // words, notes on the tune, parts, lyrics: nothing that plays
        }
    }

    void key(const QString &value)
    {
        const QStringList words = value.split(u' ', Qt::SkipEmptyParts);
        KeySignature &key = tune_->key;
        // An empty K: keeps the signature as it is.
        if (words.isEmpty())
            return;
        const QString first = words[0];
        if (first.compare(u"none", Qt::CaseInsensitive) == 0 || first == u"HP") {
            key = {};
        } else if (first == u"Hp") {
            key = signatureOfFifths(2);
            key[4] = 0; // the pipes' G is natural
        } else if (letterIndex(first.at(0)) >= 0 && first.at(0).isUpper()) {
            // The tonic must be a capital, so a K: with only a clef or only accidentals keeps the
            // signature in force. A sharp or flat on the tonic moves it seven fifths: F#m is -1 +
            // 7 - 3 = 3 sharps, Bb is 5 - 7 = -2.
            int fifths = kFifths[letterIndex(first.at(0))];
            QString rest = first.mid(1);
            if (rest.startsWith(u'#')) {
                fifths += 7;
                rest.remove(0, 1);
            } else if (rest.startsWith(u'b')) {
                fifths -= 7;
                rest.remove(0, 1);
            }
            // The mode may be joined to the tonic ("Am") or be the next word ("A minor"). The next
            // word counts only if it reads as a mode, and a tonic with no known mode is major.
            std::optional<int> mode = modeOffset(rest);
            if (rest.isEmpty() && words.size() > 1 && modeOffset(words[1]) && !words[1].contains(u'='))
                mode = modeOffset(words[1]);
            key = signatureOfFifths(fifths + mode.value_or(0));
        }
        // Explicit accidentals after the key: ^f _b =c.
        for (const QString &word : words) {
            // 2 stands for no accidental. The alteration replaces what the signature gave the
            // letter, so "D =c" leaves only F sharp.
            const int alter = word.startsWith(u'^') ? 1 : word.startsWith(u'_') ? -1 : word.startsWith(u'=') ? 0 : 2;
            if (alter != 2 && word.size() == 2 && letterIndex(word.at(1)) >= 0)
                key[letterIndex(word.at(1))] = alter;
        }
    }

    void voiceField(const QString &value)
    {
        Tune &tune = *tune_;
        const QString id = value.section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (id.isEmpty())
            return;
        // The word boundary keeps longer words that merely end in these, such as `sname=`, from
        // matching.
        static const QRegularExpression namePattern(QStringLiteral("\\b(?:name|nm)=\"([^\"]*)\""));
        const QRegularExpressionMatch name = namePattern.match(value);
        auto found = std::find_if(tune.voices.begin(), tune.voices.end(), [&](const Voice &v) { return v.id == id; });
        if (found == tune.voices.end()) {
            // The voice the music began in before any V: takes the first id named.
            if (tune.voices.size() == 1 && tune.voices[0].id.isEmpty() && tune.voices[0].items.empty()) {
                found = tune.voices.begin();
            } else {
                // Reached also when the nameless first voice already holds music: it stays a voice
                // of its own.
                tune.voices.push_back(Voice{});
                // push_back may move the voices, so the iterator from the search is no longer
                // valid.
                found = tune.voices.end() - 1;
            }
            found->id = id;
        }
        if (name.hasMatch())
            found->name = name.captured(1);
        // Kept as an index, since later V: fields may grow the vector and move its elements.
        tune.current = std::size_t(found - tune.voices.begin());
    }

    // Only for use in a tune's body: before its first K: the tune may have no voices yet.
    Voice &voice() { return tune_->voices[tune_->current]; }

    void skip(int column, const QString &text)
    {
        if (tune_)
            tune_->skipped.push_back({line_, column, text});
    }

    void addItem(Item item)
    {
        Voice &v = voice();
        item.line = item.line == 0 ? line_ : item.line;
        // The mark comes first, while size() is still the index the item is about to get.
        v.marks.push_back({RepeatMark::Kind::Music, v.items.size()});
        v.items.push_back(item);
        // Only notes and rests move the time on and can be changed by `>` or `<`; a tempo or meter
        // change between them does not come in the way.
        if (item.kind == Item::Kind::Note) {
            v.writtenTime += item.length;
            v.lastNote = v.items.size() - 1;
        }
    }

    void mark(RepeatMark mark) { voice().marks.push_back(std::move(mark)); }

    void barLine()
    {
        Voice &v = voice();
        // An accidental holds only to the end of its bar.
        v.barAccidentals.clear();
        // A bar line before any music, such as an opening `|:`, does not count.
        if (!v.firstBarLine && v.writtenTime > 0)
            v.firstBarLine = v.writtenTime;
    }

    // The music of one line, character by character.
    void music(const QString &line)
    {
        // Points into the caller's line, so text_ and the helpers using it are good only during
        // this call.
        text_ = &line;
        at_ = 0;
        // Every branch must move at_ on, or the loop would never end; the reading helpers pass at
        // least one character even on a slip.
        while (at_ < line.size()) {
            const QChar c = line.at(at_);
            const qsizetype start = at_;
            if (c == u'%')
                return;
            if (c.isSpace() || c == u'`' || c == u'\\' || c == u'y' || c == u'$') {
                ++at_;
            } else if (c == u'"') {
                skipPast(u'"');
            } else if (c == u'!' || c == u'+') {
                skipPast(c);
            } else if (c == u'{') {
                // Grace notes take no time of their own, so they are left out.
                skipPast(u'}');
            } else if (QStringLiteral(".~HLMOPSTuv").contains(c)) {
                ++at_; // a decoration
            } else if (c == u'(') {
                tupletOrSlur();
            } else if (c == u')' || c == u'-') {
                ++at_; // a slur's end; a tie with no note before it
            } else if (c == u'>' || c == u'<') {
                brokenRhythm();
            } else if (c == u'[' && at_ + 2 < line.size() && line.at(at_ + 1).isLetter() && line.at(at_ + 2) == u':') {
                // The three uses of `[` are told apart by order: an inline field such as `[K:G]`
                // first, then `[|` and `[1`, and what is left is a chord.
                inlineField();
            } else if (c == u'|' || c == u':' || (c == u'[' && (peek(1) == u'|' || peek(1).isDigit()))) {
                bar();
            } else if (c == u'[') {
                chord();
            } else if (c == u'z' || c == u'x') {
                ++at_;
                rest(length(), start);
            } else if (c == u'Z' || c == u'X') {
                ++at_;
                const std::int64_t bars = number().value_or(1);
                Item item;
                // Whole bars of the current meter, so Z4 in 3/4 is twelve quarters. It bypasses
                // units(), so it neither uses up a tuplet place nor takes a broken rhythm.
                item.length = tune_->meter.barUnits() * std::min<std::int64_t>(bars, kLargestMultiplier);
                item.column = int(start) + 1;
                addItem(item);
            } else if (QStringLiteral("^_=").contains(c) || letterIndex(c) >= 0) {
                note(start);
            } else {
                ++at_;
                skip(int(start) + 1, QString(c));
            }
        }
    }

    QChar peek(qsizetype ahead) const
    {
        // Past the end this is a null character, which matches no sign, letter or digit, so
        // callers can look ahead without checking the length.
        return at_ + ahead < text_->size() ? text_->at(at_ + ahead) : QChar();
    }

    // Past the next `close` on the line, or to its end.
    void skipPast(QChar close)
    {
        // The search starts after the opening sign, which may be the same character as the closing
        // one.
        const qsizetype end = text_->indexOf(close, at_ + 1);
        at_ = end < 0 ? text_->size() : end + 1;
    }

    std::optional<std::int64_t> number()
    {
        std::int64_t value = 0;
        const qsizetype start = at_;
        while (at_ < text_->size() && text_->at(at_).isDigit() && text_->at(at_).unicode() < 128) {
            // Held at a ceiling rather than left to overflow; the ceiling is above
            // kLargestMultiplier, so length() still refuses it. All the digits are passed either
            // way.
            value = std::min(value * 10 + (text_->at(at_).unicode() - u'0'), kLargestMultiplier * 10);
            ++at_;
        }
        return at_ == start ? std::nullopt : std::optional<std::int64_t>(value);
    }

    // "2", "/2", "3/2", "/", "//"; none when it cannot be a length.
    std::optional<Fraction> length()
    {
        Fraction value{number().value_or(1), 1};
        while (peek(0) == u'/') {
            ++at_;
            // A slash without a number halves: `/` is 1/2, `//` is 1/4 and `3/2` is 3 over 2.
            value.den *= number().value_or(2);
            // Checked after each slash, so the product cannot grow past what 64 bits hold.
            if (value.den > kLargestDivisor)
                return std::nullopt;
        }
        if (value.num <= 0 || value.num > kLargestMultiplier || value.den <= 0)
            return std::nullopt;
        return value;
    }

    // The units of a written length, as tuplets and broken rhythm make it.
    std::int64_t units(Fraction written)
    {
        // Uses up state, so it must be called once for each note, rest or chord, in written order,
        // and only after the whole length has read; a slip then costs no tuplet place.
        Voice &v = voice();
        const Fraction unit = tune_->unitLength();
        std::int64_t num = kUnitsPerWhole * unit.num * written.num;
        std::int64_t den = unit.den * written.den;
        if (v.tupletLeft > 0) {
            // With an eighth as unit, `a3/2` in a triplet is 1*3*2 over 8*2*3 of a whole note,
            // that is 6/48, an eighth.
            num *= v.tuplet.num;
            den *= v.tuplet.den;
            --v.tupletLeft;
        }
        if (v.brokenNext) {
            num *= v.brokenNext->num;
            den *= v.brokenNext->den;
            v.brokenNext.reset();
        }
        // Adding half the divisor rounds to the nearest unit instead of down.
        return (num + den / 2) / den;
    }

    void rest(std::optional<Fraction> written, qsizetype start)
    {
        if (!written) {
            skip(int(start) + 1, text_->mid(start, at_ - start));
            return;
        }
        Item item;
        item.length = units(*written);
        item.column = int(start) + 1;
        addItem(item);
    }

    // Accidentals, a letter, octave marks: the pitch; none for a slip.
    std::optional<int> pitch()
    {
        // Unset differs from 0: a written `=` must override the key signature, while no sign at
        // all must follow it. Signs add up, so `^^` is 2.
        std::optional<int> accidental;
        while (peek(0) == u'^' || peek(0) == u'_' || peek(0) == u'=') {
            const QChar sign = peek(0);
            accidental = accidental.value_or(0) + (sign == u'^' ? 1 : sign == u'_' ? -1 : 0);
            ++at_;
            if (peek(0) == u'/') // a microtone: the nearest semitone
                ++at_;
        }
        const QChar letter = peek(0);
        const int index = letterIndex(letter);
        if (index < 0 || letter.unicode() > 127)
            return std::nullopt;
        ++at_;
        // `C` is 60 and `c` is 72; each `'` adds an octave and each `,` takes one away, so `C,` is
        // 48.
        int octave = letter.isLower() ? 1 : 0;
        while (peek(0) == u'\'' || peek(0) == u',') {
            octave += peek(0) == u'\'' ? 1 : -1;
            ++at_;
        }
        Voice &v = voice();
        // Accidentals are kept for a letter in one octave, so `^C` does not alter a later `c`. In
        // G major `F` is 60 + 5 + 1 = 66, and after `=F` it is 65 until the bar line.
        const std::pair<int, int> place{index, octave};
        if (accidental)
            v.barAccidentals[place] = *accidental;
        const auto barred = v.barAccidentals.find(place);
        const int alter = barred != v.barAccidentals.end() ? barred->second : tune_->key[index];
        return kMiddleC + 12 * octave + kSemitones[index] + alter;
    }

    void note(qsizetype start)
    {
        const std::optional<int> written = pitch();
        const std::optional<Fraction> writtenLength = written ? length() : std::nullopt;
        if (!written || !writtenLength) {
            // At least one character is passed, and the signs pitch() already took are reported
            // with the rest of the slip.
            at_ = std::max(at_, start + 1);
            skip(int(start) + 1, text_->mid(start, at_ - start));
            return;
        }
        addNote(*written, units(*writtenLength), start);
    }

    void addNote(int pitch, std::int64_t length, qsizetype start)
    {
        Item item;
        item.length = length;
        item.column = int(start) + 1;
        // A note out of range is reported but stays as a rest of the same length, so that what
        // follows keeps its time. 0 is refused because it marks a rest.
        if (pitch < 1 || pitch > 127)
            skip(int(start) + 1, QStringLiteral("%1 (outside MIDI's notes)").arg(text_->mid(start, at_ - start)));
        else
            item.pitch = pitch;
        if (peek(0) == u'-') {
            item.tied = true;
            ++at_;
        }
        addItem(item);
    }

    // `[CEG]2`: the top note, for the first note's length times the outer one.
    void chord()
    {
        const qsizetype start = at_++;
        int top = 0;
        std::optional<Fraction> first;
        bool tied = false;
        while (at_ < text_->size() && text_->at(at_) != u']') {
            const qsizetype noteStart = at_;
            // Each note goes through pitch(), even those that will not sound, so their accidentals
            // hold for the rest of the bar.
            const std::optional<int> p = pitch();
            const std::optional<Fraction> l = p ? length() : std::nullopt;
            if (!p || !l) {
                at_ = std::max(at_, noteStart + 1);
                continue; // decorations and the like inside the brackets
            }
            top = std::max(top, *p);
            if (!first)
                first = l;
            if (peek(0) == u'-') {
                tied = true;
                ++at_;
            }
        }
        if (at_ >= text_->size() || !first) {
            skip(int(start) + 1, text_->mid(start, at_ - start));
            return;
        }
        ++at_;
        const std::optional<Fraction> outer = length();
        if (!outer) {
            skip(int(start) + 1, text_->mid(start, at_ - start));
            return;
        }
        // `[C2E]3/2` lasts 2 * 3 over 2, three unit lengths. One call to units() makes the chord
        // count as one note in a tuplet.
        addNote(top, units({first->num * outer->num, first->den * outer->den}), start);
        // A tie on any note inside the brackets ties the chord. addNote() always adds an item, so
        // the last one is this chord.
        if (tied)
            voice().items.back().tied = true;
    }

    void tupletOrSlur()
    {
        ++at_;
        const std::optional<std::int64_t> p = number();
        if (!p)
            return; // a slur
        std::optional<std::int64_t> q;
        std::optional<std::int64_t> r;
        if (peek(0) == u':') {
            ++at_;
            q = number();
            if (peek(0) == u':') {
                ++at_;
                r = number();
            }
        }
        // An odd count is ignored and the notes after it keep their plain length.
        if (*p < 2 || *p > 64)
            return;
        const bool compound = tune_->meter.compound();
        // `(p:q:r` puts p notes in the time of q, for the next r notes. Without q, 3 and 6 go in
        // the time of 2, other even counts in 3, and other odd ones in 3 for compound meters or 2:
        // `(5` scales by 3/5 in 6/8 and by 2/5 in 4/4.
        const std::int64_t inTimeOf = q.value_or(*p == 3 || *p == 6 ? 2 : (*p % 2 == 0 ? 3 : (compound ? 3 : 2)));
        Voice &v = voice();
        v.tuplet = {std::max<std::int64_t>(inTimeOf, 1), *p};
        v.tupletLeft = int(std::clamp<std::int64_t>(r.value_or(*p), 1, 64));
    }

    // `>` makes the note before dotted and the next one short, `<` the reverse.
    void brokenRhythm()
    {
        const QChar sign = peek(0);
        int count = 0;
        while (peek(0) == sign && count < 3) {
            ++at_;
            ++count;
        }
        Voice &v = voice();
        if (!v.lastNote)
            return;
        // The two factors add up to 2, so a pair of equal notes keeps its total: `a>b` in eighths
        // gives 3/16 and 1/16, and `>>` makes the factors 7/4 and 1/4.
        const std::int64_t shortDen = std::int64_t(1) << count;
        const Fraction shortPart{1, shortDen};
        const Fraction longPart{2 * shortDen - 1, shortDen};
        const Fraction before = sign == u'>' ? longPart : shortPart;
        Item &previous = v.items[*v.lastNote];
        // The note before is already counted, so its old length is taken out and the new one put
        // in; otherwise the first bar line would be misplaced.
        v.writtenTime -= previous.length;
        previous.length = previous.length * before.num / before.den;
        v.writtenTime += previous.length;
        v.brokenNext = sign == u'>' ? shortPart : longPart;
    }

    void inlineField()
    {
        const qsizetype start = at_;
        // Without a closing bracket the field runs to the end of the line.
        const qsizetype end = text_->indexOf(u']', at_);
        const qsizetype stop = end < 0 ? text_->size() : end;
        // Only what a tune's body may change; an X: here would end the tune mid-line.
        const QChar letter = text_->at(at_ + 1);
        if (QStringLiteral("KMLQV").contains(letter))
            field(letter, text_->mid(at_ + 3, stop - at_ - 3), int(start) + 4);
        at_ = end < 0 ? text_->size() : end + 1;
    }

    // Bar lines with their repeat colons, and the endings after them.
    void bar()
    {
        int before = 0;
        while (peek(0) == u':') {
            ++at_;
            ++before;
        }
        bool line = false;
        // `[` belongs to the bar line only when `|` follows, which leaves `|[1` to the ending
        // below and `|[CE]` to chord().
        while (peek(0) == u'|' || peek(0) == u']' || (peek(0) == u'[' && peek(1) == u'|')) {
            line = true;
            ++at_;
        }
        int after = 0;
        while (peek(0) == u':') {
            ++at_;
            ++after;
        }
        // Two colons with no line between them both end one repeat and start the next.
        if (!line && before >= 2) { // "::"
            after = 1;
            before = 1;
        }
        // The end is marked before the start, in the order they are heard: for `:|:` the section
        // before is closed first, then the new one opens.
        if (before > 0)
            mark({RepeatMark::Kind::End});
        // An ending alone, such as `[1`, is no bar line and leaves the accidentals standing.
        if (line || before > 0)
            barLine();
        if (after > 0)
            mark({RepeatMark::Kind::Start});
        if (peek(0) == u'[' && peek(1).isDigit())
            ++at_;
        if (peek(0).isDigit())
            ending();
    }

    // "1", "1,3", "1-3".
    void ending()
    {
        RepeatMark ending{RepeatMark::Kind::Ending};
        while (true) {
            const int from = int(number().value_or(0));
            int to = from;
            if (peek(0) == u'-' && peek(1).isDigit()) {
                ++at_;
                to = int(number().value_or(from));
            }
            // "1-3" adds passes 1, 2 and 3. The cap keeps a huge range from filling the list.
            for (int pass = from; pass <= std::min(to, from + 64); ++pass)
                ending.passes.push_back(pass);
            if (peek(0) != u',' || !peek(1).isDigit())
                break;
            ++at_;
        }
        mark(std::move(ending));
    }

    void finishTune()
    {
        // Called at every blank line and X: as well as at the end, so having no open tune is
        // normal.
        if (!tune_)
            return;
        Tune tune = std::move(*tune_);
        tune_.reset();
        // Voice names go into the source names only when more than one voice has items; otherwise
        // the title is enough.
        const bool named = std::count_if(tune.voices.begin(), tune.voices.end(),
                                         [](const Voice &v) { return !v.items.empty(); })
                           > 1;
        SourceTimeline timeline;
        // Pushed at time 0 before the first voice is played out, so the changes found there come
        // after it.
        if (tune.tempo)
            timeline.tempos.push_back({0, *tune.tempo});
        if (tune.startMeter)
            timeline.timeSignatures.push_back(signatureOf(*tune.startMeter, 0));
        std::vector<MidiSource> sources;
        for (std::size_t i = 0; i < tune.voices.size(); ++i) {
            Voice &v = tune.voices[i];
            MidiSource source;
            source.tune = tune.number;
            // Counted by place in the tune, so a voice left out for having no notes still keeps
            // its number.
            source.voice = int(i) + 1;
            source.program = v.program >= 0 ? v.program : tune.program;
            source.name = tune.title;
            if (named) {
                const QString voiceName = !v.name.isEmpty() ? v.name : !v.id.isEmpty() ? v.id : QString::number(i + 1);
                source.name += QStringLiteral(" (%1)").arg(voiceName);
            }
            playOut(v, source, i == 0 ? &timeline : nullptr, tune.line);
            // A first bar shorter than the header's meter is a pickup: in 3/4, one quarter before
            // the first bar line gives a pickup of that quarter. A full first bar gives none.
            if (i == 0 && v.firstBarLine && tune.startMeter && *v.firstBarLine < tune.startMeter->barUnits())
                timeline.pickup = *v.firstBarLine;
            if (!source.notes.empty())
                sources.push_back(std::move(source));
        }
        for (MidiSource &source : sources) {
            source.timeline = timeline;
            source.skipped = tune.skipped;
            describeNotes(source);
            content_.sources.push_back(std::move(source));
        }
    }

    static MidiTimeSignature signatureOf(const Meter &meter, std::int64_t time)
    {
        int power = 0;
        // MIDI stores the lower number as a power of two: 8 gives 3. meterOf() allows at most 64,
        // so the loop stops by 6.
        while ((1 << power) < meter.unit)
            ++power;
        // A lower number not a power of two has no place in a MIDI time signature.
        return {time, meter.beats, (1 << power) == meter.unit ? power : 8};
    }

    // The voice's notes as heard, ties joined; the first voice's tempos and meters too.
    void playOut(const Voice &v, MidiSource &source, SourceTimeline *timeline, int tuneLine)
    {
        // The time as heard, with repeats played out, unlike Voice::writtenTime.
        std::int64_t time = 0;
        std::int64_t played = 0;
        bool tiedOn = false;
        const Item *over = nullptr;
        // The function is called for each item in the order it is heard, once for every pass, and
        // returns false to stop. Tempo and meter changes inside a repeat are thus entered again at
        // each pass.
        const bool whole = playOutRepeats(v.marks, [&](std::size_t index) {
            const Item &item = v.items[index];
            if (item.kind == Item::Kind::Tempo) {
                if (timeline)
                    timeline->tempos.push_back({time, item.microsPerQuarter});
                return true;
            }
            if (item.kind == Item::Kind::Meter) {
                if (timeline && !item.meter.free)
                    timeline->timeSignatures.push_back(signatureOf(item.meter, time));
                return true;
            }
            // A tie joins only the same pitch with no gap: `C2-C2` becomes one note, while `C-D`
            // stays two.
            if (tiedOn && item.pitch != 0 && !source.notes.empty() && source.notes.back().pitch == item.pitch
                && source.notes.back().end == time) {
                source.notes.back().end += item.length;
            } else if (item.pitch != 0) {
                source.notes.push_back({time, time + item.length, std::uint8_t(item.pitch)});
            }
            // Tempo and meter items return before this, so a tie holds across them; a rest ends
            // it.
            tiedOn = item.tied;
            time += item.length;
            // Checked as the items play, so short text with many repeats stops early instead of
            // filling memory.
            if (++played > std::int64_t(kMostImportLines) || time > kLongestUnits) {
                over = &item;
                return false;
            }
            return true;
        });
        if (!whole) {
            // If the playing out stopped without this function refusing an item, there is no item
            // to point to and the tune's first line is given.
            const int line = over ? over->line : tuneLine;
            const int column = over ? over->column : 1;
            throw Refusal{line, column,
                          QStringLiteral("the repeats play out past the most one import makes (%1 lines, %2 ticks)")
                              .arg(kMostImportLines)
                              .arg(kLongestImportTicks)};
        }
    }

    MidiFileContent content_;
    std::optional<Tune> tune_;
    bool sawTune_ = false;
    // Kept from tune to tune, as the default program for those that follow; -1 is none.
    int fileProgram_ = -1;
    int line_ = 0;
    const QString *text_ = nullptr;
    qsizetype at_ = 0;
};

} // namespace

bool looksLikeAbc(const QByteArray &bytes)
{
    // Only the first 64 KiB are looked at, and both fields must start a line, with K: somewhere
    // after X:.
    const QByteArray start = bytes.left(64 * 1024);
    const qsizetype tune = start.startsWith("X:") ? 0 : start.indexOf("\nX:");
    return tune >= 0 && start.indexOf("\nK:", tune) > tune;
}

MidiFileContent readAbc(const QString &text)
{
    return AbcReader().read(text);
}

MidiFileContent readAbcFile(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are read as Latin-1, which has a character for every byte, so
    // decoding itself cannot fail.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return readAbc(text);
}
