// The legato analysis the end-to-end test relies on, against melodies
// rendered offline, whose Note On times are known to the sample.
#include "audioanalysis.h"
#include "io/synth/synthengine.h"

#include <QtTest>

#include <cmath>

namespace {

constexpr int rate = SynthEngine::sampleRate;
constexpr int block = 64; // words sent between renders take effect here

struct Step {
    int note; // 0 is a rest
    int ms;
};

struct Rendered {
    std::vector<float> sound;
    std::vector<std::pair<double, int>> noteOns; // ms, note
};

int blockFrames(double ms)
{
    return int(std::lround(ms * rate / 1000 / block)) * block;
}

std::vector<float> render(SynthEngine &engine, int frames)
{
    const auto size = std::size_t(frames);
    std::vector<float> left(size), right(size), mono(size);
    engine.renderOffline(left.data(), right.data(), frames);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (left[i] + right[i]);
    return mono;
}

// Each note ends where the next begins, as the player sends them.
Rendered renderMelody(SynthEngine &engine, int program, double leadMs, const QVector<Step> &melody)
{
    engine.allSoundsOff();
    render(engine, rate); // the effects' tails die away
    engine.send(0x000000C0u | std::uint32_t(program) << 8);
    Rendered out{render(engine, blockFrames(leadMs)), {}};
    int previous = 0;
    for (const Step &step : melody) {
        if (previous != 0)
            engine.send(0x00000090u | std::uint32_t(previous) << 8);
        if (step.note != 0) {
            engine.send(0x007F0090u | std::uint32_t(step.note) << 8);
            out.noteOns.push_back({1000.0 * double(out.sound.size()) / rate, step.note});
        }
        const std::vector<float> part = render(engine, blockFrames(step.ms));
        out.sound.insert(out.sound.end(), part.begin(), part.end());
        previous = step.note;
    }
    engine.send(0x00000090u | std::uint32_t(previous) << 8);
    const std::vector<float> tail = render(engine, blockFrames(500));
    out.sound.insert(out.sound.end(), tail.begin(), tail.end());
    return out;
}

double hertzOf(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

} // namespace

class TestLegatoNotes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void melody_data();
    void melody();
    void dropoutInsideNoteIsNoStep();

private:
    std::unique_ptr<SynthEngine> engine_;
};

void TestLegatoNotes::initTestCase()
{
    engine_ = std::make_unique<SynthEngine>(SynthEngine::Audio::Offline);
    engine_->load();
    QVERIFY2(engine_->isReady(), "no General MIDI SoundFont installed (fluid-soundfont-gm)");
}

void TestLegatoNotes::melody_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<double>("leadMs");
    QTest::addColumn<QVector<Step>>("melody");

    const QVector<Step> sampleStart{{48, 492}, {50, 492}, {52, 492}, {53, 492}, {55, 492}};
    // A saxophone's strong second harmonic must not pass for the note.
    QTest::newRow("tenor sax, the sample score's start") << 66 << 300.0 << sampleStart;
    QTest::newRow("tenor sax, another phase") << 66 << 417.3 << sampleStart;
    QTest::newRow("tenor sax, uneven steps")
        << 66 << 250.0 << QVector<Step>{{48, 480}, {50, 505}, {52, 246}, {53, 738}, {48, 492}};
    // ...nor an octave above pass for the note below.
    QTest::newRow("tenor sax, an octave leap") << 66 << 300.0 << QVector<Step>{{48, 492}, {64, 492}, {52, 492}};
    QTest::newRow("tenor sax, after a rest") << 66 << 300.0 << QVector<Step>{{48, 492}, {0, 246}, {50, 492}};
    QTest::newRow("piano") << 0 << 300.0 << sampleStart;
}

// Every note found, in tune, a few milliseconds after its Note On, all
// equally late so that the steps between them come out right.
void TestLegatoNotes::melody()
{
    QFETCH(int, program);
    QFETCH(double, leadMs);
    QFETCH(QVector<Step>, melody);

    const Rendered rendered = renderMelody(*engine_, program, leadMs, melody);
    const std::vector<audio::Note> found = audio::findLegatoNotes(rendered.sound, rate);

    QString heard;
    for (const audio::Note &note : found)
        heard += QString(" %1 ms %2 Hz;").arg(note.onsetMs, 0, 'f', 1).arg(note.fundamentalHz, 0, 'f', 1);
    QVERIFY2(found.size() == rendered.noteOns.size(), qPrintable("heard" + heard));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const double late = found[i].onsetMs - rendered.noteOns[i].first;
        QVERIFY2(late >= 0 && late <= 8, qPrintable(QString("note %1 found %2 ms late;").arg(i).arg(late) + heard));
        const double hertz = hertzOf(rendered.noteOns[i].second);
        QVERIFY2(std::abs(found[i].fundamentalHz - hertz) <= 0.02 * hertz,
                 qPrintable(QString("note %1 is %2 Hz;").arg(i).arg(hertz) + heard));
    }
}

// A stretch of digital silence, as an audio underrun leaves, splits no note.
void TestLegatoNotes::dropoutInsideNoteIsNoStep()
{
    Rendered rendered = renderMelody(*engine_, 66, 300, {{48, 492}, {50, 492}, {52, 492}});
    const std::size_t middleOfSecond = std::size_t((rendered.noteOns[1].first + 250) * rate / 1000);
    std::fill_n(rendered.sound.begin() + std::ptrdiff_t(middleOfSecond), blockFrames(25), 0.0f);

    const std::vector<audio::Note> found = audio::findLegatoNotes(rendered.sound, rate);
    QCOMPARE(found.size(), std::size_t(3));
    QVERIFY(std::abs(found[1].fundamentalHz - hertzOf(50)) <= 0.02 * hertzOf(50));
}

QTEST_GUILESS_MAIN(TestLegatoNotes)
#include "test_legatonotes.moc"
