// Prints how long the notation imports take: a 5,000-note MusicXML score
// (two parts, chords, ties, a repeat) and a 200-tune ABC book, each told
// from its bytes, read, its melody chosen and made into one voice; and how
// soon the hostile files are refused. Medians of 21 takes (5 for refusals).
#include "core/importexport/importsource.h"
#include "core/importexport/melodychoice.h"
#include "core/importexport/scoreimport.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kScoreNotes = 5000;
constexpr int kTunes = 200;

// Sorts the times and takes the middle one: index 10 of 21, index 2 of 5. A single slow take
// therefore does not shift the result. An odd count gives a true middle, and takes must be at
// least 1.
double medianMs(const std::function<void()> &work, int takes)
{
    std::vector<double> times;
    for (int i = 0; i < takes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The extra markup goes in ahead of the pitch and carries the chord or tie element. The
// two-argument arg call fills %1 and %2 at once, which leaves %3 and %4 for the numbers that
// follow.
QString xmlNote(const char *step, int octave, int duration, const char *extra = "")
{
    return QStringLiteral("<note>%1<pitch><step>%2</step><octave>%3</octave></pitch><duration>%4</duration>"
                          "<voice>1</voice><type>eighth</type></note>")
        .arg(QLatin1String(extra), QLatin1String(step))
        .arg(octave)
        .arg(duration);
}

// Two parts of eighths in 4/4, divisions 480, the melody's part tied
// across each bar line and the second in two-note chords; the first
// eight bars repeated.
QByteArray musicXmlScore()
{
    static const char *steps[] = {"C", "D", "E", "F", "G", "A", "B"};
    // Integer division: 5000 / 2 / 8 gives 312 bars.
    const int bars = kScoreNotes / 2 / 8;
    QString parts;
    for (int part = 0; part < 2; ++part) {
        QString measures;
        for (int bar = 0; bar < bars; ++bar) {
            // Only the first bar of each part states divisions, time and tempo; the later bars
            // rely on them staying in force.
            QString music = bar == 0 ? QStringLiteral("<attributes><divisions>480</divisions><time><beats>4</beats>"
                                                      "<beat-type>4</beat-type></time></attributes>"
                                                      "<direction><sound tempo=\"100\"/></direction>")
                                     : QString();
            if (bar == 0)
                music += QStringLiteral("<barline location=\"left\"><repeat direction=\"forward\"/></barline>");
            for (int i = 0; i < 8; ++i) {
                // Each bar starts three steps further along the scale than the one before: bar 0
                // on C, bar 1 on F, bar 2 on B.
                const char *step = steps[(bar * 3 + i) % 7];
                if (part == 0) {
                    const char *tie = i == 7 ? "<tie type=\"start\"/>" : i == 0 && bar > 0 ? "<tie type=\"stop\"/>" : "";
                    music += xmlNote(i == 0 && bar > 0 ? steps[(bar * 3 - 1 + 7) % 7] : step, 5, 240, tie);
                } else {
                    // Two notes of 120 fill the same 240 as one melody eighth. The chord note
                    // shares the start of the note before it and takes no time of its own, so both
                    // parts last 8 x 240 = 1920 a bar, four quarters of 480.
                    music += xmlNote(step, 3, 120) + xmlNote(step, 4, 120, "<chord/>") + xmlNote(step, 3, 120);
                }
            }
            // Closes the repeat opened at bar 0, counting from zero, so bars 0 to 7 are played
            // twice.
            if (bar == 7)
                music += QStringLiteral("<barline location=\"right\"><repeat direction=\"backward\"/></barline>");
            measures += QStringLiteral("<measure number=\"%1\">%2</measure>\n").arg(bar + 1).arg(music);
        }
        parts += QStringLiteral("<part id=\"P%1\">%2</part>\n").arg(part + 1).arg(measures);
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\"><part-list>"
                          "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>"
                          "<score-part id=\"P2\"><part-name>Piano</part-name></score-part></part-list>\n%1"
                          "</score-partwise>\n")
        .arg(parts)
        .toUtf8();
}

// Reels of 16 bars in two repeated strains, with broken rhythm, triplets,
// chords, grace notes, chord symbols and first and second endings.
QByteArray abcBook()
{
    QByteArray book = "% A tune book\n\n";
    for (int tune = 1; tune <= kTunes; ++tune) {
        book += "X:" + QByteArray::number(tune) + "\nT:Reel number " + QByteArray::number(tune)
                + "\nR:reel\nM:4/4\nL:1/8\nQ:1/4=112\nK:D\n";
        // Both strains have the same text; each is a repeated section with its own two endings.
        for (int strain = 0; strain < 2; ++strain) {
            book += "|:\"D\"d2 fd A>F (3FED | {g}B2 [Bd]B A2 FA | dfaf gefd | ^c2 e=c BAGF |\n"
                    "d2 fd AFDF | G2 BG A2 Bc | dfaf gefd |1 e2 d2 d4 :|2 e2 d2 d2 z2 |]\n";
        }
        // A blank line ends a tune in ABC, so this is what separates one tune from the next.
        book += "\n";
    }
    return book;
}

// Packs the two buffers into a compressed MusicXML archive and returns its bytes. The name must be
// the one the container gives as full-path, since a reader finds the score through
// META-INF/container.xml. The archive is built on disk in a temporary folder that is deleted on
// return, so the file is read whole before that.
QByteArray zipped(const QByteArray &container, const QString &name, const QByteArray &bytes)
{
    QTemporaryDir folder;
    const QByteArray path = folder.filePath(QStringLiteral("bench.mxl")).toUtf8();
    int error = 0;
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The final 0 of zip_source_buffer leaves ownership with the caller: libzip neither copies nor
    // frees the bytes, so both arrays must outlive zip_close.
    zip_file_add(archive, "META-INF/container.xml",
                 zip_source_buffer(archive, container.constData(), zip_uint64_t(container.size()), 0), 0);
    zip_file_add(archive, name.toUtf8().constData(),
                 zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0), 0);
    // libzip reads the buffers and writes the file only here; until the close there is no finished
    // archive to read back.
    zip_close(archive);
    QFile file(QString::fromUtf8(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The whole path that the import figures time: telling the kind from name and bytes, reading,
// choosing a melody and making one voice. Returns the number of score lines, or 0 when no melody
// source was found.
std::size_t importAll(const QString &name, const QByteArray &bytes)
{
    const ImportSource source = importSourceOf(name, bytes, UnknownKind::Refused);
    const MelodyChoice choice = chooseMelody(source.midi);
    return choice.source ? importMidiSource(source.midi, *choice.source, VoicePick::Highest).score.size() : 0;
}

// Times importSourceOf alone, as no melody is chosen for a refused file. The message printed is
// that of the last take, cut to 80 characters to keep the output on one line.
void refusal(const char *what, const QString &name, const QByteArray &bytes)
{
    QString error;
    const double ms = medianMs([&] { error = importSourceOf(name, bytes, UnknownKind::Refused).error; }, 5);
    std::printf("refused in %.0f ms (median of 5): %s (%lld bytes): %s\n", ms, what,
                static_cast<long long>(bytes.size()), qPrintable(error.left(80)));
}

} // namespace

int main()
{
    std::size_t lines = 0;
    const QByteArray xml = musicXmlScore();
    const double xmlMs = medianMs([&] { lines = importAll(QStringLiteral("score.musicxml"), xml); }, 21);
    std::printf("MusicXML import, %d notes in two parts (%lld bytes): %.1f ms (median of 21), %zu lines; "
                "target 200 ms\n",
                kScoreNotes, static_cast<long long>(xml.size()), xmlMs, lines);

    const QByteArray container = "<container><rootfiles><rootfile full-path=\"score.xml\"/></rootfiles></container>";
    // Compressed once, outside the timing, so the figure holds the unpacking but not the packing.
    const QByteArray mxl = zipped(container, QStringLiteral("score.xml"), xml);
    const double mxlMs = medianMs([&] { lines = importAll(QStringLiteral("score.mxl"), mxl); }, 21);
    std::printf("The same, compressed (.mxl, %lld bytes): %.1f ms (median of 21), %zu lines\n",
                static_cast<long long>(mxl.size()), mxlMs, lines);

    const QByteArray book = abcBook();
    const double abcMs = medianMs([&] { lines = importAll(QStringLiteral("book.abc"), book); }, 21);
    std::printf("ABC import, a book of %d tunes (%lld bytes): %.1f ms (median of 21), %zu lines of its first tune; "
                "target 200 ms\n",
                kTunes, static_cast<long long>(book.size()), abcMs, lines);

    // 60 << 20 is 62,914,560 spaces, which deflate to a small fraction of that. The byte count
    // printed is the archive's, not the inflated size.
    refusal("an .mxl entry inflating to 60 MB", QStringLiteral("bomb.mxl"),
            zipped(container, QStringLiteral("score.xml"), QByteArray(60 << 20, ' ')));
    refusal("a million elements repeated in a measure", QStringLiteral("many.musicxml"),
            "<score-partwise><part-list/><part id=\"P1\"><measure>" + QByteArray("<print/>").repeated(1'000'000)
                + "</measure></part></score-partwise>");
    refusal("a million measures", QStringLiteral("measures.musicxml"),
            "<score-partwise><part-list/><part id=\"P1\">" + QByteArray("<measure/>").repeated(1'000'000)
                + "</part></score-partwise>");
    // A million measures in total again, but no part holds more than a thousand, so a limit on
    // each part alone would not catch it.
    refusal("a thousand parts of a thousand measures", QStringLiteral("parts.musicxml"),
            "<score-partwise><part-list/>"
                + ("<part id=\"P\">" + QByteArray("<measure/>").repeated(1000) + "</part>").repeated(1000)
                + "</score-partwise>");
    // Five million elements in all, spread so that no measure holds more than 50,000.
    refusal("a hundred measures of 50,000 elements", QStringLiteral("elements.musicxml"),
            "<score-partwise><part-list/><part id=\"P\">"
                + ("<measure>" + QByteArray("<print/>").repeated(50'000) + "</measure>").repeated(100)
                + "</part></score-partwise>");
    // None of the million elements is closed, so the depth grows with every tag until the input
    // breaks off.
    refusal("elements nested without end", QStringLiteral("deep.musicxml"),
            "<score-partwise>" + QByteArray("<a>").repeated(1'000'000));
    // Small on purpose: b is ten times a, and a is ten letters, so the text would expand to only
    // 100 characters.
    refusal("entities expanding", QStringLiteral("laughs.musicxml"),
            "<?xml version=\"1.0\"?><!DOCTYPE score-partwise [<!ENTITY a \"aaaaaaaaaa\">"
            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><score-partwise>&b;</score-partwise>");
    // The count still fits a signed 32-bit integer, whose largest value is 2,147,483,647, so it
    // can be read without overflow and then multiply a one-note measure.
    refusal("a repeat played two thousand million times", QStringLiteral("times.musicxml"),
            "<score-partwise><part-list/><part id=\"P1\"><measure><attributes><divisions>1</divisions></attributes>"
            "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration></note>"
            "<barline><repeat direction=\"backward\" times=\"2000000000\"/></barline></measure></part>"
            "</score-partwise>");
    // The ending is marked for passes 1 to 64, so 4000 notes a pass would unroll to 256,000 from
    // about 12 KB of text.
    refusal("ABC endings unrolling past the limit", QStringLiteral("repeats.abc"),
            "X:1\nK:C\n|: " + QByteArray("C/4").repeated(4000) + " |1-64 D :|\n");
    return 0;
}
