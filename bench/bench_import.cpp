// Prints how long the imports take: a 10,000-note MIDI file (format 1, a
// melody over a bass, division 480, running status), a 10,000-note file of
// both hands on one channel played 95 % legato, and a 10,000-note MML text,
// each read, its melody chosen and made into one voice; the median of 21 takes.
#include "core/importexport/melodychoice.h"
#include "core/importexport/midifileread.h"
#include "core/importexport/mmlread.h"
#include "core/importexport/scoreimport.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kNotes = 10000;
constexpr int kTakes = 21;
// Three notes a quarter in the two-hand file: at least kNotes in all.
constexpr int kQuarters = (kNotes + 2) / 3;

void appendVariableLength(QByteArray &bytes, quint32 value)
{
    QByteArray groups(1, char(value & 0x7F));
    while ((value >>= 7) != 0)
        groups.prepend(char(0x80 | (value & 0x7F)));
    bytes += groups;
}

QByteArray chunk(const char *type, const QByteArray &body)
{
    QByteArray out(type, 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char(body.size() >> shift & 0xFF));
    return out + body;
}

// `count` notes on `channel`, lengths cycling through eighths, quarters and
// triplets, each ended by a Note On with velocity 0 under running status.
QByteArray track(int count, int channel, int lowest)
{
    static const int lengths[] = {240, 480, 160, 160, 160, 720, 240};
    QByteArray body;
    body.append("\x00\xFF\x51\x03\x07\xA1\x20", 7);
    body.append(char(0));
    body.append(char(0x90 | channel));
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            appendVariableLength(body, 0);
        body.append(char(lowest + i * 7 % 24));
        body.append(char(100));
        appendVariableLength(body, quint32(lengths[i % 7]));
        body.append(char(lowest + i * 7 % 24));
        body.append(char(0));
    }
    body.append("\x00\xFF\x2F\x00", 4);
    return body;
}

QByteArray midiFile()
{
    QByteArray header("\x00\x01\x00\x02\x01\xE0", 6);
    return chunk("MThd", header) + chunk("MTrk", track(kNotes, 0, 60)) + chunk("MTrk", track(kNotes / 4, 1, 36));
}

// Right-hand quarters over left-hand eighths on one channel, each note held
// 95 % of its length: a third of the notes are the melody.
QByteArray twoHands()
{
    struct Event {
        std::uint32_t at;
        int pitch; // velocity 0 when negative
    };
    QByteArray body;
    body.append("\x00\xFF\x51\x03\x07\xA1\x20", 7);
    body.append(char(0));
    body.append(char(0x90));
    std::uint32_t last = 0;
    bool first = true;
    for (int quarter = 0; quarter < kQuarters; ++quarter) {
        const std::uint32_t t = std::uint32_t(quarter) * 480;
        const int melody = 72 + quarter * 5 % 12;
        const int bass = 48 + quarter % 5;
        const Event events[] = {{t, bass}, {t, melody}, {t + 228, -bass}, {t + 240, bass + 7},
                                {t + 456, -melody}, {t + 468, -(bass + 7)}};
        for (const Event &event : events) {
            if (!first)
                appendVariableLength(body, event.at - last);
            first = false;
            last = event.at;
            body.append(char(event.pitch < 0 ? -event.pitch : event.pitch));
            body.append(char(event.pitch < 0 ? 0 : 100));
        }
    }
    body.append("\x00\xFF\x2F\x00", 4);
    return chunk("MThd", QByteArray("\x00\x00\x00\x01\x01\xE0", 6)) + chunk("MTrk", body);
}

QString mmlText()
{
    static const char *const bars[] = {"o4 l8 c d e f g4 a16 b16 > c4. < ", "b-8 a g f+ e4 d8. c16 r4 ",
                                       "c4&c8 e g > c < g e ", "l12 c e g > c < g e l8 "};
    QString text = QStringLiteral("t132 @0\n");
    int notes = 0;
    for (int bar = 0; notes < kNotes; ++bar) {
        const QString line = QString::fromLatin1(bars[bar % 4]);
        text += line + QLatin1Char('\n');
        for (const QChar c : line)
            notes += c >= u'a' && c <= u'g' ? 1 : 0;
    }
    return text;
}

double medianMs(const std::function<std::size_t()> &work, std::size_t &lines)
{
    std::vector<double> takes;
    for (int i = 0; i < kTakes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        lines = work();
        takes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(takes.begin(), takes.end());
    return takes[takes.size() / 2];
}

} // namespace

int main()
{
    const QByteArray midi = midiFile();
    std::size_t lines = 0;
    const double midiMs = medianMs([&midi] {
        const MidiFileContent file = readMidiFile(midi);
        return importMidiSource(file, *chooseMelody(file.sources).source, VoicePick::Highest).score.size();
    }, lines);
    std::printf("MIDI import, %d + %d notes (%lld bytes): %.1f ms (median of %d), %zu lines; target 50 ms\n", kNotes,
                kNotes / 4, static_cast<long long>(midi.size()), midiMs, kTakes, lines);

    const QByteArray hands = twoHands();
    const double handsMs = medianMs([&hands] {
        const MidiFileContent file = readMidiFile(hands);
        return importMidiSource(file, *chooseMelody(file.sources).source, VoicePick::Highest).score.size();
    }, lines);
    std::printf("MIDI import, %d notes of both hands on one channel (%lld bytes): %.1f ms (median of %d), "
                "%zu lines; target 50 ms\n",
                kQuarters * 3, static_cast<long long>(hands.size()), handsMs, kTakes, lines);

    const QString mml = mmlText();
    const double mmlMs = medianMs([&mml] {
        return importMml(mml, guessMmlDialect(mml).dialect, VoicePick::Highest).score.size();
    }, lines);
    std::printf("MML import, %d notes (%lld characters): %.1f ms (median of %d), %zu lines; target 50 ms\n", kNotes,
                static_cast<long long>(mml.size()), mmlMs, kTakes, lines);
    return 0;
}
