// MusicXML documents built here, one construct each, made into score
// lines; a compressed .mxl zipped here; the files refused; and how a file's
// kind is told.
#include "core/importexport/importsource.h"
#include "core/importexport/melodychoice.h"
#include "core/importexport/notation/musicxmlread.h"
#include "core/importexport/notation/ziparchive.h"
#include "core/importexport/scoreimport.h"
#include "core/score/scoresettings.h"

#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

// Both enums are column types in the tables below, which store their values as QVariants.
Q_DECLARE_METATYPE(MelodyReason)
Q_DECLARE_METATYPE(FileKind)

namespace {

// A pitched note: "C4", "F#4", "Bb3"; `extra` goes inside the element.
QString note(const QString &name, int duration, const QString &extra = QString())
{
    // The name is read by position: the step first, the octave last and a single digit. A flat is
    // told from the step B by the length, so "Bb3" has one and "B3" does not.
    const QChar step = name.at(0);
    const int alter = name.contains(u'#') ? 1 : name.size() == 3 && name.at(1) == u'b' ? -1 : 0;
    const QString alterElement = alter ? QStringLiteral("<alter>%1</alter>").arg(alter) : QString();
    // The format wants <chord/> ahead of the pitch, while other extras such as ties and voices
    // come after the duration, so it is taken out of `extra` and put in front.
    return QStringLiteral("<note>%1<pitch><step>%2</step>%3<octave>%4</octave></pitch><duration>%5</duration>%6</note>")
        .arg(extra.contains(u"<chord/>") ? QStringLiteral("<chord/>") : QString(), step, alterElement, name.right(1))
        .arg(duration)
        .arg(QString(extra).remove(QStringLiteral("<chord/>")));
}

QString rest(int duration)
{
    return QStringLiteral("<note><rest/><duration>%1</duration></note>").arg(duration);
}

QString measure(const QString &content, const QString &attributes = QString())
{
    return QStringLiteral("<measure%1>%2</measure>").arg(attributes, content);
}

// A score of parts, each given as its measures; the first measure of each
// states `divisions` a quarter.
QByteArray score(const QStringList &parts, int divisions = 1, const QString &partListExtra = QString())
{
    // The part list and the parts are built side by side because their ids, P1, P2 and so on, must
    // match.
    QString list;
    QString body;
    for (int i = 0; i < parts.size(); ++i) {
        // The extra content goes to the first part only; the tests use it to give that part a MIDI
        // channel or program.
        list += QStringLiteral("<score-part id=\"P%1\"><part-name>Part %1</part-name>%2</score-part>")
                    .arg(i + 1)
                    .arg(i == 0 ? partListExtra : QString());
        QString measures = parts[i];
        // The replacement matches the bare tag "<measure>", wherever it occurs in the part. A
        // measure tag with attributes of its own is left alone and has to state its divisions
        // itself.
        measures.replace(QStringLiteral("<measure>"),
                         QStringLiteral("<measure><attributes><divisions>%1</divisions></attributes>").arg(divisions));
        body += QStringLiteral("<part id=\"P%1\">%2</part>").arg(i + 1).arg(measures);
    }
    // The document type is named here without declaring any entities, so the rows that are read
    // also show that a DOCTYPE alone is no reason to refuse a file.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                          "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
                          "<score-partwise version=\"4.0\"><part-list>%1</part-list>%2</score-partwise>\n")
        .arg(list, body)
        .toUtf8();
}

QStringList linesOf(const MidiFileContent &file, std::size_t source = 0)
{
    // An error, or a source that does not exist, is returned as the only line, so a failed
    // comparison prints the reason instead of reading past the list.
    if (!file.error.isEmpty())
        return {file.error};
    if (file.sources.size() <= source)
        return {QStringLiteral("no source %1").arg(source)};
    return scoreLines(importMidiSource(file, source, VoicePick::Highest).score);
}

// A zip archive of `entries` (name, bytes), written by libzip as a notation program would.
QByteArray zipOf(const std::vector<std::pair<QString, QByteArray>> &entries)
{
    // The folder is deleted when this function returns, so the archive is read back into memory
    // first.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("score.mxl"));
    int error = 0;
    zip_t *archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto &[name, bytes] : entries) {
        // With the last argument 0, libzip neither copies nor frees the bytes; it reads them at
        // zip_close, so `entries` has to live until then.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    // Closing is what writes the archive to disk; the file can be read only after this.
    zip_close(archive);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The small document that says which entry of an .mxl archive is the score.
QByteArray container(const QString &root)
{
    return QStringLiteral("<?xml version=\"1.0\"?><container><rootfiles>"
                          "<rootfile full-path=\"%1\" media-type=\"application/vnd.recordare.musicxml+xml\"/>"
                          "</rootfiles></container>")
        .arg(root)
        .toUtf8();
}

} // namespace

