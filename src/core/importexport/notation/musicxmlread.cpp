/*
 * Turns a MusicXML score, plain or zipped, into note sources in two passes. The first streams
 * through the XML once: opening tags reset scratch fields and read attributes, closing tags read
 * the text gathered and commit it to the current part's measures and repeat marks. The second lays
 * each part's measures end to end in the order its repeats play them and splits the notes into one
 * source a voice. Everything is held in kUnits a quarter from the moment it is read. Either pass
 * gives up by throwing a Refusal, which ends as the content's error text.
 */
#include "core/importexport/notation/musicxmlread.h"

#include "core/importexport/melodychoice.h"
#include "core/importexport/notation/repeats.h"
#include "core/importexport/notation/ziparchive.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

constexpr std::int64_t kUnits = kMusicXmlUnitsPerQuarter;
// The import's tick limit carried over into units; it bounds both a single measure and a whole
// part played out.
constexpr std::int64_t kLongestUnits = kLongestImportTicks * kUnits / kTicksPerBeat;
// Past anything a score holds: a symphony's deepest element lies some ten
// levels down, its densest measure some thousands of elements, a large
// score some hundreds of thousands in all (5,000 notes take 60,000), its
// parts some tens of thousands of measures in all. Something repeated past
// these is refused as soon as it passes them; the whole file's count bounds
// the rest, so that a refusal takes about a second at most.
constexpr int kDeepestElement = 64;
constexpr std::int64_t kMostElementsTogether = 100'000; // in one measure, or outside the measures
constexpr std::int64_t kMostMeasures = 200'000;         // in all parts
constexpr std::int64_t kMostElements = 1'000'000;
// Caps <duration> and <divisions> alike. As kUnits fits an int, the product in units() stays below
// 2.2e18, inside 64 bits.
constexpr std::int64_t kLongestDuration = 1'000'000'000;
// Semitones above C, indexed by letter minus 'A'. Octaves turn over at C, so A and B, first in the
// table, hold the highest values.
constexpr std::array<int, 7> kSteps{9, 11, 0, 2, 4, 5, 7}; // A B C D E F G

// Thrown from any depth of parsing or playing out and caught in read(), which adds the position.
struct Refusal {
    QString reason;
};

struct PartInfo {
    QString id;
    QString name;
    int program = -1;
    // Counted from 0: <midi-channel> 1 is stored as 0, which is also what a part without the
    // element gets.
    int channel = 0;
};

// A sounding note, placed from the start of its measure in units. The pitch already includes the
// transposition in force when the note was read.
struct MeasureNote {
    std::int64_t offset;
    std::int64_t length;
    int pitch;
    int voice;
    bool tieStop;
};

struct Measure {
    std::vector<MeasureNote> notes;
    std::vector<std::pair<std::int64_t, double>> tempos; // offset, quarters a minute
    // Set where the measure itself states a meter; empty means that no change is written there.
    std::optional<MidiTimeSignature> time;
    std::int64_t length = 0;
    bool implicit = false;
};

// A part as written, before repeats. Each Music mark holds an index into `measures`, so measures
// may be appended but not reordered or removed.
struct PartMusic {
    QString id;
    std::vector<Measure> measures;
    std::vector<RepeatMark> marks;
    int transpose = 0;
};

// What a <note> holds, gathered as its elements go by.
struct NoteFields {
    // Starts together with the note before it and does not move the position on.
    bool chord = false;
    bool sounds = true; // not a rest, a cue or an unpitched note
    bool grace = false;
    bool tieStop = false;
    // -1 stands for no usable step: such a note takes up its time but is not kept.
    int step = -1;
    double alter = 0;
    int octave = 4;
    std::int64_t duration = 0;
    int voice = 1;
};

// Reads one document per object: the state gathered is not cleared between calls, so read() is
// meant to run once.
class MusicXmlReader
{
public:
    explicit MusicXmlReader(const QByteArray &xml)
        : xml_(xml)
    {
    }

