#pragma once

// Standard MIDI Files written byte by byte for the tests, so that every
// fixture shows what it holds.
#include <QByteArray>
#include <QList>

#include <initializer_list>

namespace smf {

inline QByteArray bigEndian(quint32 value, int size)
{
    QByteArray bytes;
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.append(char(value >> shift & 0xFF));
    return bytes;
}

inline QByteArray variableLength(quint32 value)
{
    QByteArray bytes(1, char(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.prepend(char(0x80 | (value & 0x7F)));
    return bytes;
}

/// An event: its delta time, then its bytes as given (running status too).
inline QByteArray raw(quint32 delta, std::initializer_list<int> bytes)
{
    QByteArray out = variableLength(delta);
    for (const int b : bytes)
        out.append(char(b));
    return out;
}

inline QByteArray on(quint32 delta, int pitch, int channel = 0)
{
    return raw(delta, {0x90 | channel, pitch, 100});
}

inline QByteArray off(quint32 delta, int pitch, int channel = 0)
{
    return raw(delta, {0x80 | channel, pitch, 64});
}

inline QByteArray meta(quint32 delta, int type, const QByteArray &data)
{
    return variableLength(delta) + char(0xFF) + char(type) + variableLength(quint32(data.size())) + data;
}

inline QByteArray setTempo(quint32 delta, quint32 microsPerQuarter)
{
    return meta(delta, 0x51, bigEndian(microsPerQuarter, 3));
}

inline QByteArray chunk(const char *type, const QByteArray &body)
{
    return QByteArray(type, 4) + bigEndian(quint32(body.size()), 4) + body;
}

inline QByteArray header(int format, int tracks, int division)
{
    return chunk("MThd", bigEndian(quint32(format), 2) + bigEndian(quint32(tracks), 2)
                             + bigEndian(quint32(division), 2));
}

/// A whole file; each track gets its End of Track `endDelta` after its last event.
inline QByteArray file(int format, int division, const QList<QByteArray> &tracks, quint32 endDelta = 0)
{
    QByteArray out = header(format, int(tracks.size()), division);
    for (const QByteArray &track : tracks)
        out += chunk("MTrk", track + meta(endDelta, 0x2F, {}));
    return out;
}

} // namespace smf