// Most tests build a document with the helpers above, read it with readMusicXml or readMxl into a
// MidiFileContent, and import one of its sources. Others stop at the error text, at the choice of
// melody, or at the kind of file.
class TestMusicXmlImport : public QObject
{
    Q_OBJECT

private slots:
    void constructs_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // Which source of the file to import: a part, or one voice of a part that has several.
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("lines");

        // With one division a quarter, duration 1 becomes 12. F#4 is 65 + 1 = 66 and Bb3 is 59 - 1
        // = 58.
        QTest::newRow("notes with their accidentals")
            << score({measure(note("C4", 1) + note("F#4", 1) + note("Bb3", 2))}) << 0
            << QStringList{"60,12", "66,12", "58,24"};
        QTest::newRow("a rest between") << score({measure(note("C4", 1) + rest(1) + note("D4", 2))}) << 0
                                        << QStringList{"60,12", "0,12", "62,24"};
        // The three chord notes share one start, so D4 begins after 2 quarters, not after 6; of
        // the chord, G4 at 67 is kept.
        QTest::newRow("a chord takes no time: its top note")
            << score({measure(note("C4", 2) + note("G4", 2, "<chord/>") + note("E4", 2, "<chord/>") + note("D4", 2))})
            << 0 << QStringList{"67,24", "62,24"};
        // The backup of 4 returns to the start of the bar after the first voice. The second then
        // fills the same 4 quarters: one for E3, two skipped by the forward, one for G3.
        const QString twoVoices = measure(note("C5", 4, "<voice>1</voice>") + "<backup><duration>4</duration></backup>"
                                          + note("E3", 1, "<voice>2</voice>")
                                          + "<forward><duration>2</duration><voice>2</voice></forward>"
                                          + note("G3", 1, "<voice>2</voice>"));
        QTest::newRow("backup: the upper voice") << score({twoVoices}) << 0 << QStringList{"72,48"};
        // The skipped stretch must come out as a rest of 24, or G3 would sound two quarters early.
        QTest::newRow("backup and forward: the lower voice") << score({twoVoices}) << 1
                                                             << QStringList{"52,12", "0,24", "55,12"};
        // 4 + 2 quarters make one note of 6 × 12 = 72; a second line with 60 would mean the note
        // was struck again.
        QTest::newRow("a tie across the bar line")
            << score({measure(note("C4", 4, "<tie type=\"start\"/>")) + measure(note("C4", 2, "<tie type=\"stop\"/>")
                                                                                + note("D4", 2))})
            << 0 << QStringList{"60,72", "62,24"};
        // Both pitches are tied at once, so each stop has to find the start of its own pitch: the
        // upper E4 lasts 24 + 24 = 48.
        QTest::newRow("a tie in a chord")
            << score({measure(note("C4", 2, "<tie type=\"start\"/>") + note("E4", 2, "<chord/><tie type=\"start\"/>"))
                      + measure(note("C4", 2, "<tie type=\"stop\"/>") + note("E4", 2, "<chord/><tie type=\"stop\"/>"))})
            << 0 << QStringList{"64,48"};
        // The duration already holds the triplet's shorter time: 1 of 3 divisions is 12 / 3 = 4.
        // Applying the 3:2 ratio again would make the notes too short.
        const QString triplet = QStringLiteral("<time-modification><actual-notes>3</actual-notes>"
                                               "<normal-notes>2</normal-notes></time-modification>");
        QTest::newRow("a triplet") << score({measure(note("C4", 1, triplet) + note("D4", 1, triplet)
                                                     + note("E4", 1, triplet) + note("F4", 3))},
                                            3)
                                   << 0 << QStringList{"60,4", "62,4", "64,4", "65,12"};
        // The helper puts 1 division into this measure as well, and the 480 stated after it takes
        // over: 240 / 480 of a quarter is 6.
        QTest::newRow("divisions changed mid-part")
            << score({measure(note("C4", 1)) + "<measure><attributes><divisions>480</divisions></attributes>"
                      + note("D4", 240) + note("E4", 240) + "</measure>"})
            << 0 << QStringList{"60,12", "62,6", "64,6"};
        // The grace note has no duration and disappears, while the cue note's quarter must stay as
        // a rest so that E5 keeps its place.
        QTest::newRow("grace notes take no time, cue notes sound nothing")
            << score({measure("<note><grace/><pitch><step>B</step><octave>4</octave></pitch></note>" + note("C5", 1)
                              + note("D5", 1, "<cue/>") + note("E5", 1))})
            << 0 << QStringList{"72,12", "0,12", "76,12"};
        // The score lines hold sounding pitches: a written D4, 62, with a chromatic shift of -2
        // becomes 60.
        const QString clarinet = QStringLiteral("<attributes><transpose><diatonic>-1</diatonic><chromatic>-2</chromatic>"
                                                "</transpose></attributes>");
        QTest::newRow("a transposing part sounds below its notes")
            << score({measure(clarinet + note("D4", 1) + note("E4", 1))}) << 0 << QStringList{"60,12", "62,12"};
        // The octave change is added to the chromatic shift: 60 + 0 - 12 = 48.
        QTest::newRow("an octave change")
            << score({measure("<attributes><transpose><chromatic>0</chromatic><octave-change>-1</octave-change>"
                              "</transpose></attributes>"
                              + note("C4", 1))})
            << 0 << QStringList{"48,12"};
        const QString forward = QStringLiteral("<barline location=\"left\"><repeat direction=\"forward\"/></barline>");
        QTest::newRow("a repeat") << score({measure(forward + note("C4", 1)) + measure(note("D4", 1)
                                                    + "<barline location=\"right\"><repeat direction=\"backward\"/></barline>")
                                            + measure(note("E4", 1))})
                                  << 0 << QStringList{"60,12", "62,12", "60,12", "62,12", "64,12"};
        // No forward sign precedes it, so the repeat goes back to the start of the part, and
        // times="3" counts every playing, the first included.
        QTest::newRow("a repeat played three times")
            << score({measure(note("C4", 1) + "<barline location=\"right\"><repeat direction=\"backward\" "
                                              "times=\"3\"/></barline>")})
            << 0 << QStringList{"60,12", "60,12", "60,12"};
        // The first pass takes ending 1 and jumps back; the second leaves out that measure and
        // goes to ending 2, giving C D C E F.
        QTest::newRow("first and second endings")
            << score({measure(forward + note("C4", 1))
                      + measure("<barline location=\"left\"><ending number=\"1\" type=\"start\"/></barline>"
                                + note("D4", 1)
                                + "<barline location=\"right\"><ending number=\"1\" type=\"stop\"/>"
                                  "<repeat direction=\"backward\"/></barline>")
                      + measure("<barline location=\"left\"><ending number=\"2\" type=\"start\"/></barline>"
                                + note("E4", 1)
                                + "<barline location=\"right\"><ending number=\"2\" type=\"discontinue\"/></barline>")
                      + measure(note("F4", 1))})
            << 0 << QStringList{"60,12", "62,12", "60,12", "64,12", "65,12"};
        // The measure holds neither note nor rest, so its length can come only from the 2/4 meter:
        // two quarters, 24.
        QTest::newRow("an empty measure lasts its bar")
            << score({measure("<attributes><time><beats>2</beats><beat-type>4</beat-type></time></attributes>"
                              + note("C4", 2))
                      + "<measure></measure>" + measure(note("D4", 2))})
            << 0 << QStringList{"60,24", "0,24", "62,24"};
    }

    void constructs()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, source);
        QFETCH(QStringList, lines);
        QCOMPARE(linesOf(readMusicXml(xml), std::size_t(source)), lines);
    }

    void partsAndSettings()
    {
        const QString instrument = QStringLiteral("<midi-instrument id=\"P1-I1\"><midi-channel>1</midi-channel>"
                                                  "<midi-program>74</midi-program></midi-instrument>");
        // A pickup of one quarter in 3/4 time. Its tag carries attributes, so score() does not
        // fill in the divisions and they are written out here.
        const QString firstMeasure = QStringLiteral(
            "<measure number=\"0\" implicit=\"yes\"><attributes><divisions>1</divisions>"
            "<time><beats>3</beats><beat-type>4</beat-type></time></attributes>"
            "<direction><sound tempo=\"96\"/></direction>%1</measure>");
        const QByteArray xml = score({firstMeasure.arg(note("G4", 1)) + measure(note("C5", 3)),
                                      firstMeasure.arg(rest(1)) + measure(note("C4", 1) + note("E4", 1) + note("G4", 1))},
                                     1, instrument);
        const MidiFileContent file = readMusicXml(xml);
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QVERIFY(file.notation);
        QCOMPARE(file.sources.size(), std::size_t(2));
        QCOMPARE(file.sources[0].name, QStringLiteral("Part 1"));
        QCOMPARE(file.sources[1].track, 1);
        // The file counts programs from 1 and the source from 0, so 74 becomes 73.
        QCOMPARE(file.sources[0].program, 73);
        const ImportedScore melody = importMidiSource(file, 0, VoicePick::Highest);
        // The pickup keeps its own length of 12 and is not filled up to a whole bar. The
        // parentheses around the list stop the macro from splitting it at its commas.
        QCOMPARE(scoreLines(melody.score), (QStringList{"67,12", "72,36"}));
        QCOMPARE(importedSettingLines(melody, SettingWords::English).first(), QStringLiteral("tempo 96"));
        QCOMPARE(melody.meter, (Meter{3, 4, 12}));
        // Of the two parts one was imported, and the report counts the one left out.
        QCOMPARE(melody.report.otherSources, 1);
    }

    // A score puts its melody on top: the first part, unless another is named as the melody.
    void melodyChoice_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<MelodyReason>("reason");

        // The second part is higher and has more notes, so a choice by pitch or by number of notes
        // would fail this row.
        QTest::newRow("the first part, though lower and sparser") << QStringList{"Violin I", "Piccolo"} << 0
                                                                  << MelodyReason::FirstPart;
        QTest::newRow("a part named as the melody") << QStringList{"Piano", "Melody"} << 1 << MelodyReason::Named;
    }

    void melodyChoice()
    {
        QFETCH(QStringList, names);
        QFETCH(int, chosen);
        QFETCH(MelodyReason, reason);
        QByteArray xml = score({measure(note("C4", 2) + rest(2)),
                                measure(note("C6", 1) + note("D6", 1) + note("E6", 1) + note("F6", 1))});
        // The part names are replaced in the finished document; the ids P1 and P2 do not contain
        // the searched text and stay as they are.
        xml.replace("Part 1", names[0].toUtf8()).replace("Part 2", names[1].toUtf8());
        const MelodyChoice choice = chooseMelody(readMusicXml(xml));
        // Both sides are optionals of the same type, so a choice that found no source fails the
        // comparison instead of being dereferenced.
        QCOMPARE(choice.source, std::optional<std::size_t>(chosen));
        QCOMPARE(choice.reason, reason);
    }

    void transposeKept()
    {
        const QByteArray xml = score({measure("<attributes><transpose><chromatic>-2</chromatic></transpose>"
                                              "</attributes>"
                                              + note("D4", 1))});
        const ImportedScore clarinet = importMidiSource(readMusicXml(xml), 0, VoicePick::Highest);
        QCOMPARE(clarinet.transpose, -2);
        // The setting has the opposite sign of the part's shift: the imported note is 62 - 2 = 60,
        // and +2 leads back to the written D4.
        QVERIFY(importedSettingLines(clarinet, SettingWords::English).contains(QStringLiteral("transpose +2")));
    }

    void percussionAndUnpitched()
    {
        const QString drums = QStringLiteral("<midi-instrument id=\"P1-I1\"><midi-channel>10</midi-channel>"
                                             "</midi-instrument>");
        const QByteArray xml = score({measure(note("C4", 1)), measure("<note><unpitched><display-step>C"
                                                                      "</display-step><display-octave>5"
                                                                      "</display-octave></unpitched><duration>1"
                                                                      "</duration></note>" + note("E4", 1))},
                                     1, drums);
        const MidiFileContent file = readMusicXml(xml);
        // The file counts channels from 1 and the source from 0, so channel 10, the General MIDI
        // drum channel, becomes 9.
        QCOMPARE(file.sources.at(0).channel, 9);
        // The unpitched note has no pitch to import, but its quarter stays as a rest, so E4 still
        // starts on the second beat.
        QCOMPARE(linesOf(file, 1), (QStringList{"0,12", "64,12"}));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("error");

        // The position is the end of the offending tag: 21 characters of declaration and 17 of
        // element make column 38.
        QTest::newRow("timewise") << QByteArray("<?xml version=\"1.0\"?><score-timewise/>")
                                  << "1:38: a timewise MusicXML score is not read";
        QTest::newRow("another document") << QByteArray("<html><body/></html>")
                                          << "not a MusicXML score: the document is <html>";
        // Taking out the closing tag of the part leaves the end of the score facing an element
        // still open.
        QTest::newRow("not well-formed") << score({measure(note("C4", 1))}).replace("</part>", "")
                                         << "not well-formed XML";
        // Each level repeats the one before ten times, so the text grows tenfold with every
        // declaration. The refusal is for the declarations themselves, before any growth matters.
        QTest::newRow("entity expansion")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE score-partwise [<!ENTITY a \"aaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                          "<score-partwise>&c;</score-partwise>")
            << "entity declarations are not read";
        // The tags are balanced, so the document is well-formed and only its depth can be the
        // reason.
        QTest::newRow("nested without end")
            << score({measure(QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000))})
            << "elements nested deeper than 64";
        // One element past the limit is enough. The next row puts the same number directly in the
        // part, where a separate count applies.
        QTest::newRow("repeated without end in a measure")
            << score({measure(QString("<print/>").repeated(100'001) + note("C4", 1))})
            << "more than 100000 elements in one measure";
        QTest::newRow("repeated without end outside the measures")
            << score({QString("<print/>").repeated(100'001) + measure(note("C4", 1))})
            << "more than 100000 elements outside the measures";
        // The empty-element form is not the bare tag that score() looks for, so no divisions are
        // added and the number of measures is the only thing tested.
        QTest::newRow("measures without end") << score({QString("<measure/>").repeated(200'001)})
                                              << "more than 200000 measures";
        // A few bytes can ask for two billion passes. The file is refused with a reason, not
        // imported in part.
        QTest::newRow("repeats played without end")
            << score({measure(note("C4", 4) + "<barline location=\"right\"><repeat direction=\"backward\" "
                                              "times=\"2000000000\"/></barline>")})
            << "the repeats of part 1 play out past the most one import makes";
        QTest::newRow("a duration past any score") << score({measure(note("C4", 2000000000))})
                                                   << "<duration> \"2000000000\" is not a whole number";
    }

    void refusals()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, error);
        const MidiFileContent file = readMusicXml(xml);
        // Only a piece of the message is compared, which leaves room for the position in front of
        // it.
        QVERIFY2(file.error.contains(error), qPrintable(file.error));
        // A refused file must offer nothing to import, not even the parts read before the error.
        QVERIFY(file.sources.empty());
    }

    void compressed()
    {
        const QByteArray xml = score({measure(note("C4", 1) + note("D4", 1))});
        // The root file is the one the container names, not the first in the archive.
        const QByteArray mxl = zipOf({{"META-INF/container.xml", container("music/tune.musicxml")},
                                      {"other.musicxml", score({measure(note("G4", 1))})},
                                      {"music/tune.musicxml", xml}});
        QVERIFY(isZipArchive(mxl));
        const MidiFileContent file = readMxl(mxl);
        QCOMPARE(linesOf(file), (QStringList{"60,12", "62,12"}));
    }

    void compressedRefusals_data()
    {
        QTest::addColumn<QByteArray>("mxl");
        QTest::addColumn<QString>("error");

        const QByteArray xml = score({measure(note("C4", 1))});
        QTest::newRow("no container") << zipOf({{"tune.musicxml", xml}}) << "has no META-INF/container.xml";
        QTest::newRow("a container naming nothing") << zipOf({{"META-INF/container.xml", "<container/>"}})
                                                    << "names no MusicXML file";
        QTest::newRow("the root file missing") << zipOf({{"META-INF/container.xml", container("gone.xml")}})
                                               << "has no gone.xml";
        // One byte past the limit, and all spaces, so the archive itself stays small: the bound is
        // on the inflated size.
        QTest::newRow("an entry that inflates past the limit")
            << zipOf({{"META-INF/container.xml", container("big.xml")},
                      {"big.xml", QByteArray(kLargestZipEntry + 1, ' ')}})
            << "big.xml inflates past 50 MB";
        // The bytes start with the signature of a zip entry but no archive follows, so the opening
        // itself has to fail with a message.
        QTest::newRow("not a zip") << QByteArray("PK\x03\x04 and nothing after") << "the zip archive does not read";
        // The entry name comes ahead of line and column, since a position means little without
        // saying which file of the archive it is in.
        QTest::newRow("an error in the root file names it")
            << zipOf({{"META-INF/container.xml", container("tune.xml")}, {"tune.xml", "<html/>"}})
            << "tune.xml:1:7: not a MusicXML score";
    }

    void compressedRefusals()
    {
        QFETCH(QByteArray, mxl);
        QFETCH(QString, error);
        const MidiFileContent file = readMxl(mxl);
        QVERIFY2(file.error.contains(error), qPrintable(file.error));
    }

    // Every way of opening a file tells its kind the same way: by the name's
    // extension, else by how the bytes start.
    void fileKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<FileKind>("kind");

        const QByteArray xml = score({measure(note("C4", 1))});
        // The empty content shows that the extension alone decides here; the .mxl row also shows
        // that its case does not matter.
        QTest::newRow(".musicxml") << "score.musicxml" << QByteArray() << FileKind::MusicXml;
        QTest::newRow(".mxl") << "score.MXL" << QByteArray() << FileKind::MusicXml;
        QTest::newRow(".xml that is MusicXML") << "score.xml" << xml << FileKind::MusicXml;
        // For .xml the name is not enough: an XML document that is no MusicXML falls back to the
        // kind of an ordinary score.
        QTest::newRow(".xml that is not") << "drawing.xml" << QByteArray("<?xml version=\"1.0\"?><svg/>")
                                          << FileKind::Score;
        // The start of the bytes is looked at even under .txt, and there it outweighs the name.
        QTest::newRow("MusicXML under a score's name") << "score.txt" << xml << FileKind::MusicXml;
        // With no extension to go by, the archive is taken for compressed MusicXML from its first
        // bytes, without asking what is inside.
        QTest::newRow("a zip archive") << "download" << zipOf({{"a", "b"}}) << FileKind::MusicXml;
        QTest::newRow(".abc") << "book.abc" << QByteArray() << FileKind::Abc;
        // The X: line that marks a tune does not have to come first: a comment line may stand
        // before it.
        QTest::newRow("an ABC tune under a score's name") << "book.txt" << QByteArray("% tunes\nX:1\nT:A\nK:G\nGAB\n")
                                                          << FileKind::Abc;
        QTest::newRow("a MIDI file") << "song.mid" << QByteArray() << FileKind::Midi;
        QTest::newRow("MML") << "song.mml" << QByteArray("cde") << FileKind::Mml;
        QTest::newRow("a score") << "tulip.txt" << QByteArray("60,12\n") << FileKind::Score;
    }

    void fileKinds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(FileKind, kind);
        QCOMPARE(fileKindOf(name, bytes), kind);
    }

    // Any text reads as some MML: a file of no known kind is MML only when given as MML.
    void unknownKindRefusedUnlessGivenAsMml()
    {
        const QByteArray letter = "Dear friend,\nthe tune is attached.\n";
        // Both calls get the same name and bytes; only the last argument differs, so it alone
        // decides between refusal and MML.
        const ImportSource refused = importSourceOf(QStringLiteral("letter.txt"), letter, UnknownKind::Refused);
        // Only the beginning is compared, as the message goes on to list further kinds.
        QVERIFY(refused.error.startsWith(QStringLiteral("not a file the import reads: MIDI (.mid, .midi), MusicXML")));
        const ImportSource mml = importSourceOf(QStringLiteral("letter.txt"), letter, UnknownKind::Mml);
        QVERIFY(mml.error.isEmpty());
        QCOMPARE(mml.kind, FileKind::Mml);
        QCOMPARE(mml.mml, QString::fromUtf8(letter));
    }

    void detection()
    {
        // The score and the drawing both begin with an XML declaration, so detection has to look
        // beyond it for the root element or the document type.
        QVERIFY(looksLikeMusicXml(score({measure(note("C4", 1))})));
        QVERIFY(!looksLikeMusicXml("<?xml version=\"1.0\"?><svg/>"));
    }
};

QTEST_GUILESS_MAIN(TestMusicXmlImport)
#include "test_musicxmlimport.moc"