    // The position in an error is where the XML reader stands. For a refusal out of assemble()
    // that is the end of the document, not the measure at fault. Whatever was gathered before a
    // refusal is dropped.
    MidiFileContent read()
    {
        MidiFileContent content;
        try {
            parse();
            content = assemble();
        } catch (const Refusal &refusal) {
            content = {};
            content.error = QStringLiteral("%1:%2: %3")
                                .arg(xml_.lineNumber())
                                .arg(xml_.columnNumber())
                                .arg(refusal.reason);
        }
        return content;
    }

private:
    void parse()
    {
        std::int64_t elements = 0;
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::DTD:
                // Nothing in a score needs them, and they are how a small file grows without end.
                if (!xml_.entityDeclarations().isEmpty())
                    throw Refusal{QStringLiteral("entity declarations are not read in a score")};
                break;
            case QXmlStreamReader::StartElement:
                if (++elements > kMostElements)
                    throw Refusal{QStringLiteral("more than %1 elements: no score holds so many").arg(kMostElements)};
                // together_ restarts when a measure opens and when it closes, so one count serves
                // both the inside of a measure and the stretch between measures.
                if (++together_ > kMostElementsTogether)
                    throw Refusal{QStringLiteral("more than %1 elements %2: no score holds so many")
                                      .arg(kMostElementsTogether)
                                      .arg(measureOpen_ ? QStringLiteral("in one measure")
                                                        : QStringLiteral("outside the measures"))};
                if (path_.size() >= kDeepestElement)
                    throw Refusal{QStringLiteral("elements nested deeper than %1: no score is").arg(kDeepestElement)};
                // start() runs before the element joins path_, so parent() inside it is the
                // enclosing element. The EndElement case pops first for the same reason; swapping
                // either order would make elements their own parents.
                start(xml_.name());
                path_.push_back(tagOf(xml_.name()));
                // Cleared at every tag, open or close, so text_ holds just the characters since
                // the last tag: the whole text of a leaf element, free of the indentation around
                // it.
                text_.clear();
                break;
            case QXmlStreamReader::Characters:
                // Appended, not assigned, because the reader may deliver one element's text in
                // several pieces.
                text_ += xml_.text();
                break;
            case QXmlStreamReader::EndElement:
                path_.pop_back();
                end(xml_.name());
                text_.clear();
                break;
            default:
                break;
            }
        }
        // atEnd() also turns true on a parse error, so leaving the loop does not yet mean the
        // document was read through.
        if (xml_.hasError())
            throw Refusal{QStringLiteral("not well-formed XML: %1").arg(xml_.errorString())};
        if (!sawRoot_)
            throw Refusal{QStringLiteral("no MusicXML score in the file")};
    }

    // The elements others are read inside; the rest need no name kept.
    enum class Tag { Other, ScorePart, Note, Pitch, Barline, Time, Transpose };

    static Tag tagOf(QStringView name)
    {
        static const std::array<std::pair<QStringView, Tag>, 6> tags{{{u"score-part", Tag::ScorePart},
                                                                      {u"note", Tag::Note},
                                                                      {u"pitch", Tag::Pitch},
                                                                      {u"barline", Tag::Barline},
                                                                      {u"time", Tag::Time},
                                                                      {u"transpose", Tag::Transpose}}};
        for (const auto &[text, tag] : tags) {
            if (name == text)
                return tag;
        }
        return Tag::Other;
    }

    // Other covers the root and every element without a tag of its own, so it says only that none
    // of the named ones is the direct parent.
    Tag parent() const { return path_.empty() ? Tag::Other : path_.back(); }

    void start(QStringView name)
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        if (path_.empty()) {
            if (name == u"score-timewise")
                throw Refusal{QStringLiteral("a timewise MusicXML score is not read: "
                                             "export it as partwise MusicXML, as notation programs do by default")};
            if (name != u"score-partwise")
                throw Refusal{QStringLiteral("not a MusicXML score: the document is <%1>").arg(name.toString())};
            sawRoot_ = true;
        } else if (name == u"score-part") {
            infos_.push_back({attributes.value(QLatin1String("id")).toString()});
        } else if (name == u"part") {
            parts_.push_back({attributes.value(QLatin1String("id")).toString()});
            // Divisions and bar length belong to a part; without the reset a part would start with
            // the values the previous one ended on.
            divisions_ = 1;
            barLength_ = 0;
        } else if (name == u"measure" && !parts_.empty()) {
            if (++measures_ > kMostMeasures)
                throw Refusal{QStringLiteral("more than %1 measures: no score has so many").arg(kMostMeasures)};
            measureOpen_ = true;
            together_ = 0;
            parts_.back().measures.emplace_back().implicit = attributes.value(QLatin1String("implicit")) == u"yes";
            // Marks wait here until the measure closes, since a barline may be written after the
            // notes yet belong before them.
            before_.clear();
            after_.clear();
            position_ = 0;
            furthest_ = 0;
        } else if (name == u"note" || name == u"backup" || name == u"forward") {
            // <backup> and <forward> carry a <duration> too and share these fields; starting
            // afresh keeps an earlier note's values out.
            note_ = NoteFields{};
        } else if (parent() == Tag::Note) {
            if (name == u"chord")
                note_.chord = true;
            else if (name == u"rest" || name == u"cue" || name == u"unpitched")
                note_.sounds = false;
            else if (name == u"grace")
                note_.grace = true;
            else if (name == u"tie" && attributes.value(QLatin1String("type")) == u"stop")
                note_.tieStop = true;
        } else if (name == u"sound" && attributes.hasAttribute(QLatin1String("tempo")) && inMeasure()) {
            bool ok = false;
            const double tempo = attributes.value(QLatin1String("tempo")).toDouble(&ok);
            if (ok && tempo > 0 && std::isfinite(tempo))
                measure().tempos.emplace_back(position_, tempo);
        } else if (name == u"repeat" && parent() == Tag::Barline && inMeasure()) {
            if (attributes.value(QLatin1String("direction")) == u"forward") {
                // A forward repeat goes ahead of its measure's music; any other direction counts
                // as a backward one and goes behind it.
                before_.push_back({RepeatMark::Kind::Start});
            } else {
                RepeatMark end{RepeatMark::Kind::End};
                bool ok = false;
                const int times = attributes.value(QLatin1String("times")).toInt(&ok);
                // Without a usable count the mark keeps its default number of times.
                if (ok && times > 0)
                    end.times = times;
                after_.push_back(end);
            }
        } else if (name == u"ending" && parent() == Tag::Barline && attributes.value(QLatin1String("type")) == u"start"
                   && inMeasure()) {
            RepeatMark ending{RepeatMark::Kind::Ending};
            // "1, 2" gives passes 1 and 2. A piece that is no number converts to 0 and is passed
            // over; an ending left with no pass makes no mark.
            for (const QString &number : attributes.value(QLatin1String("number")).toString().split(u',', Qt::SkipEmptyParts)) {
                const int pass = number.trimmed().toInt();
                if (pass > 0)
                    ending.passes.push_back(pass);
            }
            if (!ending.passes.empty())
                before_.push_back(ending);
        } else if (name == u"time") {
            beats_ = 0;
            beatType_ = 0;
        } else if (name == u"transpose") {
            // Either child may be absent, and must then count as 0 and not as what an earlier
            // <transpose> said.
            chromatic_ = 0;
            octaveChange_ = 0;
        }
    }

    // True once the current part has a measure, even after that measure has closed. It guards
    // measure(), whose back() calls need both lists filled.
    bool inMeasure() const { return !parts_.empty() && !parts_.back().measures.empty(); }
    Measure &measure() { return parts_.back().measures.back(); }

    // Refuses instead of clamping, empty text included. The message quotes at most 40 characters
    // of the text.
    std::int64_t wholeNumber(std::int64_t lowest, std::int64_t highest, const char *what) const
    {
        bool ok = false;
        const std::int64_t value = text_.trimmed().toLongLong(&ok);
        if (!ok || value < lowest || value > highest)
            throw Refusal{QStringLiteral("%1 \"%2\" is not a whole number from %3 to %4")
                              .arg(QLatin1String(what), text_.trimmed().left(40))
                              .arg(lowest)
                              .arg(highest)};
        return value;
    }

    // Multiplies before dividing to keep fractions of a quarter: at 480 divisions a duration of
    // 240 becomes 240 * kUnits / 480, half a quarter. A remainder is cut off.
    std::int64_t units(std::int64_t duration) const { return duration * kUnits / divisions_; }

    void end(QStringView name)
    {
        const Tag in = parent();
        if (name == u"part-name" && in == Tag::ScorePart) {
            infos_.back().name = text_.simplified();
        } else if (name == u"midi-program" && !infos_.empty() && parts_.empty()) {
            // Programs stand in the part list, so they go to the latest <score-part>, and only
            // until the first <part> opens. 1 to 128 is stored as 0 to 127.
            infos_.back().program = int(wholeNumber(1, 128, "<midi-program>")) - 1;
        } else if (name == u"midi-channel" && !infos_.empty() && parts_.empty()) {
            infos_.back().channel = int(wholeNumber(1, 16, "<midi-channel>")) - 1;
        } else if (name == u"divisions") {
            // Applies from here on; durations already converted keep their length.
            divisions_ = wholeNumber(1, kLongestDuration, "<divisions>");
        } else if (name == u"step" && in == Tag::Pitch) {
            const QString step = text_.trimmed();
            note_.step = step.size() == 1 && step[0] >= u'A' && step[0] <= u'G' ? kSteps[step[0].unicode() - u'A'] : -1;
        } else if (name == u"alter" && in == Tag::Pitch) {
            note_.alter = std::clamp(text_.trimmed().toDouble(), -2.0, 2.0);
        } else if (name == u"octave" && in == Tag::Pitch) {
            note_.octave = int(wholeNumber(0, 9, "<octave>"));
        } else if (name == u"duration") {
            note_.duration = wholeNumber(0, kLongestDuration, "<duration>");
        } else if (name == u"voice" && in == Tag::Note) {
            bool ok = false;
            // Text that is no number converts to 0 and so lands in voice 1; numbers above 99 share
            // voice 99.
            note_.voice = std::clamp(text_.trimmed().toInt(&ok), 1, 99);
        } else if (name == u"note" && inMeasure()) {
            // Waits for the closing tag, when pitch, duration, chord and voice are all known.
            addNote();
        } else if ((name == u"backup" || name == u"forward") && inMeasure()) {
            const std::int64_t move = units(note_.duration);
            // Going back lets another voice be written over the same time: after four quarters, a
            // backup of four returns to 0. It stops at the start of the measure.
            position_ = name == u"backup" ? std::max<std::int64_t>(0, position_ - move) : position_ + move;
            moved();
        } else if (name == u"beats" && in == Tag::Time) {
            // Additive meters are summed: "3+2" gives 5.
            for (const QString &term : text_.split(u'+'))
                beats_ += int(std::clamp(term.trimmed().toInt(), 0, 99));
        } else if (name == u"beat-type" && in == Tag::Time) {
            beatType_ = text_.trimmed().toInt();
        } else if (name == u"time" && inMeasure() && beats_ > 0 && beatType_ > 0) {
            // Finds the power of two of the beat type: 4 gives 2, 8 gives 3. A type that is no
            // power of two, or is above 256, is stored as 8, a power playOut() does not work out a
            // bar from.
            int power = 0;
            while ((1 << power) < beatType_ && power < 8)
                ++power;
            measure().time = MidiTimeSignature{0, beats_, (1 << power) == beatType_ ? power : 8};
            // Uses the beat type itself, not its power: 6/8 gives kUnits * 4 * 6 / 8, three
            // quarters.
            barLength_ = kUnits * 4 * beats_ / beatType_;
        } else if (name == u"chromatic" && in == Tag::Transpose) {
            chromatic_ = int(wholeNumber(-24, 24, "<chromatic>"));
        } else if (name == u"octave-change" && in == Tag::Transpose) {
            octaveChange_ = int(wholeNumber(-4, 4, "<octave-change>"));
        } else if (name == u"transpose" && !parts_.empty()) {
            // For example, -2 semitones and -1 octave make -14. addNote() adds it to the notes
            // that follow, not to those already stored.
            parts_.back().transpose = chromatic_ + 12 * octaveChange_;
        } else if (name == u"measure" && inMeasure()) {
            endMeasure();
            measureOpen_ = false;
            together_ = 0;
        }
    }

    void moved()
    {
        if (position_ > kLongestUnits)
            throw Refusal{QStringLiteral("a measure runs past the most one import makes")};
        // A backup may leave position_ short of the longest voice, so the furthest point reached
        // is what gives the measure its length.
        furthest_ = std::max(furthest_, position_);
    }

    void addNote()
    {
        if (note_.grace)
            return;
        const std::int64_t length = units(note_.duration);
        // Notes of a chord hang on the last note that was not marked as one, because position_ has
        // already moved past it.
        const std::int64_t start = note_.chord ? chordStart_ : position_;
        if (!note_.chord) {
            chordStart_ = position_;
            position_ += length;
            moved();
        }
        // Comes after the position has moved: a rest, cue or unpitched note is not kept, but what
        // follows it must still start later.
        if (!note_.sounds || note_.step < 0)
            return;
        // C in octave 4 is (4 + 1) * 12 + 0 = 60, and F sharp there 60 + 5 + 1 = 66. An alter of
        // 0.5 rounds up to a full semitone.
        const int pitch = (note_.octave + 1) * 12 + note_.step + int(std::lround(note_.alter)) + parts_.back().transpose;
        if (pitch >= 1 && pitch <= 127 && length > 0)
            measure().notes.push_back({start, length, pitch, note_.voice, note_.tieStop});
    }

    void endMeasure()
    {
        PartMusic &part = parts_.back();
        Measure &done = part.measures.back();
        // A measure left empty (a part silent there) still lasts its bar.
        done.length = furthest_ > 0 ? furthest_ : barLength_;
        // The marks must end up in playing order: starts and endings, the measure's music, then
        // backward repeats.
        for (RepeatMark &mark : before_)
            part.marks.push_back(std::move(mark));
        part.marks.push_back({RepeatMark::Kind::Music, part.measures.size() - 1});
        for (RepeatMark &mark : after_)
            part.marks.push_back(std::move(mark));
    }

    // The parts played out: each voice of each part a source.
    MidiFileContent assemble()
    {
        MidiFileContent content;
        content.division = int(kUnits);
        content.notation = true;
        for (std::size_t p = 0; p < parts_.size(); ++p)
            playOut(p, content);
        // Every part adds its tempos. A stable sort keeps part order within a tick, so erasing
        // equal ticks leaves the tempo of the earliest part.
        std::stable_sort(content.tempos.begin(), content.tempos.end(),
                         [](const MidiTempo &a, const MidiTempo &b) { return a.tick < b.tick; });
        content.tempos.erase(std::unique(content.tempos.begin(), content.tempos.end(),
                                         [](const MidiTempo &a, const MidiTempo &b) { return a.tick == b.tick; }),
                             content.tempos.end());
        if (std::optional<MidiSource> all = topVoiceOfAll(content.sources))
            content.sources.push_back(std::move(*all));
        return content;
    }

    // Plays one part through its repeats from time 0. Meters and the pickup come from the first
    // part alone, tempos from each part. A measure that plays twice gives its notes, tempos and
    // meter twice.
    void playOut(std::size_t index, MidiFileContent &content)
    {
        const PartMusic &part = parts_[index];
        // Joined by id, not by position; a part the list does not name keeps the source's default
        // name, program and channel.
        const auto info = std::find_if(infos_.begin(), infos_.end(), [&](const PartInfo &i) { return i.id == part.id; });
        // Ordered by voice number, which is the order the sources come out in. A voice without a
        // sounding note gets no entry and so no source.
        std::map<int, std::vector<SourceNote>> voices;
        std::int64_t time = 0;
        std::int64_t played = 0;
        const bool first = index == 0;
        const bool whole = playOutRepeats(part.marks, [&](std::size_t m) {
            const Measure &measure = part.measures[m];
            if (first && time == 0 && m == 0 && measure.length > 0) {
                const std::optional<MidiTimeSignature> &meter = measure.time;
                // Three 4ths give kUnits * 4 * 3 >> 2, three quarters. With no meter, or beats
                // shorter than a 16th, bar is 0 and only an implicit measure can be a pickup.
                const std::int64_t bar = meter && meter->beatUnitPower <= 4
                                             ? kUnits * 4 * meter->beats >> meter->beatUnitPower
                                             : 0;
                // A 4/4 tune whose first measure holds one quarter gets a pickup of one quarter.
                if (measure.implicit || (bar > 0 && measure.length < bar))
                    content.pickup = measure.length;
            }
            if (first && measure.time)
                content.timeSignatures.push_back({time, measure.time->beats, measure.time->beatUnitPower});
            // Quarters a minute become microseconds a quarter, as MIDI stores them in 24 bits: 120
            // gives 60,000,000 / 120 = 500,000.
            for (const auto &[offset, tempo] : measure.tempos)
                content.tempos.push_back({time + offset, std::uint32_t(std::clamp(std::lround(60e6 / tempo), 1L, 0xFFFFFFL))});
            for (const MeasureNote &note : measure.notes) {
                std::vector<SourceNote> &notes = voices[note.voice];
                const std::int64_t start = time + note.offset;
                // Matched in played time, so a tie may cross a barline or a jump. When no note of
                // that pitch ends exactly here, the note is struck anew.
                if (note.tieStop && tie(notes, start, note))
                    continue;
                notes.push_back({start, start + note.length, std::uint8_t(note.pitch)});
                ++played;
            }
            // Moves on by the measure's length, not by where its notes end, so trailing rests and
            // silent bars keep their time.
            time += measure.length;
            return played <= std::int64_t(kMostImportLines) && time <= kLongestUnits;
        });
        if (!whole)
            throw Refusal{QStringLiteral("the repeats of part %1 play out past the most one import makes "
                                         "(%2 lines, %3 ticks)")
                              .arg(index + 1)
                              .arg(kMostImportLines)
                              .arg(kLongestImportTicks)};
        for (auto &[voice, notes] : voices) {
            MidiSource source;
            source.track = int(index);
            source.voice = voice;
            if (info != infos_.end()) {
                source.name = info->name;
                source.program = info->program;
                source.channel = info->channel;
            }
            // Already contained in the pitches; recorded here, not applied a second time.
            source.transpose = part.transpose;
            source.notes = std::move(notes);
            describeNotes(source);
            content.sources.push_back(std::move(source));
        }
    }

    // Lengthens the note a tie ends on, among the last few of its voice; false when none ends there.
    static bool tie(std::vector<SourceNote> &notes, std::int64_t start, const MeasureNote &note)
    {
        // Looks back past the other notes of a chord: when three tied notes go on, the first finds
        // its partner three places back. Once lengthened, a note no longer ends at `start`, so a
        // second tie cannot take it again.
        constexpr std::size_t kChordNotes = 16;
        for (std::size_t back = 0; back < std::min(notes.size(), kChordNotes); ++back) {
            SourceNote &held = notes[notes.size() - 1 - back];
            if (held.pitch == note.pitch && held.end == start) {
                held.end += note.length;
                return true;
            }
        }
        return false;
    }

    QXmlStreamReader xml_;
    std::vector<Tag> path_;
    QString text_;
    bool sawRoot_ = false;
    std::vector<PartInfo> infos_;
    std::vector<PartMusic> parts_;
    std::vector<RepeatMark> before_;
    std::vector<RepeatMark> after_;
    // Divisions a quarter, kept at 1 or more, so units() does not divide by zero.
    std::int64_t divisions_ = 1;
    std::int64_t position_ = 0;
    std::int64_t furthest_ = 0;
    std::int64_t chordStart_ = 0;
    // What a measure lasts when nothing in it moves the position; 0 until the part states a meter.
    std::int64_t barLength_ = 0;
    bool measureOpen_ = false;
    std::int64_t measures_ = 0;
    std::int64_t together_ = 0; // elements in the open measure, or since the last one closed
    NoteFields note_;
    int beats_ = 0;
    int beatType_ = 0;
    int chromatic_ = 0;
    int octaveChange_ = 0;
};

