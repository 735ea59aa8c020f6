#pragma once

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

// Every Windows-31J code that reads as a character whose written form is
// another code: the NEC and IBM rows that hold the same characters twice.
// Found from the converter itself, so that the list is the one it uses.
inline QByteArray cp932Duplicates()
{
    QByteArray codes;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const QByteArray code = QByteArray(1, char(lead)) + char(trail);
            QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
            const QString text = decoder.decode(code);
            if (decoder.hasError() || text.size() != 1)
                continue;
            QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
            const QByteArray back = encoder.encode(text);
            if (!encoder.hasError() && back != code)
                codes += code;
        }
    }
    return codes;
}
