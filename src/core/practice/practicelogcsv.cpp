/*
 * Exports judged passes as CSV text and saves it to a file. saveCsv() has passesCsv() build the
 * whole document in memory, where each value becomes a string and goes through csvField() before
 * the commas are put between. The bytes then go out through QSaveFile, so an existing file at the
 * path is replaced only once everything has been written.
 */
#include "core/practice/practicelogcsv.h"

#include "core/practice/practicelogsummary.h"
#include "core/practice/practicewords.h"

#include <QSaveFile>
#include <QStringList>

namespace {

// An absent value gives an empty field, which keeps "not measured" apart from a measured 0.0.
QString number(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 1) : QString();
}

} // namespace

QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r')))
        return field;
    QString quoted = field;
    // Inner quotes are doubled before the outer pair goes on, or that pair would be doubled too:
    // a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray passesCsv(const std::vector<PassResult> &passes)
{
    // The names must stay in step with the order of `row` below; nothing checks that the two
    // agree.
    const QLatin1String header("date,first_bar,last_bar,first_line,last_line,mode,speed_percent,tempo,inputs,"
                               "notes,right,early,late,missed,wrong_keys,accuracy_percent,mean_offset_ms,"
                               "mean_cents,within_ten_cents,stopped,missed_bars\r\n");
    QString csv = header;
    for (const PassResult &pass : passes) {
        QStringList bars;
        for (const int bar : pass.missedBars)
            bars += QString::number(bar);
        // Lines counted from 1, as an editor shows them.
        const QStringList row{
            pass.ended.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            QString::number(pass.firstBar),
            QString::number(pass.lastBar),
            QString::number(pass.firstLine + 1),
            QString::number(pass.lastLine + 1),
            modeWord(pass.mode),
            QString::number(pass.speedPercent),
            QString::number(pass.tempo, 'g', 10),
            inputWords(pass.inputs),
            QString::number(pass.notes),
            QString::number(pass.right),
            QString::number(pass.early),
            QString::number(pass.late),
            QString::number(pass.missed),
            QString::number(pass.wrongKeys),
            number(accuracyPercent(pass)),
            number(pass.meanOffsetMs),
            number(pass.meanCents),
            QString::number(pass.withinTenCents),
            pass.stopped ? QStringLiteral("1") : QStringLiteral("0"),
            bars.join(QLatin1Char(',')),
        };
        // Quoting comes before joining: missed bars 3 and 5 form the field 3,5, which must be
        // quoted to stay one column.
        QStringList fields;
        for (const QString &field : row)
            fields += csvField(field);
        csv += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return csv.toUtf8();
}

// `error` must not be null, since the failure paths write through it unchecked.
bool saveCsv(const QString &path, const std::vector<PassResult> &passes, QString *error)
{
    QSaveFile file(path);
    // Without the fallback, open() fails where no temporary file can be made beside the target,
    // instead of overwriting the target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = passesCsv(passes);
    if (file.write(bytes) != bytes.size()) {
        // QSaveFile's own message can be empty after a failed write.
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // Nothing appears under `path` until this succeeds.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
