#include "core/importexport/mmlread.h"

#include "core/files/scorefile.h"
#include "core/score/scoretext.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace {

// Time in units that hold every length from a whole note to a 128th, with
// triplets, quintuplets, septuplets and their dots, exactly.
constexpr std::int64_t kUnitsPerQuarter = 322560;
constexpr std::int64_t kUnitsPerWhole = 4 * kUnitsPerQuarter;
// Ticks of `%` lengths a quarter note (the Japanese tools' resolution).
constexpr std::int64_t kPercentPerQuarter = 96;
// An outermost loop stops expanding once this many commands have run inside
// it, and every loop once all of them have run this many together; reading
// goes on after it.
constexpr std::int64_t kMostLoopSteps = 1'000'000;
constexpr std::int64_t kMostStepsInAll = 10 * kMostLoopSteps;
// Octaves past this are as far out of range as any; a loop that makes no
// note may ask for many more.
constexpr std::int64_t kFarthestOctave = 1'000'000'000;
// Reading stops where the score would be cut anyway.
constexpr std::int64_t kLongestUnits = kLongestImportTicks * kUnitsPerQuarter / kTicksPerBeat;

constexpr std::array<int, 7> kSemitones{9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
// A melody's middle, G4: the dialect that reads the octaves nearer it is the text's.
constexpr double kMiddlePitch = 67;
// Pasted text is MML when it reads as at least this many notes, skipping nothing.
constexpr long kFewestPastedNotes = 3;

struct Word {
    QStringView text;
    int semitone;
};

// The ドレミ words, two-character ones first.
const std::array<Word, 7> kSolfege{{{u"ファ", 5}, {u"ド", 0}, {u"レ", 2}, {u"ミ", 4}, {u"ソ", 7}, {u"ラ", 9}, {u"シ", 11}}};

// How far the notes of `score` lie on average from the melody's middle;
// infinitely far without a note.
double distanceFromMiddle(const TaOnp &score)
{
    double sum = 0;
    int notes = 0;
    for (const TOnp &entry : score) {
        if (entry.g != 0) {
            sum += entry.g;
            ++notes;
        }
    }
    return notes == 0 ? std::numeric_limits<double>::infinity() : std::abs(sum / notes - kMiddlePitch);
}

// Note words and nothing else (ドレミファソラシド, C D E): no octave, length
// or other command says where the notes lie.
bool isPlainNoteWords(const QString &text)
{
    static const QRegularExpression words(
        QStringLiteral("^\\s*(?:(?:ファ|[A-Ga-gドレミソラシ])[-+#♯♭]*\\s*)+$"));
    return words.match(text).hasMatch();
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

class MmlReader
{
public:
    MmlReader(const QString &text, MmlDialect dialect, VoicePick pick)
        : text_(text)
        , japanese_(dialect == MmlDialect::Japanese)
        , pick_(pick)
        , octave_(japanese_ ? 5 : 4)
        , nearest_(isPlainNoteWords(text))
    {
        lineStarts_.push_back(0);
        std::vector<qsizetype> open;
        closing_.assign(std::size_t(text.size()), -1);
        std::vector<bool> blank(std::size_t(text.size()), false);
        // Brackets in comments and in the lines skipped pair with nothing.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype after = blankEnd(i);
            if (after > i) {
                for (qsizetype j = i; j < after; ++j) {
                    blank[std::size_t(j)] = true;
                    if (text[j] == u'\n')
                        lineStarts_.push_back(j + 1);
                }
                i = after - 1;
            } else if (text[i] == u'#' && atLineStart(i)) {
                i = lineEnd(i) - 1;
            } else if (text[i] == u'[') {
                open.push_back(i);
            } else if (text[i] == u']' && !open.empty()) {
                closing_[std::size_t(open.back())] = i;
                open.pop_back();
            }
        }
        // Where the next command starts, so that a loop's blanks and
        // comments cost nothing on each pass.
        nextWord_.assign(std::size_t(text.size()) + 1, text.size());
        for (qsizetype i = text.size() - 1; i >= 0; --i)
            nextWord_[std::size_t(i)] = blank[std::size_t(i)] ? nextWord_[std::size_t(i) + 1] : i;
    }

    ImportedScore read()
    {
        run(0, text_.size(), false);
        ImportReport &report = imported_.report;
        if (report.nestedTooDeep)
            return std::move(imported_);
        if (firstTempo_)
            imported_.tempo = tempoFor(*firstTempo_, report);
        OneVoice voice = oneVoice(std::move(notes_), kUnitsPerQuarter, pick_, time_);
        imported_.score = std::move(voice.score);
        report.voice = voice.losses;
        report.largestShiftMs = voice.losses.largestShiftQuarters * 60000.0 / imported_.tempo;
        std::sort(report.skipped.begin(), report.skipped.end(), [](const SkippedText &a, const SkippedText &b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        return std::move(imported_);
    }

private:
    enum class Stop {
        End,
        LoopBreak,
        Cut,      ///< the loops' cap was reached: back to after the outermost loop
        Finished, ///< nothing more is read
    };

    // Runs [p, end); a loop body's last pass stops at its break.
    Stop run(qsizetype p, qsizetype end, bool lastPass)
    {
        while ((p = nextWord_[std::size_t(p)]) < end) {
            if (time_ > kLongestUnits)
                return Stop::Finished;
            if (loopDepth_ > 0 && !spend())
                return Stop::Cut;
            const QChar c = text_[p];
            if (c == u'#' && atLineStart(p)) {
                skip(p, lineEnd(p));
                p = lineEnd(p);
            } else if (c == u'[') {
                const Stop stop = loop(p, end);
                if (stop == Stop::Finished || stop == Stop::Cut)
                    return stop;
            } else if ((c == u'/' || c == u':') && loopDepth_ > 0) {
                ++p;
                if (lastPass)
                    return Stop::LoopBreak;
            } else if (furtherTrack(p)) {
                // A separator with nothing after it leaves nothing out.
                if (!QStringView(text_).mid(p + 1, end - p - 1).trimmed().isEmpty())
                    skip(p, end);
                return Stop::Finished;
            } else {
                p = command(p, end);
            }
        }
        return Stop::End;
    }

    // Blanks, bars and comments at p: where they end (p when none).
    qsizetype blankEnd(qsizetype p) const
    {
        const QChar c = text_[p];
        if (c.isSpace() || c == u'|')
            return p + 1;
        if (QStringView(text_).mid(p, 2) == u"//")
            return lineEnd(p);
        if (QStringView(text_).mid(p, 2) == u"/*") {
            const qsizetype close = text_.indexOf(QLatin1String("*/"), p + 2);
            return close < 0 ? text_.size() : close + 2;
        }
        return p;
    }

    // One more command run in a loop; false once the loops have run to the cap.
    bool spend()
    {
        if (loopSteps_ >= kMostLoopSteps || allSteps_ >= kMostStepsInAll)
            return false;
        ++loopSteps_;
        ++allSteps_;
        return true;
    }

    // `[` at p: the body as often as the count after its `]` says (2 when none).
    Stop loop(qsizetype &p, qsizetype end)
    {
        const qsizetype open = p;
        const qsizetype close = closing_[std::size_t(open)];
        if (close < 0 || close >= end) {
            skip(open, open + 1);
            ++p;
            return Stop::End;
        }
        // No tune nests loops so deep, and each level is a level of recursion here.
        if (loopDepth_ == kDeepestMmlLoops) {
            imported_.report.nestedTooDeep = placeOf(open, QStringLiteral("["));
            return Stop::Finished;
        }
        p = close + 1;
        const std::optional<std::int64_t> count = number(p, end);
        const std::int64_t passes = count.value_or(2);
        const bool outermost = loopDepth_ == 0;
        if (outermost)
            loopSteps_ = 0;
        const std::int64_t startTime = time_;
        const std::int64_t loopStepsBefore = loopSteps_;
        const std::int64_t allStepsBefore = allSteps_;
        std::int64_t octaveAfterFirst = octave_;
        ++loopDepth_;
        Stop stop = Stop::End;
        for (std::int64_t pass = 0; pass < passes && stop != Stop::Finished && stop != Stop::Cut; ++pass) {
            if (pass == 2 && time_ == startTime && passes > 3) {
                // Two passes made no note, so the others make none: each but
                // the last (which may stop at its break) only moves the
                // octave as the second did.
                octave_ = std::clamp(octave_ + (octave_ - octaveAfterFirst) * (passes - 3), -kFarthestOctave,
                                     kFarthestOctave);
                pass = passes - 1;
            }
            // Each pass costs a step, so that even an empty body ends.
            stop = spend() ? run(open + 1, close, pass + 1 == passes) : Stop::Cut;
            if (pass == 0)
                octaveAfterFirst = octave_;
        }
        --loopDepth_;
        // A loop that makes no note is not held against the cap.
        if (time_ == startTime) {
            loopSteps_ = loopStepsBefore;
            allSteps_ = allStepsBefore;
        }
        if (stop == Stop::Cut && outermost) {
            imported_.report.loopsCut.push_back(placeOf(open, excerpt(open, p)));
            return Stop::End;
        }
        return stop == Stop::Finished || stop == Stop::Cut ? stop : Stop::End;
    }

    bool furtherTrack(qsizetype p) const
    {
        if (japanese_) {
            const QStringView rest = QStringView(text_).mid(p);
            return (rest.startsWith(u"Track") || rest.startsWith(u"TR")) && (trackWordSeen_ || time_ > 0);
        }
        return text_[p] == u';' || text_[p] == u',';
    }

    // One command at p; returns where the next one starts.
    qsizetype command(qsizetype p, qsizetype end)
    {
        const QChar c = text_[p];
        if (japanese_) {
            for (const Word &word : kSolfege) {
                if (QStringView(text_).mid(p).startsWith(word.text))
                    return note(p, p + word.text.size(), word.semitone, end);
            }
            if (c.isUpper() && isAsciiLetter(c)) {
                if (const std::optional<qsizetype> next = japaneseWord(p, end))
                    return *next;
            }
        }
        // Commands and notes are read without regard to case, as the tools
        // that write MML do.
        const QChar lower = c.toLower();
        if (lower >= u'a' && lower <= u'g')
            return note(p, p + 1, kSemitones[lower.unicode() - u'a'], end);
        if (lower == u'r')
            return rest(p, end);
        if (lower == u'n')
            return noteNumber(p, end);
        if (lower == u'l') {
            qsizetype q = p + 1;
            if (const auto units = length(q, end))
                defaultLength_ = *units;
            else
                skip(p, q);
            return q;
        }
        if (lower == u'o') {
            qsizetype q = p + 1;
            const auto value = number(q, end);
            if (value && *value <= 10)
                octave_ = *value;
            else
                skip(p, q);
            return q;
        }
        if (c == u'<' || c == u'>') {
            octave_ += (c == u'>') != japanese_ ? 1 : -1;
            return p + 1;
        }
        if (c == u'&') {
            tieNext_ = true;
            return p + 1;
        }
        if (c == u'^')
            return extend(p, end);
        if (c == u'@' && !(p + 1 < end && isAsciiLetter(text_[p + 1])))
            return program(p, end);
        if (c == u'\'')
            return chord(p, end);
        if (lower == u't') {
            qsizetype q = p + 1;
            if (QStringView(text_).mid(p, 5).compare(u"tempo", Qt::CaseInsensitive) == 0)
                q = p + 5;
            return tempo(p, q, end);
        }
        if (!japanese_ && QStringView(text_).mid(p, 4) == u"MML@")
            return p + 4;
        return skipCommand(p, end);
    }

    // The Japanese tools' words: Tempo, BPM, T, Track/TR; other words (a
    // capital and small letters: Volume) are skipped. None for a capital
    // that is a command or note of its own (C, O4).
    std::optional<qsizetype> japaneseWord(qsizetype p, qsizetype end)
    {
        const QStringView rest = QStringView(text_).mid(p, end - p);
        for (const QStringView word : {QStringView(u"Tempo"), QStringView(u"BPM")}) {
            if (rest.startsWith(word))
                return tempo(p, p + word.size(), end);
        }
        if (rest.startsWith(u"Track") || rest.startsWith(u"TR")) {
            trackWordSeen_ = true;
            qsizetype q = p + (rest.startsWith(u"Track") ? 5 : 2);
            argument(q, end);
            return q;
        }
        if (rest.startsWith(u"T") && (rest.size() == 1 || !isAsciiLetter(rest[1])))
            return tempo(p, p + 1, end);
        if (rest.size() > 1 && isAsciiLetter(rest[1]) && rest[1].isLower())
            return skipCommand(p, end);
        return std::nullopt;
    }

    qsizetype tempo(qsizetype p, qsizetype q, qsizetype end)
    {
        const std::optional<std::int64_t> value = argument(q, end);
        if (!value || *value <= 0) {
            skip(p, q);
            return q;
        }
        if (!firstTempo_)
            firstTempo_ = double(*value);
        else if (double(*value) != lastTempo_ && reportOnce(p))
            ++imported_.report.tempoChangesAfterFirst;
        lastTempo_ = double(*value);
        return q;
    }

    qsizetype program(qsizetype p, qsizetype end)
    {
        qsizetype q = p + 1;
        const std::optional<std::int64_t> value = number(q, end);
        const std::int64_t first = japanese_ ? 1 : 0;
        if (!value || *value < first || *value > first + 127 || imported_.program) {
            skip(p, q);
            return q;
        }
        imported_.program = std::uint8_t(*value - first);
        return q;
    }

    qsizetype note(qsizetype p, qsizetype q, int semitone, qsizetype end)
    {
        std::int64_t pitch = (japanese_ ? octave_ : octave_ + 1) * 12 + semitone;
        while (q < end) {
            const QChar c = text_[q];
            if (c == u'+' || c == u'#' || c == u'♯')
                ++pitch;
            else if (c == u'-' || c == u'♭')
                --pitch;
            else
                break;
            ++q;
        }
        // Without octaves written, a person means the step to the nearest
        // note: the last ド of ドレミファソラシド is the one above.
        if (nearest_ && lastPitch_) {
            while (pitch - *lastPitch_ > 6)
                pitch -= 12;
            while (*lastPitch_ - pitch > 6)
                pitch += 12;
        }
        lastPitch_ = pitch;
        if (const auto units = lengthOrDefault(p, q, end))
            place(p, q, int(std::clamp<std::int64_t>(pitch, -1, 128)), *units);
        return q;
    }

    // n60 or n60,8: a note by its number.
    qsizetype noteNumber(qsizetype p, qsizetype end)
    {
        qsizetype q = p + 1;
        const std::optional<std::int64_t> pitch = number(q, end);
        if (!pitch) {
            skip(p, q);
            return q;
        }
        std::optional<std::int64_t> units = defaultLength_;
        if (q < end && text_[q] == u',') {
            ++q;
            units = lengthOrDefault(p, q, end);
        }
        if (units)
            place(p, q, int(std::min<std::int64_t>(*pitch, 1000)), *units);
        return q;
    }

    void place(qsizetype p, qsizetype q, int pitch, std::int64_t units)
    {
        const std::optional<std::size_t> tied = std::exchange(tieNext_, false) && !inChord_ ? sounding(pitch)
                                                                                         : std::nullopt;
        if (pitch < 1 || pitch > 127) {
            skip(p, q);
        } else if (tied) {
            notes_[*tied].end += units;
            last_ = {*tied};
        } else {
            if (!inChord_)
                last_.clear();
            last_.push_back(notes_.size());
            notes_.push_back({time_, time_ + units, std::uint8_t(pitch)});
        }
        time_ += units;
    }

    // The note of the last note or chord that has `pitch` and sounds until now.
    std::optional<std::size_t> sounding(int pitch) const
    {
        for (const std::size_t i : last_) {
            if (notes_[i].pitch == pitch && notes_[i].end == time_)
                return i;
        }
        return std::nullopt;
    }

    qsizetype rest(qsizetype p, qsizetype end)
    {
        qsizetype q = p + 1;
        tieNext_ = false;
        if (const auto units = lengthOrDefault(p, q, end))
            time_ += *units;
        return q;
    }

    // ^ and a length lengthen what came before, a note or a rest.
    qsizetype extend(qsizetype p, qsizetype end)
    {
        qsizetype q = p + 1;
        const std::optional<std::int64_t> units = length(q, end);
        if (!units) {
            skip(p, q);
            return q;
        }
        // Every note of a chord, so that the one the voice keeps is lengthened.
        for (const std::size_t i : last_) {
            if (notes_[i].end == time_)
                notes_[i].end += *units;
        }
        time_ += *units;
        return q;
    }

    // 'ceg'4: the notes start together; a length after the quote is theirs.
    qsizetype chord(qsizetype p, qsizetype end)
    {
        const qsizetype close = text_.indexOf(u'\'', p + 1);
        if (close < 0 || close >= end) {
            skip(p, p + 1);
            return p + 1;
        }
        const std::int64_t start = time_;
        const std::size_t first = notes_.size();
        std::int64_t longest = 0;
        last_.clear();
        inChord_ = true;
        qsizetype q = p + 1;
        while (q < close) {
            time_ = start;
            q = text_[q].isSpace() ? q + 1 : command(q, close);
            longest = std::max(longest, time_ - start);
        }
        inChord_ = false;
        q = close + 1;
        if (const auto units = length(q, end)) {
            for (std::size_t i = first; i < notes_.size(); ++i)
                notes_[i].end = start + *units;
            longest = *units;
        }
        time_ = start + longest;
        return q;
    }

    // A length and its dots at q, else the default; one off the grid is
    // noted. None, and the command skipped, when the length is not one.
    std::optional<std::int64_t> lengthOrDefault(qsizetype p, qsizetype &q, qsizetype end)
    {
        const qsizetype at = q;
        std::optional<std::int64_t> units = length(q, end);
        if (!units && q != at) {
            skip(p, q);
            return std::nullopt;
        }
        if (!units)
            units = defaultLength_;
        if (*units * kTicksPerBeat % kUnitsPerQuarter != 0 && reportOnce(p))
            ++imported_.report.lengthsRounded;
        return units;
    }

    // 4, 8., %48 (Japanese), each dot adding half of the last part.
    std::optional<std::int64_t> length(qsizetype &q, qsizetype end)
    {
        std::int64_t units = 0;
        if (japanese_ && q < end && text_[q] == u'%') {
            ++q;
            const auto ticks = number(q, end);
            if (!ticks || *ticks == 0 || *ticks > 100000)
                return std::nullopt;
            units = *ticks * (kUnitsPerQuarter / kPercentPerQuarter);
        } else {
            const auto divisor = number(q, end);
            if (!divisor && !(q < end && text_[q] == u'.'))
                return std::nullopt;
            if (divisor && (*divisor == 0 || *divisor > kUnitsPerWhole))
                return std::nullopt;
            // A bare dot lengthens the default length.
            units = divisor ? kUnitsPerWhole / *divisor : defaultLength_;
        }
        std::int64_t part = units;
        while (q < end && text_[q] == u'.') {
            part /= 2;
            units += part;
            ++q;
        }
        return units;
    }

    // Digits at q, none when there are none; large values are capped.
    std::optional<std::int64_t> number(qsizetype &q, qsizetype end) const
    {
        if (q >= end || !isDigit(text_[q]))
            return std::nullopt;
        std::int64_t value = 0;
        for (; q < end && isDigit(text_[q]); ++q)
            value = std::min<std::int64_t>(value * 10 + (text_[q].unicode() - u'0'), 1'000'000'000);
        return value;
    }

    // 120, =120 or (120).
    std::optional<std::int64_t> argument(qsizetype &q, qsizetype end) const
    {
        while (q < end && text_[q] == u' ')
            ++q;
        if (q < end && text_[q] == u'=') {
            ++q;
            while (q < end && text_[q] == u' ')
                ++q;
            return number(q, end);
        }
        if (q < end && text_[q] == u'(') {
            const qsizetype close = text_.indexOf(u')', q);
            if (close < 0 || close >= end)
                return std::nullopt;
            qsizetype inside = q + 1;
            const auto value = number(inside, close);
            q = close + 1;
            return inside == close ? value : std::nullopt;
        }
        return number(q, end);
    }

    // A command this reader does not play: its letters and its argument.
    qsizetype skipCommand(qsizetype p, qsizetype end)
    {
        qsizetype q = p + 1;
        // A Japanese tool's word (Volume), or @ with its letters (@v).
        if ((japanese_ && text_[p].isUpper() && p + 1 < end && text_[p + 1].isLower()) || text_[p] == u'@') {
            while (q < end && isAsciiLetter(text_[q]))
                ++q;
        }
        if (q < end && (text_[q] == u'(' || text_[q] == u'=')) {
            argument(q, end);
        } else {
            while (q < end && (isDigit(text_[q]) || text_[q] == u',' || text_[q] == u'.' || text_[q] == u'-'
                               || text_[q] == u'+'))
                ++q;
        }
        skip(p, q);
        return q;
    }

    void skip(qsizetype p, qsizetype q)
    {
        if (reportOnce(p))
            imported_.report.skipped.push_back(placeOf(p, excerpt(p, q)));
    }

    // The text of [p, q) for a report, cut short when long.
    QString excerpt(qsizetype p, qsizetype q) const
    {
        QString text = text_.mid(p, std::min<qsizetype>(q - p, 40)).trimmed();
        if (q - p > 40)
            text += QChar(0x2026);
        return text;
    }

    SkippedText placeOf(qsizetype p, const QString &text) const
    {
        const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), p);
        return {int(after - lineStarts_.begin()), int(p - *(after - 1)) + 1, text};
    }

    // A loop's later passes say nothing new about the same place.
    bool reportOnce(qsizetype p)
    {
        return reported_.insert(p).second;
    }

    bool atLineStart(qsizetype p) const
    {
        while (p > 0 && (text_[p - 1] == u' ' || text_[p - 1] == u'\t'))
            --p;
        return p == 0 || text_[p - 1] == u'\n';
    }

    qsizetype lineEnd(qsizetype p) const
    {
        const qsizetype newline = text_.indexOf(u'\n', p);
        return newline < 0 ? text_.size() : newline;
    }

    const QString &text_;
    const bool japanese_;
    const VoicePick pick_;
    std::int64_t octave_;
    const bool nearest_; // note words alone: each in the octave nearest the one before
    std::optional<std::int64_t> lastPitch_;
    std::int64_t defaultLength_ = kUnitsPerQuarter;
    std::int64_t time_ = 0;
    std::vector<SourceNote> notes_;
    std::optional<double> firstTempo_;
    double lastTempo_ = 0;
    bool tieNext_ = false;
    bool inChord_ = false;
    bool trackWordSeen_ = false;
    int loopDepth_ = 0;
    std::int64_t loopSteps_ = 0; // run in the outermost loop being read
    std::int64_t allSteps_ = 0;
    std::vector<qsizetype> lineStarts_;
    std::vector<qsizetype> closing_; // at each `[`, its `]`, found once for every pass
    std::vector<qsizetype> nextWord_; // at each place, the next that is not blank or a comment
    std::vector<std::size_t> last_;  // the notes of the last note or chord
    std::set<qsizetype> reported_;
    ImportedScore imported_;
};

} // namespace

MmlGuess guessMmlDialect(const QString &text)
{
    static const QRegularExpression solfege(QStringLiteral("ド|レ|ミ|ファ|ソ|ラ|シ"));
    if (text.contains(solfege))
        return {MmlDialect::Japanese, MmlClue::Solfege};
    static const QRegularExpression program(QStringLiteral("@\\s*(\\d+)"));
    for (const QRegularExpressionMatch &match : program.globalMatch(text)) {
        const int number = match.captured(1).toInt();
        if (number == 0)
            return {MmlDialect::Common, MmlClue::ProgramNumber};
        if (number > 127)
            return {MmlDialect::Japanese, MmlClue::ProgramNumber};
    }
    const ImportedScore common = importMml(text, MmlDialect::Common, VoicePick::Highest);
    const ImportedScore japanese = importMml(text, MmlDialect::Japanese, VoicePick::Highest);
    static const QRegularExpression octave(QStringLiteral("[oO]\\d"));
    if (text.contains(octave)) {
        const double fromCommon = distanceFromMiddle(common.score);
        const double fromJapanese = distanceFromMiddle(japanese.score);
        if (fromCommon != fromJapanese)
            return {fromCommon < fromJapanese ? MmlDialect::Common : MmlDialect::Japanese, MmlClue::Octaves};
    }
    if (common.report.skipped.size() != japanese.report.skipped.size())
        return {common.report.skipped.size() < japanese.report.skipped.size() ? MmlDialect::Common
                                                                                : MmlDialect::Japanese,
                MmlClue::ReadsMore};
    return {MmlDialect::Common, MmlClue::Nothing};
}

bool looksLikeMml(const QString &text)
{
    TaOnp score;
    parseScore(text.split(QLatin1Char('\n')), score);
    if (!score.empty())
        return false;
    const ImportedScore read = importMml(text, guessMmlDialect(text).dialect, VoicePick::Highest);
    const auto notes = std::count_if(read.score.begin(), read.score.end(), [](const TOnp &entry) { return entry.g != 0; });
    return notes >= kFewestPastedNotes && read.report.skipped.empty();
}

std::optional<QString> mmlTextOf(const QByteArray &bytes, QString &error)
{
    const DecodedScore decoded = decodeScore(bytes);
    if (!decoded.error.isEmpty()) {
        error = decoded.error;
        return std::nullopt;
    }
    return decoded.lines.join(QLatin1Char('\n'));
}

ImportedScore importMml(const QString &text, MmlDialect dialect, VoicePick pick)
{
    return MmlReader(text, dialect, pick).read();
}
