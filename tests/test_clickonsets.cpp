// Finding clicks in captured audio and the delay they were heard with: the
// measurement of the microphone's latency, offline.
#include "io/audio/clickonsets.h"

#include <QTest>

#include <cmath>
#include <random>

using Clock = CapturedAudio::Clock;
using std::chrono::milliseconds;

// Needed for the columns that hold lists of click times in milliseconds.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

constexpr int kRate = 48000;

// A second or more of faint noise with a short decaying burst at each of `clicksMs`.
std::vector<float> clicksIn(const std::vector<int> &clicksMs, float noise, int lengthMs = 3000)
{
    // Multiplying before dividing keeps the count exact: 3000 ms at 48000 Hz are 144000 samples.
    std::vector<float> samples(std::size_t(lengthMs) * kRate / 1000);
    // The fixed seed gives the same hiss on every run, so a failing row fails again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-noise, noise);
    for (float &s : samples)
        s = spread(random);
    for (const int ms : clicksMs) {
        const std::size_t start = std::size_t(ms) * kRate / 1000;
        // The burst lasts at most 1440 samples (30 ms) and is cut at the end of the buffer. Its
        // first sample is zero, as sin(0) is, and the second is already near 0.48, so a detected
        // onset lies slightly after the nominal start.
        for (std::size_t i = 0; i < 30 * kRate / 1000 && start + i < samples.size(); ++i)
            samples[start + i] += float(0.5 * std::exp(-double(i) / 200) * std::sin(i * 1.3));
    }
    return samples;
}

std::vector<Clock::time_point> at(const std::vector<int> &ms)
{
    std::vector<Clock::time_point> times;
    // Sent and heard times share the same 10 second base, so their differences are those of the
    // row's milliseconds.
    for (const int m : ms)
        times.push_back(Clock::time_point(milliseconds(10'000 + m)));
    return times;
}

} // namespace

class TestClickOnsets : public QObject
{
    Q_OBJECT
private slots:
    void findsEachClick_data();
    void findsEachClick();
    void timesSamplesByTheEarliestBlock();
    void latencyIsTheDelayMostClicksAgreeOn_data();
    void latencyIsTheDelayMostClicksAgreeOn();
};

void TestClickOnsets::findsEachClick_data()
{
    QTest::addColumn<std::vector<int>>("clicks");
    QTest::addColumn<float>("noise");

    QTest::newRow("six clicks in silence") << std::vector<int>{100, 600, 1100, 1600, 2100, 2600} << 0.0f;
    QTest::newRow("six clicks over a hiss") << std::vector<int>{100, 600, 1100, 1600, 2100, 2600} << 0.02f;
    QTest::newRow("clicks a quarter second apart") << std::vector<int>{500, 750, 1000} << 0.01f;
    QTest::newRow("nothing but silence") << std::vector<int>{} << 0.0f;
    QTest::newRow("nothing but a faint hiss") << std::vector<int>{} << 0.005f;
}

void TestClickOnsets::findsEachClick()
{
    QFETCH(std::vector<int>, clicks);
    QFETCH(float, noise);

    const std::vector<std::int64_t> onsets = clickOnsets(clicksIn(clicks, noise), kRate);
    // The counts are compared first: a mismatch ends the test here, before the loop would index
    // onsets that do not exist.
    QCOMPARE(onsets.size(), clicks.size());
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        // The attack's first loud sample, within a millisecond of where it starts.
        const double ms = onsets[i] * 1000.0 / kRate;
        QVERIFY2(ms >= clicks[i] && ms <= clicks[i] + 1, qPrintable(QString::number(ms)));
    }
}

// A block handed over late must not make the whole capture late.
void TestClickOnsets::timesSamplesByTheEarliestBlock()
{
    CapturedAudio audio(kRate);
    const std::vector<float> block(480);
    const Clock::time_point start(milliseconds(5000));
    // A block's time is that of its end. Blocks of 480 samples are 10 ms long, so the three put
    // sample 0 at start + 30, + 0 and + 4 ms. The earliest, from the second block, is the one that
    // counts, and sample 960 then lies at 20 ms.
    audio.append(block.data(), block.size(), start + milliseconds(10) + milliseconds(30)); // late
    audio.append(block.data(), block.size(), start + milliseconds(20));
    audio.append(block.data(), block.size(), start + milliseconds(30) + milliseconds(4));
    QCOMPARE(audio.samples().size(), std::size_t(1440));
    QCOMPARE(std::chrono::duration_cast<milliseconds>(audio.timeOf(0) - start).count(), 0);
    QCOMPARE(std::chrono::duration_cast<milliseconds>(audio.timeOf(960) - start).count(), 20);
}

void TestClickOnsets::latencyIsTheDelayMostClicksAgreeOn_data()
{
    QTest::addColumn<std::vector<int>>("sent");
    QTest::addColumn<std::vector<int>>("heard");
    QTest::addColumn<int>("latency"); // -1: none

    const std::vector<int> six{0, 500, 1000, 1500, 2000, 2500};
    QTest::newRow("each heard 80 ms late") << six << std::vector<int>{80, 580, 1080, 1580, 2080, 2580} << 80;
    // The delays are 78, 83, 80, 90, 80 and 79 ms. Sorted, the middle two are both 80.
    QTest::newRow("jitter: the median") << six << std::vector<int>{78, 583, 1080, 1590, 2080, 2579} << 80;
    // With the first click missing, 80 ms and 580 ms each fit five pairs of sent and heard clicks.
    // The shorter delay has to win such a tie.
    QTest::newRow("the first click lost as the output woke")
        << six << std::vector<int>{580, 1080, 1580, 2080, 2580} << 80;
    QTest::newRow("a stray sound between") << six << std::vector<int>{80, 300, 580, 1080, 1580, 2080, 2580} << 80;
    // Pairing each sound with the nearest earlier click would give 120 ms for five of them; 620 ms
    // fits all six.
    QTest::newRow("longer than the clicks' spacing")
        << six << std::vector<int>{620, 1120, 1620, 2120, 2620, 3120} << 620;
    QTest::newRow("only two of six heard") << six << std::vector<int>{80, 580} << -1;
    QTest::newRow("nothing heard") << six << std::vector<int>{} << -1;
    // These two sounds also fit 200 or 700 ms after some click, but each delay has just two clicks
    // behind it, as in the row of two heard, so there is no answer.
    QTest::newRow("heard only later than the longest") << six << std::vector<int>{1200, 1700} << -1;
}

void TestClickOnsets::latencyIsTheDelayMostClicksAgreeOn()
{
    QFETCH(std::vector<int>, sent);
    QFETCH(std::vector<int>, heard);
    QFETCH(int, latency);

    const auto measured = clickLatency(at(sent), at(heard));
    QCOMPARE(measured ? int(measured->count()) : -1, latency);
}

QTEST_APPLESS_MAIN(TestClickOnsets)
#include "test_clickonsets.moc"
