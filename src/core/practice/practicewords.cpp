/*
 * Translates play modes and input flags to fixed words and back. Each direction searches the same
 * table, so what one writes the other reads. Matching is exact, case included.
 */
#include "core/practice/practicewords.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// A mode missing here gets a null string from modeWord() and cannot be read back.
const std::array<std::pair<PlayAlong, const char *>, 3> kModes{{
    {PlayAlong::Off, "off"},
    {PlayAlong::Wait, "wait"},
    {PlayAlong::Tempo, "tempo"},
}};

const std::array<std::pair<PlayInput, const char *>, 3> kInputs{{
    {PlayInput::Keys, "keys"},
    {PlayInput::Midi, "midi"},
    {PlayInput::Microphone, "microphone"},
}};

} // namespace

QString modeWord(PlayAlong mode)
{
    for (const auto &[value, word] : kModes) {
        if (value == mode)
            return QLatin1String(word);
    }
    return {};
}

std::optional<PlayAlong> modeOfWord(const QString &word)
{
    for (const auto &[value, name] : kModes) {
        if (word == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}

// The words follow the table's order, so equal flags give equal text; bits outside the table are
// dropped.
QString inputWords(unsigned inputs)
{
    QStringList words;
    for (const auto &[flag, word] : kInputs) {
        if (inputs & unsigned(flag))
            words += QLatin1String(word);
    }
    return words.join(QLatin1Char('+'));
}

// Empty text gives 0, not nullopt. Empty parts are skipped and repeats merge: "keys++midi+keys"
// reads as keys and midi.
std::optional<unsigned> inputsOfWords(const QString &words)
{
    unsigned inputs = 0;
    for (const QString &word : words.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const auto known = std::find_if(kInputs.begin(), kInputs.end(),
                                        [&word](const auto &input) { return word == QLatin1String(input.second); });
        // One unknown word rejects the whole text, so a partial set is never returned.
        if (known == kInputs.end())
            return std::nullopt;
        inputs |= unsigned(known->first);
    }
    return inputs;
}