// The root file a container names: its first MusicXML rootfile.
std::optional<QString> rootFileOf(const QByteArray &container)
{
    QXmlStreamReader xml(container);
    while (!xml.atEnd()) {
        // A malformed container ends the loop as well, and then counts as naming no score.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"rootfile")
            continue;
        const QStringView type = xml.attributes().value(QLatin1String("media-type"));
        // A rootfile without a media type is accepted; the first that fits wins.
        if (type.isEmpty() || type.contains(u"musicxml"))
            return xml.attributes().value(QLatin1String("full-path")).toString();
    }
    return std::nullopt;
}

} // namespace

// Searches the first 4096 bytes for the root tag. Timewise scores match too, and readMusicXml()
// then refuses them with a reason of their own.
bool looksLikeMusicXml(const QByteArray &bytes)
{
    const QByteArray start = bytes.left(4096);
    return start.contains("<score-partwise") || start.contains("<score-timewise");
}

MidiFileContent readMusicXml(const QByteArray &xml)
{
    return MusicXmlReader(xml).read();
}

MidiFileContent readMxl(const QByteArray &zip)
{
    MidiFileContent content;
    QString error;
    const QString containerName = QStringLiteral("META-INF/container.xml");
    const std::optional<QByteArray> container = zipEntry(zip, containerName, error);
    std::optional<QString> root = container ? rootFileOf(*container) : std::nullopt;
    // Two failures meet here: the container could not be had, where zipEntry()'s error is passed
    // on, or it names no score.
    if (!root) {
        content.error = container ? QStringLiteral("%1 names no MusicXML file").arg(containerName) : error;
        return content;
    }
    const std::optional<QByteArray> score = zipEntry(zip, *root, error);
    if (!score) {
        content.error = error;
        return content;
    }
    content = readMusicXml(*score);
    // Puts the entry's name before the position, as in "score.xml:12:5: reason", since line and
    // column count within that entry.
    if (!content.error.isEmpty())
        content.error = *root + u':' + content.error;
    return content;
}
